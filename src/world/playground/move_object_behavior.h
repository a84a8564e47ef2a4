#pragma once
// An amoeba pushing a playground item with its head towards a target item. The pushed item gets a
// path finder of its own that steers the pushes around obstacles; the head aims at the item, or at
// a point beside it when it stands on the target's side, and every touch of the item gives it a
// short push towards its next way-point. Egg rolling builds on it: a kind sets the strength and
// radius before calling the begin step, and calls this class's end and frame steps from its own.
//
// A push that brings the item no closer to the target for 15 s ends the run, since the stuck
// watchdog and the auto end do not watch it.

#include <memory>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/playground/playground_item.h"

class MoveObjectBehavior : public BaseBehavior {
public:
    enum class MoveState { MoveObject = 0 };
    static constexpr float directToTargetWithHeadHitDuration = 0.2f, addForceDuration = 0.05f;
    static constexpr float giveUpWithoutProgressAfter = 15, progressStep = 1;

    explicit MoveObjectBehavior(BehaviorManager& manager);

    float forceToTarget = 80;
    float movementRadius = 5;
    float movementPad = 1;
    float movementAwayFromTargetDistance = 0;
    engine::Ref<PlaygroundItem> currentItem;
    engine::Ref<PlaygroundItem> targetItem;
    float directToTargetRemain = -1;
    float addForceRemain = -1;
    int wallLayerMask = 0, wallLayer = -1;
    engine::Ref<PathFinder> pathFinder;
    MoveState currentState = MoveState::MoveObject;
    float bestDistance = 0;

    static const SelectionWeights& classSelectionWeights();
    static const StateUnits& classAwardUnits();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    void FixedUpdate() override;
    void HandleSphereCollision(AmoebaSphere& originatingSphere, const engine::Collision2D& collision,
                               bool onMainBody, bool collisionEnter) override;
    bool IsHighPriority() override { return false; }

    void AddPathFinder();
    void DestroyPathFinder();
    // Where the head goes now, in the plane (z 0).
    engine::Vector3 GetCurrentMoveTarget();

private:
    // Whether a point beside the item is taken by an obstacle, and whether that obstacle is a wall.
    bool PointBlocked(engine::Vector2 point, bool& wall) const;
    engine::Ref<engine::GameObject> ignoredByAmoeba_;
};
