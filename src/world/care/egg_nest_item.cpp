/*
 * Moves an egg through three linked states: held by this nest (eggItem_), lying in it (eggInNest_)
 * and fastened by a spring joint. setEggItem and setEggInNest are the places where the first two
 * change, and both refresh the saved config string. Update drives the rest: it retries the joint,
 * notices an egg that has drifted out of reach, and runs the timers for the help canvas and the
 * lamp. Start restores a saved egg, enclosure events bring or take one, and EggCracked ends the
 * nest's life. A tap starts amoeba behaviours and then goes to the egg or the canvas.
 */
#include "world/care/egg_nest_item.h"

#include <algorithm>
#include <limits>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/button.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/care/bird_nest_item.h"
#include "world/care/care_behavior_helpers.h"
#include "world/care/egg_cracked_item.h"
#include "world/care/lay_egg_behavior.h"
#include "world/care/sleep_on_nest_behavior.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item_container.h"

using engine::Vector2;
using engine::Vector3;

// ---- Egg

void EggNestItem::setEggItem(EggItem* egg) {
    EggItem* old = eggItem_.get();
    // The old egg is let go while eggItem_ still points to it, because setEggInNest reaches the
    // egg through eggItem(). Cleared after the assignment, the flag would be changed on the new
    // egg and stay set on the old one.
    if (old && old != egg) {
        // The old egg leaves the nest: its joint and its in-nest flag go with it.
        if (eggInNest_) setEggInNest(false);
        DestroyJoint();
        retakingEgg = false;
        // The back link is cleared only if it still names this nest, so an owner that another nest
        // has set stays untouched.
        if (old->owningNest.get() == this) old->owningNest.reset();
    }
    // An egg handed to this nest leaves the nest that held it.
    if (egg) {
        EggNestItem* holder = egg->owningNest.get();
        // The holder runs this same method with null, which drops its joint, flag and back link
        // before this nest writes its own link. The check that the holder still has this egg skips
        // a stale link.
        if (holder && holder != this && holder->eggItem() == egg) holder->setEggItem(nullptr);
    }
    eggItem_ = egg;
    if (!egg) {
        retakingEgg = false;
        setEggInNest(false);
    } else {
        egg->owningNest = this;
    }
    IgnoreCollisionsWithEgg();
    UpdateConfigString();
}

// Keeps the nest's flag and the egg's own flag equal, which matters because HasEggInNest() reads
// the egg's one while the joint logic here reads eggInNest_. With no egg, just the nest's side
// changes. The lamp follows after a delay, not at once.
void EggNestItem::setEggInNest(bool inNest) {
    eggInNest_ = inNest;
    if (EggItem* egg = eggItem()) egg->setEggInNest(inNest);
    AdjustLights(false);
    UpdateConfigString();
}

float EggNestItem::EggPositionRadius() const {
    engine::CircleCollider2D* collider = eggPositionCollider.get();
    return collider ? collider->radius() * collider->transform().lossyScale().x : 0.0f;
}

// The distance between the two centres at which the egg position circle and the egg just touch.
// With radii of 10 and 8 it is 18: below 18 the egg can be put in, above 18 it has left, and at
// exactly 18 neither test changes anything.
float EggNestItem::Reach() const {
    EggItem* egg = eggItem();
    return EggPositionRadius() + (egg ? egg->WorldRadius() : 0.0f);
}

// Called when an egg is set and again in every fixed step, so a pair with a collider missing at
// first is still covered later. Without it the egg would be pushed out of the nest that the spring
// pulls it into.
void EggNestItem::IgnoreCollisionsWithEgg() {
    EggItem* egg = eggItem();
    engine::CircleCollider2D* own = circleCollider.get();
    engine::CircleCollider2D* eggs = egg ? egg->circleCollider() : nullptr;
    if (own && eggs) engine::Physics2D::IgnoreCollision(*own, *eggs, true);
}

bool EggNestItem::InPlaygroundMode() const {
    return IsInPlaygroundMode();
}

void EggNestItem::DestroyJoint() {
    if (engine::SpringJoint2D* joint = eggInNestJoint.get()) engine::DestroyImmediate(*joint);
    eggInNestJoint.reset();
}

// Puts a held egg into the nest if it is close enough. The unforced call from Update works only in
// playground mode and once the retry timer has run below zero; the forced call after placement
// skips both conditions but still needs the egg within reach.
void EggNestItem::TryToPutEggInNest(bool forceIfInside) {
    EggItem* egg = eggItem();
    if (eggInNest_ || !egg) return;
    if (!forceIfInside && (!InPlaygroundMode() || retryEggInNestRemain >= 0)) return;
    const float distance =
        std::sqrt(CareMath::PlanarSqrDistance(transform().position(), egg->transform().position()));
    if (distance < Reach()) {
        // Clearing this first means the saved pair now depends on the egg really lying in the
        // nest. The flag and the joint are set in the same call, so Update does not find one
        // without the other and start a retry.
        retakingEgg = false;
        setEggInNest(true);
        DestroyJoint();
        engine::SpringJoint2DDef def;
        def.connectedBody = egg->rb.get();
        // Both automatic settings are off so that the zero anchors and the zero distance below
        // hold. The spring then pulls the egg's centre onto the nest's centre, and a damping ratio
        // of 1 is critical damping, which brings it there without swinging.
        def.autoConfigureConnectedAnchor = false;
        def.autoConfigureDistance = false;
        def.anchor = Vector2(0.0f);
        def.connectedAnchor = Vector2(0.0f);
        def.frequency = 5;
        def.distance = 0;
        def.dampingRatio = 1;
        eggInNestJoint = &gameObject().AddComponent<engine::SpringJoint2D>(def);
    } else if (retakingEgg) {
        // The loaded egg is out of reach: it has really left the nest.
        retakingEgg = false;
        UpdateConfigString();
    }
}

// Stops (true) or resumes (false) the physics of an egg lying in the nest, using the container's
// body if there is one and otherwise the egg's own.
void EggNestItem::StartUnsimulatedEgg(bool start) {
    EggItem* egg = eggItem();
    if (!egg || !eggInNest_) return;
    PlaygroundItemContainer* box = egg->container.get();
    engine::Rigidbody2D* body = box ? box->GetComponent<engine::Rigidbody2D>() : nullptr;
    if (!body) body = egg->rb.get();
    // Returns when the body is already in the wanted state: with start true, a body that is not
    // simulated ends the call here. A repeated call therefore leaves the stored offset as it was.
    if (!body || body->simulated() != start) return;
    body->setSimulated(!start);
    eggInNestOffset = egg->transform().position() - transform().position();
}

// ---- Config string

void EggNestItem::UpdateConfigString() {
    if (!ownedInstance) {
        engine::Log::Error("EggNestItem.UpdateConfigString called with null ownedInstance");
        return;
    }
    // While retakingEgg is set the pair is kept although eggInNest_ is false. Otherwise a save
    // made during the second of waiting for the joint would lose the egg's place in the nest.
    const bool held = (eggItem() && eggInNest_) || retakingEgg;
    ownedInstance->SetConfigString(held ? CreateConfigString(eggKey, eggInNestTag) : std::string());
}

void EggNestItem::ProcessConfigString() {
    if (!ownedInstance) {
        engine::Log::Error("EggNestItem.ProcessConfigString called with null ownedInstance");
        return;
    }
    loadedWithEggInNest = GetConfigStringValue(&ownedInstance->ConfigString(), eggKey) == eggInNestTag;
}

void EggNestItem::OwnedInstanceInitialized() {
    PlaygroundItem::OwnedInstanceInitialized();
    ProcessConfigString();
}

// ---- Lamp

bool EggNestItem::LampLit() const {
    engine::ParticleSystem* glow = lightSystem.get();
    return glow && glow->gameObject().activeSelf();
}

// The delayed form restarts the countdown at each call, so several changes within half a second
// end in one switch. DoLights works out the state when the time is up, not when the change was
// asked for.
void EggNestItem::AdjustLights(bool immediate) {
    if (immediate)
        DoLights();
    else
        changeLightsRemain = changeLightsDuration;
}

void EggNestItem::DoLights() {
    // In a full playground the lamp marks a free sleeping place: lit with no sleeper, dark with
    // one or more. An egg in the nest lights it in either case.
    const bool lit = HasEggInNest() || (CanSleepOnNest() && NumSleeping() == 0);
    engine::ParticleSystem* glow = lightSystem.get();
    const bool shown = glow && glow->gameObject().activeSelf();
    // The glow object's active state serves as the memory of the lamp. Comparing against it keeps
    // a repeated call with the same result from playing the sound or raising the counter again.
    if (glow && lit != shown) {
        glow->gameObject().SetActive(lit);
        ++lightChanges;
        if (InPlaygroundMode()) PlayAudioClip(lit ? lightOnAudio : lightOffAudio, -1);
    }
    if (engine::GameObject* on = lampOn.get()) on->SetActive(lit);
    if (engine::GameObject* off = lampOff.get()) off->SetActive(!lit);
    if (lit && glow) glow->Play();
    // Also cancels a delayed change that is still pending, since the lamp is now up to date.
    changeLightsRemain = -1;
}

// ---- Help canvas and details

void EggNestItem::ScaleInCanvas(bool onlyIfHidden) {
    engine::GameObject* canvas = helpCanvas.get();
    AmoebaPlayground* playground = amoebaPlayground();
    if (!canvas || (playground && playground->HasMaxAmoebas())) return;
    const bool shown = canvas->activeSelf();
    // A canvas that is already growing is left alone. One that is shrinking is turned round,
    // unless onlyIfHidden is set, and then grows from its present size because the zero scale
    // below is applied just to a hidden canvas.
    if ((onlyIfHidden && shown) || (shown && canvasScale == CanvasScale::ScaleIn)) return;
    canvasScale = CanvasScale::ScaleIn;
    helpCanvasRemain = -1;
    if (!shown) {
        canvas->transform().setLocalScale(Vector3(0.0f));
        canvas->SetActive(true);
    }
}

void EggNestItem::ScaleOutCanvas() {
    engine::GameObject* canvas = helpCanvas.get();
    if (!canvas || !canvas->activeSelf()) return;
    canvasScale = CanvasScale::ScaleOut;
    helpCanvasRemain = -1;
}

void EggNestItem::ToggleCanvas() {
    engine::GameObject* canvas = helpCanvas.get();
    // The running movement is asked first, because the canvas object is active while it grows as
    // well as while it shrinks, so activeSelf() alone could not tell the two apart.
    if (canvasScale == CanvasScale::ScaleIn)
        ScaleOutCanvas();
    else if (canvasScale == CanvasScale::ScaleOut)
        ScaleInCanvas(false);
    else if (canvas && canvas->activeSelf())
        ScaleOutCanvas();
    else
        ScaleInCanvas(false);
}

void EggNestItem::ImmediateHideCanvas() {
    helpCanvasRemain = -1;
    if (engine::GameObject* canvas = helpCanvas.get()) canvas->SetActive(false);
    canvasScale = CanvasScale::None;
}

// Advances the canvas by one frame. With no movement running it counts down the display time,
// which is above zero only after a completed scale-in; at zero the canvas starts to shrink.
void EggNestItem::StepCanvas(float dt) {
    engine::GameObject* canvas = helpCanvas.get();
    if (!canvas || !canvas->activeSelf()) return;
    engine::Transform& t = canvas->transform();
    if (canvasScale == CanvasScale::None) {
        if (helpCanvasRemain > 0) {
            helpCanvasRemain -= dt;
            if (helpCanvasRemain <= 0) ScaleOutCanvas();
        }
    } else if (canvasScale == CanvasScale::ScaleOut) {
        // Each step covers a share of the remaining way: at dt 0.02 the share is 0.02 * 20 = 0.4,
        // so scale 1 becomes 0.6, then 0.36. The cap at 1 keeps a frame longer than 0.05 s from
        // overshooting.
        const Vector3 next = glm::mix(t.localScale(), Vector3(0.0f), std::min(dt * canvasScaleSpeed, 1.0f));
        t.setLocalScale(next);
        // The easing comes ever closer to zero without reaching it, so a squared length below
        // 0.01, a length below 0.1, counts as done. At 0.4 per step a canvas of scale (1, 1, 1)
        // gets there in six steps.
        if (glm::dot(next, next) < 0.01f) {
            canvas->SetActive(false);
            t.setLocalScale(Vector3(0.0f));
            canvasScale = CanvasScale::None;
        }
    } else {
        const Vector3 next = glm::mix(t.localScale(), fullCanvasScale, std::min(dt * canvasScaleSpeed, 1.0f));
        t.setLocalScale(next);
        const Vector3 gap = next - fullCanvasScale;
        if (glm::dot(gap, gap) < 0.01f) {
            t.setLocalScale(fullCanvasScale);
            canvasScale = CanvasScale::None;
            helpCanvasRemain = helpCanvasDuration;
        }
    }
}

// Called by the button on the help canvas. A full playground shows nothing, a playground of
// friends opens the egg details without an egg, a nest without an egg opens the lay-egg details,
// and otherwise the egg's own details open. The screen callbacks are tested first because calling
// an empty std::function throws.
void EggNestItem::ShowDetailsScreen() {
    AmoebaPlayground* playground = amoebaPlayground();
    if (playground && playground->HasMaxAmoebas()) return;
    ImmediateHideCanvas();
    if (playground && playground->loadAsFriendAmoebas) {
        if (showEggDetails) showEggDetails(nullptr);
        return;
    }
    EggItem* egg = eggItem();
    if (!egg) {
        // Fewer than two amoebas: the missing one is none.
        std::vector<AmoebaMaker*> live = playground ? playground->LiveAmoebas() : std::vector<AmoebaMaker*>();
        if (showLayEggDetails)
            showLayEggDetails(live.size() > 0 ? live[0] : nullptr, live.size() > 1 ? live[1] : nullptr);
        return;
    }
    // Progress is brought up to date before the screen receives the egg, so the screen does not
    // start from an older state.
    egg->UpdateProgressAndSave(true);
    if (showEggDetails) showEggDetails(egg);
}

// ---- Tap

void EggNestItem::HandleSingleTap(TouchInfo& info) {
    PlaygroundItem::HandleSingleTap(info);
    // In a full playground a tap sends an amoeba to sleep and ends there. If no amoeba with a
    // behaviour manager is found, the tap carries on as in a playground with room.
    if (CanSleepOnNest()) {
        if (AmoebaMaker* sleeper = GetClosestAmoeba(nullptr, nullptr, false, typeid(SleepOnNestBehavior)))
            if (BehaviorManager* manager = sleeper->behaviorManager()) {
                manager->ReplaceActiveBehaviors<SleepOnNestBehavior>(true, static_cast<PlaygroundItem*>(this),
                                                                     true);
                return;
            }
    }
    std::vector<AmoebaMaker*> layers;
    if (AmoebaMaster* master = amoebaMaster())
        for (AmoebaMaster::AmoebaControllerInfo* entry : master->allControllers)
            if (entry)
                if (auto* amoeba = dynamic_cast<AmoebaMaker*>(entry->amoebaMaker);
                    amoeba && amoeba->IsOldEnoughToLayEgg())
                    layers.push_back(amoeba);
    const int count = int(layers.size());
    if (count > 0) {
        // The search starts at a random index and wraps round: with three amoebas and start 2 the
        // order is 2, 0, 1. Since only a strictly smaller distance replaces the best one, amoebas
        // at equal distance get a varying winner instead of the first in the list.
        const int start = engine::Random::Range(0, count);
        AmoebaMaker* nearest = nullptr;
        float best = std::numeric_limits<float>::infinity();
        for (int i = 0; i < count; ++i) {
            AmoebaMaker* amoeba = layers[size_t((start + i) % count)];
            const float d = CareMath::PlanarSqrDistance(amoeba->GetAmoebaWorldCenterPosition(false),
                                                        transform().position());
            if (d < best) {
                best = d;
                nearest = amoeba;
            }
        }
        if (nearest) ActivateBehavior(*nearest, true);
    }
    // This runs whether or not an amoeba was sent to lay, so one tap can start the behaviour and
    // also open the canvas or reach the egg.
    if (EggItem* egg = eggItem(); egg && eggInNest_)
        egg->HandleTap();
    else
        ToggleCanvas();
}

bool EggNestItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    BehaviorManager* manager = amoeba.behaviorManager();
    if (!manager) return false;
    return manager->ReplaceActiveBehaviors<LayEggBehavior>(userInitiated, static_cast<PlaygroundItem*>(this),
                                                           true);
}

// ---- Lay positions

Vector3 EggNestItem::GetAlignmentAxis(AmoebaMaker& amoeba) {
    AmoebaController* controller = amoeba.amoebaController();
    AmoebaSphere* head = controller ? controller->head.get() : nullptr;
    if (!head) return Vector3(1, 0, 0);
    const Vector3 axis = CareMath::PlanarNormalized(head->transform().position() - transform().position());
    // A normalised axis has a squared length of 1. A value below 0.5 means that no direction was
    // found, as with the head right above the nest, and the x axis stands in.
    return axis.x * axis.x + axis.y * axis.y < 0.5f ? Vector3(1, 0, 0) : axis;
}

// The point on the nest's rim facing the head. With the nest at (0, 0), radius 20 and the head at
// (30, 40), the axis is (0.6, 0.8) and the result (12, 16).
Vector3 EggNestItem::GetApproachPosition(AmoebaMaker& amoeba) {
    return transform().position() + GetAlignmentAxis(amoeba) * Radius();
}

Vector3 EggNestItem::GetBeyondNestPosition(AmoebaMaker& amoeba) {
    AmoebaController* controller = amoeba.amoebaController();
    AmoebaSphere* head = controller ? controller->head.get() : nullptr;
    // The resting body length plus one head diameter: 100 and a head radius of 10 give 120.
    // Without a controller the length is 0 and the result is the nest's own position.
    const float length =
        (controller ? controller->AmoebaTipToTipRestingLength() : 0.0f) + 2 * (head ? head->Radius() : 0.0f);
    return transform().position() + GetAlignmentAxis(amoeba) * length;
}

bool EggNestItem::AmoebaTailAtEggPosition(AmoebaMaker& amoeba) {
    AmoebaController* controller = amoeba.amoebaController();
    AmoebaSphere* tail = controller ? controller->tail.get() : nullptr;
    engine::CircleCollider2D* spot = eggPositionCollider.get();
    if (!tail || !spot) return false;
    // The limit is squared, so the tail must be less than 5 units away. An offset of (3, 4) gives
    // exactly 25 and does not count.
    return CareMath::PlanarSqrDistance(tail->transform().position(), spot->transform().position()) < 25;
}

// ---- Sleep place

float EggNestItem::Radius() {
    engine::CircleCollider2D* collider = circleCollider.get();
    return collider ? collider->radius() * transform().lossyScale().x : 0.0f;
}

bool EggNestItem::CanSleepOnNest() {
    AmoebaPlayground* playground = amoebaPlayground();
    return playground && playground->HasMaxAmoebas();
}

void EggNestItem::AddSleeping(AmoebaMaker& amoeba) {
    sleepers.Add(amoeba);
    // In a full playground without an egg in the nest, the first sleeper turns the lamp off and
    // the last one to leave turns it on again.
    AdjustLights(false);
}

void EggNestItem::RemoveSleeping(AmoebaMaker& amoeba) {
    sleepers.Remove(amoeba);
    AdjustLights(false);
}

// ---- Enclosure

void EggNestItem::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    auto* egg = dynamic_cast<EggItem*>(item);
    if (!egg) return;
    // An egg belongs to one nest: a nest takes a new egg only while it has none and no other nest
    // has taken it.
    if (type == Enclosure::ChangeListenerType::ItemAdded) {
        if (!eggItem() && !egg->owningNest.get()) setEggItem(egg);
    } else if (egg == eggItem())
        setEggItem(nullptr);
}

// Having an enclosure is not enough: the nest must hang somewhere below the enclosure's transform,
// so the parents are climbed until it is found or the chain ends.
bool EggNestItem::IsPlacedInEnclosure() {
    Enclosure* home = enclosure();
    if (!home) return false;
    for (engine::Transform* t = transform().parent(); t; t = t->parent())
        if (t == &home->transform()) return true;
    return false;
}

// ---- Hatching

void EggNestItem::EggCracked(EggItem*, const std::vector<EggCrackedItem*>& items) {
    // Letting the egg go only starts the lamp's countdown. The lamp itself is still as it was when
    // ReplaceWithBirdNest asks LampLit(), so the bird nest receives the lamp that is showing now.
    setEggItem(nullptr);
    crackedItems.clear();
    for (EggCrackedItem* half : items) crackedItems.emplace_back(half);
    ReplaceWithBirdNest();
}

void EggNestItem::ReplaceWithBirdNest() {
    AmoebaPlayground* playground = amoebaPlayground();
    PlaygroundItemContainer* made =
        playground ? playground->AddAndPlaceNewPlaygroundItem(BirdNestItem::SKU, transform().position())
                   : nullptr;
    // Placed in play, the bird nest no longer hangs under its container: the container names it.
    BirdNestItem* birdNest = made ? dynamic_cast<BirdNestItem*>(made->playgroundItem.get()) : nullptr;
    if (!birdNest) {
        // Without a bird nest the egg nest stays in place, empty but usable, as nothing has been
        // handed over or removed yet.
        engine::Log::Error("Could not add bird nest");
        return;
    }
    replacedBirdNest = birdNest;
    birdNest->UseAlternateNestSprite();
    engine::GameObject* shownLamp = LampLit() ? lampOn.get() : lampOff.get();
    birdNest->TransferFromEggNest(shownLamp, lightSystem.get(), lightOffAudio);
    // Physics takes over the new positions before the collision exceptions for amoebas and shell
    // halves are set up.
    engine::Physics2D::SyncTransforms();
    if (AmoebaMaster* master = amoebaMaster())
        for (AmoebaMaster::AmoebaControllerInfo* entry : master->allControllers)
            if (entry)
                if (auto* amoeba = dynamic_cast<AmoebaMaker*>(entry->amoebaMaker))
                    birdNest->AddIgnoreAmoebaCollisionsUntilExited(*amoeba, false);
    // The shell halves lie where the new nest appears. Ignoring the pair keeps the nest's collider
    // from pushing them out.
    for (const auto& ref : crackedItems)
        if (EggCrackedItem* half = ref.get()) {
            half->Init();
            if (engine::CircleCollider2D* shell = half->eggCollider())
                if (engine::CircleCollider2D* nestCollider = birdNest->mainCollider.get())
                    engine::Physics2D::IgnoreCollision(*shell, *nestCollider, true);
        }
    // Removal comes last because the steps above still read this nest's lamp, sound and shell
    // list. The largest owner available is used: the enclosure, then the container, then the bare
    // object.
    if (Enclosure* home = enclosure())
        home->ConsumePlaygroundItem(*this);
    else if (PlaygroundItemContainer* box = container.get())
        engine::Destroy(box->gameObject());
    else
        engine::Destroy(gameObject());
}

// ---- Steps

void EggNestItem::Awake() {
    PlaygroundItem::Awake();
    // The lamp is set dark directly and not through DoLights, so no sound plays and no switch is
    // counted.
    if (engine::ParticleSystem* glow = lightSystem.get()) glow->gameObject().SetActive(false);
    if (engine::GameObject* on = lampOn.get()) on->SetActive(false);
    if (engine::GameObject* off = lampOff.get()) off->SetActive(true);
    if (engine::GameObject* canvas = helpCanvas.get()) {
        canvas->SetActive(false);
        // The help card's control leads to the details screens.
        if (auto* details = canvas->GetComponentInChildren<engine::ui::Button>(true))
            details->onClick.AddListener(*this, &EggNestItem::ShowDetailsScreen);
    }
}

void EggNestItem::Start() {
    PlaygroundItem::Start();
    // The saved state must be read before an egg is attached, since setEggItem rewrites the config
    // string while eggInNest_ is still false.
    ProcessConfigString();
    SetDraggable(true, true, false, true);
    Enclosure* home = enclosure();
    if (!home) return;
    // Guards against registering twice, and tells OnDestroy whether there is anything to remove.
    if (!listening) {
        home->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemRemoved);
        listening = true;
    }
    // Eggs that entered the enclosure before the listener was added are not reported to this nest,
    // so they are looked up here.
    if (IsPlacedInEnclosure()) {
        // The first egg there that no other nest has taken.
        EggItem* egg = nullptr;
        for (EggItem* candidate : home->GetItemsInEnclosure<EggItem>())
            if (!candidate->owningNest.get() || candidate->owningNest.get() == this) {
                egg = candidate;
                break;
            }
        if (egg) {
            setEggItem(egg);
            if (loadedWithEggInNest) {
                // A saved egg is centred on the nest in x and y and keeps its own depth. Its
                // container is moved too, and physics is synchronised so that the later joint
                // starts from these positions.
                const Vector3 at = transform().position();
                if (PlaygroundItemContainer* box = egg->container.get())
                    box->transform().setPosition(Vector3(at.x, at.y, box->transform().position().z));
                egg->SetPlaygroundPosition(Vector3(at.x, at.y, egg->transform().position().z),
                                           egg->IsInPlaygroundMode());
                engine::Physics2D::SyncTransforms();
            }
            // No joint exists yet. The next Update sees the flag without a joint and starts the
            // timed retry that fastens the egg.
            setEggInNest(loadedWithEggInNest);
            if (!InPlaygroundMode()) StartUnsimulatedEgg(true);
        }
    }
    AdjustLights(false);
}

void EggNestItem::OnEnable() {
    PlaygroundItem::OnEnable();
    if (HasEggInNest())
        if (engine::ParticleSystem* glow = lightSystem.get()) glow->Play();
}

void EggNestItem::OnDisable() {
    PlaygroundItem::OnDisable();
    hasDisabled = true;
}

void EggNestItem::OnDestroy() {
    PlaygroundItem::OnDestroy();
    if (listening)
        if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
    listening = false;
}

void EggNestItem::Update() {
    PlaygroundItem::Update();
    const float dt = engine::Time::deltaTime();
    const bool playMode = InPlaygroundMode();
    // After a disable the joint is switched off and on once. The flag waits until playground mode,
    // so a nest enabled earlier still gets this step.
    if (hasDisabled && playMode) {
        hasDisabled = false;
        if (engine::SpringJoint2D* joint = eggInNestJoint.get()) {
            joint->setEnabled(false);
            joint->setEnabled(true);
        }
    }
    EggItem* egg = eggItem();
    // Outside playground mode the spring does not carry the egg, so its container is moved along
    // with the nest at the stored offset.
    if (!playMode && egg && eggInNest_) {
        if (PlaygroundItemContainer* box = egg->container.get())
            box->transform().setPosition(transform().position() + eggInNestOffset);
    }
    if (playMode) {
        if (retryEggInNestRemain >= 0) retryEggInNestRemain -= dt;
        if (retryEggInNestRemain < 0) TryToPutEggInNest(false);
    }
    // An egg marked as lying in the nest but without a joint gets one second before the next
    // attempt. retakingEgg must be set before the flag is cleared, because setEggInNest writes the
    // config string at once and would otherwise drop the saved pair.
    if (eggInNest_ && !eggInNestJoint.get()) {
        retryEggInNestRemain = retryEggInNestDuration;
        retakingEgg = true;
        setEggInNest(false);
    }
    egg = eggItem();
    if (playMode && egg && eggInNest_) {
        const float distance =
            std::sqrt(CareMath::PlanarSqrDistance(transform().position(), egg->transform().position()));
        // An egg pulled beyond reach leaves the nest but is still held by it. The retry timer is
        // not started here, so the egg snaps back in as soon as it returns within reach.
        if (distance > Reach()) {
            setEggInNest(false);
            DestroyJoint();
        }
    }
    StepCanvas(dt);
    if (changeLightsRemain > 0) {
        changeLightsRemain -= dt;
        if (changeLightsRemain <= 0) DoLights();
    }
}

void EggNestItem::FixedUpdate() {
    PlaygroundItem::FixedUpdate();
    IgnoreCollisionsWithEgg();
}

void EggNestItem::SetPlaygroundPosition(const Vector3& position, bool inPlaygroundMode) {
    // In playground mode the nest lies at a fixed depth: (10, 20, 3) becomes (10, 20, 50). Outside
    // it the given depth is kept.
    PlaygroundItem::SetPlaygroundPosition(
        inPlaygroundMode ? Vector3(position.x, position.y, zPosition) : position, inPlaygroundMode);
}

void EggNestItem::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    ScaleOutCanvas();
}

void EggNestItem::FinalizedForPlacement() {
    PlaygroundItem::FinalizedForPlacement();
    // The forced call comes before the physics stop, because StartUnsimulatedEgg does nothing
    // until the egg lies in the nest.
    TryToPutEggInNest(true);
    if (!InPlaygroundMode() && eggInNest_) StartUnsimulatedEgg(true);
}

void EggNestItem::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    if (AmoebaPlayground* playground = amoebaPlayground(); playground && IsPlacedInEnclosure())
        playground->CreateHiddenAmoebaForHatching(transform().position());
    // Gives the egg its physics back for play, and does nothing if it is already simulated.
    StartUnsimulatedEgg(false);
}
