/*
 * Keeps an enclosure stocked with food pellets and lets amoebas swallow them. FoodMaker::Update
 * takes pellets from the pool and places them at free spots. When the head of a pellet-seeking
 * amoeba touches one, the pellet stores that amoeba as its target, glides to the point of contact
 * in FixedUpdate, awards its units and returns to the pool. A set suckTargetAmoeba marks a pellet
 * as being eaten.
 */
#include "world/care/food_capsule_item.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/seek_pellet_behavior.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/transient_playground_items.h"

using engine::Vector2;
using engine::Vector3;

// ---- The pellet

void FoodCapsuleItem::Awake() {
    PlaygroundItem::Awake();
    collider = gameObject().GetComponent<engine::Collider2D>();
    spriteRenderer = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    SetExplorable(false);
    scaleInWhenCreated = true;
    MakeNewFoodID();
}

void FoodCapsuleItem::Start() {
    PlaygroundItem::Start();
    SetDraggable(true, true, false, true);
    Regenerate();
}

void FoodCapsuleItem::PlayPlacementAudio() {
    PlayAudioClip(placementAudio, placementAudioVolume);
}

void FoodCapsuleItem::Regenerate() {
    PlaygroundItem::Regenerate();
    if (IsInPlaygroundMode()) {
        transform().setLocalEulerAngles(Vector3(0, 0, engine::Random::Range(0.0f, 360.0f)));
        // The collider may still be off from the last time the pellet was swallowed.
        if (engine::Collider2D* c = collider.get()) c->setEnabled(true);
    }
    // A template without colours keeps the pellet's own colour.
    if (!colors.empty())
        if (engine::SpriteRenderer* look = spriteRenderer.get())
            look->color = colors[size_t(engine::Random::Range(0, int(colors.size())))];
    // A reused pellet must not go on gliding towards the amoeba of its previous use.
    suckTargetAmoeba = engine::Ref<AmoebaMaker>();
}

void FoodCapsuleItem::Unuse() {
    PlaygroundItem::Unuse();
    // The pool hands out the same object again, so a new ID separates the next use from this one.
    MakeNewFoodID();
}

void FoodCapsuleItem::HandleSphereCollision(AmoebaMaker& amoeba, AmoebaSphere& sphere,
                                            const engine::Collision2D&, bool, bool) {
    // Only a head can eat, and the first one wins: while a target is set, further touches are
    // ignored.
    if (!sphere.isHead() || suckTargetAmoeba.get()) return;
    BehaviorManager* manager = amoeba.behaviorManager();
    if (!manager || !manager->IsActiveBehaviorOfType<SeekPelletBehavior>()) return;
    // With the collider off, no other sphere can hit the pellet while it glides. Update switches
    // it on again if the target disappears first.
    if (engine::Collider2D* c = collider.get()) c->setEnabled(false);
    suckTargetAmoeba = &amoeba;
    const Vector3 head = sphere.transform().position();
    const Vector3 here = transform().position();
    transform().setPosition(Vector3(here.x, here.y, head.z + 10));
    // The head's position is stored once, so the pellet heads for the place of contact even if the
    // amoeba moves on.
    suckTargetPosition = Vector2(head.x, head.y);
}

void FoodCapsuleItem::FixedUpdate() {
    PlaygroundItem::FixedUpdate();
    AmoebaMaker* amoeba = suckTargetAmoeba.get();
    if (!amoeba) return;
    const Vector3 here = transform().position();
    // Each step covers a share of the remaining way. With a suckSpeed of 10 and steps of 0.02 s
    // the share is 0.2, so a pellet 10 units away moves 2. The cap at 1 prevents overshooting.
    const float factor = std::min(1.0f, engine::Time::fixedDeltaTime() * suckSpeed);
    const Vector2 next = Vector2(here.x, here.y) + (suckTargetPosition - Vector2(here.x, here.y)) * factor;
    const Vector2 left = suckTargetPosition - next;
    // The distance left after this step is tested, so the pellet is eaten without making its last
    // move.
    if (left.x * left.x + left.y * left.y < suckTargetDistanceToEatSqr) {
        if (AmoebaStateDynamics* states = amoeba->stateDynamics.get())
            states->AddStateUnits(awardUnitsPerItem, 1, 1);
        suckTargetAmoeba = engine::Ref<AmoebaMaker>();
        if (TransientPlaygroundItems* pool = transientItems()) pool->InactivateItem(*this, true);
        return;
    }
    if (engine::Rigidbody2D* body = rb.get())
        body->MovePosition(next);
    else
        transform().setPosition(Vector3(next, here.z));
}

void FoodCapsuleItem::Update() {
    PlaygroundItem::Update();
    if (!IsInPlaygroundMode() || suckTargetAmoeba.get()) return;
    if (engine::Collider2D* c = collider.get(); c && !c->enabled()) c->setEnabled(true);
}

// ---- The food maker

void FoodMaker::setPositionFoodInCircleObject(engine::GameObject* object) {
    _positionFoodInCircleObject = object;
    positionFoodInCircleTransform = object ? &object->transform() : nullptr;
}

void FoodMaker::Start() {
    UpdateFoodRange();
}

void FoodMaker::UpdateFoodRange() {
    Enclosure* home = enclosure();
    EnclosureMaker* walls = home ? home->enclosureMaker() : nullptr;
    if (!walls) return;
    const float w = walls->InnerWidth(), h = walls->InnerHeight();
    // The range is centred on zero with a margin of 5 at each wall: an inner width of 200 gives
    // -95 to 95.
    foodMinX = -(w / 2) + 5;
    foodMaxX = w / 2 - 5;
    foodMinY = -(h / 2) + 5;
    foodMaxY = h / 2 - 5;
}

// Tries random spots until one is free. On false, position holds the last rejected spot and must
// not be used.
bool FoodMaker::FindFoodPosition(const PlaygroundItem& pellet, Vector3& position) {
    UpdateFoodRange();
    const float pelletScale = pellet.transform().localScale().x;
    for (int attempt = 0; attempt < maxAttemptsForFoodPosition; ++attempt) {
        float x = 0, y = 0;
        if (engine::Transform* circle = positionFoodInCircleTransform.get()) {
            const float s = circle->localScale().x;
            // Keeps the pellet inside the circle: scale 100 and pellet scale 0.1 give 50 - 10 =
            // 40. A pellet too large for it lands in the centre.
            const float reach = std::max(0.0f, s * 0.5f - s * pelletScale);
            const float distance = engine::Random::Range(0.0f, reach);
            const float angle = engine::Random::Range(0.0f, 2.0f * float(M_PI));
            x = circle->position().x + distance * std::cos(angle);
            y = circle->position().y + distance * std::sin(angle);
        } else {
            // In an enclosure narrower than 10 the margins cross, as width 6 gives 2 and -2, so
            // the limits are put in order first.
            x = engine::Random::Range(std::min(foodMinX, foodMaxX), std::max(foodMinX, foodMaxX));
            y = engine::Random::Range(std::min(foodMinY, foodMaxY), std::max(foodMinY, foodMaxY));
        }
        position = Vector3(x, y, foodZPosition + transform().position().z);
        if (avoidLayerMask == 0) return true;
        if (!engine::Physics2D::OverlapCircle(Vector2(x, y), pelletScale, avoidLayerMask)) return true;
    }
    return false;
}

void FoodMaker::Update() {
    timeUntilNextCreation -= engine::Time::deltaTime();
    // The startup batch does not wait for the timer. Its flag is set only once a pool exists, so
    // it is not lost when the pool comes later.
    if (timeUntilNextCreation > 0 && hasCreatedStartupItems) return;
    TransientPlaygroundItems* pool = transientItems();
    if (!pool) return;
    const int active = pool->NumberOfActiveItems<FoodCapsuleItem>(false);
    const int wanted = hasCreatedStartupItems ? numberOfFoodItems : numberOfFoodItemsOnStartup;
    hasCreatedStartupItems = true;
    // The timer is not restarted here, so once it has run out the count is checked every frame and
    // a missing pellet is replaced at once.
    if (active >= wanted) return;
    timeUntilNextCreation = timeBetweenCreations;
    for (int i = active; i < wanted; ++i) {
        PlaygroundItemContainer* box = pool->NewItem<FoodCapsuleItem>(Vector3(0.0f), false, true);
        PlaygroundItem* pellet = box ? box->playgroundItem.get() : nullptr;
        if (!pellet) break;
        // The limit is written in both cases because a pooled pellet may carry one from an earlier
        // use.
        if (maxAmoebasPerFoodItem >= 0)
            pellet->maxAmoebasAtOnce = maxAmoebasPerFoodItem;
        else
            pellet->RestoreDefaultMaxAmoebasAtOnce();
        Vector3 position;
        if (FindFoodPosition(*pellet, position)) {
            pellet->SetPlaygroundPosition(position, pellet->IsInPlaygroundMode());
        } else {
            // With no free spot the pellet goes back, and the expired timer makes the next Update
            // try again instead of waiting a full interval.
            timeUntilNextCreation = -1;
            pool->InactivateItem(*pellet, true);
        }
    }
}
