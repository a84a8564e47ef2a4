/*
 * Drives one sphere of a soft body made of a chain of main spheres at growth depth 0 and of side
 * growths hanging from them at depth 1 and deeper. The MoveTo calls store a target and a style.
 * Update then turns a direct move into forceToTarget, eases the scale and grows or shrinks side
 * growths, and FixedUpdate hands the forces to the rigid body. Side growths form a recursive chain
 * in which a sphere owns the joint and the record for the growth it made, and size, direction,
 * spring frequency and contraction are passed down that chain. The head additionally carries the
 * movement components and copies its target into the controller. Joints are rebuilt after scale
 * changes, so code that alters the scale relies on the next Update to bring them up to date.
 */
#include "world/amoeba/body/amoeba_sphere.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "engine/render/mesh_renderer.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"

namespace {

// Compares the squared length, so vectors shorter than about 1e-5 count as zero and no square root
// is needed.
bool IsZero(engine::Vector2 v) {
    return glm::dot(v, v) < 1e-10f;
}

}  // namespace

AmoebaSphere::AmoebaSphere(const AmoebaSphere& other) = default;
AmoebaSphere::~AmoebaSphere() = default;

AmoebaMeshWrapper* AmoebaSphere::meshWrapper() const {
    return _meshWrapper.get();
}

// Reads x alone, which stands for the whole sphere because UpdateScale writes the same value to
// the three axes.
float AmoebaSphere::CurrentRadius() const {
    return transform().localScale().x / 2;
}

// The maker's state factor applies to main body spheres; growths return the plain value, since
// their size already derives from their parent's natural scale. Without a maker the factor is 1.
float AmoebaSphere::AdjustedNaturalTargetScale() {
    if (growthDepth > 0) return _naturalTargetScale;
    AmoebaMaker* maker = amoebaMaker();
    return _naturalTargetScale * (maker ? maker->StateAdjustSphereScale() : 1.0f);
}

// This is the size UpdateScale eases towards. It differs from the natural scale while a main
// sphere is puffed, and it takes the state factor by the same depth rule as
// AdjustedNaturalTargetScale.
float AmoebaSphere::AdjustedCurrentTargetScale() {
    if (growthDepth > 0) return currentTargetScale;
    AmoebaMaker* maker = amoebaMaker();
    return currentTargetScale * (maker ? maker->StateAdjustSphereScale() : 1.0f);
}

bool AmoebaSphere::IsSingleSpheredAmoeba() {
    AmoebaMaker* maker = amoebaMaker();
    return maker && maker->numberOfSpheres() == 1;
}

// Recurses through SideGrowth::UpdateNaturalTargetScale, which calls this method again on the
// grown sphere. With a growthScale of 0.5, setting 2 here gives the first growth 1 and the next
// one 0.5. The recursion ends at the sphere that has no growths.
void AmoebaSphere::setNaturalTargetScale(float scale) {
    _naturalTargetScale = scale;
    // Side growths follow the size of the sphere they grew from, down the chain.
    for (SideGrowth& growth : growths) growth.UpdateNaturalTargetScale();
}

// Keeps the controller's head reference in step with the flag. The components are checked even
// when the value is unchanged, so calling this again with true fills in missing movements.
void AmoebaSphere::setIsHead(bool value) {
    if (_isHead != value) {
        if (AmoebaController* c = amoebaController()) {
            // Cleared only if the controller still points here, so the old head may be switched
            // off after the new one was switched on without wiping the new reference.
            if (!value && c->head.get() == this) c->head.reset();
            if (value) c->head = this;
        }
    }
    // Must be set before the next call, which decides from this flag whether to add or destroy the
    // movement components.
    _isHead = value;
    BringMovementComponentsInLine();
}

// Follows the same hand-over rule as setIsHead, but a tail carries no extra components. The
// controller's tail matters to steering: UpdateMoveToTargetDirect takes the body axis from tail to
// head.
void AmoebaSphere::setIsTail(bool value) {
    if (_isTail != value) {
        if (AmoebaController* c = amoebaController()) {
            if (!value && c->tail.get() == this) c->tail.reset();
            if (value) c->tail = this;
        }
    }
    _isTail = value;
}

// Gives a head its movement components and strips them from other spheres. Filled slots are
// skipped, so repeated calls add no duplicates. New components start disabled, because an enabled
// one is taken to be running by StartLocomotion and IsLocalMovementRunning.
void AmoebaSphere::BringMovementComponentsInLine() {
    if (_isHead) {
        if (!locomotions[0]) {
            InchWormMovement& locomotion = gameObject().AddComponent<InchWormMovement>();
            locomotion.setEnabled(false);
            locomotions[0] = &locomotion;
        }
        // The second argument is a null pointer used for its type alone; it is never dereferenced.
        // The enum value is the slot index, so the kinds added below must stay within the size of
        // localMovements.
        auto add = [&](LocalMovement kind, auto* type) {
            auto& slot = localMovements[size_t(int(kind))];
            if (!slot) {
                using T = std::remove_pointer_t<decltype(type)>;
                T& movement = gameObject().AddComponent<T>();
                movement.setEnabled(false);
                slot = &movement;
            }
        };
        add(LocalMovement::WagTail, static_cast<WagTailMovement*>(nullptr));
        add(LocalMovement::SniffAir, static_cast<SniffAirMovement*>(nullptr));
        add(LocalMovement::Dance, static_cast<DanceMovement*>(nullptr));
        add(LocalMovement::CuriousHead, static_cast<CuriousHeadMovement*>(nullptr));
        add(LocalMovement::HeadBob, static_cast<HeadBobMovement*>(nullptr));
        add(LocalMovement::AlignAxis, static_cast<AlignAxisMovement*>(nullptr));
        add(LocalMovement::LookAt, static_cast<HeadLookAtMovement*>(nullptr));
        add(LocalMovement::SpinToAlign, static_cast<SpinToAlignMovement*>(nullptr));
        add(LocalMovement::Stretch, static_cast<StretchMovement*>(nullptr));
        add(LocalMovement::BackupMovement, static_cast<BackupMovement*>(nullptr));
        add(LocalMovement::Breathe, static_cast<BreatheMovement*>(nullptr));
        add(LocalMovement::Pet, static_cast<PetMovement*>(nullptr));
        add(LocalMovement::VibrateTail, static_cast<VibrateTailMovement*>(nullptr));
        add(LocalMovement::ShiftCenter, static_cast<ShiftCenterMovement*>(nullptr));
        add(LocalMovement::ShakeHead, static_cast<ShakeHeadMovement*>(nullptr));
        return;
    }
    for (auto& slot : locomotions)
        if (AmoebaSphereMovement* m = slot.get()) engine::Destroy(*m);
    for (auto& slot : localMovements)
        if (AmoebaSphereMovement* m = slot.get()) engine::Destroy(*m);
    // Emptying the slots lets a later head role create new components and makes GetLocomotion and
    // GetLocalMovement return null for this sphere.
    for (auto& slot : locomotions) slot.reset();
    for (auto& slot : localMovements) slot.reset();
}

// Sets the depth and derives mass, drag and growing ability from it. Start calls it again with the
// stored depth, so it has to tolerate repetition. Anchors end at depth -1 whatever depth is passed
// in.
void AmoebaSphere::SetGrowthDepth(int depth) {
    growthDepth = depth;
    if (!rb) rb = GetComponent<engine::Rigidbody2D>();
    // A main sphere with no natural size yet adopts the scale it was placed with. A size set
    // earlier is kept.
    if (depth == 0 && _naturalTargetScale <= 0) setNaturalTargetScale(transform().localScale().x);
    if (isAnchor) {
        growthDepth = -1;
        if (engine::Rigidbody2D* body = rb.get()) {
            // An anchor keeps the values its body was set up with. They are read as the natural
            // ones, so a later ResetToNaturalMassAndDrag restores them instead of overwriting them
            // with main body values.
            naturalMass = body->mass();
            naturalDrag = body->drag();
            naturalAngularDrag = body->angularDrag();
        }
    } else {
        if (depth == 0) {
            naturalMass = mainBodyMass;
            naturalDrag = mainBodyDrag;
        } else {
            const double d = depth, minMass = growthMinMass, maxMass = growthMaxMass;
            const double minDepth = growthMinMassForDepth, maxDepth = growthMaxMassForDepth;
            // Linear in depth: growthMinMassForDepth maps to growthMinMass and
            // growthMaxMassForDepth to growthMaxMass, and depths beyond either end are clamped. If
            // mass 0.2 belonged to depth 5 and mass 1 to depth 1, depth 3 would give 0.2 + (3 - 5)
            // / (1 - 5) * 0.8 = 0.6. The clamp needs growthMinMass to be no larger than
            // growthMaxMass, and the two depths must differ.
            const double mass = minMass + (d - minDepth) / (maxDepth - minDepth) * (maxMass - minMass);
            naturalMass = float(std::clamp(mass, double(growthMinMass), double(growthMaxMass)));
            naturalDrag = growthDrag;
        }
        naturalAngularDrag = depth == 0 ? mainBodyAngularDrag : growthAngularDrag;
        ResetToNaturalMassAndDrag(1, 1);
    }
    // Below the root, growing ability follows from the depth, so the chain stops at
    // maxGrowthDepth. A main sphere keeps whatever grower value it already had.
    if (depth >= 1) grower = depth < maxGrowthDepth;
    // Stamping the current time lets a lone sphere pass the date check in Update from now on.
    if (grower && depth == 0 && IsSingleSpheredAmoeba()) appendageCreationDate = engine::DateTime::Now();
}

// The multipliers apply to the stored natural values, not to the body's current ones, so repeated
// calls do not compound and (1, 1) undoes an earlier change. The drag multiplier covers linear and
// angular drag alike.
void AmoebaSphere::ResetToNaturalMassAndDrag(float massMultiplier, float dragMultiplier) {
    engine::Rigidbody2D* body = rb.get();
    if (!body) return;
    body->setMass(naturalMass * massMultiplier);
    body->setDrag(naturalDrag * dragMultiplier);
    body->setAngularDrag(naturalAngularDrag * dragMultiplier);
}

void AmoebaSphere::ClearVelocities() {
    if (engine::Rigidbody2D* body = rb.get()) {
        body->setVelocity(engine::Vector2(0.0f));
        body->setAngularVelocity(0);
    }
}

// Swells or relaxes the sphere by changing the scale that UpdateScale works towards; repeating the
// current state does nothing. Only a main sphere changes size here. Growths just take the speed,
// and lose their velocities when the puff ends.
void AmoebaSphere::BeginPuff(bool puff) {
    if (puff == puffing) return;
    puffing = puff;
    scaleSpeed = puffScaleSpeed;
    if (growthDepth == 0) {
        if (puff) {
            currentTargetScale = puffScale * _naturalTargetScale;
            return;
        }
        currentTargetScale = _naturalTargetScale;
        ClearVelocities();
        return;
    }
    if (!puff) ClearVelocities();
}

// ---- Movement

void AmoebaSphere::RestartStuckTracking() {
    minimalMovementDuration = 0;
    minimalVelocityPosition = engine::Vector2(transform().position());
}

// Lets the controller remember where the head was last going. A mode of None is not copied, so
// that memory outlives EndMoveTo. Only the fields of the active mode are written, so
// lastHeadMovementTargetMode must be read first to know which of them is current.
void AmoebaSphere::MirrorTargetIntoController() {
    if (!_isHead || movementTargetMode == MovementTargetMode::None) return;
    AmoebaController* c = amoebaController();
    if (!c) return;
    c->lastHeadMovementTargetMode = movementTargetMode;
    switch (movementTargetMode) {
        case MovementTargetMode::TargetDirection:
            c->lastHeadTargetDirection = targetDirection;
            break;
        case MovementTargetMode::TargetPosition:
            c->lastHeadTargetPosition = targetPosition;
            break;
        case MovementTargetMode::TargetObject:
            c->lastHeadTargetObject = targetObject;
            c->lastHeadTargetObjectOffset = targetObjectOffset;
            break;
        default:
            break;
    }
}

void AmoebaSphere::StartLocomotion() {
    // Only the head holds a locomotion; elsewhere the style starts nothing.
    AmoebaSphereMovement* locomotion = GetLocomotion(locomotionStyle);
    // A running locomotion is left alone, so retargeting on successive frames does not restart its
    // motion.
    if (locomotion && !locomotion->enabled()) locomotion->StartMovement(nullptr, nullptr);
}

// Safe to read as a retarget: calling it repeatedly with the same object keeps the elapsed time
// and stuck tracking running. A null target is accepted, and the next UpdateMoveTarget then ends
// the move.
void AmoebaSphere::MoveToTargetObject(engine::GameObject* target, engine::Vector3 targetOffset,
                                      bool constrainAngle, float overrideForce, LocomotionStyle style,
                                      bool endCurrentMovement) {
    // Has to come before the new values are stored, because EndMoveTo clears the target object,
    // the force override, the style and the mode.
    if (endCurrentMovement && movementTargetMode != MovementTargetMode::TargetObject) EndMoveTo(false);
    if (PathFinder* finder = pathFinder()) finder->setTargetObject(target);
    // Compared before the assignment below; afterwards the two would match and a change of object
    // would go unnoticed.
    if (targetObject.get() != target) {
        currentTargetElapsed = 0;
        RestartStuckTracking();
    }
    targetObject = target;
    targetObjectOffset = targetOffset;
    targetObjectTransform = target ? &target->transform() : nullptr;
    // EndMoveTo does not clear this reference, so the head goes on facing the object after the
    // move itself is over.
    if (_isHead) headLookObject = target;
    BeginMoveTo(MovementTargetMode::TargetObject, constrainAngle, overrideForce, style);
}

// Only a change of mode resets the timers. A position that shifts on each call therefore counts as
// one continuing move, and a sphere making no headway still accumulates its stuck time.
void AmoebaSphere::MoveToTargetPosition(engine::Vector3 position, bool constrainAngle, float overrideForce,
                                        LocomotionStyle style, bool endCurrentMovement) {
    if (endCurrentMovement && movementTargetMode != MovementTargetMode::TargetPosition) EndMoveTo(false);
    if (movementTargetMode != MovementTargetMode::TargetPosition) {
        currentTargetElapsed = 0;
        RestartStuckTracking();
    }
    if (PathFinder* finder = pathFinder()) finder->setTarget(position);
    targetPosition = position;
    BeginMoveTo(MovementTargetMode::TargetPosition, constrainAngle, overrideForce, style);
}

// The direction is used as an offset from the sphere's current position, so the target point
// travels along with it. Its length matters for a head in the Direct style: below 0.5 the head
// counts as having arrived and gets no force.
void AmoebaSphere::MoveToTargetDirection(engine::Vector3 direction, bool constrainAngle, float overrideForce,
                                         LocomotionStyle style, bool endCurrentMovement) {
    if (endCurrentMovement && movementTargetMode != MovementTargetMode::TargetDirection) EndMoveTo(false);
    // A change of mode restarts the stuck tracking; the elapsed time runs on.
    if (movementTargetMode != MovementTargetMode::TargetDirection) RestartStuckTracking();
    targetDirection = direction;
    BeginMoveTo(MovementTargetMode::TargetDirection, constrainAngle, overrideForce, style);
}

// The shared last step of the three MoveTo calls. The target fields must already be set, and style
// and mode are stored before the two calls at the end because those read them.
void AmoebaSphere::BeginMoveTo(MovementTargetMode mode, bool constrainAngle, float overrideForce,
                               LocomotionStyle style) {
    constrainHeadMovementToTargetAngle = constrainAngle;
    overrideMovementToTargetForce = overrideForce;
    locomotionStyle = style;
    movementTargetMode = mode;
    MirrorTargetIntoController();
    StartLocomotion();
}

// Returns the sphere to the no-target state. Clearing the mode is enough to stop the pull, since
// ApplyTargetForce checks it before using forceToTarget.
void AmoebaSphere::EndMoveTo(bool clearVelocities) {
    // Looked up by style, so it must be ended before the style is reset below.
    if (AmoebaSphereMovement* locomotion = GetLocomotion(locomotionStyle)) locomotion->EndMovement();
    ResetToNaturalMassAndDrag(1, 1);
    targetObject.reset();
    targetObjectTransform.reset();
    currentTargetElapsed = 0;
    // A negative value means no override, and UpdateMoveToTargetDirect then uses the controller's
    // force. Zero would be a real override that gives no force.
    overrideMovementToTargetForce = -1;
    RestartStuckTracking();
    locomotionStyle = LocomotionStyle::None;
    movementTargetMode = MovementTargetMode::None;
    if (clearVelocities) ClearVelocities();
}

// The offset is in the target's local space, so the point turns and scales with the target. A
// vanished target gives the world origin, which is why UpdateMoveTarget ends such a move before
// asking.
engine::Vector3 AmoebaSphere::TargetObjectPoint() const {
    if (engine::GameObject* target = targetObject.get())
        return target->transform().TransformPoint(targetObjectOffset);
    return engine::Vector3(0.0f);
}

// Gives the point to head for now, which is the path finder's waypoint when there is one and the
// raw target otherwise. Direction moves bypass the path finder. With no target the result is the
// origin, so callers should check the mode first.
engine::Vector3 AmoebaSphere::TargetPosition() {
    engine::Vector3 point(0.0f);
    PathFinder* finder = nullptr;
    switch (movementTargetMode) {
        case MovementTargetMode::TargetObject:
            finder = pathFinder();
            point = finder ? finder->CalculatedPathPoint() : TargetObjectPoint();
            break;
        case MovementTargetMode::TargetPosition:
            finder = pathFinder();
            point = finder ? finder->CalculatedPathPoint() : targetPosition;
            break;
        case MovementTargetMode::TargetDirection:
            point = transform().position() + targetDirection;
            break;
        default:
            break;
    }
    point.z = 0;
    return point;
}

// Turns the vector to the target into forceToTarget. A head may also have its direction limited to
// the body axis, be pushed outward from its neighbours and be held back near the target; other
// spheres are simply pulled straight. If both overrides are set, not-head wins.
void AmoebaSphere::UpdateMoveToTargetDirect(engine::Vector3 target, bool overrideTreatAsHead,
                                            bool overrideTreatAsNotHead) {
    const bool asHead = (_isHead || overrideTreatAsHead) && !overrideTreatAsNotHead;
    const engine::Vector3 here = transform().position();
    const engine::Vector2 d(target.x - here.x, target.y - here.y);
    // Reset before the early return so that a previous result does not linger.
    directMovementHeadWasScrunched = false;
    if (asHead) {
        headDistanceToTarget = 0;
        if (!headLookObject) headLookDirection = engine::Vector3(0.0f);
    }
    // At the target there is no direction to normalise, and dividing by the length below would
    // give invalid numbers.
    if (glm::dot(d, d) <= std::numeric_limits<float>::min()) return;
    const float m = glm::length(d);
    engine::Vector2 u = d / m;
    float k = 1;
    if (asHead) {
        headDistanceToTarget = m;
        headLookDirection = engine::Vector3(u, 0.0f);
        if (constrainHeadMovementToTargetAngle) {
            const bool single = IsSingleSpheredAmoeba();
            engine::Vector2 a(0.0f);
            if (single) {
                // A lone sphere has no tail to measure from, so its own local x axis serves as the
                // body axis. If there is neither a single sphere nor a known tail, the axis stays
                // zero and the angle limit is skipped.
                a = engine::Vector2(transform().TransformDirection(engine::Vector3(1, 0, 0)));
            } else if (AmoebaController* c = amoebaController(); c && c->tail) {
                a = engine::Vector2(here) - engine::Vector2(c->tail->transform().position());
            }
            if (glm::dot(a, a) > 0) {
                a = glm::normalize(a);
                const float M = maxMovementAngle;
                // Rounding can push the dot product of two unit vectors slightly past 1, where
                // acos returns NaN; hence the clamp.
                float theta = glm::degrees(std::acos(std::clamp(glm::dot(a, u), -1.0f, 1.0f)));
                if (theta > M) {
                    // The axis turned towards the target by exactly the largest angle.
                    const float side = a.x * u.y - a.y * u.x >= 0 ? 1.0f : -1.0f;
                    const float r = glm::radians(M) * side;
                    u = engine::Vector2(a.x * std::cos(r) - a.y * std::sin(r),
                                        a.x * std::sin(r) + a.y * std::cos(r));
                    theta = M;
                }
                // Scales the force from half at the angle limit up to full when well aligned. With
                // a limit of 60, angles of 60, 30 and 0 give 0.5, 0.75 and 1. With a limit of 120,
                // full force is reached at 90. A limit of 0 would divide by zero, so the ramp is
                // then 0 and the factor 0.5.
                const float F = M > 90 ? 90.0f : 0.0f;
                const float ramp = F != M ? (theta - M) / (F - M) : 0.0f;
                k = std::clamp(ramp * 0.5f + 0.5f, 0.5f, 1.0f);
            }
            AmoebaSphere* previous = previousBodySphere.get();
            AmoebaSphere* next = nextBodySphere.get();
            if (!single && previous && next) {
                const engine::Vector2 P(previous->transform().position());
                const engine::Vector2 N(next->transform().position());
                const engine::Vector2 S(here);
                const engine::Vector2 t = N - P;
                // Tests on which side of the line between its neighbours the head lies, after
                // moving it 60 percent of the way to their midpoint; that shift shortens the
                // distance but keeps the side. With previous (0, 1), next (0, -1) and head (-0.5,
                // 0), c is (-0.2, -1), t is (0, -2) and the cross product is 0.4, so the head is
                // scrunched. At (0.5, 0) it would be -0.4.
                const engine::Vector2 c = (S - P) + 0.3f * (P + N - 2.0f * S);
                const bool scrunched = c.x * t.y - c.y * t.x > 0;
                directMovementHeadWasScrunched = scrunched;
                if ((scrunched || currentTargetElapsed < initialTargetOutwardForceDuration) &&
                    glm::dot(t, t) > 0) {
                    // The neighbour line turned a quarter to the left, pointing away from the
                    // scrunched side: in the example above it is (1, 0), while the head sits at
                    // negative x.
                    const engine::Vector2 n = glm::normalize(engine::Vector2(-t.y, t.x));
                    // The share of the target direction in the mix, with the rest going outward. A
                    // scrunched head uses 0.8. Otherwise a new move starts at 0.25 and leans more
                    // to the target as time passes. That branch is reached only while the elapsed
                    // time is below the duration, so the divisor is positive.
                    const float w =
                        scrunched
                            ? 0.8f
                            : 0.25f + initialTargetOutwardForceMaxWeight *
                                          std::min(currentTargetElapsed / initialTargetOutwardForceDuration,
                                                   1.0f);
                    const engine::Vector2 mixed = w * u + (1 - w) * n;
                    // If the two directions cancel out, the unmixed direction is kept rather than
                    // normalising a zero vector.
                    if (glm::dot(mixed, mixed) > 0) u = glm::normalize(mixed);
                }
            }
            // The extra multiplier belongs to the controller's default force. An explicit override
            // skips it but is still scaled by the angle factor.
            if (overrideMovementToTargetForce < 0) k *= directHeadMovingForceMultiplier;
        }
    }
    lastMovementDirection = engine::Vector3(u, 0.0f);
    // Within half a unit of its target a directly moving head is no longer pushed.
    // lastMovementDirection has been set above and stays valid.
    if (asHead && headDistanceToTarget < 0.5f && locomotionStyle == LocomotionStyle::Direct) k = 0;
    float magnitude = overrideMovementToTargetForce;
    if (magnitude < 0) {
        AmoebaController* controller = amoebaController();
        magnitude = controller ? controller->movementToTargetForce() : 0.0f;
    }
    forceToTarget = engine::Vector3(u * (k * magnitude), 0.0f);
}

// Returns null for a value outside the table and for an empty slot, which is the normal case on
// spheres that are not the head. The callers here rely on that instead of checking _isHead.
AmoebaSphereMovement* AmoebaSphere::GetLocalMovement(LocalMovement movement) const {
    const int index = int(movement);
    if (index < 0 || index >= localMovementCount) return nullptr;
    return localMovements[size_t(index)].get();
}

AmoebaSphereMovement* AmoebaSphere::GetLocomotion(LocomotionStyle style) const {
    const int index = int(style);
    if (index < 0 || index >= int(locomotions.size())) return nullptr;
    return locomotions[size_t(index)].get();
}

bool AmoebaSphere::IsLocalMovementRunning(LocalMovement movement) const {
    AmoebaSphereMovement* m = GetLocalMovement(movement);
    return m && m->enabled();
}

// Gives the movement its PreStartMovement call before StartMovement, with the same parameters. A
// running movement is not detected, so it receives both calls again. Null means that this sphere
// does not hold the movement.
AmoebaSphereMovement* AmoebaSphere::StartLocalMovement(LocalMovement movement, engine::Component* scriptParam,
                                                       engine::GameObject* gameObjectParam) {
    AmoebaSphereMovement* m = GetLocalMovement(movement);
    if (!m) return nullptr;
    m->PreStartMovement(scriptParam, gameObjectParam);
    m->StartMovement(scriptParam, gameObjectParam);
    return m;
}

void AmoebaSphere::EndLocalMovement(LocalMovement movement) {
    if (AmoebaSphereMovement* m = GetLocalMovement(movement)) m->EndMovement();
}

void AmoebaSphere::EndLocalMovement(AmoebaSphereMovement& movement) {
    movement.EndMovement();
}

void AmoebaSphere::EndAllLocalMovements() {
    for (auto& slot : localMovements)
        if (AmoebaSphereMovement* m = slot.get(); m && m->enabled()) m->EndMovement();
}

// Unlike EndAllLocalMovements, this also calls EndMovement on movements that are not enabled, so
// their EndMovement must cope with that.
void AmoebaSphere::EndAllLocalMovementsExcept(LocalMovement movement) {
    for (int i = 0; i < localMovementCount; ++i)
        if (AmoebaSphereMovement* m = localMovements[size_t(i)].get(); m && i != int(movement))
            m->EndMovement();
}

// Contributions made within one frame add up: (1, 0) and (0, 2) give (1, 2). The stale check must
// come first, or the sum of an earlier frame would be carried along.
void AmoebaSphere::AddLocalMovementForce(engine::Vector2 addForce) {
    ClearLocalForcesIfStale();
    localMovementForce += addForce;
}

void AmoebaSphere::AddLocalMovementTorque(float torque) {
    ClearLocalForcesIfStale();
    localMovementTorque += torque;
}

// Clears the sums once per frame number, whichever of Update or the two Add methods gets here
// first. Forces added before this sphere's Update in the same frame therefore survive it.
// FixedUpdate does not clear them, so physics steps run before the next clearing apply the same
// sum.
void AmoebaSphere::ClearLocalForcesIfStale() {
    const int64_t frame = engine::Time::frameCount();
    if (localMovementForceFrame == frame) return;
    localMovementForce = engine::Vector2(0.0f);
    localMovementTorque = 0;
    localMovementForceFrame = frame;
}

// The point is built in local space, so the transform adds the current scale. A multiplier of 1
// gives the rim along local x and smaller ones lie inside it; 0.5 stands in for the radius when
// there is no collider.
engine::Vector3 AmoebaSphere::TipPositionContracted(float radiusMultiplier) const {
    const float r = _circleCollider ? _circleCollider->radius() : 0.5f;
    return transform().TransformPoint(engine::Vector3(r * radiusMultiplier, 0, 0));
}

engine::Vector3 AmoebaSphere::RearPositionContracted(float radiusMultiplier) const {
    const float r = _circleCollider ? _circleCollider->radius() : 0.5f;
    return transform().TransformPoint(engine::Vector3(-r * radiusMultiplier, 0, 0));
}

engine::Vector3 AmoebaSphere::TipDirection() const {
    return transform().TransformDirection(engine::Vector3(1, 0, 0));
}

engine::Vector3 AmoebaSphere::RearDirection() const {
    return transform().TransformDirection(engine::Vector3(-1, 0, 0));
}

// ---- Side growths

void AmoebaSphere::CreateGrowthIfPossible() {
    if (cannotGrow || !grower || growthDepth >= maxGrowthDepth || !growths.empty()) return;
    if (!engine::Templates::Has(growthPrefab)) return;
    // A direction set earlier is kept. Otherwise the growth points away from the anchor, and a
    // sphere sitting exactly on its anchor is left with a zero direction instead of normalising
    // nothing.
    if (IsZero(engine::Vector2(sideGrowthDirection)))
        if (AmoebaAnchor* anchor = anchorScript.get()) {
            const engine::Vector3 d = transform().position() - anchor->transform().position();
            sideGrowthDirection = IsZero(engine::Vector2(d)) ? engine::Vector3(0.0f)
                                                             : glm::normalize(engine::Vector3(d.x, d.y, 0));
        }
    growths.emplace_back(*this, growthPrefab, growthDistRadiusFrac);
    // The constructor signals failure by leaving growthScript empty. Dropping that entry keeps the
    // list empty, so a later attempt is still possible.
    if (!growths.back().growthScript) growths.pop_back();
}

// Instantiates the growth, copies the settings it inherits and ties it to its parent by a fixed
// joint. The order matters: joint and anchors depend on the body, depth and scales prepared before
// them. An early return leaves growthScript empty for the caller to notice.
AmoebaSphere::SideGrowth::SideGrowth(AmoebaSphere& self, const std::string& prefab, float fraction) {
    useFixedJoints = true;
    distanceFrac = fraction;
    selfScript = &self;
    AmoebaSphere& p = self;
    engine::Transform* parent = p.transform().parent();
    engine::GameObject* object = engine::Templates::Instantiate(prefab, parent);
    AmoebaSphere* g = object ? object->GetComponent<AmoebaSphere>() : nullptr;
    if (!g) {
        if (object) engine::Destroy(*object);
        return;
    }
    AmoebaSphere* base = p.growthBaseSphere.get();
    object->transform().setLocalPosition(engine::Vector3(0.0f));
    object->transform().setRotation((base ? base : &p)->transform().rotation());
    growthScript = g;
    g->CopyAmoebaObjects(p);
    g->growInitialGrowthsImmediately = p.growInitialGrowthsImmediately;
    // The main sphere names itself as base and deeper spheres inherit the reference, so the whole
    // chain shares one base for rotation, size ratios and joint refreshes.
    if (p.growthDepth == 0) p.growthBaseSphere = &p;
    g->growthBaseSphere = p.growthBaseSphere;
    g->maxGrowthDepth = p.maxGrowthDepth;
    g->sideGrowthDirection = p.sideGrowthDirection;
    g->parentScript = &p;
    // maxGrowthDepth must be copied before this, as it decides whether the growth may grow
    // further. The call also finds the growth's rigid body, which the joint definition below
    // needs.
    g->SetGrowthDepth(p.growthDepth + 1);
    g->toGrowthMinFrequency = p.toGrowthMinFrequency;
    g->toGrowthMaxFrequency = p.toGrowthMaxFrequency;
    engine::FixedJoint2DDef def;
    def.connectedBody = g->rb.get();
    // The anchors are worked out in UpdateAnchors, so the physics must not derive its own from the
    // current poses.
    def.autoConfigureConnectedAnchor = false;
    connectingFixedJoint = &p.gameObject().AddComponent<engine::FixedJoint2D>(def);
    g->growthDistRadiusFrac = p.growthDistRadiusFrac;
    g->growthScale = p.growthScale;
    g->setNaturalTargetScale(p.naturalTargetScale() * p.growthScale);
    g->currentTargetScale = g->naturalTargetScale();
    // A normal growth starts at zero size and is enlarged by its own UpdateScale; an immediate one
    // appears at full size.
    object->transform().setLocalScale(
        engine::Vector3(g->growInitialGrowthsImmediately ? g->naturalTargetScale() : 0.0f));
    // Passes the new transforms to the physics before the anchors are computed and the body is
    // reconnected.
    engine::Physics2D::SyncTransforms();
    UpdateAnchors(true);
    UseDefaultFrequencyAndDamping(false);
    // An immediate chain is made whole, down to its deepest sphere.
    if (g->growInitialGrowthsImmediately) g->CreateGrowthIfPossible();
}

// Recomputes where the joint holds the growth, and with positionGrowth also moves the growth
// there. It does nothing until both spheres and the joint exist.
void AmoebaSphere::SideGrowth::UpdateAnchors(bool positionGrowth) {
    AmoebaSphere* p = selfScript.get();
    AmoebaSphere* g = growthScript.get();
    engine::FixedJoint2D* joint = connectingFixedJoint.get();
    if (!p || !g || !joint) return;
    AmoebaSphere* b = p->growthBaseSphere ? p->growthBaseSphere.get() : p;
    // The growth's body is detached while anchors and pose change and attached again as the last
    // step, so the joint does not act on a half-finished setup.
    joint->setConnectedBody(nullptr);
    joint->setAutoConfigureConnectedAnchor(false);
    g->transform().setRotation(b->transform().rotation());
    float f = distanceFrac;
    if (p->growthDepth == 0) f = std::min(f, minGrowthDistanceFracAtBase);
    const float baseNatural = b->naturalTargetScale();
    // The anchor distance in the parent's local space, where 0.5 is the rim, shrunk by the
    // parent's size relative to the base. A fraction of 0.8 on a parent of natural size 1 with a
    // base of size 2 gives 0.8 * 0.5 * 1 / 2 = 0.2. A base without a size gives 0 rather than a
    // division by zero.
    const float h = baseNatural > 0 ? f * 0.5f * p->naturalTargetScale() / baseNatural : 0.0f;
    engine::Vector2 dir(p->sideGrowthDirection);
    // A lone sphere grows at its rear, the side opposite to TipDirection.
    if (p->IsSingleSpheredAmoeba()) dir = engine::Vector2(-1, 0);
    joint->setAnchor(dir * h);
    // Half a local unit back along the direction is the point of the growth's rim that faces the
    // parent.
    joint->setConnectedAnchor(-dir * 0.5f);
    if (positionGrowth) {
        g->transform().setRotation(p->transform().rotation());
        const engine::Vector3 worldDir = p->transform().rotation() * p->sideGrowthDirection;
        // The world distance between centres: the anchor distance at the parent's scale plus the
        // growth's own half size. With h 0.2, a parent scale of 1 and a growth scale of 0.5 this
        // is 0.45.
        const float reach = h * p->transform().localScale().x + g->transform().localScale().x * 0.5f;
        g->transform().setPosition(p->transform().position() + worldDir * reach);
    }
    joint->setConnectedBody(g->rb.get());
}

// Linear in the depth of the sphere that carries the joint, with a fixed value for the main body.
// If depths 1 and 5 mapped to 10 and 2, depth 3 would give 6. The bounds are sorted before
// clamping, so the minimum frequency may be larger than the maximum, as in that example.
float AmoebaSphere::SideGrowth::DefaultFrequency(int depth, float minFrequency, float maxFrequency) {
    if (depth == 0) return toGrowthDepthZeroFrequency;
    const double d = depth, lo = minFrequency, hi = maxFrequency;
    const double f =
        lo + (d - static_cast<double>(toGrowthMinFrequencyForDepth)) /
                 static_cast<double>(toGrowthMaxFrequencyForDepth - toGrowthMinFrequencyForDepth) * (hi - lo);
    return float(std::clamp(f, std::min(lo, hi), std::max(lo, hi)));
}

// Reads the frequency range from the parent sphere, so that range has to be in place on each
// sphere before a recursive call walks down the chain.
void AmoebaSphere::SideGrowth::UseDefaultFrequencyAndDamping(bool recurse) {
    AmoebaSphere* p = selfScript.get();
    if (!p) return;
    SetFrequencyAndDamping(DefaultFrequency(p->growthDepth, p->toGrowthMinFrequency, p->toGrowthMaxFrequency),
                           growthDampingRatio);
    if (!recurse) return;
    if (AmoebaSphere* g = growthScript.get())
        for (SideGrowth& deeper : g->growths) deeper.UseDefaultFrequencyAndDamping(true);
}

void AmoebaSphere::SideGrowth::SetFrequencyAndDamping(float frequency, float damping) {
    if (engine::FixedJoint2D* joint = connectingFixedJoint.get()) {
        joint->setFrequency(frequency);
        joint->setDampingRatio(damping);
    }
}

// The other half of the recursion in setNaturalTargetScale. The growth's deeper spheres are
// updated inside the call, before the anchors here are recomputed from the new natural sizes.
void AmoebaSphere::SideGrowth::UpdateNaturalTargetScale() {
    AmoebaSphere* p = selfScript.get();
    AmoebaSphere* g = growthScript.get();
    if (!p || !g) return;
    g->setNaturalTargetScale(p->naturalTargetScale() * p->growthScale);
    g->currentTargetScale = g->naturalTargetScale();
    UpdateAnchors(false);
}

// Switching a joint off and on makes the physics build it again with the present scales. A joint
// that was disabled beforehand ends up enabled.
void AmoebaSphere::SideGrowth::RecalcJoints() {
    auto refresh = [](engine::Joint2D* joint) {
        if (!joint) return;
        joint->setEnabled(false);
        joint->setEnabled(true);
    };
    refresh(connectingFixedJoint.get());
    refresh(connectingRelativeJoint.get());
    refresh(connectingDistanceJoint.get());
}

// Removes the joints and the growth's object but does not go deeper; ImmediateDestroyGrowths and
// UpdateContraction deal with deeper growths first. The record itself stays, so the caller must
// take it out of the list.
void AmoebaSphere::SideGrowth::DestroyGrowth() {
    if (engine::FixedJoint2D* joint = connectingFixedJoint.get()) engine::Destroy(*joint);
    if (engine::RelativeJoint2D* joint = connectingRelativeJoint.get()) engine::Destroy(*joint);
    if (engine::DistanceJoint2D* joint = connectingDistanceJoint.get()) engine::Destroy(*joint);
    if (AmoebaSphere* g = growthScript.get()) engine::Destroy(g->gameObject());
    connectingFixedJoint.reset();
    connectingRelativeJoint.reset();
    connectingDistanceJoint.reset();
}

// Marks the whole chain for contraction; UpdateContraction then does the shrinking over the
// following frames. A second call while this runs is ignored.
void AmoebaSphere::ContractAndDestroyGrowths() {
    if (contractingGrowths) return;
    // An empty list ends the matter only for a main sphere. A growth at the end of the chain also
    // has no growths, yet must itself shrink away.
    if (growths.empty() && growthDepth == 0) {
        engine::Log::Info("No growths to contract");
        return;
    }
    contractingGrowths = true;
    finishedContractingGrowth = false;
    // Stops new growths from forming while the chain shrinks. Growths are barred through
    // cannotGrow as well, whereas a main sphere just loses grower and can be allowed to grow
    // again.
    if (growthDepth > 0) cannotGrow = true;
    grower = false;
    for (SideGrowth& growth : growths)
        if (AmoebaSphere* g = growth.growthScript.get()) g->ContractAndDestroyGrowths();
    contractingGrowthsScale = 1;
}

// Works from the deepest growth upwards, since destroying a growth's object does not reach the
// growths it made. A contraction in progress is ended by resetting its state.
void AmoebaSphere::ImmediateDestroyGrowths() {
    for (SideGrowth& growth : growths)
        if (AmoebaSphere* g = growth.growthScript.get()) g->ImmediateDestroyGrowths();
    for (SideGrowth& growth : growths) growth.DestroyGrowth();
    growths.clear();
    finishedContractingGrowth = true;
    contractingGrowths = false;
    contractingGrowthsScale = 0;
}

void AmoebaSphere::RecalcGrowthJoints() {
    for (SideGrowth& growth : growths) {
        growth.RecalcJoints();
        if (AmoebaSphere* g = growth.growthScript.get()) g->RecalcGrowthJoints();
    }
}

void AmoebaSphere::SetGrowthMinAndMaxFrequenciesRecursive(float minFrequency, float maxFrequency) {
    toGrowthMinFrequency = minFrequency;
    toGrowthMaxFrequency = maxFrequency;
    for (SideGrowth& growth : growths)
        if (AmoebaSphere* g = growth.growthScript.get())
            g->SetGrowthMinAndMaxFrequenciesRecursive(minFrequency, maxFrequency);
    // The range is first stored along the entire chain, then the main sphere applies it in one
    // pass. Doing this at each depth would set the deeper joints repeatedly.
    if (growthDepth == 0)
        for (SideGrowth& growth : growths) growth.UseDefaultFrequencyAndDamping(true);
}

// Deeper spheres take the direction first, without being moved. Velocities are cleared on the way
// down so that old motion does not work against the new joint anchors.
void AmoebaSphere::SetSideGrowthDirection(engine::Vector3 direction, bool positionGrowths) {
    sideGrowthDirection = direction;
    ClearVelocities();
    for (SideGrowth& growth : growths) {
        if (AmoebaSphere* g = growth.growthScript.get()) g->SetSideGrowthDirection(direction, false);
        growth.UpdateAnchors(positionGrowths);
    }
}

// ---- Engine steps

void AmoebaSphere::Awake() {
    _circleCollider = GetComponent<engine::CircleCollider2D>();
    AmoebaController* controller = amoebaController();
    if (engine::CircleCollider2D* collider = _circleCollider.get();
        collider && controller && controller->hasPhysicsMaterial)
        collider->setSharedMaterial(controller->physicsMaterial);
    if (!rb) rb = GetComponent<engine::Rigidbody2D>();
    isAnchor = GetComponent<AmoebaAnchor>() != nullptr;
    if (!_meshWrapper) _meshWrapper = GetComponent<AmoebaMeshWrapper>();
    // The sphere's own mesh is not drawn; the visible shape does not come from this renderer.
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->setEnabled(false);
    if (controller) controller->RegisterSphere(*this);
}

void AmoebaSphere::Start() {
    SetToSkeletalLayer();
    // Runs again with the stored depth now that Awake has determined whether this is an anchor. It
    // may also fill in the natural scale, so the line after it must not move up.
    SetGrowthDepth(growthDepth);
    currentTargetScale = _naturalTargetScale;
    // For a growth whose chain was already completed in the SideGrowth constructor, the call finds
    // a filled list and returns.
    if (growInitialGrowthsImmediately) {
        CreateGrowthIfPossible();
        growInitialGrowthsImmediately = false;
    }
    if (AmoebaController* controller = amoebaController()) {
        // Comes after SetGrowthDepth, which gives the body its final mass.
        controller->AddSphereMass(*this);
        // SameAmoeba compares this tag to tell the body's own spheres from outside objects.
        gameObject().setTag(controller->amoebaSphereTag);
    }
}

void AmoebaSphere::OnDestroy() {
    if (AmoebaController* controller = amoebaController()) controller->UnregisterSphere(*this);
}

// The order carries data: the move target sets the force for the next physics step, the scale is
// eased before contraction shrinks it, and the joint refresh comes last so that it sees the
// frame's final scale.
void AmoebaSphere::Update() {
    ClearLocalForcesIfStale();
    UpdateStuckTracking();
    UpdateMoveTarget();
    // A sphere grows its next link only once it has reached full size. UpdateScale stops exactly
    // on its target, which is what lets this near-exact comparison succeed.
    if (!cannotGrow && grower && growths.empty() && appendageCreationDate <= engine::DateTime::Now() &&
        transform().localScale().x >= AdjustedNaturalTargetScale() - std::numeric_limits<float>::denorm_min())
        CreateGrowthIfPossible();
    UpdateScale();
    UpdateContraction();
    // Set on the base by any sphere of its chain that changed size. Several changes within a frame
    // are thus answered by one refresh of the whole chain.
    if (growthSphereScaleChanged) {
        growthSphereScaleChanged = false;
        RecalcGrowthJoints();
    }
    if (transform().localScale() != previousScale) {
        previousScale = transform().localScale();
        RefreshJointsAfterScaleChange();
        if (AmoebaSphere* base = growthBaseSphere.get()) base->growthSphereScaleChanged = true;
    }
}

// Measures how long a moving sphere has stayed near one spot. Leaving the small circle, or having
// no target, restarts the count at the current position; pausing freezes it. With a squared limit
// of 0.04, a drift of 0.19 still counts as stuck, since 0.0361 is below it.
void AmoebaSphere::UpdateStuckTracking() {
    AmoebaController* controller = amoebaController();
    if (controller && controller->paused) return;
    const engine::Vector2 here(transform().position());
    const engine::Vector2 d = here - minimalVelocityPosition;
    if (movementTargetMode != MovementTargetMode::None && glm::dot(d, d) < minimalMovementDistSqr) {
        minimalMovementDuration += engine::Time::deltaTime();
    } else {
        minimalMovementDuration = 0;
        minimalVelocityPosition = here;
    }
}

void AmoebaSphere::UpdateMoveTarget() {
    // Ends the move as soon as the object is gone. The mode is then None, so the steering block
    // below is skipped for this frame.
    if (movementTargetMode == MovementTargetMode::TargetObject && !targetObject) EndMoveTo(false);
    lastMovementDirection = engine::Vector3(0.0f);
    if (movementTargetMode != MovementTargetMode::None) {
        currentTargetElapsed += engine::Time::deltaTime();
        engine::Vector3 target(0.0f);
        switch (movementTargetMode) {
            case MovementTargetMode::TargetObject:
                target = TargetObjectPoint();
                break;
            case MovementTargetMode::TargetPosition:
                target = targetPosition;
                break;
            case MovementTargetMode::TargetDirection:
                target = transform().position() + targetDirection;
                break;
            default:
                break;
        }
        // The path finder is not asked here: a direct move steers at the raw target.
        if (locomotionStyle == LocomotionStyle::Direct)
            UpdateMoveToTargetDirect(engine::Vector3(target.x, target.y, 0.0f), false, false);
    }
    // Runs after the steering so that an object to look at takes precedence over the direction of
    // travel that UpdateMoveToTargetDirect stored.
    if (engine::GameObject* look = headLookObject.get()) {
        engine::Vector3 d = look->transform().position() - transform().position();
        d.z = 0;
        headLookDirection = glm::dot(d, d) > 0 ? glm::normalize(d) : engine::Vector3(0.0f);
    }
}

// Moves at constant speed and lands exactly on the target. From 1 towards 1.5 at speed 2 with
// steps of 0.1 seconds, the scale goes 1.2, 1.4, 1.5. Once equal it returns without touching the
// transform.
void AmoebaSphere::UpdateScale() {
    const float t = AdjustedCurrentTargetScale();
    float s = transform().localScale().x;
    const float dt = engine::Time::deltaTime();
    if (t > s)
        s = std::min(s + dt * scaleSpeed, t);
    else if (t < s)
        s = std::max(s - dt * scaleSpeed, t);
    else
        return;
    transform().setLocalScale(engine::Vector3(s));
}

// Shrinks the chain from its far end: a growth waits until its own growths are gone before it
// starts to shrink. Only then does its parent remove it and continue.
void AmoebaSphere::UpdateContraction() {
    if (!contractingGrowths) return;
    if (!growths.empty()) {
        // A growth that has shrunk away is destroyed by the sphere it grew from.
        for (size_t i = 0; i < growths.size();) {
            AmoebaSphere* g = growths[i].growthScript.get();
            if (!g || g->finishedContractingGrowth) {
                growths[i].DestroyGrowth();
                // Erasing shifts the next entry into this index, so the index advances only when
                // nothing was removed.
                growths.erase(growths.begin() + std::ptrdiff_t(i));
            } else {
                ++i;
            }
        }
    }
    if (!growths.empty()) return;
    // The main sphere keeps its own size. For it, contraction is complete when the last growth is
    // gone.
    if (growthDepth <= 0) {
        contractingGrowths = false;
        finishedContractingGrowth = true;
        return;
    }
    contractingGrowthsScale =
        std::max(contractingGrowthsScale - engine::Time::deltaTime() * contractGrowthsSpeed, 0.0f);
    if (contractingGrowthsScale <= 0) finishedContractingGrowth = true;
    // The factor multiplies the already reduced scale, so shrinking speeds up: factors 0.9 and
    // then 0.8 take a scale of 1 to 0.72, apart from what UpdateScale adds back in between. The
    // floor of 0.01 keeps the scale from becoming exactly zero.
    transform().setLocalScale(transform().localScale() * std::max(contractingGrowthsScale, 0.01f));
}

// The distance joint to the next sphere is kept in the info of the sphere before it, so a change
// of size here affects two of them: this sphere's own and the previous one's.
void AmoebaSphere::RefreshJointsAfterScaleChange() {
    auto refresh = [](const std::shared_ptr<AmoebaSphereInfo>& info) {
        if (!info) return;
        if (engine::DistanceJoint2D* joint = info->distanceJointToNextSphere.get()) {
            joint->setEnabled(false);
            joint->setEnabled(true);
        }
    };
    refresh(amoebaSphereCreationInfo);
    // The physics takes a joint's points at the body's scale when it builds the joint, so the
    // spring that holds this sphere is rebuilt for the new size too.
    if (amoebaSphereCreationInfo && amoebaSphereCreationInfo->anchorToSphereJoint)
        if (engine::SpringJoint2D* spring =
                amoebaSphereCreationInfo->anchorToSphereJoint->springJoint.get()) {
            spring->setEnabled(false);
            spring->setEnabled(true);
        }
    // In a body of one sphere the previous sphere can be this one, whose joint has already been
    // refreshed.
    if (AmoebaSphere* previous = previousBodySphere.get(); previous && previous != this)
        refresh(previous->amoebaSphereCreationInfo);
}

// Pausing holds back the target force and the wobble; forces added by local movements still reach
// the body.
void AmoebaSphere::FixedUpdate() {
    if (!paused) {
        ApplyTargetForce();
        ApplyWobble();
    }
    ApplyLocalForces();
}

void AmoebaSphere::ApplyTargetForce() {
    if (movementTargetMode == MovementTargetMode::None) return;
    engine::Rigidbody2D* body = rb.get();
    if (!body || IsZero(engine::Vector2(forceToTarget))) return;
    if (IsSingleSpheredAmoeba()) {
        // Slightly ahead of the centre, so that a lone sphere turns as well.
        const engine::Vector3 ahead = transform().TransformPoint(engine::Vector3(0.1f, 0, 0));
        body->AddForceAtPosition(engine::Vector2(forceToTarget) * localForceMultiplierSingleSphere,
                                 engine::Vector2(ahead));
        return;
    }
    body->AddForce(engine::Vector2(forceToTarget) * localForceMultiplier);
}

// Gives main spheres of a multi-sphere body a random push. The probabilities are percentages: a
// changeForceProb of 5 picks a new force in about one step in twenty. Between picks the last force
// keeps acting, including a zero one.
void AmoebaSphere::ApplyWobble() {
    if (growthDepth != 0 || !addRandomForcesIfRoot) return;
    AmoebaController* controller = amoebaController();
    if (!controller || !controller->applyRandomForcesToRootSpheres) return;
    AmoebaMaker* maker = amoebaMaker();
    if (!maker || maker->numberOfSpheres() <= 1) return;
    auto& random = engine::Random::Shared();
    if (random.Range(0.0f, 100.0f) < changeForceProb) {
        if (random.Range(0.0f, 100.0f) < zeroProb) {
            force = engine::Vector2(0.0f);
        } else {
            // Magnitude and sign are drawn separately for each axis, so x and y are independent
            // and neither falls between zero and minForce.
            auto component = [&] {
                const float magnitude = random.Range(minForce, maxForce);
                return random.Value() < 0.5f ? -magnitude : magnitude;
            };
            force.x = component();
            force.y = component();
        }
    }
    engine::Rigidbody2D* body = rb.get();
    if (body && (force.x != 0 || force.y != 0)) body->AddForceAtPosition(force, engine::Vector2(0.1f, 0.1f));
}

// Applies the sums gathered by AddLocalMovementForce and AddLocalMovementTorque. The force is
// scaled according to whether the body is a single sphere, while the torque is passed on as it is.
void AmoebaSphere::ApplyLocalForces() {
    engine::Rigidbody2D* body = rb.get();
    if (!body) return;
    if (!IsZero(localMovementForce))
        body->AddForce(localMovementForce * LocalForceMultiplier(IsSingleSpheredAmoeba()));
    if (localMovementTorque != 0) body->AddTorque(localMovementTorque);
}

bool AmoebaSphere::SameAmoeba(const engine::GameObject& other) const {
    return other.tag() == gameObject().tag();
}

// Touches between spheres of the same body are dropped, as neighbours and growths would otherwise
// report constantly. The depth test tells the handler whether a main sphere or a growth was hit.
void AmoebaSphere::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject();
    if (!other || SameAmoeba(*other)) return;
    if (BehaviorManager* behaviors = behaviorManager())
        behaviors->HandleSphereCollision(*this, collision, growthDepth == 0, true);
}

// Shared by the enter and stay events, so the handler is called repeatedly for as long as the
// overlap lasts and must not treat each call as a new contact.
void AmoebaSphere::ReportTrigger(engine::Collider2D& other) {
    if (SameAmoeba(other.gameObject())) return;
    if (BehaviorManager* behaviors = behaviorManager())
        behaviors->HandleSphereTrigger(*this, other, growthDepth == 0);
}

void AmoebaSphere::OnTriggerEnter2D(engine::Collider2D& other) {
    ReportTrigger(other);
}

void AmoebaSphere::OnTriggerStay2D(engine::Collider2D& other) {
    ReportTrigger(other);
}
