/*
 * Runs one amoeba's visit to a microscope as a small state machine. BeginBehavior picks a
 * microscope and enters Approach. After that Update counts the timers and tests the distances,
 * FixedUpdate moves the lifted body, and HandleSphereCollision supplies the one step that needs a
 * touch, from MoveInPlace to the lift. Changes of state go through StartState, which undoes what
 * the old state left on the microscope before it sets up the new one. EndBehavior is the common
 * way out and gives the microscope back whatever state the run had reached.
 */
#include "activities/toys/aquarium/microscope/microscope_behavior.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/eye_script.h"
#include "world/care/care_behavior_helpers.h"
#include "world/playground/picked_up_items.h"

using engine::Vector2;
using engine::Vector3;
using State = MicroscopeBehavior::MicroscopeState;
using Movement = AmoebaSphere::LocalMovement;

namespace {

// Finds the head's pickup component. With create false a missing one gives null, so code that only
// asks or drops does not add a component; PlaceEyes passes true because it is about to pick
// something up.
PickedUpItems* HeadHolds(AmoebaSphere* head, bool create) {
    if (!head) return nullptr;
    PickedUpItems* holds = head->gameObject().GetComponent<PickedUpItems>();
    if (!holds && create) holds = &head->gameObject().AddComponent<PickedUpItems>();
    return holds;
}

}  // namespace

// Weights 5 for "int" and 1 each for "str" and "bor", the rest 0. The table is a function-local
// static because the constructor hands its address to the base class, so it has to outlive the
// behaviour.
const MicroscopeBehavior::SelectionWeights& MicroscopeBehavior::selectionWeightsTable() {
    // "int", "cur", "phy", "fri", "cre", "moo", "hun", "str", "bor"
    static const SelectionWeights table = CareBehavior::LinearWeights({5, 0, 0, 0, 0, 0, 0, 1, 1});
    return table;
}

// Rates per second, in force from StartAwardingStateUnits in MoveInPlace until Approach stops
// them, so the crawl to the microscope changes nothing. A minus sign lowers the value: three
// seconds give "int" +3 and "bor" -3.
const MicroscopeBehavior::StateUnits& MicroscopeBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{{"int", 1.0f}, {"moo", 1.0f}, {"str", -1.0f}, {"bor", -1.0f}};
    return table;
}

MicroscopeBehavior::MicroscopeBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Microscope");
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener<MicroscopeItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<MicroscopeItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        // The listeners report only later changes, so the microscopes already in the enclosure are
        // collected here.
        for (MicroscopeItem* item : home->GetItemsInEnclosure<MicroscopeItem>())
            microscopeItems.emplace_back(item);
    }
}

void MicroscopeBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    // The enclosure was given a reference to this object in the constructor, so it must be taken
    // back before the behaviour goes away.
    if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
}

void MicroscopeBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    auto* microscope = dynamic_cast<MicroscopeItem*>(item);
    // The typeid test lets through exact MicroscopeItem objects only; a class derived from it
    // passes the cast but is ignored here.
    if (!microscope || typeid(*microscope) != typeid(MicroscopeItem)) return;
    // Erasing before adding keeps the list free of duplicates: an item reported as added twice
    // still stands in it once. For ItemRemoved the erase is the whole job, and dead references go
    // in the same pass.
    std::erase_if(microscopeItems, [&](const auto& r) { return !r.get() || r.get() == microscope; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) microscopeItems.emplace_back(microscope);
}

float MicroscopeBehavior::GetSelectionWeight() {
    std::erase_if(microscopeItems, [](const auto& r) { return !r.get(); });
    // A weight of 0 keeps the behaviour from being chosen while there is nothing to look through;
    // dead references are dropped first so that they do not count as microscopes.
    if (microscopeItems.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

// ---- Begin and end

void MicroscopeBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    FixAnchors(false);
    returnsToApproach = 0;
    currentState = State::None;
    microscopeItem = {};
    if (BehaviorSessionInfo* session = currentSessionInfo())
        microscopeItem = dynamic_cast<MicroscopeItem*>(session->parameters.playgroundItemParam.get());
    AmoebaMaker* self = amoebaMaker();
    std::erase_if(microscopeItems, [](const auto& r) { return !r.get(); });
    MicroscopeItem* microscope = microscopeItem.get();
    // The item named in the session comes first. If there is none, or this amoeba cannot use it,
    // one microscope is drawn at random from the list, and that draw is not repeated if it proves
    // unusable.
    if ((!microscope || !self || !microscope->CanUse(*self)) && !microscopeItems.empty()) {
        microscopeItem = microscopeItems[size_t(engine::Random::Range(0, int(microscopeItems.size())))].get();
        microscope = microscopeItem.get();
    }
    if (!microscope || !self || !microscope->CanUse(*self)) {
        // Cleared before EndBehavior so that its release block is skipped: this run never called
        // AddInUse, and the microscope may be in use by another amoeba.
        microscopeItem = {};
        EndBehavior();
        return;
    }
    microscope->AddInUse(*self);
    StartState(State::Approach);
}

void MicroscopeBehavior::EndBehavior() {
    AmoebaMaker* self = amoebaMaker();
    AmoebaSphere* head = headSphere();
    AmoebaController* controller = amoebaController();
    if (MicroscopeItem* microscope = microscopeItem.get(); microscope && self) {
        // A look, or a lift that never came to one: the eyepieces return and the lamp goes out.
        if (currentState == State::Look || LiftUnderWay()) microscope->EndedLook(*self);
        // Cleared only after the test above, which reads the state to decide whether the eyepieces
        // are still out.
        currentState = State::None;
        // PlaceEyes made the body kinematic; it has to be dynamic again or the released microscope
        // would hang where the head left it.
        if (engine::Rigidbody2D* rb = microscope->rb.get()) rb->setBodyType(engine::RigidbodyType2D::Dynamic);
        microscope->RemoveInUse(*self);
        if (PathFinder* finder = controller ? controller->pathFinder() : nullptr)
            finder->RemoveIgnoreTarget(&microscope->gameObject());
        // Dropped while microscopeItem is still set, since the pickup is identified by the
        // microscope's rigidbody.
        if (PickedUpItems* holds = HeadHolds(head, false)) holds->DropItem(microscope->rb.get());
        microscope->MoveEyePiecesAboveAmoeba(*self);
    }
    currentState = State::None;
    microscopeItem = {};
    // A wag can last up to 3 s and so outlast the look; it is cut short here.
    EndWagTail();
    if (head) head->headLookObject = {};
    BaseBehavior::EndBehavior();
}

// ---- States

void MicroscopeBehavior::StartState(MicroscopeState state) {
    MicroscopeItem* microscope = microscopeItem.get();
    AmoebaMaker* self = amoebaMaker();
    AmoebaSphere* head = headSphere();
    AmoebaController* controller = amoebaController();
    PathFinder* finder = controller ? controller->pathFinder() : nullptr;
    // The first approach comes from None and is not counted. With a limit of 3, returns one and
    // two start a new crawl and the third ends the run. currentState is still the old one at that
    // point, so EndBehavior can tell whether a lift has to be undone.
    if (state == State::Approach && currentState != State::None) {
        // A foot the head cannot reach would send it back for ever: the third return gives up.
        if (++returnsToApproach >= maxReturnsToApproach) {
            EndBehavior();
            return;
        }
    }
    // Must run before currentState is overwritten, because both tests ask about the state being
    // left. Going from MoveMicroscopeToEyes to PlaceEyes, or from there to Look, matches neither,
    // so the eyepieces stay out through the whole lift.
    if (microscope && self && state != currentState) {
        if (currentState == State::Look) microscope->EndedLook(*self);
        // An abandoned lift returns the eyepieces and the lamp as the end of a look does.
        else if (LiftUnderWay() && state == State::Approach)
            microscope->EndedLook(*self);
    }
    currentState = state;
    // Removed on every change of state and added again only by MoveInPlace, so path finding
    // ignores the microscope just while the head must run into its foot.
    if (finder && microscope) finder->RemoveIgnoreTarget(&microscope->gameObject());
    switch (state) {
        case State::None:
            break;
        case State::Approach:
            // Each return to the approach gets the full 20 s again; maxReturnsToApproach is what
            // bounds the run as a whole.
            approachRemain = maxApproachDuration;
            StopAwardingStateUnits(true);
            StartEscapeIfMinimalMovementExceeds(-1);
            FixAnchors(false);
            if (microscope) microscope->UseFullCollider(true);
            break;
        case State::MoveInPlace: {
            StartAwardingStateUnits();
            BehaviorSessionInfo* session = currentSessionInfo();
            if (session && session->parameters.userInitiated) UseDefaultPlayerInteractionMultipliers();
            currentRemain = moveInPlaceDuration;
            if (finder && microscope) finder->AddIgnoreTarget(&microscope->gameObject());
            StartEscapeIfMinimalMovementExceeds(-1);
            if (microscope) microscope->UseFullCollider(true);
            FixAnchors(false);
            break;
        }
        case State::MoveMicroscopeToEyes:
            IgnoreEscapeIfMinimalMovementExceeds();
            FixAnchors(true);
            if (head) head->EndMoveTo(false);
            if (microscope && self) {
                // Measured once, at the start of the lift; FixedUpdate then aims with the same
                // distance at each physics step.
                offsetFromHead = microscope->LookOffsetFromCenters(*self);
                if (head) head->headLookObject = &microscope->gameObject();
                microscope->PositionEyePieces(*self);
            }
            currentRemain = moveMicroscopeDuration;
            break;
        case State::PlaceEyes:
            IgnoreEscapeIfMinimalMovementExceeds();
            FixAnchors(true);
            if (head) head->EndMoveTo(false);
            if (microscope && self && head) {
                const Vector3 grip = microscope->LookPickupLocalPosition(*self);
                if (PickedUpItems* holds = HeadHolds(head, true))
                    // Held at the depth MoveMicroscopeToEyes gave it, in front of the amoeba.
                    holds->PickupItem(microscope, microscope->rb.get(), LocalEyesCenter(),
                                      Vector2(grip.x, grip.y), true, -1, -1, false, false);
                head->headLookObject = &microscope->gameObject();
                if (engine::Rigidbody2D* rb = microscope->rb.get()) {
                    // Once held, the body must follow the head and not gravity or collisions, and
                    // the speed left over from the lift is cleared so that it does not drift.
                    rb->setBodyType(engine::RigidbodyType2D::Kinematic);
                    rb->setVelocity(Vector2(0.0f));
                    rb->setAngularVelocity(0);
                }
            }
            break;
        case State::Look:
            IgnoreEscapeIfMinimalMovementExceeds();
            FixAnchors(true);
            wagsThisLook = 0;
            // The wag starts after 0.5 to 8 s while the look lasts 6 to 15 s, so a 6 s look whose
            // wag was due at 7 s ends without one.
            subCurrentRemain = wagTailStart.RandomValueInRange();
            currentRemain = lookDuration.RandomValueInRange();
            break;
    }
}

void MicroscopeBehavior::Update() {
    BaseBehavior::Update();
    // Tested after the base update, so a run that ended during it is not driven any further.
    if (!IsRunning()) return;
    // The reference goes null when the microscope is destroyed in the middle of a run; the states
    // below count on having one.
    if (!microscopeItem.get()) {
        EndBehavior();
        return;
    }
    UpdateCurrentState();
}

void MicroscopeBehavior::MoveHeadTo(Vector3 target) {
    if (AmoebaSphere* head = headSphere())
        head->MoveToTargetPosition(target, true, -1.0f, AmoebaSphere::LocomotionStyle::InchWorm, true);
}

// Folds the gap so that a full turn counts as none. For a target of -90 and a rotation of 269 the
// gap is 359, which becomes -1. The result can therefore be negative, and IsUprightBeforeEyes
// takes its absolute value.
float MicroscopeBehavior::AngleDifference(float target, float rotation) {
    float angle = std::abs(target - rotation);
    while (angle > 180) angle -= 360;
    return angle;
}

// Both limits are strict: less than 1 unit away, compared as a square to avoid the root, and less
// than 2 degrees off.
bool MicroscopeBehavior::IsUprightBeforeEyes(float sqrOffset, float angleDifference) {
    return sqrOffset < sqrDistanceMoveMicroscope && std::abs(angleDifference) < angleDiffMoveMicroscope;
}

// Runs one frame of the current state. The switch reads the state once, so a state entered here
// gets its first update in the next frame.
void MicroscopeBehavior::UpdateCurrentState() {
    MicroscopeItem* microscope = microscopeItem.get();
    AmoebaSphere* head = headSphere();
    const float dt = engine::Time::deltaTime();
    switch (currentState) {
        case State::None:
            break;
        case State::Approach: {
            const Vector3 target = ApproachPosition();
            // The limit is a squared distance: 25 means within 5 units of the point below the
            // foot.
            if (SqrMagnitudeToPosition(target) < sqrDistanceForTarget) {
                StartState(State::MoveInPlace);
                break;
            }
            // The amoeba keeps moving while it pushes towards a point it cannot reach, so the
            // escape watchdog never ends such a crawl: it has its own time.
            approachRemain -= dt;
            if (approachRemain <= 0)
                EndBehavior();
            else
                MoveHeadTo(target);
            break;
        }
        case State::MoveInPlace: {
            const Vector3 target = LookPosition();
            // Close to the foot the amoeba waits for its head to touch it.
            if (SqrMagnitudeToPosition(target) < sqrDistanceForTarget) break;
            // Counted only while the target is 5 units or more away, as the test above leaves
            // first. The 4 s therefore limit the way to the foot and not the wait for the touch.
            currentRemain -= dt;
            if (currentRemain <= 0)
                StartState(State::Approach);
            else
                MoveHeadTo(target);
            break;
        }
        case State::MoveMicroscopeToEyes: {
            if (!microscope || microscope->IsDragging()) {
                StartState(State::Approach);
                break;
            }
            engine::Rigidbody2D* rb = microscope->rb.get();
            const Vector3 at = microscope->transform().position();
            // Depth is left out of the comparison because the lift steers the body in x and y
            // only.
            const Vector2 offset = Vector2(at.x, at.y) - MicroscopeTargetPositionOnEyes();
            const float angle = AngleDifference(MicroscopeTargetRotationOnEyes(), rb ? rb->rotation() : 0.0f);
            if (IsUprightBeforeEyes(glm::dot(offset, offset), angle)) {
                StartState(State::PlaceEyes);
                break;
            }
            currentRemain -= dt;
            if (currentRemain <= 0) StartState(State::Approach);
            break;
        }
        case State::PlaceEyes: {
            PickedUpItems* holds = HeadHolds(head, false);
            // The pickup takes time, so the look and its timers start only when the holder reports
            // it finished.
            if (microscope && holds && holds->HasFinishedPickup(microscope->rb.get()))
                StartState(State::Look);
            break;
        }
        case State::Look: {
            // The countdown crosses zero once and this test then fails for the rest of the look,
            // which limits it to one wag.
            if (subCurrentRemain > 0) {
                subCurrentRemain -= dt;
                if (subCurrentRemain <= 0) BeginWagTail();
            }
            currentRemain -= dt;
            PickedUpItems* holds = HeadHolds(head, false);
            const bool held = microscope && holds && holds->IsPickedUp(microscope->rb.get());
            // Losing the grip ends the run at once, without a return to the approach.
            if (currentRemain <= 0 || !held) EndBehavior();
            break;
        }
    }
}

void MicroscopeBehavior::FixedUpdate() {
    BaseBehavior::FixedUpdate();
    if (!IsRunning() || currentState != State::MoveMicroscopeToEyes) return;
    MicroscopeItem* microscope = microscopeItem.get();
    engine::Rigidbody2D* rb = microscope ? microscope->rb.get() : nullptr;
    if (!rb) return;
    // The body is steered in the physics step, towards a target worked out afresh from the head,
    // so it follows a head that still moves or turns. Update only checks whether it has arrived.
    rb->MoveRotation(MicroscopeTargetRotationOnEyes());
    rb->MovePosition(MicroscopeTargetPositionOnEyes());
}

void MicroscopeBehavior::HandleSphereCollision(AmoebaSphere& originatingSphere,
                                               const engine::Collision2D& collision, bool, bool) {
    // Other spheres may brush the microscope, and the head may touch it in other states; only the
    // head's touch in MoveInPlace starts a lift.
    if (currentState != State::MoveInPlace || &originatingSphere != headSphere()) return;
    MicroscopeItem* microscope = microscopeItem.get();
    if (!microscope || collision.gameObject() != &microscope->gameObject()) return;
    const int count = collision.GetContacts(contacts);
    for (int i = 0; i < count; ++i) {
        const Vector2 point = contacts[size_t(i)].point;
        if (microscope->IsOnBottomBase(Vector3(point, 0))) {
            StartState(State::MoveMicroscopeToEyes);
            // One contact on the underside is enough, and the loop must stop here because the
            // state has already changed.
            return;
        }
    }
}

// ---- Tail

void MicroscopeBehavior::BeginWagTail() {
    AmoebaSphere* head = headSphere();
    if (!head) return;
    ++wagsThisLook;
    // The movement ends itself after 1 to 3 s, so no timer for it is kept here.
    if (AmoebaSphereMovement* movement = head->StartLocalMovement(Movement::WagTail))
        movement->SetAutoEndDuration(wagTailDuration.RandomValueInRange());
}

void MicroscopeBehavior::EndWagTail() {
    if (AmoebaSphere* head = headSphere()) head->EndLocalMovement(Movement::WagTail);
}

// ---- Places

Vector3 MicroscopeBehavior::ApproachPosition() {
    MicroscopeItem* microscope = microscopeItem.get();
    AmoebaMaker* self = amoebaMaker();
    return microscope && self ? microscope->ApproachPosition(*self) : Vector3(0.0f);
}

Vector3 MicroscopeBehavior::LookPosition() {
    MicroscopeItem* microscope = microscopeItem.get();
    AmoebaMaker* self = amoebaMaker();
    return microscope && self ? microscope->LookPosition(*self) : Vector3(0.0f);
}

// Averages the local positions of the eyes that still exist, dividing by those found and not by
// the list's size. Eyes at (2, 1) and (2, -1) give (2, 0). PlaceEyes uses it as the point on the
// head where the microscope is held.
Vector2 MicroscopeBehavior::LocalEyesCenter() {
    AmoebaMaker* self = amoebaMaker();
    if (!self || self->amoebaEyes.empty()) return Vector2(0.0f);
    Vector2 sum(0.0f);
    int count = 0;
    for (const engine::Ref<EyeScript>& eye : self->amoebaEyes)
        if (EyeScript* e = eye.get()) {
            const Vector3 p = e->transform().localPosition();
            sum += Vector2(p.x, p.y);
            ++count;
        }
    return count > 0 ? sum / float(count) : Vector2(0.0f);
}

// The microscope's centre belongs offsetFromHead units ahead of the head, which leaves its
// underside level with the eyes.
Vector2 MicroscopeBehavior::MicroscopeTargetPositionOnEyes() {
    AmoebaSphere* head = headSphere();
    AmoebaController* controller = amoebaController();
    if (!head || !controller) return Vector2(0.0f);
    const Vector3 at = head->transform().position() + controller->HeadUnitForward() * offsetFromHead;
    return Vector2(at.x, at.y);
}

// Turning by -90 degrees lays the microscope's up axis along the head's own x axis, with the foot
// towards the eyes. A head at 30 degrees gives -60, and an up axis turned by -60 points at 30
// degrees.
float MicroscopeBehavior::MicroscopeTargetRotationOnEyes() {
    AmoebaSphere* head = headSphere();
    engine::Rigidbody2D* rb = head ? head->rb.get() : nullptr;
    return (rb ? rb->rotation() : 0.0f) - 90;
}
