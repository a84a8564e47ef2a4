/*
 * Steers the head of an amoeba so that it keeps shoving one item towards another. BeginBehavior
 * resolves both items from the session and gives the pushed one a path finder; Update then aims
 * the head each frame, while HandleSphereCollision turns what the head hits into two short timers.
 * One timer makes FixedUpdate push the item along its path, the other makes GetCurrentMoveTarget
 * aim straight at the item. EndBehavior takes the path finder down again and is also the way out
 * when an item is missing or progress stops.
 */
#include "world/playground/move_object_behavior.h"

#include <cmath>
#include <vector>

#include "base/geometry/geometry_2d.h"
#include "base/shell/constants/global_layers.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"

using engine::Vector2;
using engine::Vector3;

namespace {
Vector3 Flat(Vector3 v) {
    return Vector3(v.x, v.y, 0.0f);
}
// Unit length in the plane; zero for a zero or not finite vector.
Vector3 PlaneUnit(Vector3 v) {
    v.z = 0;
    const float m = std::sqrt(v.x * v.x + v.y * v.y);
    // Written as a negation so that a NaN length, which fails every comparison, also yields zero.
    if (!(m > 0) || !std::isfinite(m)) return Vector3(0.0f);
    return v / m;
}
}  // namespace

const BaseBehavior::SelectionWeights& MoveObjectBehavior::classSelectionWeights() {
    using Entry = AmoebaStateDynamics::SelectionWeightEntry;
    using Graph = AmoebaStateDynamics::GraphType;
    // Function-local static: the constructor hands out its address, so the table must outlive
    // every behavior.
    static const SelectionWeights table{{"cur", Entry(1, Graph::Linear, 1)},
                                        {"phy", Entry(1, Graph::Linear, 1)},
                                        {"fri", Entry(1, Graph::Linear, 1)},
                                        {"moo", Entry(1, Graph::Linear, 1)}};
    return table;
}
const BaseBehavior::StateUnits& MoveObjectBehavior::classAwardUnits() {
    static const StateUnits table{{"moo", 1}, {"str", -1}, {"bor", -1}};
    return table;
}

MoveObjectBehavior::MoveObjectBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Move Object");
    IgnoreEscapeIfMinimalMovementExceeds();
    SetSelectionWeights(&classSelectionWeights());
    SetAwardUnitsPerSecond(&classAwardUnits());
    wallLayer = engine::Layers::NameToLayer(GlobalLayers::Wall);
    // Shifting by a negative layer is undefined, so an unknown wall layer gives an empty mask.
    wallLayerMask = wallLayer >= 0 ? 1 << wallLayer : 0;
}

void MoveObjectBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(sessionInfo);
    currentItem = sessionInfo ? sessionInfo->parameters.playgroundItemParam.get() : nullptr;
    engine::GameObject* targetObject = sessionInfo ? sessionInfo->parameters.gameObjectParam.get() : nullptr;
    targetItem = targetObject ? targetObject->GetComponent<PlaygroundItem>() : nullptr;
    directToTargetRemain = -1;
    addForceRemain = -1;
    // The base has already begun by now, so a missing item has to go through EndBehavior rather
    // than a bare return.
    if (!currentItem.get() || !targetItem.get()) {
        EndBehavior();
        return;
    }
    if (sessionInfo->parameters.userInitiated) UseDefaultPlayerInteractionMultipliers();
    StartAwardingStateUnits();
    AddPathFinder();
    if (!pathFinder.get()) {
        EndBehavior();
        return;
    }
    currentState = MoveState::MoveObject;
    FixAnchors(false);
    const Vector3 gap = currentItem->transform().position() - targetItem->transform().position();
    // The starting distance in the plane is the mark that Update measures progress against.
    bestDistance = std::sqrt(gap.x * gap.x + gap.y * gap.y);
    timeSinceLastSuccessful = 0;
}

void MoveObjectBehavior::EndBehavior() {
    BaseBehavior::EndBehavior();
    DestroyPathFinder();
    currentItem = nullptr;
}

void MoveObjectBehavior::AddPathFinder() {
    // Dropping the old finder first keeps it to one per behavior and undoes the old ignore entry.
    DestroyPathFinder();
    PlaygroundItem* item = currentItem.get();
    PlaygroundItem* target = targetItem.get();
    if (!item || !target) return;
    AmoebaMaker* maker = amoebaMaker();
    PathFinder* own = maker ? maker->pathFinder() : nullptr;
    AmoebaController* controller = amoebaController();
    PathFinder& finder = item->gameObject().AddComponent<PathFinder>();
    if (own) {
        finder.padding = own->padding;
        finder.updateDuration = own->updateDuration;
        // The amoeba's own layers are taken out, or its body, pressed against the item, would
        // count as an obstacle on the item's path.
        finder.colliderLayerMask =
            own->colliderLayerMask & ~unsigned(controller ? controller->AllLayers() : 0);
        // The amoeba's own finder must not route around the thing it is meant to push. The object
        // is remembered separately so that DestroyPathFinder can undo this.
        own->AddIgnoreTarget(&item->gameObject());
        ignoredByAmoeba_ = &item->gameObject();
    }
    finder.setTargetObject(&target->gameObject());
    finder.setOriginObject(&item->gameObject());
    // The rays start inside the item: its own colliders must not block its way.
    finder.AddIgnoreTarget(&item->gameObject());
    finder.AddIgnoreChildrenOf(&item->gameObject());
    pathFinder = &finder;
}

void MoveObjectBehavior::DestroyPathFinder() {
    if (PathFinder* finder = pathFinder.get()) engine::Destroy(*finder);
    pathFinder = nullptr;
    if (engine::GameObject* ignored = ignoredByAmoeba_.get()) {
        AmoebaMaker* maker = amoebaMaker();
        if (PathFinder* own = maker ? maker->pathFinder() : nullptr) own->RemoveIgnoreTarget(ignored);
    }
    ignoredByAmoeba_ = nullptr;
}

void MoveObjectBehavior::Update() {
    BaseBehavior::Update();
    if (directToTargetRemain >= 0) directToTargetRemain -= engine::Time::deltaTime();
    PlaygroundItem* item = currentItem.get();
    PlaygroundItem* target = targetItem.get();
    if (!item || !target) {
        EndBehavior();
        return;
    }
    // No progress for too long: the push is stuck.
    const Vector3 gap = item->transform().position() - target->transform().position();
    const float distance = std::sqrt(gap.x * gap.x + gap.y * gap.y);
    // Gains add up because the mark moves only on success: from 12, a distance of 11.5 does not
    // reset the clock, but a later 10.9 does and becomes the new mark.
    if (distance < bestDistance - progressStep) {
        bestDistance = distance;
        timeSinceLastSuccessful = 0;
    }
    if (timeSinceLastSuccessful >= giveUpWithoutProgressAfter) {
        EndBehavior();
        return;
    }
    if (currentState == MoveState::MoveObject)
        if (AmoebaSphere* head = headSphere())
            head->MoveToTargetPosition(GetCurrentMoveTarget(), true, -1,
                                       AmoebaSphere::LocomotionStyle::InchWorm, true);
}

bool MoveObjectBehavior::PointBlocked(Vector2 point, bool& wall) const {
    AmoebaMaker* maker = amoebaMaker();
    PathFinder* own = maker ? maker->pathFinder() : nullptr;
    // Walls are added to what the amoeba avoids, since GetCurrentMoveTarget treats them
    // differently from other obstacles.
    const unsigned mask = (own ? own->colliderLayerMask : 0u) | unsigned(wallLayerMask);
    PlaygroundItem* item = currentItem.get();
    PlaygroundItem* target = targetItem.get();
    bool blocked = false;
    for (engine::Collider2D* collider : engine::Physics2D::OverlapPointAll(point, mask)) {
        if (!collider) continue;
        engine::GameObject& obj = collider->gameObject();
        const bool ofItems =
            (item && (item->OwnsObject(obj) || obj.transform().IsChildOf(item->transform()))) ||
            (target && (target->OwnsObject(obj) || obj.transform().IsChildOf(target->transform())));
        if (ofItems) continue;
        blocked = true;
        // The flag is raised but not cleared here, so the caller sets it to false first and can
        // collect the answer of several points in it.
        if (wallLayer >= 0 && obj.layer() == wallLayer) wall = true;
    }
    return blocked;
}

Vector3 MoveObjectBehavior::GetCurrentMoveTarget() {
    PlaygroundItem* item = currentItem.get();
    PlaygroundItem* target = targetItem.get();
    AmoebaSphere* head = headSphere();
    if (!item || !target || !head) return Vector3(0.0f);
    const Vector3 I = Flat(item->transform().position());
    const Vector3 T = Flat(target->transform().position());
    const Vector3 H = Flat(head->transform().position());
    const Vector3 d = PlaneUnit(T - I);
    // The direction to the target turned a quarter counter-clockwise, used for stepping sideways
    // around the item.
    const Vector3 s(-d.y, d.x, 0.0f);
    const Vector3 h = PlaneUnit(H - I);
    const float R = movementRadius;
    if (directToTargetRemain > 0) return I;
    // True when the head is on the target's side, where a push would drive the item away. With the
    // item at (0,0), the target at (10,0), the head at (3,1) and radius 5, the detour points are
    // (0,10) and (0,-10).
    if (d.x * -h.x + d.y * -h.y < 0) {
        const Vector3 p1 = I + 2 * R * s - movementAwayFromTargetDistance * d;
        const Vector3 p2 = I - 2 * R * s - movementAwayFromTargetDistance * d;
        bool wall = false;
        const bool b1 = PointBlocked({p1.x, p1.y}, wall);
        const bool b2 = PointBlocked({p2.x, p2.y}, wall);
        // A wall at either point cancels the detour even if the other point is free.
        if ((b1 && b2) || wall) return I;
        if (b1) return p2;
        if (b2) return p1;
        return SqrMagnitudeToPosition(p1) < SqrMagnitudeToPosition(p2) ? p1 : p2;
    }
    if (h == Vector3(0.0f)) return I;
    Vector3 first(0.0f), second(0.0f);
    // The circle passes through the item and touches the item-to-target line there, so one
    // crossing is the item itself. With the item at (0,0), target (10,0) and radius 5, a head at
    // (-10,-10) is sent to (-5,-5), while one at (-10,10) is sent to the item.
    const int count = Geometry2D::CircleLineIntersection(first, second, I - R * s, R, I, H, false);
    if (count < 1) return I;
    if (count == 1) return Flat(first);
    // The crossing farther along the line from the item towards the head.
    const float a = (first.x - I.x) * h.x + (first.y - I.y) * h.y;
    const float b = (second.x - I.x) * h.x + (second.y - I.y) * h.y;
    return Flat(b > a ? second : first);
}

void MoveObjectBehavior::HandleSphereCollision(AmoebaSphere& originatingSphere,
                                               const engine::Collision2D& collision, bool, bool) {
    PlaygroundItem* item = currentItem.get();
    const bool fromHead = &originatingSphere == headSphere();
    engine::GameObject* other = collision.gameObject();
    if (item && targetItem.get() && fromHead && other &&
        (other == &item->gameObject() || item->OwnsObject(*other))) {
        // Set, not added, so repeated touches restart the push instead of stacking it.
        addForceRemain = addForceDuration;
        return;
    }
    // Bumping into anything else suspends the detours for a moment, so the head does not keep
    // pressing against an obstacle on its way round.
    if (fromHead) directToTargetRemain = directToTargetWithHeadHitDuration;
}

void MoveObjectBehavior::FixedUpdate() {
    BaseBehavior::FixedUpdate();
    if (addForceRemain <= 0) return;
    // Counted down before the checks below, so a push expires even without a finder or body. With
    // fixed steps of 0.02 s, 0.05 s gives three pushes.
    addForceRemain -= engine::Time::fixedDeltaTime();
    PathFinder* finder = pathFinder.get();
    PlaygroundItem* item = currentItem.get();
    engine::Rigidbody2D* body = item ? item->rb.get() : nullptr;
    if (!finder || !body) return;
    const Vector3 direction = PlaneUnit(finder->CalculatedPathPoint() - item->transform().position());
    if (direction == Vector3(0.0f)) return;
    // Multiplying by the mass makes the acceleration equal to forceToTarget for light and heavy
    // items alike.
    body->AddForce(Vector2(direction.x, direction.y) * body->mass() * forceToTarget);
}
