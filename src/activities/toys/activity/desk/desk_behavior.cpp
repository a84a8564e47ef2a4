/*
 * Runs an amoeba's stay at a desk in one of two roles: a worker that sits, types, draws and
 * handles the drawer's items, or a visitor that delivers a poo and rings the bell. BeginBehavior
 * claims a desk and takes the role from it. StartState winds up the old state and enters the new
 * one, and Update steers the head until a distance, a timer or the desk's answer calls for the
 * next. HandleSphereCollision makes the steps that depend on touch. EndBehavior releases what the
 * session holds on desk, head and poo.
 */
#include "activities/toys/activity/desk/desk_behavior.h"

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <typeinfo>

#include "base/shell/constants/global_layers.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/care_behavior_helpers.h"
#include "world/care/poo_item.h"
#include "world/playground/picked_up_items.h"
#include "world/playground/transient_playground_items.h"

using engine::Vector2;
using engine::Vector3;
using State = DeskBehavior::DeskState;
using Movement = AmoebaSphere::LocalMovement;
using Locomotion = AmoebaSphere::LocomotionStyle;

const DeskBehavior::SelectionWeights& DeskBehavior::selectionWeightsTable() {
    // "int", "cur", "phy", "fri", "cre", "moo", "hun", "str", "bor"
    static const SelectionWeights table = CareBehavior::LinearWeights({1, 0, 0, 0, 0.5f, 1, 0, 0, 1});
    return table;
}

const DeskBehavior::StateUnits& DeskBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{{"moo", 1.0f}, {"bor", -1.0f}};
    return table;
}

DeskBehavior::DeskBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Desk");
    escapeIfMinimalMovementExceeds = -1;
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener<DeskItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<DeskItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        for (DeskItem* desk : home->GetItemsInEnclosure<DeskItem>()) allDesks.emplace_back(desk);
    }
}

void DeskBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
}

void DeskBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    auto* desk = dynamic_cast<DeskItem*>(item);
    if (!desk) return;
    std::erase_if(allDesks, [&](const auto& r) { return !r.get() || r.get() == desk; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) allDesks.emplace_back(desk);
}

float DeskBehavior::GetSelectionWeight() {
    std::erase_if(allDesks, [](const auto& r) { return !r.get(); });
    if (allDesks.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

bool DeskBehavior::AllowPetting() {
    DeskItem* desk = currentDesk.get();
    return !desk || !desk->IsAudioPlaying();
}

// ---- Shorthand

bool DeskBehavior::In(const std::vector<DeskState>& list, DeskState state) {
    return std::find(list.begin(), list.end(), state) != list.end();
}

bool DeskBehavior::IsTypingState(DeskState state) const {
    return state == State::TypePrepare || state == State::TypeLungeForward || state == State::TypePullBack;
}

// The crawling gait, asked for again each frame by the states that use it, so that a target that
// moves is followed.
void DeskBehavior::WalkTo(Vector3 target) {
    if (AmoebaSphere* head = headSphere())
        head->MoveToTargetPosition(target, true, -1.0f, Locomotion::InchWorm, true);
}

bool DeskBehavior::Near(Vector3 target) const {
    return SqrMagnitudeToPosition(target) < sqrDistanceToTarget;
}

// The factor is a multiple of the controller's default force, so 1.5 pushes half as hard again.
// The direction is expected to have length 1, as its length scales the force too.
void DeskBehavior::Push(Vector3 direction, float factor) {
    AmoebaSphere* head = headSphere();
    AmoebaController* controller = amoebaController();
    if (!head || !controller) return;
    const Vector3 d = direction * (factor * controller->defaultMovementToTargetForce());
    head->AddLocalMovementForce(Vector2(d.x, d.y));
}

// Pushes in the plane only. An offset of (3, 4) has length 5 and becomes (0.6, 0.8); an offset of
// zero has no direction and is skipped, which also avoids dividing by zero.
void DeskBehavior::PushTowards(Vector3 target, float factor) {
    AmoebaSphere* head = headSphere();
    if (!head) return;
    Vector3 d = target - head->transform().position();
    d.z = 0;
    const float length = glm::length(d);
    if (length > 0) Push(d / length, factor);
}

void DeskBehavior::StopMoving() {
    if (AmoebaSphere* head = headSphere()) head->EndMoveTo(false);
}

// The target is set after the movement has started, because it belongs to the BackupMovement
// object that the head returns. With no head the pointer is null, the cast gives null and no
// target is set.
void DeskBehavior::BackUpTo(Vector3 target) {
    AmoebaSphere* head = headSphere();
    backupMovement = head ? head->StartLocalMovement(Movement::BackupMovement) : nullptr;
    if (auto* backup = dynamic_cast<BackupMovement*>(backupMovement)) backup->setTargetPosition(target);
}

void DeskBehavior::IgnoreDeskBody(bool forGood) {
    DeskItem* desk = currentDesk.get();
    AmoebaMaker* self = amoebaMaker();
    if (desk && self) desk->IgnoreMainColliders(*self, forGood);
}

// Remembers the last setting and calls the desk only on a change, so each opening is matched by
// one closing. It works through currentDesk, so EndBehavior has to call it before that reference
// is cleared.
void DeskBehavior::LetThroughDesk(bool through) {
    DeskItem* desk = currentDesk.get();
    AmoebaMaker* self = amoebaMaker();
    if (!desk || !self || through == letThroughDesk_) return;
    letThroughDesk_ = through;
    desk->LetThroughAreas(*self, through);
}

float DeskBehavior::HeadRadius() const {
    AmoebaSphere* head = headSphere();
    return head ? head->Radius() : 0.0f;
}

// Looks up the head's holder component; only the pickup passes true and so adds one where none
// exists. The other callers take null to mean that nothing is held.
PickedUpItems* DeskBehavior::HeadHolds(bool create) const {
    AmoebaSphere* head = headSphere();
    if (!head) return nullptr;
    PickedUpItems* holds = head->gameObject().GetComponent<PickedUpItems>();
    if (!holds && create) holds = &head->gameObject().AddComponent<PickedUpItems>();
    return holds;
}

// True only while the poo still exists and its body is held by the head, so a hold that broke on
// the way shows up here.
bool DeskBehavior::HoldsPoo() const {
    PooItem* poo = targetPoo.get();
    const PickedUpItems* holds = HeadHolds(false);
    return poo && holds && holds->IsPickedUp(poo->rb.get());
}

// SelectRandomAction has already started the new state when it reports that the time is up, and
// EndBehavior then takes it down again.
void DeskBehavior::ChooseNextAction() {
    if (!SelectRandomAction()) EndBehavior();
}

// ---- Begin and end

void DeskBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    // Everything left from an earlier session is cleared before the first StartState, which
    // compares the old state with the new one.
    targetPoo = {};
    letThroughDesk_ = false;
    forceCloseDrawer = false;
    lastStateAction = State::None;
    currentState = State::None;
    currentDesk = {};
    backupMovement = nullptr;
    lookAtMovement = nullptr;
    delayedHitBellRemain = -1;
    AmoebaMaker* self = amoebaMaker();
    BehaviorSessionInfo* session = currentSessionInfo();
    std::erase_if(allDesks, [](const auto& r) { return !r.get(); });
    DeskItem* desk = nullptr;
    // An item named by the session is binding: if it is no desk, or one this amoeba cannot use,
    // the session ends without trying others.
    if (PlaygroundItem* param = session ? session->parameters.playgroundItemParam.get() : nullptr) {
        desk = dynamic_cast<DeskItem*>(param);
        if (!desk || !self || !desk->CanUse(*self)) desk = nullptr;
    } else if (self && !allDesks.empty()) {
        const int n = int(allDesks.size());
        // The scan goes once round the list from a random start and keeps the last usable desk it
        // meets. With three usable desks and start 1 it visits 1, 2, 0 and takes 0.
        const int start = engine::Random::Range(0, n);
        for (int k = 0; k < n; ++k) {
            DeskItem* candidate = allDesks[size_t((start + k) % n)].get();
            if (candidate && candidate->CanUse(*self)) desk = candidate;
        }
    }
    if (!desk || !self) {
        EndBehavior();
        return;
    }
    // The claim is checked by asking the desk again, and currentDesk is set only once the desk has
    // accepted the amoeba; EndBehavior later releases the desk that currentDesk names.
    desk->AddInUse(*self);
    if (!desk->IsInUseByAmoeba(*self)) {
        EndBehavior();
        return;
    }
    currentDesk = desk;
    if (session && session->parameters.userInitiated) UseDefaultPlayerInteractionMultipliers();
    totalRemain = 0;
    // From here the desk decides the role. A visitor needs something to deliver, so without a poo
    // to fetch it ends at once.
    if (desk->IsVisitingAmoeba(*self)) {
        TransientPlaygroundItems* pools = transientItems();
        AmoebaSphere* head = headSphere();
        targetPoo = pools ? pools->GetClosestPooNotIgnored(head ? head->transform().position()
                                                                : self->transform().position())
                          : nullptr;
        if (!targetPoo.get()) {
            EndBehavior();
            return;
        }
        StartState(State::PickupItem);
    } else if (desk->IsOnDesktop(*self)) {
        // A worker whose last stay ended away from the seat (it ran out of time on the desktop, its
        // body caught on the corners there) is in already: it makes for the seat from where it is,
        // let through the desk's areas until it sits.
        totalRemain = totalDuration.RandomValueInRange();
        StartAwardingStateUnits();
        LetThroughDesk(true);
        StartState(State::Sit);
    } else {
        StartState(State::Approach);
    }
}

// Undoes the pickup made in HandleSphereCollision: the collider comes back on, the mark is cleared
// and the hold is dropped. After a delivery targetPoo is already empty and nothing happens here.
void DeskBehavior::LetGoOfPoo() {
    PooItem* poo = targetPoo.get();
    if (!poo) return;
    if (engine::CircleCollider2D* c = poo->collider.get()) c->setEnabled(true);
    poo->isIgnored = false;
    if (PickedUpItems* holds = HeadHolds(false)) holds->DropItem(poo->rb.get());
    targetPoo = {};
}

void DeskBehavior::EndBehavior() {
    BaseBehavior::EndBehavior();
    AmoebaSphere* head = headSphere();
    if (head) {
        head->headLookObject = {};
        head->EndLocalMovement(Movement::BackupMovement);
        head->EndLocalMovement(Movement::LookAt);
    }
    backupMovement = nullptr;
    lookAtMovement = nullptr;
    LetGoOfPoo();
    LetThroughDesk(false);
    AmoebaMaker* self = amoebaMaker();
    // The closing calls are made whatever state the session was in, since it can end in any of
    // them. RemoveInUse comes last, and currentDesk is cleared only afterwards. When BeginBehavior
    // gave up before setting currentDesk, the block is skipped.
    if (DeskItem* desk = currentDesk.get(); desk && self) {
        desk->FinishedTyping(*self);
        desk->PlayTypingAudio(*self, false);
        desk->PlayDrawingAudio(*self, false);
        desk->FinishedDrawing(*self);
        desk->FinishedRingingBell(*self);
        desk->EndDrawingMark(*self);
        desk->IgnoreMainColliders(*self, false);
        if (PathFinder* finder = self->pathFinder()) finder->RemoveIgnoreTarget(desk->DrawerObject());
        desk->RemoveInUse(*self);
    }
    currentDesk = {};
    currentState = State::None;
}

// ---- Frames

void DeskBehavior::Update() {
    BaseBehavior::Update();
    if (!IsRunning()) return;
    UpdateCurrentState();
}

void DeskBehavior::UpdateCurrentState() {
    DeskItem* desk = currentDesk.get();
    AmoebaMaker* self = amoebaMaker();
    if (!desk || !self) {
        EndBehavior();
        return;
    }
    const float dt = engine::Time::deltaTime();
    // Only counted here; SelectRandomAction tests it between actions, so an action under way is
    // not cut short when this drops below zero.
    totalRemain -= dt;
    if (currentState == State::None) return;
    // Compares enum values: the visitor states must stay at ApproachBell or above and the worker
    // states below it, here and in StartState.
    if (currentState >= State::ApproachBell)
        UpdateVisitorState(*desk, *self, dt);
    else
        UpdateWorkerState(*desk, *self, dt);
}

// ---- Entering a state

void DeskBehavior::StartState(DeskState state) {
    // The order matters: first the old state is wound up, then currentState changes, and the entry
    // code runs last. That code may itself call StartState, as EndDraw does, so nothing may follow
    // it.
    const State old = currentState;
    AmoebaSphere* head = headSphere();
    AmoebaMaker* self = amoebaMaker();
    DeskItem* desk = currentDesk.get();
    // The movement is ended on leaving the group of backup states, not on a step from one of them
    // to another.
    if (In(backupStates, old) && !In(backupStates, state)) {
        if (head) head->EndLocalMovement(Movement::BackupMovement);
        backupMovement = nullptr;
    }
    // The path finder ignores the drawer in the states that work it, since the head has to get
    // right up to it; a change to another state ends the exception.
    if (self && desk)
        if (PathFinder* finder = self->pathFinder()) {
            if (state == State::GrabDrawer || state == State::OpenDrawer || state == State::CloseDrawer)
                finder->AddIgnoreTarget(desk->DrawerObject());
            else
                finder->RemoveIgnoreTarget(desk->DrawerObject());
        }
    // Leaving the major timed states draws a fresh time budget for the actions, so the time spent
    // in them is not charged to it.
    if (In(majorTimedStates, old) && !In(majorTimedStates, state))
        totalRemain = totalDuration.RandomValueInRange();
    currentState = state;
    if (self && desk) {
        // TypePrepare is left out, so the sound starts with the first lunge. Both calls are made
        // on each change of state, which is how moving on to another state turns the loops off.
        const bool typing = state == State::TypeLungeForward || state == State::TypePullBack;
        desk->PlayTypingAudio(*self, typing);
        desk->PlayDrawingAudio(*self, state == State::Draw);
    }
    if (head) {
        if ((state == State::OpenDrawer || state == State::CloseDrawer) && desk) {
            lookAtMovement = head->StartLocalMovement(Movement::LookAt, nullptr, desk->DrawerObject());
        } else {
            head->EndLocalMovement(Movement::LookAt);
            lookAtMovement = nullptr;
        }
    }
    if (self && desk) {
        // Sent at the edges of the typing group only, so the swing between lunge and pull back
        // does not end the typing at the desk.
        if (IsTypingState(state) && !IsTypingState(old)) desk->StartTyping(*self);
        if (IsTypingState(old) && !IsTypingState(state)) desk->FinishedTyping(*self);
    }
    // Major states get a time limit and an escape setting of -1, minor states a time limit only,
    // and the rest neither.
    if (In(majorTimedStates, state)) {
        StartAutoEndBehavior(maxMajorStateDuration.RandomValueInRange());
        StartEscapeIfMinimalMovementExceeds(-1);
    } else {
        if (In(minorTimedStates, state))
            StartAutoEndBehavior(maxMinorStateDuration.RandomValueInRange());
        else
            IgnoreAutoEndBehavior();
        IgnoreEscapeIfMinimalMovementExceeds();
    }
    if (!self || !desk || state == State::None) return;
    if (state >= State::ApproachBell)
        EnterVisitorState(state, *desk, *self);
    else
        EnterWorkerState(state, *desk, *self);
}

// ---- The worker

void DeskBehavior::EnterWorkerState(DeskState state, DeskItem& desk, AmoebaMaker& self) {
    AmoebaSphere* head = headSphere();
    switch (state) {
        case State::Approach:
            StopAwardingStateUnits(true);
            IgnoreDeskBody(false);
            StopMoving();
            break;
        case State::Sit:
            IgnoreDeskBody(false);
            StopMoving();
            break;
        case State::TypePrepare:
            typeRemain = typeDuration.RandomValueInRange();
            StopMoving();
            desk.StartTyping(self);
            break;
        case State::TypeLungeForward:
        case State::TypePullBack:
            if (state == State::TypeLungeForward) {
                StopMoving();
                FixAnchors(true);
                desk.RequestNewTypeKeyPosition(self);
                currentRemain = typeLungeForwardDuration.RandomValueInRange();
                movementForce = lungeForwardForceRange.RandomValueInRange();
            } else {
                FixAnchors(true);
                StopMoving();
                currentRemain = typePullBackDuration.RandomValueInRange();
                movementForce = pullBackForceRange.RandomValueInRange();
            }
            if (head) head->headLookObject = desk.typingLookTarget.get();
            break;
        case State::MoveToDrawer:
        case State::PrepareToPickupSubItem:
        case State::CloseDrawer:
            FixAnchors(false);
            StopMoving();
            break;
        case State::GrabDrawer:
            FixAnchors(false);
            StopMoving();
            // Limits the attempt: UpdateWorkerState goes back to the seat if the drawer is not
            // reached in this time.
            currentRemain = maxGrabDrawerDuration;
            IgnoreDeskBody(false);
            break;
        case State::OpenDrawer:
            FixAnchors(false);
            StopMoving();
            // The head backs away while UpdateWorkerState has the desk move the drawer, until the
            // desk reports that it is open.
            BackUpTo(desk.GetOpenDrawerBackukpPosition(self));
            break;
        case State::PickupSubItem:
            FixAnchors(false);
            StopMoving();
            desk.SelectSubItem(self);
            desk.StartPickingUpItem(self);
            break;
        case State::BackupWithSubItem:
            FixAnchors(false);
            StopMoving();
            desk.FinishedPickingUpItem(self);
            desk.StartCarryingItem(self);
            BackUpTo(desk.GetSubItemBackupPosition(self));
            // Backing straight up from the desktop, a long body may hook on the corner of the
            // computer or the paper beside it: it is let through them until it sits again.
            if (const DeskItem::SubItem* item = desk.GetSubItem(self); item && !item->isInDrawer)
                LetThroughDesk(true);
            break;
        case State::PlaceSubItem:
            FixAnchors(false);
            StopMoving();
            desk.StartDroppingItem(self);
            break;
        case State::BackupAfterPlacingSubItem:
            FixAnchors(false);
            StopMoving();
            desk.FinishedPickingUpItem(self);
            desk.StopCarryingItem(self);
            BackUpTo(desk.GetSubItemBackupPosition(self));
            // Gives the coming trip to the drawer another end: after MoveToDrawer, GrabDrawer and
            // OpenDrawer it goes on to CloseDrawer and not to another pickup.
            forceCloseDrawer = true;
            break;
        case State::DrawPrepare:
            StopMoving();
            FixAnchors(false);
            desk.StartDrawing(self);
            break;
        case State::Draw:
            currentRemain = drawDuration.RandomValueInRange();
            // Zero makes the first update pick a stroke at once.
            drawTargetRemain = 0;
            StopMoving();
            FixAnchors(false);
            desk.StartDrawingMark(self);
            break;
        case State::EndDraw:
            StopMoving();
            FixAnchors(false);
            desk.EndDrawingMark(self);
            desk.FinishedDrawing(self);
            // EndDraw is only passed through: the next action starts, or the session ends, inside
            // this call.
            ChooseNextAction();
            break;
        default:
            break;
    }
}

// Picks a random point on the drawable item and fixes force, torque and duration for one stroke;
// the Draw state applies them each frame until drawTargetRemain runs out.
void DeskBehavior::StartStroke() {
    DeskItem* desk = currentDesk.get();
    AmoebaSphere* head = headSphere();
    AmoebaController* controller = amoebaController();
    if (!desk || !head || !controller) return;
    const Vector3 target =
        desk->drawableItem.get() ? desk->drawableItem->RandomPositionForDrawing() : Vector3(0.0f);
    movementForce = drawMovementForceRange.RandomValueInRange();
    Vector3 d = target - head->transform().position();
    d.z = 0;
    const float length = glm::length(d);
    const Vector3 unit = length > 0 ? d / length : Vector3(0.0f);
    const Vector3 force = unit * (movementForce * controller->defaultMovementToTargetForce());
    drawMovementForce = Vector2(force.x, force.y);
    // An amoeba of one sphere also gets a torque and starts each stroke from rest; the others get
    // torque 0, which the Draw state skips.
    if (head->IsSingleSpheredAmoeba()) {
        drawMovementTorque = drawMovementTorqueOneSphereRange.RandomValueInRange();
        drawTargetRemain = drawTargetOneSphereDuration.RandomValueInRange();
        if (engine::Rigidbody2D* rb = head->rb.get()) rb->setVelocity(Vector2(0.0f));
    } else {
        drawMovementTorque = 0;
        drawTargetRemain = drawTargetDuration.RandomValueInRange();
    }
}

void DeskBehavior::UpdateWorkerState(DeskItem& desk, AmoebaMaker& self, float dt) {
    AmoebaSphere* head = headSphere();
    switch (currentState) {
        case State::Approach: {
            const Vector3 p = desk.GetApproachPosition(self);
            WalkTo(p);
            if (Near(p)) {
                StartAwardingStateUnits();
                IgnoreDeskBody(true);
                StartState(State::Sit);
            }
            break;
        }
        case State::Sit: {
            const Vector3 p = desk.GetSittingPosition(self);
            WalkTo(p);
            if (Near(p)) {
                IgnoreDeskBody(true);
                LetThroughDesk(false);
                // The seat is reached in two situations: with an item just taken, which is now put
                // in its place, or with nothing carried, when a new action is chosen.
                if (desk.IsCarryingItem(self))
                    StartState(State::PlaceSubItem);
                else
                    ChooseNextAction();
            }
            break;
        }
        case State::TypePrepare: {
            const Vector3 p = desk.GetTypePreparePosition(self);
            WalkTo(p);
            if (Near(p)) StartState(State::TypeLungeForward);
            break;
        }
        case State::TypeLungeForward:
            typeRemain -= dt;
            currentRemain -= dt;
            if (currentRemain <= 0)
                StartState(State::TypePullBack);
            else
                PushTowards(desk.GetTypeKeyPosition(self), movementForce);
            break;
        case State::TypePullBack:
            typeRemain -= dt;
            currentRemain -= dt;
            if (currentRemain <= 0) {
                // Tested only after a pull back, so typing ends with the head withdrawn. With 1.0
                // to type and strokes of 0.3 each, 0.4 is left after the first pair and a second
                // follows; then -0.2 ends it.
                if (typeRemain <= 0)
                    ChooseNextAction();
                else
                    StartState(State::TypeLungeForward);
            } else {
                PushTowards(desk.GetSittingPosition(self), movementForce);
            }
            break;
        case State::MoveToDrawer: {
            const Vector3 p = desk.GetMoveToDrawerPosition(self);
            if (Near(p))
                StartState(State::GrabDrawer);
            else
                WalkTo(p);
            break;
        }
        case State::GrabDrawer: {
            const Vector3 p = desk.GetGrabDrawerPosition(self);
            // The rim of the head has to come within 0.5 of the grab position: a radius of 1 gives
            // a reach of 1.5, compared as 2.25.
            const float reach = HeadRadius() + 0.5f;
            if (SqrMagnitudeToPosition(p) < reach * reach) {
                IgnoreDeskBody(true);
                StartState(State::OpenDrawer);
                break;
            }
            currentRemain -= dt;
            if (currentRemain <= 0) {
                IgnoreDeskBody(true);
                StartState(State::Sit);
            } else {
                WalkTo(p);
            }
            break;
        }
        case State::OpenDrawer:
            // A true answer is taken as fully open. On the trip made only to close the drawer the
            // flag is used up here, so a later opening leads to a pickup again.
            if (desk.UpdateDrawerPosition(self, true)) {
                if (forceCloseDrawer) {
                    forceCloseDrawer = false;
                    StartState(State::CloseDrawer);
                } else {
                    StartState(State::PrepareToPickupSubItem);
                }
            }
            break;
        case State::CloseDrawer:
            if (desk.UpdateDrawerPosition(self, false)) {
                if (engine::Random::value() < reopenDrawerProb)
                    StartState(State::OpenDrawer);
                else
                    ChooseNextAction();
            } else if (head) {
                head->MoveToTargetPosition(desk.GetDrawerClosePosition(self), false, -1.0f,
                                           Locomotion::InchWorm, true);
            }
            break;
        case State::PrepareToPickupSubItem: {
            const Vector3 p = desk.GetSittingPosition(self);
            WalkTo(p);
            if (Near(p)) StartState(State::PickupSubItem);
            break;
        }
        case State::PickupSubItem: {
            const Vector3 p = desk.GetUsingItemPosition(self);
            WalkTo(p);
            const float r = HeadRadius();
            if (SqrMagnitudeToPosition(p) < r * r) StartState(State::BackupWithSubItem);
            break;
        }
        case State::BackupWithSubItem:
            if (desk.HasBackedUpForSubItem(self)) StartState(State::Sit);
            break;
        case State::PlaceSubItem: {
            const Vector3 p = desk.GetDropItemPosition(self);
            WalkTo(p);
            const float r = HeadRadius();
            if (SqrMagnitudeToPosition(p) < r * r) {
                desk.FinishedDroppingItem(self);
                StartState(State::BackupAfterPlacingSubItem);
            }
            break;
        }
        case State::BackupAfterPlacingSubItem:
            if (desk.HasBackedUpForSubItem(self)) {
                // The selection is dropped only after the desk confirms that the head has backed
                // away; the next stop is the drawer, to close it.
                desk.UnselectSubItem(self);
                StartState(State::MoveToDrawer);
            }
            break;
        case State::DrawPrepare: {
            const Vector3 p = desk.GetDrawPreparePosition(self);
            WalkTo(p);
            if (Near(p)) StartState(State::Draw);
            break;
        }
        case State::Draw:
            currentRemain -= dt;
            if (currentRemain <= 0) {
                StartState(State::EndDraw);
                break;
            }
            drawTargetRemain -= dt;
            if (drawTargetRemain <= 0) StartStroke();
            if (head) {
                head->AddLocalMovementForce(drawMovementForce);
                if (drawMovementTorque != 0) head->AddLocalMovementTorque(drawMovementTorque);
            }
            desk.ContinueDrawingMark(self);
            break;
        default:
            break;
    }
}

// An unused extra item on the desk forces a trip to the drawer. Otherwise the action is drawn at
// random from stateActions, passing over the last one.
bool DeskBehavior::SelectRandomAction() {
    if (AmoebaSphere* head = headSphere()) head->headLookObject = {};
    DeskItem* desk = currentDesk.get();
    State action = State::MoveToDrawer;
    if (!desk || !desk->HasExtraUnusedItemOnDesk()) {
        const int n = int(stateActions.size());
        const bool hadLast = lastStateAction != State::None;
        // Draws from one fewer and steps over the last action's index: with three actions and
        // index 1 last, 0 stays 0 and 1 becomes 2. With a single action the remainder wraps the
        // index back to 0, and it repeats.
        int k = engine::Random::Range(0, n - (hadLast ? 1 : 0));
        if (hadLast) {
            const int lastIndex = int(std::find(stateActions.begin(), stateActions.end(), lastStateAction) -
                                      stateActions.begin());
            if (k >= lastIndex) k += 1;
        }
        action = stateActions[size_t(k % n)];
    }
    lastStateAction = action;
    StartState(action);
    // The budget is read after the start: with 0.2 left the new action goes ahead, with -0.2
    // ChooseNextAction ends the session.
    return totalRemain >= 0;
}

// ---- The visitor

void DeskBehavior::EnterVisitorState(DeskState state, DeskItem& desk, AmoebaMaker&) {
    AmoebaSphere* head = headSphere();
    AmoebaMaker* self = amoebaMaker();
    switch (state) {
        case State::PickupItem: {
            StopAwardingStateUnits(true);
            PooItem* poo = targetPoo.get();
            if (!poo) {
                EndBehavior();
                return;
            }
            FixAnchors(false);
            // Asked for once, with the object itself as the target; UpdateVisitorState does not
            // renew the order. Contact with the poo, seen in HandleSphereCollision, leads on to
            // the delivery.
            if (head)
                head->MoveToTargetObject(&poo->gameObject(), Vector3(0.0f), true, -1.0f, Locomotion::InchWorm,
                                         true);
            break;
        }
        case State::ApproachDelivery:
        case State::DropOffDeliveryItem: {
            PooItem* poo = targetPoo.get();
            if (!poo || !poo->gameObject().activeInHierarchy()) {
                EndBehavior();
                return;
            }
            if (state == State::DropOffDeliveryItem) {
                IgnoreDeskBody(true);
                if (self) desk.StartDroppingDeliveryItem(*self);
            }
            FixAnchors(false);
            StopMoving();
            break;
        }
        case State::BackupAfterDropOff:
            FixAnchors(false);
            StopMoving();
            if (self) BackUpTo(desk.GetBackupAfterDropOffPosition(*self));
            break;
        case State::ApproachBell:
            FixAnchors(false);
            StopMoving();
            ringsRemain = numberOfRings.RandomValueInRange(true);
            IgnoreDeskBody(false);
            break;
        case State::MoveToBell:
            // Below zero means that no hit is waiting, which HandleSphereCollision requires before
            // it accepts a touch of the bell.
            delayedHitBellRemain = -1;
            IgnoreDeskBody(true);
            if (self) desk.StartRingingBell(*self);
            FixAnchors(false);
            StopMoving();
            break;
        case State::BellLungeForward:
            delayedHitBellRemain = -1;
            currentRemain = maxBellLungeForwardDuration;
            movementForce = bellLungeForwardForce.RandomValueInRange();
            FixAnchors(true);
            StopMoving();
            break;
        case State::BellPullBack:
            FixAnchors(true);
            StopMoving();
            movementForce = bellPullBackForce.RandomValueInRange();
            currentRemain = bellPullBackDuration.RandomValueInRange();
            break;
        default:
            break;
    }
}

void DeskBehavior::UpdateVisitorState(DeskItem& desk, AmoebaMaker& self, float dt) {
    switch (currentState) {
        case State::PickupItem: {
            PooItem* poo = targetPoo.get();
            // A pickup by another amoeba running this behaviour sets isIgnored. This amoeba's own
            // pickup sets it too, but leaves PickupItem in the same call, so it is not caught
            // here.
            if (!poo || !poo->gameObject().activeInHierarchy() || poo->isIgnored) EndBehavior();
            break;
        }
        case State::ApproachDelivery: {
            if (!HoldsPoo()) {
                EndBehavior();
                break;
            }
            const Vector3 p = desk.GetApproachDeliveryPosition(self);
            if (Near(p))
                StartState(State::DropOffDeliveryItem);
            else
                WalkTo(p);
            break;
        }
        case State::DropOffDeliveryItem: {
            if (!HoldsPoo()) {
                EndBehavior();
                break;
            }
            const Vector3 p = desk.GetDeliveryDropOffPosition(self);
            const float r = HeadRadius();
            if (SqrMagnitudeToPosition(p) < r * r) {
                // HoldsPoo has just shown that this is not null. The local pointer is needed
                // because targetPoo is cleared before the desk takes over, so that LetGoOfPoo at
                // the end of the visit does not touch a delivered poo.
                PooItem* poo = targetPoo.get();
                IgnoreDeskBody(false);
                desk.FinishedDroppingDeliveryItem(self);
                if (PickedUpItems* holds = HeadHolds(false)) holds->DropItem(poo->rb.get());
                targetPoo = {};
                desk.DropOffPoo(*poo);
                StartState(State::BackupAfterDropOff);
            } else {
                WalkTo(p);
            }
            break;
        }
        case State::BackupAfterDropOff:
            if (desk.HasBackedUpAfterDropOff(self)) StartState(State::ApproachBell);
            break;
        case State::ApproachBell: {
            const Vector3 p = desk.GetApproachBellPosition(self);
            WalkTo(p);
            if (Near(p)) StartState(State::MoveToBell);
            break;
        }
        case State::MoveToBell:
            // There is no distance test: the touch reported to HandleSphereCollision leads on from
            // here, and that first touch does not ring.
            WalkTo(desk.GetBellPosition(self));
            break;
        case State::BellLungeForward:
            // After a hit the head goes on pushing for a moment. A delay of 0.1 at 0.04 a frame
            // leaves 0.06, then 0.02, and the third frame drops below zero and pulls back.
            if (delayedHitBellRemain >= 0) {
                delayedHitBellRemain -= dt;
                if (delayedHitBellRemain < 0) {
                    StartState(State::BellPullBack);
                    break;
                }
            }
            currentRemain -= dt;
            if (currentRemain <= 0) {
                // A lunge that missed the bell pulls back and lunges again: only a hit rings.
                StartState(State::BellPullBack);
                break;
            }
            Push(desk.GetBellLungeForwardDirection(self), movementForce);
            break;
        case State::BellPullBack:
            currentRemain -= dt;
            if (currentRemain <= 0) {
                // With two rings drawn the visit goes: touch, pull back, lunge and ring, pull
                // back, lunge and ring, pull back, end. A worker is called only if nobody sits at
                // the desk by then.
                if (ringsRemain > 0) {
                    StartState(State::BellLungeForward);
                } else {
                    if (!desk.HasSittingAmoeba()) CallWorker();
                    EndBehavior();
                }
                break;
            }
            Push(desk.GetBellPullBackDirection(self), movementForce);
            break;
        default:
            break;
    }
}

// Asks the desk for the closest amoeba, passing this behaviour's type, and has the desk activate
// its behaviour on it; with no candidate the bell goes unanswered.
void DeskBehavior::CallWorker() {
    DeskItem* desk = currentDesk.get();
    if (!desk) return;
    if (AmoebaMaker* worker =
            desk->GetClosestAmoeba(nullptr, nullptr, true, std::type_index(typeid(DeskBehavior))))
        desk->ActivateBehavior(*worker, false);
}

bool DeskBehavior::DoRing() {
    if (DeskItem* desk = currentDesk.get()) desk->RingBell();
    ringsRemain -= 1;
    return ringsRemain > 0;
}

// Handles the two touches that the states wait for. The bell can be touched by whichever sphere
// reports the contact, while the poo is picked up by the head alone.
void DeskBehavior::HandleSphereCollision(AmoebaSphere& originatingSphere,
                                         const engine::Collision2D& collision, bool, bool) {
    if (!IsRunning()) return;
    engine::Collider2D* other = collision.otherCollider();
    DeskItem* desk = currentDesk.get();
    // While a hit waits out its delay, further contacts with the bell are not counted, so one
    // lunge rings once. Outside the two states tested here, touching the bell has no effect.
    if (delayedHitBellRemain < 0 && desk && other && other == desk->bellCollider.get()) {
        if (currentState == State::BellLungeForward) {
            DoRing();
            delayedHitBellRemain = delayedHitBellDuration.RandomValueInRange();
        } else if (currentState == State::MoveToBell) {
            StartState(State::BellPullBack);
        }
        return;
    }
    AmoebaSphere* head = headSphere();
    PooItem* poo = targetPoo.get();
    if (&originatingSphere != head || currentState != State::PickupItem || !poo || !other ||
        other != poo->collider.get())
        return;
    StartAwardingStateUnits();
    // Marked like this, the poo is passed over by the search for one not ignored, and without its
    // collider it does not push against the head that carries it. LetGoOfPoo reverses both.
    poo->isIgnored = true;
    if (engine::CircleCollider2D* c = poo->collider.get()) c->setEnabled(false);
    const float radius = head->circleCollider() ? head->circleCollider()->radius() : HeadRadius();
    if (PickedUpItems* holds = HeadHolds(true))
        holds->PickupItem(poo, poo->rb.get(), Vector2(radius, 0), Vector2(0.0f), true,
                          engine::Layers::NameToLayer(GlobalLayers::IgnoreRaycast), pickupBreakForce, false,
                          true);
    StartState(State::ApproachDelivery);
}
