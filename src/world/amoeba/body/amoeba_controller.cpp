/*
 * Holds what an amoeba's parts share: lists of its spheres, anchors, eyes and organelle colliders,
 * summed mass and drag, and the pause state. Parts register themselves and are kept as references
 * that may go dead, so loops filter them first. Awake registers with the master and builds the
 * item layer mask, and Start applies the layer and the pause state. After that, Update hands on
 * pause changes, times how long the first anchor has been still and pays out state units for
 * movement. The mass sum feeds both the steering force and the weight of fixed anchors.
 */
#include "world/amoeba/body/amoeba_controller.h"

#include <algorithm>
#include <cmath>

#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/eye_script.h"
#include "world/amoeba/body/place_links.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"

namespace {

// Returns a separate list of raw pointers without the dead references, so the source list may
// change while a caller walks the result.
template <class T>
std::vector<T*> Live(const std::vector<engine::Ref<T>>& list) {
    std::vector<T*> live;
    live.reserve(list.size());
    for (const auto& ref : list)
        if (T* t = ref.get()) live.push_back(t);
    return live;
}

}  // namespace

std::vector<AmoebaSphere*> AmoebaController::LiveSpheres() const {
    return Live(_spheres);
}
// The result is one shared buffer, refilled by each call. Don't call this again, directly or
// through a callee, while looping over it, and don't keep the reference.
const std::vector<AmoebaAnchor*>& AmoebaController::LiveAnchors() const {
    liveAnchors.clear();
    for (const auto& ref : _sphereAnchors)
        if (AmoebaAnchor* anchor = ref.get()) liveAnchors.push_back(anchor);
    return liveAnchors;
}
std::vector<EyeScript*> AmoebaController::LiveEyes() const {
    return Live(_eyes);
}

AmoebaLifeLink* AmoebaController::RegisteredAmoeba() {
    return amoebaMaker();
}

void AmoebaController::SetRegistration(int number, int layerNumber, const std::string& sphereTag) {
    amoebaNumber = number;
    amoebaLayerNumber = layerNumber;
    amoebaSphereTag = sphereTag;
}

// The pair needs ignoring only when skeleton and main body share a layer; otherwise nothing is
// done.
void AmoebaController::IgnoreMainBodyCollider(AmoebaSphere& sphere) {
    AmoebaMaker* maker = amoebaMaker();
    if (!maker || !GlobalLayers::EqualSkeletalAndMainBodyLayers) return;
    engine::Collider2D* mainBody = maker->meshWrapper()->MainBodyCollider();
    engine::CircleCollider2D* own = sphere.circleCollider();
    if (mainBody && own) engine::Physics2D::IgnoreCollision(*own, *mainBody, true);
}

void AmoebaController::IgnoreOrganelleColliders(AmoebaSphere& sphere) {
    engine::CircleCollider2D* own = sphere.circleCollider();
    if (!own) return;
    for (const auto& ref : _organelleColliders)
        if (engine::Collider2D* organelle = ref.get())
            engine::Physics2D::IgnoreCollision(*own, *organelle, true);
}

// Works in either order: spheres already present are paired here, later ones in RegisterSphere. A
// collider that is already listed returns early.
void AmoebaController::RegisterOrganelleCollider(engine::Collider2D& collider) {
    const engine::Ref<engine::Collider2D> ref(&collider);
    if (std::find(_organelleColliders.begin(), _organelleColliders.end(), ref) != _organelleColliders.end())
        return;
    // Dead references are dropped here, so the list doesn't grow as organelles come and go.
    std::erase_if(_organelleColliders, [](const engine::Ref<engine::Collider2D>& r) { return !r.get(); });
    _organelleColliders.push_back(ref);
    for (const auto& sphereRef : _spheres)
        if (AmoebaSphere* sphere = sphereRef.get())
            if (engine::CircleCollider2D* own = sphere->circleCollider())
                engine::Physics2D::IgnoreCollision(*own, collider, true);
}

// Adds no mass: AddSphereMass is a separate call, and UnregisterSphere subtracts on the assumption
// that it was made.
void AmoebaController::RegisterSphere(AmoebaSphere& sphere) {
    // Takes the state last handed to the other spheres, not `paused`, so a pending change still
    // reaches all of them together in UpdatePauseState.
    sphere.paused = lastPauseState;
    _spheres.emplace_back(&sphere);
    IgnoreMainBodyCollider(sphere);
    IgnoreOrganelleColliders(sphere);
    if (sphere.isHead()) head = &sphere;
    if (sphere.isTail()) tail = &sphere;
}

void AmoebaController::AddSphereMass(AmoebaSphere& sphere) {
    totalMass += sphere.NaturalMass();
    totalDrag += sphere.NaturalDrag();
}

void AmoebaController::UnregisterSphere(AmoebaSphere& sphere) {
    auto it = std::find(_spheres.begin(), _spheres.end(), engine::Ref<AmoebaSphere>(&sphere));
    // Leaving here for an unlisted sphere keeps a repeated call from subtracting its mass twice.
    if (it == _spheres.end()) return;
    // The natural values match what AddSphereMass added, provided they haven't changed since.
    totalMass -= sphere.NaturalMass();
    totalDrag -= sphere.NaturalDrag();
    _spheres.erase(it);
    if (head.get() == &sphere) head.reset();
    if (tail.get() == &sphere) tail.reset();
}

void AmoebaController::RegisterAnchor(AmoebaAnchor& anchor) {
    _sphereAnchors.emplace_back(&anchor);
}

void AmoebaController::AddEye(EyeScript& eye) {
    std::vector<EyeScript*> live = LiveEyes();
    // The first live eye leads: an eye added to an empty list becomes its own master. Eyes added
    // earlier keep the master they were given.
    eye.masterEye = live.empty() ? &eye : live.front();
    _eyes.emplace_back(&eye);
}

// A negative override means none is set; an override of 0 is valid and gives no force.
float AmoebaController::movementToTargetForce() {
    return overrideMovementToTargetForce >= 0 ? overrideMovementToTargetForce
                                              : defaultMovementToTargetForce();
}

float AmoebaController::defaultMovementToTargetForce() {
    // Grows with the body, so larger amoebas can still move: mass 10 and drag 4 give 16 times
    // speedMultiplier.
    float force = speedMultiplier * (totalMass + 1.5f * totalDrag);
    AmoebaMaker* maker = amoebaMaker();
    if (maker && maker->numberOfSpheres() < 2) force *= targetForceMagMultiplierForSingleSpheredAmoeba;
    return force;
}

// Computed at most once per frame. A head that turns or is assigned after the first call in a
// frame shows up only in the next one; without a head the result is zero.
engine::Vector3 AmoebaController::HeadUnitForward() {
    const int64_t frame = engine::Time::frameCount();
    if (headUnitForwardFrame != frame) {
        AmoebaSphere* h = head.get();
        _headUnitForward = h ? h->transform().rotation() * engine::Vector3(1, 0, 0) : engine::Vector3(0.0f);
        headUnitForwardFrame = frame;
    }
    return _headUnitForward;
}

// The tail's local -x axis, pointing away from the body, with the same per-frame cache as
// HeadUnitForward.
engine::Vector3 AmoebaController::TailUnitBackward() {
    const int64_t frame = engine::Time::frameCount();
    if (tailUnitBackwardFrame != frame) {
        AmoebaSphere* t = tail.get();
        _tailUnitBackward = t ? t->transform().rotation() * engine::Vector3(-1, 0, 0) : engine::Vector3(0.0f);
        tailUnitBackwardFrame = frame;
    }
    return _tailUnitBackward;
}

engine::Vector3 AmoebaController::HeadUnitUp() {
    const engine::Vector3 f = HeadUnitForward();
    // A quarter turn counter-clockwise: forward (1, 0) gives up (0, 1).
    return {-f.y, f.x, 0};
}

// Measured between the planned creation positions, so bending or stretching doesn't change it. A
// head at x 10 and a tail at x -6 give 16; a missing end or missing creation info gives 0.
float AmoebaController::AmoebaRestingLength() const {
    AmoebaSphere* h = head.get();
    AmoebaSphere* t = tail.get();
    if (!h || !t || !h->amoebaSphereCreationInfo || !t->amoebaSphereCreationInfo) return 0;
    return h->amoebaSphereCreationInfo->position.x - t->amoebaSphereCreationInfo->position.x;
}

float AmoebaController::AmoebaTipToTipRestingLength() const {
    AmoebaSphere* h = head.get();
    AmoebaSphere* t = tail.get();
    if (!h || !t || !h->amoebaSphereCreationInfo || !t->amoebaSphereCreationInfo) return 0;
    // Adds the two end radii to the centre distance: 16 with radii 3 and 2 gives 21.
    return AmoebaRestingLength() + h->amoebaSphereCreationInfo->radius + t->amoebaSphereCreationInfo->radius;
}

bool AmoebaController::HasHeadTarget() const {
    AmoebaSphere* h = head.get();
    return h && h->movementTargetMode != AmoebaSphere::MovementTargetMode::None;
}

float AmoebaController::HeadTargetElapsed() const {
    AmoebaSphere* h = head.get();
    return h ? h->currentTargetElapsed : 0.0f;
}

// Reads the remembered last target, not the head's current one, and measures from this object's
// own position rather than the head's.
engine::Vector3 AmoebaController::GetLastTargetHeadDirectionVector() const {
    const engine::Vector3 own = transform().position();
    auto normalised = [](engine::Vector3 v) {
        const float l = glm::length(v);
        // A target exactly at the own position gives zero instead of a division by zero.
        return l > 0 ? v / l : engine::Vector3(0.0f);
    };
    switch (lastHeadMovementTargetMode) {
        case AmoebaSphere::MovementTargetMode::TargetDirection:
            // Returned as stored, without normalising, unlike the other two modes.
            return lastHeadTargetDirection;
        case AmoebaSphere::MovementTargetMode::TargetPosition:
            return normalised(lastHeadTargetPosition - own);
        case AmoebaSphere::MovementTargetMode::TargetObject:
            // The offset is in the target's local space, so the aimed point turns and scales with
            // it. A destroyed target gives zero.
            if (engine::GameObject* target = lastHeadTargetObject.get())
                return normalised(target->transform().TransformPoint(lastHeadTargetObjectOffset) - own);
            return engine::Vector3(0.0f);
        default:
            return engine::Vector3(0.0f);
    }
}

engine::Vector3 AmoebaController::GetAmoebaCenterPosition(bool usingSphereCenter) {
    AmoebaMaker* maker = amoebaMaker();
    if (!maker) return engine::Vector3(0.0f);
    engine::Vector3 c =
        usingSphereCenter ? maker->GetSphereAveragePosition() : maker->GetAmoebaBounds().center;
    // Flattened to the plane, whatever depth the average or the bounds have.
    c.z = 0;
    return c;
}

// Growth waits until the first anchor has been still long enough, a time that Update measures, and
// until no self-ended behaviour is active.
bool AmoebaController::CanGrowInCurrentState() {
    if (timeSinceLastAnchorVelocity < minNonMovingAnchorDurationForGrowing) return false;
    BehaviorManager* behaviors = behaviorManager();
    return !(behaviors && behaviors->HasActiveSelfEndedBehavior());
}

void AmoebaController::FixAnchors(bool fix) {
    anchorsFixed = fix;
    for (AmoebaAnchor* anchor : LiveAnchors()) anchor->FixAnchor(fix);
}

// Stops movement through constraints and leaves mass and drag alone. FixAnchor resets the
// constraints to None, so a freeze has to come after it to hold.
void AmoebaController::FreezeAnchors(bool lockAnchors) {
    for (AmoebaAnchor* anchor : LiveAnchors())
        if (engine::Rigidbody2D* body = anchor->rb())
            body->setConstraints(lockAnchors ? engine::RigidbodyConstraints2D::FreezeAll
                                             : engine::RigidbodyConstraints2D::None);
}

void AmoebaController::ClearAllVelocities(bool includeAppendages) {
    if (includeAppendages) {
        for (AmoebaSphere* sphere : LiveSpheres()) sphere->ClearVelocities();
    } else if (AmoebaSphere* first = head.get()) {
        AmoebaSphere* sphere = first;
        // The ring is closed; the count guards a ring broken by a destroyed sphere.
        for (size_t steps = 0; sphere && steps <= _spheres.size(); ++steps) {
            sphere->ClearVelocities();
            sphere = sphere->nextBodySphere.get();
            if (sphere == first) break;
        }
    }
    for (AmoebaAnchor* anchor : LiveAnchors()) anchor->ClearVelocities();
}

void AmoebaController::EndAllLocalMovements() {
    if (AmoebaMaker* maker = amoebaMaker())
        for (const auto& ref : maker->bodySpheres)
            if (AmoebaSphere* sphere = ref.get()) sphere->EndAllLocalMovements();
}

void AmoebaController::HandleSphereCollision(AmoebaSphere& originatingSphere,
                                             const engine::Collision2D& collision, bool onMainBody,
                                             bool collisionEnter) {
    // Contacts of appendages end here, so items hear only of main body touches, and the call below
    // can pass a plain true.
    if (!onMainBody) return;
    engine::GameObject* other = collision.gameObject();
    if (!other || !other->activeInHierarchy() || !GlobalTags::IsPlaygroundItemTag(*other)) return;
    SphereContactLink* item = other->GetComponent<SphereContactLink>();
    AmoebaMaker* maker = amoebaMaker();
    if (item && maker)
        item->HandleSphereCollision(*maker, originatingSphere, collision, true, collisionEnter);
}

// Compares with the state last handed out, so the spheres are written only on a change. Start
// forces the first pass to bring spheres and flag into step.
void AmoebaController::UpdatePauseState(bool forceUpdate) {
    if (!forceUpdate && paused == lastPauseState) return;
    for (AmoebaSphere* sphere : LiveSpheres()) sphere->paused = paused;
    lastPauseState = paused;
}

void AmoebaController::Awake() {
    if (AmoebaMaster* master = amoebaMaster()) {
        // Only a registration that returned an info sets `registered`, which OnDestroy checks
        // before it unregisters.
        if (AmoebaMaster::AmoebaControllerInfo* info = master->RegisterAmoebaController(*this)) {
            bodyLayer = info->amoebaMainBodyLayer;
            skeletalLayer = info->amoebaSkeletalLayer;
            registered = true;
        }
    }
    // Collects the item layers that skip this amoeba: those skipping all amoebas, it alone, or it
    // and one other. The mask is built once, so a layer number set later doesn't change it.
    int mask = LayerBit(GlobalLayers::PlaygroundItemNotAllAmoebasLayer());
    // Without a layer pair of its own no item layer skips this amoeba in particular.
    if (amoebaLayerNumber >= 0) {
        mask |= LayerBit(GlobalLayers::PlaygroundItemNotSingleAmoeba(amoebaLayerNumber));
        // With a layer number of 1 and three numbers in all, this adds the pairs (1, 0) and (1,
        // 2); the pair with itself is left out.
        for (int i = 0; i < GlobalLayers::MaxAmoebaLayerNumbers; ++i)
            if (i != amoebaLayerNumber)
                mask |= LayerBit(GlobalLayers::PlaygroundItemNotAmoebas(amoebaLayerNumber, i, -1));
    }
    playgroundItemNotSelfLayersMask = mask;
}

void AmoebaController::Start() {
    // A negative layer means none was assigned, and the object keeps the one it has.
    if (bodyLayer >= 0) gameObject().setLayer(bodyLayer);
    UpdatePauseState(true);
}

void AmoebaController::OnEnable() {
    // Covers the spheres known by now; those that register later get their pair in RegisterSphere.
    for (AmoebaSphere* sphere : LiveSpheres()) IgnoreMainBodyCollider(*sphere);
}

void AmoebaController::Update() {
    UpdatePauseState(false);
    AmoebaSphere* h = head.get();
    if (!h) return;
    // Only the first live anchor is looked at: no list is made for it every frame.
    AmoebaAnchor* firstAnchor = nullptr;
    // The assignment inside the condition is intended: the loop stops at the first live reference
    // and leaves null if there is none.
    for (const auto& ref : _sphereAnchors)
        if ((firstAnchor = ref.get())) break;
    if (firstAnchor) {
        // Time is added first and reset below if the anchor moves too fast, so the value is the
        // length of the current still spell. It runs on during a pause, but stands while there is
        // no head.
        timeSinceLastAnchorVelocity += engine::Time::deltaTime();
        if (engine::Rigidbody2D* body = firstAnchor->rb()) {
            const engine::Vector2 v = body->velocity();
            // Compares squared speeds, so the limit is a squared velocity too.
            if (glm::dot(v, v) > maxSqrVelocityForNonMovingAnchor ||
                body->angularVelocity() > maxAngularVelocityForNonMovingAnchor)
                timeSinceLastAnchorVelocity = 0;
        }
    }
    // Movement earns units only while the head has a target and the amoeba isn't paused.
    if (paused || h->movementTargetMode == AmoebaSphere::MovementTargetMode::None) return;
    switch (h->locomotionStyle) {
        case AmoebaSphere::LocomotionStyle::InchWorm:
            // Scaled by frame time, so the award depends on time spent moving, not on frame rate:
            // a frame of 0.02 s at a factor of 0.5 would add 0.01.
            movementAwardNumUnits += engine::Time::deltaTime() * movementAwardInchWormFactor;
            break;
        case AmoebaSphere::LocomotionStyle::Direct:
            movementAwardNumUnits += engine::Time::deltaTime() * movementAwardDirectFactor;
            break;
        default:
            engine::Log::Error("Missing case statement for locomotion style: " +
                               std::to_string(int(h->locomotionStyle)));
            break;
    }
    // Units are saved up and paid in one go, which avoids a state change every frame. The whole
    // sum is paid, including what exceeds the threshold.
    if (movementAwardNumUnits > movementAwardThreshold) {
        AmoebaMaker* maker = amoebaMaker();
        if (maker && maker->stateDynamics)
            maker->stateDynamics->AddStateUnits(movementAwardUnits, movementAwardNumUnits,
                                                movementAwardNumUnits);
        // Cleared even when there are no state dynamics to receive the units, so they don't pile
        // up for later.
        movementAwardNumUnits = 0;
    }
}

void AmoebaController::OnDestroy() {
    if (!registered) return;
    if (AmoebaMaster* master = amoebaMaster()) master->UnregisterAmoebaController(*this);
    // Makes a second call harmless, since the check at the top then returns.
    registered = false;
}
