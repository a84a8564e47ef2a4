/*
 * Drives a jointed toy figure. Awake records each part's starting pose; touches are then offered
 * to those parts, and a grabbed part turns to face its finger, while a touch that grabs none sets
 * off a giggle and a one-step push that FixedUpdate turns into forces on the limbs. AddInUse gives
 * the first two amoebas opposite sides, and the geometry methods turn a side into world points
 * along the figure's right axis. Those points rest on the head centre that Awake stores, so Awake
 * must run first.
 */
#include "activities/toys/aquarium/bobblehead/bobble_head_item.h"

#include <algorithm>
#include <cmath>

#include "activities/toys/aquarium/bobblehead/bobble_head_behavior.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/input/touch_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float degreesPerRadian = 57.29578f;

float PlanarSqr(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

// ---- The parts

BobbleHeadItem::ObjectConfig::ObjectConfig(engine::Rigidbody2D& body, bool flip)
    : objTransform(&body.transform()),
      rb(&body),
      initialMass(body.mass()),
      initialPosition(body.transform().localPosition()),
      initialRotation(body.transform().localRotation()),
      canDrag(!body.isKinematic()),
      flipRotations(flip) {}

// The mass follows the holder, so the id has to be changed through here: any id but blankTouchId
// sets dragMass, and blankTouchId restores the mass read at construction.
void BobbleHeadItem::ObjectConfig::setDraggingTouchId(int id) {
    draggingTouchId_ = id;
    if (engine::Rigidbody2D* body = rb.get()) body->setMass(id != blankTouchId ? dragMass : initialMass);
}

// Takes the part only when the touched collider sits on the part's own transform. A second finger
// on a held part takes it over, because its id replaces the first.
bool BobbleHeadItem::ObjectConfig::BeginDragging(const engine::Collider2D* collider, int touchId) {
    if (!canDrag || !collider || !objTransform.get() || &collider->transform() != objTransform.get())
        return false;
    setDraggingTouchId(touchId);
    return true;
}

// Needs a unit vector, since the dot product serves directly as the cosine. Counter-clockwise is
// positive: for d = (1, 0) the upward reference gives 90 and a cross product of -1, so -90, while
// the flipped, downward one gives a cross product of 1 and keeps +90.
float BobbleHeadItem::ObjectConfig::AngleTowards(Vector2 d, bool flip) {
    const Vector2 reference = flip ? Vector2(0, -1) : Vector2(0, 1);
    // Rounding can carry the dot product of two unit vectors just past 1, where acos gives NaN.
    float angle =
        std::acos(std::clamp(reference.x * d.x + reference.y * d.y, -1.0f, 1.0f)) * degreesPerRadian;
    // Clockwise of the reference: the cross product's z is negative.
    if (reference.x * d.y - reference.y * d.x < 0) angle = -angle;
    return angle;
}

// Moves of other fingers are ignored, and blankTouchId is refused because it would match every
// part that nobody holds.
void BobbleHeadItem::ObjectConfig::ContinueDragging(int touchId, Vector2 touchPos) {
    if (touchId != draggingTouchId_ || touchId == blankTouchId) return;
    engine::Rigidbody2D* body = rb.get();
    engine::Camera* camera = CameraManager::main();
    if (!body || !camera || !objTransform.get()) return;
    const Vector3 finger = camera->ScreenToWorldPoint(Vector3(touchPos, 0.0f));
    const Vector3 at = objTransform.get()->position();
    Vector2 d(finger.x - at.x, finger.y - at.y);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A finger exactly on the part's origin gives no direction, and the division below would yield
    // NaN.
    if (length <= 0) return;
    body->MoveRotation(AngleTowards(d / length, flipRotations));
}

// Only the holder's id releases the part, except blankTouchId, which releases it whoever holds it.
void BobbleHeadItem::ObjectConfig::EndDragging(int touchId) {
    if (touchId == draggingTouchId_ || touchId == blankTouchId) setDraggingTouchId(blankTouchId);
}

void BobbleHeadItem::ObjectConfig::RestoreInitialConfig() {
    engine::Transform* t = objTransform.get();
    if (!t) return;
    t->setLocalPosition(initialPosition);
    t->setLocalRotation(initialRotation);
    if (engine::Rigidbody2D* body = rb.get()) {
        body->setVelocity(Vector2(0.0f));
        body->setAngularVelocity(0);
    }
}

float BobbleHeadItem::Draw() {
    return randomValue ? randomValue() : engine::Random::value();
}

// ---- Creation and physics steps

void BobbleHeadItem::Awake() {
    PlaygroundItem::Awake();
    objectConfigs.clear();
    // Limbs measure their drag angle from straight down, the head from straight up. Unset refs are
    // skipped, so they must be filled in before Awake.
    for (auto* limb : {&leftArm, &rightArm, &leftLeg, &rightLeg})
        if (engine::Rigidbody2D* body = limb->get()) objectConfigs.emplace_back(*body, true);
    if (engine::Rigidbody2D* body = head.get()) objectConfigs.emplace_back(*body, false);
    if (!audioSource.get()) audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (!audioProcessor.get()) audioProcessor = gameObject().GetComponent<AudioSourceProcessor>();
    if (engine::Rigidbody2D* body = head.get()) {
        const Vector3 scale = body->transform().localScale();
        const Vector2 offset =
            headCapsuleCollider.get() ? headCapsuleCollider.get()->offset() : Vector2(0.0f);
        // Worked out in the space of the head's parent, while HeadCenter converts from the
        // figure's space, so the head must be a direct child of the figure. Being stored once, it
        // ignores the wobble, and the amoebas' target points stay still while the head swings.
        localHeadCenterPosition =
            Vector3(offset.x * scale.x, offset.y * scale.y, 0) + body->transform().localPosition();
    }
    SetDraggable(false, false, false, true);
}

void BobbleHeadItem::FixedUpdate() {
    PlaygroundItem::FixedUpdate();
    float level = 0;
    if (addImmediateLimbForce) {
        level = immediateLimbForceVolume;
    } else if (audioProcessor.get() && audioSource.get() && audioSource.get()->isPlaying()) {
        level = audioProcessor.get()->CurrentRMSVolume();
    } else {
        return;
    }
    // Spent after one physics step; left set, it would push the limbs on every step.
    addImmediateLimbForce = false;
    if (!(level > audioForceVolumeThreshold)) {
        wasAboveThreshold = false;
        return;
    }
    // Signs are redrawn only when the level rises past the threshold, so one loud stretch pushes
    // each limb the same way throughout. With a threshold of 0.2, levels of 0.1, 0.3, 0.4, 0.1,
    // 0.3 draw at the second and fifth steps. A sign of -1 pushes inwards.
    if (!wasAboveThreshold && randomizeForceDirections)
        for (float* mul : {&leftLegMul, &rightLegMul, &leftArmMul, &rightArmMul})
            *mul = Draw() < 0.5f ? -1.0f : 1.0f;
    wasAboveThreshold = true;
    if (engine::Rigidbody2D* b = leftLeg.get()) ApplyOutwardForce(*b, Vector2(-1, 0), level * leftLegMul);
    if (engine::Rigidbody2D* b = rightLeg.get()) ApplyOutwardForce(*b, Vector2(1, 0), level * rightLegMul);
    if (engine::Rigidbody2D* b = leftArm.get()) ApplyOutwardForce(*b, Vector2(-1, 0), level * leftArmMul);
    if (engine::Rigidbody2D* b = rightArm.get()) ApplyOutwardForce(*b, Vector2(1, 0), level * rightArmMul);
}

void BobbleHeadItem::ApplyOutwardForce(engine::Rigidbody2D& body, Vector2 localOutDirection, float forceMul) {
    const Vector3 out = body.transform().TransformDirection(Vector3(localOutDirection, 0.0f));
    const float push = forceMul * audioForce * limbForceMultiplier.ValueInRange(Draw(), true);
    body.AddForce(Vector2(out.x, out.y) * push);
}

void BobbleHeadItem::PlayRandomHitClip() {
    engine::AudioSource* source = audioSource.get();
    if (hitClips.empty() || !source || source->isPlaying()) return;
    const int n = int(hitClips.size());
    // A draw of exactly 1 would index one past the end, hence the cap. With three clips a draw of
    // 0.7 gives 2; if clip 2 played last, the next line wraps to 0. A single clip simply repeats.
    int index = std::min(int(Draw() * float(n)), n - 1);
    if (index == lastGiggleClip) index = (index + 1) % n;
    lastGiggleClip = index;
    source->setClip(hitClips[size_t(index)]);
    source->Play();
}

// ---- Touch

bool BobbleHeadItem::HandleTouchDown(TouchInfo& info) {
    bool taken = false;
    for (ObjectConfig& part : objectConfigs)
        if (part.BeginDragging(info.collider.get(), info.pointerID)) taken = true;
    // The push is asked for even when PlayRandomHitClip starts nothing because a clip is still
    // playing.
    if (!taken) {
        addImmediateLimbForce = true;
        PlayRandomHitClip();
    } else if (TouchCamera* camera = touchCamera()) {
        camera->StealTouchID(info.pointerID);
    }
    return PlaygroundItem::HandleTouchDown(info);
}

void BobbleHeadItem::HandleTouchMove(TouchInfo& info) {
    PlaygroundItem::HandleTouchMove(info);
    for (ObjectConfig& part : objectConfigs) part.ContinueDragging(info.pointerID, info.touchPosition);
}

void BobbleHeadItem::ReleaseParts(int touchId) {
    for (ObjectConfig& part : objectConfigs) part.EndDragging(touchId);
}

void BobbleHeadItem::HandleTouchUp(TouchInfo& info) {
    PlaygroundItem::HandleTouchUp(info);
    ReleaseParts(info.pointerID);
}

void BobbleHeadItem::HandleTouchCancel(TouchInfo& info) {
    PlaygroundItem::HandleTouchCancel(info);
    ReleaseParts(info.pointerID);
}

void BobbleHeadItem::HandleSingleTap(TouchInfo& info) {
    ActivateWithClosestAmoeba(true);
    PlaygroundItem::HandleSingleTap(info);
}

void BobbleHeadItem::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    for (ObjectConfig& part : objectConfigs) part.RestoreInitialConfig();
    // The poses were written through the transforms, so physics has to take them over here.
    engine::Physics2D::SyncTransforms();
}

// ---- Amoebas and sides

void BobbleHeadItem::ActivateWithClosestAmoeba(bool userInitiated) {
    AmoebaMaker* amoeba =
        GetClosestAmoeba(nullptr, nullptr, !userInitiated, std::type_index(typeid(BobbleHeadBehavior)));
    if (!amoeba) {
        AmoebaMaker* a = bobbleAmoebas.size() > 0 ? bobbleAmoebas[0].amoeba.get() : nullptr;
        AmoebaMaker* b = bobbleAmoebas.size() > 1 ? bobbleAmoebas[1].amoeba.get() : nullptr;
        amoeba = GetClosestAmoeba(a, b, !userInitiated);
    }
    if (amoeba) ActivateBehavior(*amoeba, userInitiated);
}

bool BobbleHeadItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    BehaviorManager* manager = amoeba.behaviorManager();
    return manager && manager->ReplaceActiveBehaviors<BobbleHeadBehavior>(userInitiated, this, true);
}

// The pointer reaches into bobbleAmoebas and holds only until an entry is added or erased.
BobbleHeadItem::BobbleAmoeba* BobbleHeadItem::BobbleForAmoeba(const AmoebaMaker& amoeba) {
    for (BobbleAmoeba& entry : bobbleAmoebas)
        if (entry.amoeba.get() == &amoeba) return &entry;
    return nullptr;
}

int BobbleHeadItem::AmoebaPositionNumber(const AmoebaMaker& amoeba) {
    const BobbleAmoeba* entry = BobbleForAmoeba(amoeba);
    // -1 means no side, yet OutwardDirection treats every number but 0 as the right.
    return entry ? entry->positionNumber : -1;
}

void BobbleHeadItem::AddInUse(AmoebaMaker& amoeba) {
    PlaygroundItem::AddInUse(amoeba);
    if (BobbleForAmoeba(amoeba)) return;
    // An entry whose amoeba is gone would otherwise keep a side from a newcomer.
    std::erase_if(bobbleAmoebas, [](const BobbleAmoeba& e) { return !e.amoeba.get(); });
    if (bobbleAmoebas.empty()) {
        const Vector3 left = OffsetPosition(nullptr, 0, 0, 0), right = OffsetPosition(nullptr, 1, 0, 0);
        AmoebaController* body = amoeba.amoebaController();
        AmoebaSphere* headSphere = body ? body->head.get() : nullptr;
        const Vector3 at = headSphere ? headSphere->transform().position() : amoeba.transform().position();
        // The first amoeba takes the side nearer to its head, or to its own position if it has no
        // head; a tie goes to the right. The second gets the other side, and a third gets no
        // entry.
        bobbleAmoebas.push_back({&amoeba, PlanarSqr(at, left) < PlanarSqr(at, right) ? 0 : 1});
    } else if (bobbleAmoebas.size() == 1) {
        bobbleAmoebas.push_back({&amoeba, bobbleAmoebas[0].positionNumber == 0 ? 1 : 0});
    }
}

void BobbleHeadItem::RemoveInUse(AmoebaMaker& amoeba) {
    PlaygroundItem::RemoveInUse(amoeba);
    // The amoeba that stays keeps its number, so the next newcomer is given the freed side.
    std::erase_if(bobbleAmoebas, [&](const BobbleAmoeba& e) { return e.amoeba.get() == &amoeba; });
}

// ---- Geometry

Vector3 BobbleHeadItem::OutwardDirection(int positionNumber) const {
    return positionNumber == 0 ? -transform().right() : transform().right();
}

Vector3 BobbleHeadItem::OutwardDirection(const AmoebaMaker& amoeba) {
    return OutwardDirection(AmoebaPositionNumber(amoeba));
}

Vector3 BobbleHeadItem::HeadCenter() const {
    return transform().TransformPoint(localHeadCenterPosition);
}

float BobbleHeadItem::RoughHalfWidth() const {
    const engine::CapsuleCollider2D* rough = roughBoundsCollider.get();
    if (!rough) return 0;
    return rough->size().x * 0.5f * std::abs(rough->transform().lossyScale().x);
}

Vector3 BobbleHeadItem::OffsetPosition(AmoebaMaker* amoeba, int positionNumber, float worldPadding,
                                       float headMulPadding) const {
    float radius = 0;
    if (amoeba)
        if (AmoebaController* body = amoeba->amoebaController())
            if (AmoebaSphere* h = body->head.get()) radius = h->naturalTargetScale() * headMulPadding;
    // The gap is at least 1 even when the padding is 0. With a half width of 13, the approach
    // point lies 15 + 13 = 28 from the head centre and the prepare point 1 + 13 = 14. Both pass a
    // head multiplier of 0, so the amoeba's head size adds nothing.
    const float distance = std::max(1.0f, worldPadding) + radius + RoughHalfWidth();
    return HeadCenter() + OutwardDirection(positionNumber) * distance;
}

Vector3 BobbleHeadItem::ApproachPosition(int positionNumber) const {
    return OffsetPosition(nullptr, positionNumber, bobbleApproachWorldPadding, 0);
}

Vector3 BobbleHeadItem::ApproachPosition(AmoebaMaker& amoeba) {
    return OffsetPosition(&amoeba, AmoebaPositionNumber(amoeba), bobbleApproachWorldPadding, 0);
}

Vector3 BobbleHeadItem::PrepareHeadPosition(int positionNumber) const {
    return OffsetPosition(nullptr, positionNumber, 0, bobblePrepareMulPadding);
}

Vector3 BobbleHeadItem::PrepareHeadPosition(AmoebaMaker& amoeba) {
    return OffsetPosition(&amoeba, AmoebaPositionNumber(amoeba), 0, bobblePrepareMulPadding);
}

Vector3 BobbleHeadItem::PokePosition(int /*positionNumber*/) const {
    return HeadCenter();
}

Vector3 BobbleHeadItem::PokePosition(AmoebaMaker& /*amoeba*/) const {
    return HeadCenter();
}

Vector3 BobbleHeadItem::BackupPosition(AmoebaMaker& amoeba) {
    // One body length beyond the prepare point: with that at 14, an amoeba 10 long backs off to
    // 24.
    return PrepareHeadPosition(amoeba) + OutwardDirection(amoeba) * amoeba.amoebaLength();
}

bool BobbleHeadItem::IsSufficientDistanceForPullBack(AmoebaMaker& amoeba) {
    AmoebaController* body = amoeba.amoebaController();
    AmoebaSphere* h = body ? body->head.get() : nullptr;
    if (!h) return false;
    const Vector3 from = h->transform().position() - transform().position();
    const Vector3 out = OutwardDirection(amoeba);
    // Only the distance along the outward axis counts, so height does not matter. With a half
    // width of 13, a head exactly 13 out is still too near.
    return from.x * out.x + from.y * out.y > RoughHalfWidth();
}
