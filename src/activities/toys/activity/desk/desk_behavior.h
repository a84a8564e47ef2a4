/*
 * Declares one amoeba's side of the desk as a state machine, with currentState as the place it has
 * reached, StartState to enter a state and UpdateCurrentState to advance it. Entering and updating
 * are split into worker and visitor halves, matching the two slots that DeskItem hands out. The
 * Remain fields are countdowns, and the ranges beside them give the spans they are drawn from.
 * Positions, drawer movement and collision switching belong to DeskItem, reached through
 * currentDesk.
 */
#pragma once
// "Desk": an amoeba takes one of an office desk's two slots. As the sitting worker it walks to the
// desk, sits and spends a stay of 10 to 40 s on randomly chosen actions: typing (jabs at the
// keyboard), drawing on the desk's paper and drawer work (an object taken from the drawer or the
// desktop and put in the other place; a delivered poo is always filed first). As the visitor it
// fetches the nearest poo in its head, puts it on the delivery area, backs away and rings the bell
// once or twice, then calls the nearest free amoeba to work when nobody sits at the desk.

#include <memory>
#include <vector>

#include "activities/toys/activity/desk/desk_item.h"
#include "base/geometry/float_range.h"
#include "base/geometry/int_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class AmoebaSphereMovement;
class PickedUpItems;
class PooItem;

class DeskBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;
    using IntRange = Range::IntRange;
    // The values are grouped by role: 1 to 17 belong to the worker and 18 to 25 to the visitor.
    // They do not give the running order of a visit, since the poo is fetched and delivered (22 to
    // 25) before the bell is rung (18 to 21).
    enum class DeskState : int {
        None = 0,
        Approach = 1,
        Sit = 2,
        TypePrepare = 3,
        TypeLungeForward = 4,
        TypePullBack = 5,
        MoveToDrawer = 6,
        GrabDrawer = 7,
        OpenDrawer = 8,
        CloseDrawer = 9,
        PrepareToPickupSubItem = 10,
        PickupSubItem = 11,
        BackupWithSubItem = 12,
        PlaceSubItem = 13,
        BackupAfterPlacingSubItem = 14,
        DrawPrepare = 15,
        Draw = 16,
        EndDraw = 17,
        ApproachBell = 18,
        MoveToBell = 19,
        BellLungeForward = 20,
        BellPullBack = 21,
        PickupItem = 22,
        ApproachDelivery = 23,
        DropOffDeliveryItem = 24,
        BackupAfterDropOff = 25,
    };

    // This is a squared distance, so 25 means 5 units; compare it with a squared length and not
    // with a plain one.
    static constexpr float sqrDistanceToTarget = 25.0f;
    static constexpr float maxGrabDrawerDuration = 2.0f;
    static constexpr float reopenDrawerProb = 0.1f;
    static constexpr float maxBellLungeForwardDuration = 1.0f;
    static constexpr float pickupBreakForce = 40000.0f;

    explicit DeskBehavior(BehaviorManager& manager);

    std::vector<engine::Ref<DeskItem>> allDesks;
    engine::Ref<DeskItem> currentDesk;
    DeskState currentState = DeskState::None;
    // These are the entry states of the three worker actions. The later states of an action, such
    // as GrabDrawer or Draw, do not belong here because they rely on what the entry state has
    // prepared.
    std::vector<DeskState> stateActions{DeskState::DrawPrepare, DeskState::TypePrepare,
                                        DeskState::MoveToDrawer};
    DeskState lastStateAction = DeskState::None;
    AmoebaSphereMovement* backupMovement = nullptr;
    AmoebaSphereMovement* lookAtMovement = nullptr;

    FloatRange totalDuration{10.0f, 40.0f};
    float totalRemain = 0;
    float currentRemain = 0;
    float movementForce = 0;
    FloatRange typeDuration{4.0f, 9.0f};
    float typeRemain = 0;
    // A jab and its pull-back last 0.06 to 0.1 s each, so a full stroke takes 0.12 to 0.2 s and a
    // 4 s typing bout has room for roughly 20 to 33 strokes.
    FloatRange typeLungeForwardDuration{0.06f, 0.1f};
    FloatRange typePullBackDuration{0.06f, 0.1f};
    // The forward push is about three to four times the pull-back force, which gives a typing
    // stroke a hard jab and a soft return. The bell ranges further down use equal forces and a
    // longer pull-back instead.
    FloatRange lungeForwardForceRange{3.0f, 4.0f};
    FloatRange pullBackForceRange{0.9f, 1.1f};
    FloatRange drawDuration{3.0f, 7.0f};
    FloatRange drawTargetDuration{0.0f, 0.07f};
    FloatRange drawTargetOneSphereDuration{0.0f, 0.03f};
    float drawTargetRemain = 0;
    FloatRange drawMovementForceRange{2.5f, 4.0f};
    engine::Vector2 drawMovementForce{0.0f};
    float drawMovementTorque = 0;
    FloatRange drawMovementTorqueOneSphereRange{100.0f, 200.0f};
    bool forceCloseDrawer = false;
    // OpenDrawer belongs with the backing states because DeskItem::UpdateDrawerPosition sets the
    // drawer's height from the head: the drawer opens as the amoeba retreats upward.
    std::vector<DeskState> backupStates{DeskState::OpenDrawer, DeskState::BackupWithSubItem,
                                        DeskState::BackupAfterPlacingSubItem, DeskState::BackupAfterDropOff};
    // The long walks get 12 to 15 s, the short steps in minorTimedStates 5 to 7 s. No state is in
    // both lists, and None, Draw and the lunge and pull-back states of typing and bell are in
    // neither, so a new state needs a deliberate choice here.
    std::vector<DeskState> majorTimedStates{DeskState::Approach, DeskState::PickupItem,
                                            DeskState::ApproachDelivery};
    FloatRange maxMajorStateDuration{12.0f, 15.0f};
    std::vector<DeskState> minorTimedStates{DeskState::Sit,
                                            DeskState::TypePrepare,
                                            DeskState::MoveToDrawer,
                                            DeskState::GrabDrawer,
                                            DeskState::OpenDrawer,
                                            DeskState::CloseDrawer,
                                            DeskState::PrepareToPickupSubItem,
                                            DeskState::PickupSubItem,
                                            DeskState::BackupWithSubItem,
                                            DeskState::PlaceSubItem,
                                            DeskState::BackupAfterPlacingSubItem,
                                            DeskState::DrawPrepare,
                                            DeskState::EndDraw,
                                            DeskState::ApproachBell,
                                            DeskState::MoveToBell,
                                            DeskState::DropOffDeliveryItem,
                                            DeskState::BackupAfterDropOff};
    FloatRange maxMinorStateDuration{5.0f, 7.0f};

    // The visitor's delivery and bell.
    engine::Ref<PooItem> targetPoo;
    int ringsRemain = 0;
    // The upper end is left out: 1 to 3 means one or two rings.
    IntRange numberOfRings{1, 3};
    float delayedHitBellRemain = -1;
    FloatRange delayedHitBellDuration{0.05f, 0.1f};
    FloatRange bellLungeForwardForce{3.0f, 4.0f};
    FloatRange bellPullBackForce{3.0f, 4.0f};
    FloatRange bellPullBackDuration{0.15f, 0.25f};

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    void HandleSphereCollision(AmoebaSphere& originatingSphere, const engine::Collision2D& collision,
                               bool onMainBody, bool collisionEnter) override;
    bool IsHighPriority() override { return false; }
    void Shutdown() override;
    bool AllowPetting() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void StartState(DeskState state);
    void UpdateCurrentState();
    bool SelectRandomAction();
    bool DoRing();

private:
    static bool In(const std::vector<DeskState>& list, DeskState state);
    bool IsTypingState(DeskState state) const;
    void WalkTo(engine::Vector3 target);
    bool Near(engine::Vector3 target) const;
    void PushTowards(engine::Vector3 target, float factor);
    void Push(engine::Vector3 direction, float factor);
    void StopMoving();
    void BackUpTo(engine::Vector3 target);
    void IgnoreDeskBody(bool forGood);
    void LetThroughDesk(bool through);
    void ChooseNextAction();
    void CallWorker();
    void LetGoOfPoo();
    void StartStroke();
    // The Enter and Update halves take the desk and the amoeba by reference, so the caller must
    // have found both to be non-null before it calls.
    void EnterWorkerState(DeskState state, DeskItem& desk, AmoebaMaker& self);
    void EnterVisitorState(DeskState state, DeskItem& desk, AmoebaMaker& self);
    void UpdateWorkerState(DeskItem& desk, AmoebaMaker& self, float dt);
    void UpdateVisitorState(DeskItem& desk, AmoebaMaker& self, float dt);
    PickedUpItems* HeadHolds(bool create) const;
    float HeadRadius() const;
    bool HoldsPoo() const;

    bool letThroughDesk_ = false;
};
