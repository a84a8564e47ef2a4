/*
 * Drives a poo from leaving the amoeba to its return to the pool. InitWithAmoeba places it at the
 * rim of the tail sphere, makes it heavy and starts two countdowns, expelRemain and massRemain,
 * which FixedUpdate then runs down to push it and lighten it. Update ends the trigger phase and
 * settles the layer of a poo that has no expelling sphere. A tap starts the shrinking, whose
 * completion leads to RemovePoo. Regenerate and Unuse restore the starting layer and trigger flag,
 * so a pooled object can be handed out again.
 */
#include "world/care/poo_item.h"

#include <algorithm>
#include <cmath>

#include "base/shell/constants/global_layers.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/life_links.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/transient_playground_items.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// The sphere's local backward direction (its negative x axis) in world space, in the plane.
Vector2 Backward(const AmoebaSphere& sphere) {
    const Vector3 back = sphere.transform().TransformDirection(Vector3(-1, 0, 0));
    const Vector2 flat(back.x, back.y);
    const float length = std::sqrt(flat.x * flat.x + flat.y * flat.y);
    // A zero or non-finite length gives a zero vector instead of a division by zero; the poo then
    // starts at the sphere's centre and gets no push.
    return length > 0 && std::isfinite(length) ? flat / length : Vector2(0.0f);
}

// Prefers the tail and falls back to the head. The result is null without a controller, or when
// neither sphere exists, so callers must check it.
AmoebaSphere* ExpelSphereOf(AmoebaMaker& amoeba) {
    AmoebaController* controller = amoeba.amoebaController();
    if (!controller) return nullptr;
    if (AmoebaSphere* tail = controller->tail.get()) return tail;
    return controller->head.get();
}

}  // namespace

AmoebaMaker* PooItem::expelAmoeba() const {
    return expelAmoeba_.get();
}

void PooItem::Awake() {
    initialLayerNumber = GlobalLayers::LayerMaskToLayer(initialLayer);
    finalLayerNumber = GlobalLayers::LayerMaskToLayer(finalLayer);
    if (!collider.get()) collider = GetComponent<engine::CircleCollider2D>();
    if (!spriteRenderer.get())
        spriteRenderer = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    doNotSerialize = true;
    gameObject().setLayer(initialLayerNumber);
    PlaygroundItem::Awake();
    // Read before InitWithAmoeba multiplies the mass; later masses are computed from this value,
    // so the factor does not build up over reuses.
    if (engine::Rigidbody2D* body = rb.get()) initialPooMass = body->mass();
    scaleInWhenCreated = true;
    if (engine::CircleCollider2D* c = collider.get()) c->setIsTrigger(makeTriggerForFirstFrame);
}

void PooItem::Start() {
    PlaygroundItem::Start();
    Regenerate();
    // Passes the current x scale through the clamp and applies it to y as well, so a scale outside
    // the allowed range is corrected here.
    ApplyClampedRelativeScale(relativeScale().x);
}

void PooItem::Regenerate() {
    PlaygroundItem::Regenerate();
    SetDraggable(true, true, false, true);
    // Joining the enclosure may have put it on the items' layer; a new poo starts on its own.
    gameObject().setLayer(initialLayerNumber);
    if (engine::CircleCollider2D* c = collider.get()) c->setIsTrigger(makeTriggerForFirstFrame);
    // Counted down in Update: with 1, the first Update after this reaches 0 and makes the collider
    // solid.
    triggerFramesCount = 1;
}

void PooItem::Unuse() {
    PlaygroundItem::Unuse();
    // With null this only clears the amoeba reference, which is why the sphere and the push
    // countdown are reset separately below.
    InitWithAmoeba(nullptr);
    expelSphere.reset();
    expelRemain = -1;
    gameObject().setLayer(initialLayerNumber);
    if (engine::CircleCollider2D* c = collider.get()) c->setIsTrigger(makeTriggerForFirstFrame);
    isIgnored = false;
}

void PooItem::InitWithAmoeba(AmoebaMaker* amoeba) {
    expelAmoeba_ = amoeba;
    if (!amoeba) return;
    if (engine::Rigidbody2D* body = rb.get()) body->setMass(initialPooMass * startMassMul);
    massRemain = massDuration;
    transform().setEulerAngles(Vector3(0, 0, engine::Random::Range(0.0f, 360.0f)));
    expelRemain = expelDuration;
    expelSphere = ExpelSphereOf(*amoeba);
    transform().setPosition(GetPooStartPositionWithAmoeba(*amoeba));
    ScaleForAmoeba(*amoeba);
    gameObject().setLayer(initialLayerNumber);
    BeginScalingIn(false);
    PlayRandomPooSound();
}

void PooItem::ScaleForAmoeba(AmoebaMaker& amoeba) {
    // For a width of 10 the scale falls between 0.28 and 0.32; for a width of 20 it would be at
    // least 0.56 and is cut to 0.4.
    ApplyClampedRelativeScale(scaleRange.RandomValueInRange() * amoeba.amoebaWidth());
}

void PooItem::ApplyClampedRelativeScale(float scale) {
    const float value = allowableRelativeScaleRange.Clamp(std::isfinite(scale) ? scale : 0.0f);
    SetRelativeScale(Vector3(value, value, 1));
}

Vector3 PooItem::GetPooStartPositionWithAmoeba(AmoebaMaker& amoeba) const {
    // The poo keeps its own z; only x and y come from the sphere. Without a sphere it stays where
    // it is.
    const float z = transform().position().z;
    AmoebaSphere* sphere = ExpelSphereOf(amoeba);
    if (!sphere) return transform().position();
    const Vector3 centre = sphere->transform().position();
    const Vector2 back = Backward(*sphere) * sphere->CurrentRadius();
    return Vector3(centre.x + back.x, centre.y + back.y, z);
}

bool PooItem::IsHandedOut() {
    TransientPlaygroundItems* pool = transientItems();
    PlaygroundItemContainer* box = container.get();
    auto* active = pool ? pool->GetAllActiveItems<PooItem>() : nullptr;
    if (!active || !box) return false;
    return std::any_of(active->begin(), active->end(),
                       [box](const engine::Ref<PlaygroundItemContainer>& r) { return r.get() == box; });
}

void PooItem::RemovePoo() {
    if (!IsHandedOut()) return;
    TransientPlaygroundItems* pool = transientItems();
    if (!pool || !pool->InactivateItem(*this, true)) return;
    // Reached only once the pool has taken the poo back, so a refused return scores nothing.
    LifeLinks::AddScoreWithID("collectpoo", 1);
}

void PooItem::PlayRandomPooSound() {
    if (pooSounds.empty()) return;
    const Clip& clip = pooSounds[size_t(engine::Random::Range(0, int(pooSounds.size())))];
    PlayAudioClip(clip, pooVolume);
}

PooItem* PooItem::NewPooForAmoebaAfterTimeAway(TransientPlaygroundItems& pool, AmoebaMaker& amoeba) {
    PlaygroundItemContainer* container = pool.NewItem<PooItem>(Vector3(0.0f), true, true);
    auto* poo = container ? dynamic_cast<PooItem*>(container->playgroundItem.get()) : nullptr;
    // Only the size is taken from the amoeba. InitWithAmoeba is not called, so there is no push,
    // sound or added mass.
    if (poo) poo->ScaleForAmoeba(amoeba);
    return poo;
}

bool PooItem::HandleTouchDown(TouchInfo& info) {
    PlaygroundItem::HandleTouchDown(info);
    return true;
}

void PooItem::HandleSingleTap(TouchInfo&) {
    // The tap does not remove the poo itself; that waits for ScalingOutComplete, so the shrinking
    // can be seen.
    BeginScalingOut(true);
}

void PooItem::ScalingOutComplete() {
    RemovePoo();
}

void PooItem::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    gameObject().setLayer(finalLayerNumber);
    // A negative value stops the push in FixedUpdate, which would otherwise keep moving the poo
    // while it is being placed.
    expelRemain = -1;
    SwitchContainerBox();
}

void PooItem::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    SwitchContainerBox();
}

void PooItem::SwitchContainerBox() {
    // The container's box is for the player's edit mode, not for the settling at a visit's start.
    const AmoebaPlayground* screen = amoebaPlayground();
    const bool editMode =
        screen && !IsInPlaygroundMode() && screen->currentCanvas == AmoebaPlayground::Canvases::EditMode;
    if (PlaygroundItemContainer* own = container.get())
        if (auto* box = own->GetComponent<engine::BoxCollider2D>()) box->setEnabled(editMode);
}

void PooItem::Update() {
    PlaygroundItem::Update();
    if (makeTriggerForFirstFrame && triggerFramesCount > 0) {
        --triggerFramesCount;
        if (triggerFramesCount == 0)
            if (engine::CircleCollider2D* c = collider.get()) c->setIsTrigger(false);
    }
    // Covers poos without an expelling sphere, such as those made after time away: Regenerate
    // leaves them on the initial layer and the push that would change it never runs.
    if (!expelSphere.get() && IsInPlaygroundMode() && gameObject().layer() != finalLayerNumber)
        gameObject().setLayer(finalLayerNumber);
}

void PooItem::FixedUpdate() {
    PlaygroundItem::FixedUpdate();
    const float step = engine::Time::fixedDeltaTime();
    engine::Rigidbody2D* body = rb.get();
    if (AmoebaSphere* sphere = expelSphere.get(); sphere && expelRemain >= 0) {
        expelRemain -= step;
        // Runs from 0 to 1 over the push: with 0.1 s of 0.5 s left it is 0.8. The last step may
        // take expelRemain below zero, so it is floored to keep the fraction at 1. At the default
        // 0.95 the layer changes when 0.025 s or less remain.
        const float fraction = 1 - std::max(0.0f, expelRemain) / expelDuration;
        if (fraction >= finalizeLayerDurationFrac) gameObject().setLayer(finalLayerNumber);
        const Vector2 force = Backward(*sphere) * expelForce.ValueInRange(fraction, false);
        if (body && std::isfinite(force.x) && std::isfinite(force.y)) body->AddForce(force);
    }
    if (massRemain > 0) {
        massRemain = std::max(massRemain - step, 0.0f);
        // Falls linearly from startMassMul to 1: with 0.75 s of 1.5 s left the factor is 1 + 9 *
        // 0.5 = 5.5. The floor at zero above makes the last step land exactly on the initial mass.
        if (body) body->setMass(initialPooMass * (1 + (startMassMul - 1) * massRemain / massDuration));
    }
}
