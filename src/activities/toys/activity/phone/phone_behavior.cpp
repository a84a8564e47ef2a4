/*
 * Runs one amoeba's side of a phone call as a state machine. BeginBehavior settles on a phone and
 * a call type, AdvanceState holds the order of the states, StartState does the work of entering
 * one, and Update polls UpdateCurrentState for timers, distances and the end of sounds. The call
 * itself lives in the PhoneItem objects: two behaviours never talk directly, but read and write
 * the line states, the links and the turn flags of the two phones. EndBehavior undoes what the
 * states set up, so it must run however a call ends.
 */
#include "activities/toys/activity/phone/phone_behavior.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/care_behavior_helpers.h"
#include "world/playground/picked_up_items.h"

using engine::Vector3;
using State = PhoneBehavior::PhoneState;
using Call = PhoneItem::CallType;
using Line = PhoneItem::PhoneState;
using Movement = AmoebaSphere::LocalMovement;

// The constructor hands the address of this table to the base class, so it is a static that
// outlives each behaviour.
const PhoneBehavior::SelectionWeights& PhoneBehavior::selectionWeightsTable() {
    // "int", "cur", "phy", "fri", "cre", "moo", "hun", "str", "bor"
    static const SelectionWeights table = CareBehavior::LinearWeights({0, 0, 0, 5, 0, 1, 0, 1, 2});
    return table;
}

// Awarding is switched on here only when StartState enters TalkOnPhone.
const PhoneBehavior::StateUnits& PhoneBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{{"fri", 2.0f}, {"moo", 1.0f}, {"str", -1.0f}, {"bor", -1.0f}};
    return table;
}

// Phones already in the enclosure are read once here; later arrivals and departures come through
// EnclosureChanged, so both are needed to keep the list complete. The exact type test leaves out
// classes derived from PhoneItem, as EnclosureChanged does too.
PhoneBehavior::PhoneBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Phone");
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener<PhoneItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<PhoneItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        for (PhoneItem* phone : home->GetItemsInEnclosure<PhoneItem>())
            if (typeid(*phone) == typeid(PhoneItem)) phones.emplace_back(phone);
    }
}

void PhoneBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
}

// The exact type test also makes the static_cast below valid.
void PhoneBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    if (!item || typeid(*item) != typeid(PhoneItem)) return;
    auto* phone = static_cast<PhoneItem*>(item);
    // Taking the phone out first serves both events: a removal is then done, and an item reported
    // as added twice still ends up in the list once. Dead references go in the same pass.
    std::erase_if(phones, [&](const auto& r) { return !r.get() || r.get() == phone; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) phones.emplace_back(phone);
}

// Only the presence of a phone counts here, not whether it can be used. BeginBehavior may
// therefore still find every phone taken and end at once.
float PhoneBehavior::GetSelectionWeight() {
    CareBehavior::DropDead(phones);
    if (phones.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

// Only GrabPhone asks for the component to be created. The other callers just look, so null means
// that there is no head or that nothing was ever picked up with it.
PickedUpItems* PhoneBehavior::HeadHolds(bool create) const {
    AmoebaSphere* head = headSphere();
    if (!head) return nullptr;
    PickedUpItems* holds = head->gameObject().GetComponent<PickedUpItems>();
    if (!holds && create) holds = &head->gameObject().AddComponent<PickedUpItems>();
    return holds;
}

// Both colliders are covered because UseNormalCollider swaps them while the phone is held.
// GrabPhone turns the pass-through on and EndBehavior turns it off again.
void PhoneBehavior::PassThroughOwnBody(PhoneItem& phone, bool pass) {
    AmoebaMaker* self = amoebaMaker();
    if (!self) return;
    const std::vector<engine::Collider2D*> own =
        self->gameObject().GetComponentsInChildren<engine::Collider2D>(true);
    for (const auto& ref : {phone.normalCollider, phone.shrunkForTalkingCollider})
        if (engine::Collider2D* held = ref.get())
            for (engine::Collider2D* part : own)
                if (part) engine::Physics2D::IgnoreCollision(*held, *part, pass);
}

// ---- Places

Vector3 PhoneBehavior::PhoneBottomPosition() const {
    // Half the phone's height below its centre, along its own down direction, so a tilted phone
    // has its bottom at the side. An upright phone 10 high at y 50 gives y 45.
    const PhoneItem* phone = phoneItem.get();
    if (!phone) return Vector3(0.0f);
    const Vector3 down = -phone->transform().up();
    return phone->transform().position() + down * (phone->WorldSize().y / 2);
}

// Stops two head scales short of the phone's bottom. With the bottom at y 45 and a head scale of 8
// the target is y 29, and TalkingPosition then gives y 37.
Vector3 PhoneBehavior::ApproachPosition() const {
    const PhoneItem* phone = phoneItem.get();
    AmoebaSphere* head = headSphere();
    if (!phone) return Vector3(0.0f);
    const float r = head ? head->naturalTargetScale() : 0.0f;
    return PhoneBottomPosition() - phone->transform().up() * (approachPositionMul * r);
}

Vector3 PhoneBehavior::TalkingPosition() const {
    const PhoneItem* phone = phoneItem.get();
    AmoebaSphere* head = headSphere();
    if (!phone) return Vector3(0.0f);
    const float r = head ? head->naturalTargetScale() : 0.0f;
    return PhoneBottomPosition() - phone->transform().up() * (talkingPositionMul * r);
}

// ---- Sessions

void PhoneBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    FixAnchors(false);
    phoneItem = {};
    BehaviorSessionInfo* session = currentSessionInfo();
    // The cast gives null for a missing item or one that is no phone, and the search below takes
    // over. A phone that was passed in keeps the call type its starter set on it, as DialOut and
    // PhoneItem::ActivateBehavior do beforehand.
    if (session) phoneItem = dynamic_cast<PhoneItem*>(session->parameters.playgroundItemParam.get());
    AmoebaMaker* self = amoebaMaker();
    CareBehavior::DropDead(phones);
    if (!phoneItem.get() && !phones.empty() && self) {
        const int n = int(phones.size());
        // A random start with wrap-around tries each phone once without favouring the first: with
        // three phones and start 2 the order is 2, 0, 1.
        const int start = engine::Random::Range(0, n);
        for (int i = 0; i < n; ++i) {
            PhoneItem* phone = phones[size_t((start + i) % n)].get();
            if (!phone->CanUse(*self)) continue;
            phoneItem = phone;
            // A lone phone can only be a line to the player, so the draw just picks the direction.
            // With more phones, three quarters of the calls go to an amoeba: a draw of 0.6 is an
            // incoming call with one phone and an outgoing one with two.
            const float draw = engine::Random::value();
            if (n < 2)
                phone->currentCallType = draw < 0.5f ? Call::OutgoingCallToUser : Call::IncomingCallFromUser;
            else
                phone->currentCallType =
                    draw < 0.75f ? Call::OutgoingCallToAmoeba : Call::IncomingCallFromUser;
            break;
        }
    }
    PhoneItem* phone = phoneItem.get();
    // The phone is let go before EndBehavior, which would otherwise disconnect and silence a phone
    // that another amoeba may be using.
    if (!phone || !self || !phone->CanUse(*self)) {
        phoneItem = {};
        EndBehavior();
        return;
    }
    otherPhoneAnswered = false;
    waitForAnswerRemain = -1;
    currentState = State::None;
    // The phone has to know its user before it can ring: PhoneItem::Update disconnects a ringing
    // phone that has neither a caller nor a user.
    phone->AddInUse(*self);
    AdvanceState();
    if (session && session->parameters.userInitiated) UseDefaultPlayerInteractionMultipliers();
}

// Safe to reach from any state, with or without a phone. The phone is dropped before it collides
// with the body again, and phoneItem is cleared at the end, so callers must not expect it
// afterwards.
void PhoneBehavior::EndBehavior() {
    if (PhoneItem* phone = phoneItem.get()) {
        phone->SetDisplay("");
        if (AmoebaMaker* self = amoebaMaker()) phone->RemoveInUse(*self);
        phone->StartState(Line::Disconnected);
        if (PickedUpItems* holds = HeadHolds(false)) holds->DropItem(phone->rb.get());
        PassThroughOwnBody(*phone, false);
        // Entering Disconnected has just started the hang-up click. HangUp already played it when
        // the line went down, so it is cut here rather than heard twice.
        phone->StopAudio();
        phone->UseNormalCollider(true);
    }
    phoneItem = {};
    receivingAmoeba = {};
    BaseBehavior::EndBehavior();
}

// A talk ends through HangUp, with its pause; other states end at once. The pointer is saved first
// because EndBehavior clears phoneItem, and the click comes last because EndBehavior stops the
// phone's sound.
void PhoneBehavior::RequestDisconnect() {
    if (!IsRunning()) return;
    if (currentState == State::TalkOnPhone) {
        StartState(State::HangUp);
        return;
    }
    PhoneItem* phone = phoneItem.get();
    EndBehavior();
    if (phone) phone->PlayHangupAudio();
}

// Polled in the states from GrabPhone to TalkOnPhone, in which the head must have the phone. When
// it returns true the behaviour is over and phoneItem is empty, so the caller has to return
// immediately.
bool PhoneBehavior::EndIfDropped() {
    PhoneItem* phone = phoneItem.get();
    PickedUpItems* holds = HeadHolds(false);
    if (!phone || !holds || !holds->IsPickedUp(phone->rb.get())) {
        EndBehavior();
        return true;
    }
    return false;
}

// ---- States

void PhoneBehavior::AdvanceState() {
    // An outgoing call goes through MoveToPhone, MoveToGrab, GrabPhone, DialPhone, WaitForAnswer,
    // TalkOnPhone and HangUp. An incoming one starts with LookForPhone while the phone rings and
    // skips from GrabPhone to TalkOnPhone. HangUp has no successor, as its timer calls
    // EndBehavior.
    PhoneItem* phone = phoneItem.get();
    if (!phone) return;
    switch (currentState) {
        case State::None:
            if (phone->IsOutgoing()) {
                StartState(State::MoveToPhone);
            } else {
                phone->StartState(Line::Ringing);
                StartState(State::LookForPhone);
            }
            break;
        case State::LookForPhone:
            StartState(State::MoveToPhone);
            break;
        case State::MoveToPhone:
            StartState(State::MoveToGrab);
            break;
        case State::MoveToGrab:
            StartState(State::GrabPhone);
            break;
        case State::GrabPhone:
            StartState(phone->IsIncoming() ? State::TalkOnPhone : State::DialPhone);
            break;
        case State::DialPhone:
            StartState(State::WaitForAnswer);
            break;
        case State::WaitForAnswer:
            StartState(State::TalkOnPhone);
            break;
        case State::TalkOnPhone:
            StartState(State::HangUp);
            break;
        case State::HangUp:
            break;
    }
}

void PhoneBehavior::GrabPhone() {
    PhoneItem* phone = phoneItem.get();
    AmoebaSphere* head = headSphere();
    if (!phone || !head) return;
    // The head is brought to rest and the collisions with the body are switched off before the
    // pickup, so that neither leftover motion nor contact pulls at the new hold.
    phone->UseNormalCollider(false);
    head->EndMoveTo(false);
    if (AmoebaController* controller = amoebaController()) controller->ClearAllVelocities(false);
    PassThroughOwnBody(*phone, true);
    if (PickedUpItems* holds = HeadHolds(true))
        holds->PickupItem(phone, phone->rb.get(), engine::Vector2(0.0f), phone->PickupPosition(), true, -1,
                          breakForce, false, true);
}

// Does the entry work of a state, whatever state came before. Update uses this to jump straight to
// HangUp, past the order in AdvanceState.
void PhoneBehavior::StartState(PhoneState state) {
    currentState = state;
    PhoneItem* phone = phoneItem.get();
    AmoebaSphere* head = headSphere();
    switch (state) {
        case State::MoveToPhone:
            StartAutoEndBehavior(-1);
            StartEscapeIfMinimalMovementExceeds(-1);
            // Undoes the head movement and the fixed anchors of LookForPhone, without which an
            // amoeba that was called could not crawl off. A caller passes here too, having started
            // neither.
            if (head) head->EndLocalMovement(Movement::CuriousHead);
            FixAnchors(false);
            if (phone) phone->UseNormalCollider(true);
            break;
        case State::MoveToGrab:
            StartEscapeIfMinimalMovementExceeds(-1);
            if (phone) phone->UseNormalCollider(false);
            break;
        case State::GrabPhone:
            IgnoreEscapeIfMinimalMovementExceeds();
            // Below zero means that the pickup has not finished yet; UpdateCurrentState draws the
            // real time once it has.
            fullGrabRemain = -1;
            GrabPhone();
            break;
        case State::DialPhone: {
            // Calls off the auto-end started in MoveToPhone. An answered call skips dialling, so
            // TalkOnPhone does the same.
            IgnoreAutoEndBehavior();
            IgnoreEscapeIfMinimalMovementExceeds();
            AmoebaMaker* other = GetRandomOtherAmoeba(true);
            receivingAmoeba = other;
            // The name must be set before the line enters Dialing, which builds the "Calling" text
            // from it.
            if (phone) phone->SetOutgoingName(other ? other->AmoebaName() : PhoneItem::PlayerName());
            if (head) head->EndMoveTo(false);
            if (phone) phone->StartState(Line::Dialing);
            break;
        }
        case State::TalkOnPhone:
            StartAwardingStateUnits();
            IgnoreEscapeIfMinimalMovementExceeds();
            IgnoreAutoEndBehavior();
            if (head) head->EndMoveTo(false);
            FixAnchors(true);
            if (!phone) break;
            phone->StartState(Line::Online);
            talkRemain = talkDurationRange.RandomValueInRange();
            // The side that was called speaks first. A caller with a second phone waits until that
            // phone passes it the turn; a caller of the player has nobody to pass it, so it takes
            // the turn itself after a pause of up to a second.
            if (phone->IsIncoming()) {
                StartTalking();
            } else if (!phone->OtherPhone()) {
                phone->canStartTalking = true;
                waitTalkRemain = waitTalkDurationRange.RandomValueInRange();
            }
            phone->UseNormalCollider(false);
            break;
        case State::WaitForAnswer:
            // DialOut has settled the call type by now, so a call that fell back to the player
            // waits 1 to 2 seconds instead of 10 to 15.
            waitForAnswerRemain = phone && phone->IsOutgoingToUser()
                                      ? waitForAnswerFromUserRange.RandomValueInRange()
                                      : waitForAnswerRange.RandomValueInRange();
            break;
        case State::HangUp:
            IgnoreEscapeIfMinimalMovementExceeds();
            // Disconnecting the line here, not at the end of the pause, lets the other side notice
            // at once.
            if (phone) phone->StartState(Line::Disconnected);
            hangupRemain = hangupDurationRange.RandomValueInRange();
            break;
        case State::LookForPhone:
            IgnoreEscapeIfMinimalMovementExceeds();
            FixAnchors(true);
            lookRemain = lookDurationRange.RandomValueInRange();
            if (head) head->StartLocalMovement(Movement::CuriousHead);
            break;
        case State::None:
            break;
    }
}

void PhoneBehavior::StartTalking() {
    NewTalkTorque();
    waitTalkRemain = waitTalkDurationRange.RandomValueInRange();
    if (PhoneItem* phone = phoneItem.get()) phone->StartTalkingClip();
}

// Each push goes against the last one: starting from 0 the torque runs -100, 100, -100, and each
// lasts 0.05 to 0.25 seconds.
void PhoneBehavior::NewTalkTorque() {
    const float size = talkTorqueRange.RandomValueInRange();
    talkTorque = talkTorque < 0 ? size : -size;
    talkTorqueRemain = talkTorqueDurationRange.RandomValueInRange();
}

// The caller's dial tone is over: the call goes to the amoeba chosen at dialling when it has a
// free phone and comes, else to the player.
void PhoneBehavior::DialOut() {
    PhoneItem* phone = phoneItem.get();
    AmoebaMaker* callee = receivingAmoeba.get();
    PhoneItem* second = nullptr;
    // The loop below uses the references without a null check, so dead ones must go first. It
    // takes the first phone, in list order, that is not the caller's own and that the callee can
    // use.
    CareBehavior::DropDead(phones);
    if (callee)
        for (const auto& candidate : phones)
            if (candidate.get() != phone && candidate.get()->CanUse(*callee)) {
                second = candidate.get();
                break;
            }
    bool answered = false;
    if (second && callee) {
        // The links and the call type are set before the callee's behaviour is started: its first
        // step branches on the type, and Ringing reads the link for the caller's name and for the
        // phone to watch.
        phone->SetOtherPhone(second);
        second->SetOtherPhone(phone);
        second->SetIncomingCall(true);
        BehaviorManager* manager = callee->behaviorManager();
        const BehaviorSessionInfo* session = currentSessionInfo();
        const bool userInitiated = session && session->parameters.userInitiated;
        answered = manager && manager->ReplaceActiveBehaviors<PhoneBehavior>(userInitiated, second, true);
        if (answered) {
            second->StartState(Line::Ringing);
        } else {
            // Nobody will come to the second phone: it never rings, and the player takes the call.
            phone->SetOtherPhone(nullptr);
            second->SetOtherPhone(nullptr);
            second->ClearCallType();
        }
    }
    // Covers a missing callee, no free phone and a callee that refused. The type has to change
    // before AdvanceState, because WaitForAnswer picks its waiting time by it.
    if (!answered) {
        phone->SetOutgoingCall(false);
        phone->SetOtherPhone(nullptr);
        receivingAmoeba = {};
    }
    AdvanceState();
}

void PhoneBehavior::Update() {
    BaseBehavior::Update();
    if (!IsRunning()) return;
    UpdateCurrentState();
    // HangUp is left out because the disconnected line would enter it anew each frame, drawing a
    // fresh pause that never runs out.
    if (!IsRunning() || currentState == State::HangUp) return;
    PhoneItem* phone = phoneItem.get();
    if (!phone) return;
    // A caller's phone is still disconnected while the amoeba crawls to it, so that counts as a
    // lost call only from DialPhone on. An incoming call has been ringing from the start, and a
    // dead line ends it in any state.
    const bool dialling = currentState == State::DialPhone || currentState == State::WaitForAnswer ||
                          currentState == State::TalkOnPhone;
    if (phone->IsDisconnected() && (phone->IsIncoming() || dialling)) {
        StartState(State::HangUp);
        return;
    }
    const PhoneItem* other = phone->OtherPhone();
    const bool onLine = currentState == State::WaitForAnswer || currentState == State::TalkOnPhone;
    // An amoeba called by another gives up even on the way to the phone when the caller's line
    // goes down.
    if (other && other->IsDisconnected() && (phone->IsIncomingFromAmoeba() || onLine))
        StartState(State::HangUp);
}

void PhoneBehavior::UpdateCurrentState() {
    PhoneItem* phone = phoneItem.get();
    AmoebaSphere* head = headSphere();
    if (!phone) {
        EndBehavior();
        return;
    }
    const float dt = engine::Time::deltaTime();
    switch (currentState) {
        case State::MoveToPhone:
        case State::MoveToGrab: {
            // Worked out anew each frame, since a ringing phone jumps about.
            const Vector3 target =
                currentState == State::MoveToPhone ? ApproachPosition() : TalkingPosition();
            if (head)
                head->MoveToTargetPosition(target, true, -1.0f, AmoebaSphere::LocomotionStyle::InchWorm,
                                           true);
            // The limit is a squared distance: 16 means within 4 units.
            if (SqrMagnitudeToPosition(target) < maxSqrDistanceForTarget) AdvanceState();
            break;
        }
        case State::GrabPhone: {
            if (EndIfDropped()) return;
            PickedUpItems* holds = HeadHolds(false);
            // The hold time of 0.6 to 1 second is drawn once, when the pickup is complete, and
            // then counted down. The test for a value below zero keeps it from being drawn again.
            if (holds && holds->HasFinishedPickup(phone->rb.get()) && fullGrabRemain < 0) {
                fullGrabRemain = fullGrabDurationRange.RandomValueInRange();
            } else if (fullGrabRemain > 0) {
                fullGrabRemain -= dt;
                if (fullGrabRemain <= 0) AdvanceState();
            }
            break;
        }
        case State::DialPhone:
            if (EndIfDropped()) return;
            // The dial sound plays once, so its end is the end of dialling. A phone that has no
            // sound to play dials out at the first update.
            if (!phone->IsPlaying()) DialOut();
            break;
        case State::WaitForAnswer:
            if (EndIfDropped()) return;
            // The callee's phone sets this flag when its first piece of babble ends, so the caller
            // joins the talk after being greeted.
            if (phone->canStartTalking) {
                AdvanceState();
            } else {
                waitForAnswerRemain -= dt;
                if (waitForAnswerRemain < 0) {
                    // Nobody picks up for the player, so there the end of the wait is the answer.
                    // An amoeba that has not spoken by then did not come, and the call is dropped.
                    if (phone->IsOutgoingToUser())
                        StartState(State::TalkOnPhone);
                    else
                        EndBehavior();
                }
            }
            break;
        case State::TalkOnPhone: {
            if (EndIfDropped()) return;
            PhoneItem* other = phone->OtherPhone();
            // Talk time runs only while both ends are online, so a callee's greeting does not use
            // up its time before the caller has joined.
            if (!other || other->IsOnline()) {
                talkRemain -= dt;
                if (!otherPhoneAnswered) {
                    phone->SetDisplay("Talking to " + phone->GetOtherPhoneName());
                    if (other) other->SetDisplay("Talking to " + phone->GetInUseName());
                    otherPhoneAnswered = true;
                }
                if (phone->canStartTalking) {
                    if (!other) waitTalkRemain -= dt;
                    // Tested only when this side has the turn, so running out of time never cuts
                    // off its own babble: if the time ends in the middle of a piece, the amoeba
                    // hangs up when the turn comes back.
                    if (talkRemain < 0) {
                        AdvanceState();
                        break;
                    }
                    // Another amoeba is answered right away; with the player, the pause stands in
                    // for the reply.
                    if (other || waitTalkRemain < 0) StartTalking();
                }
            }
            if (phone->IsPlaying()) {
                talkTorqueRemain -= dt;
                if (talkTorqueRemain <= 0) NewTalkTorque();
            } else {
                // Silence stops the wobble, so the head moves only during its own phone's babble.
                talkTorque = 0;
            }
            AmoebaController* controller = amoebaController();
            // Multiplying by the total mass gives heavy and light amoebas a like wobble: a torque
            // of 100 on a mass of 3 becomes 300.
            if (talkTorque != 0 && head && controller)
                if (engine::Rigidbody2D* body = head->rb.get())
                    body->AddTorque(talkTorque * controller->totalMass);
            break;
        }
        case State::HangUp:
            // The head keeps its hold on the phone during this pause; EndBehavior drops it.
            hangupRemain -= dt;
            if (hangupRemain <= 0) EndBehavior();
            break;
        case State::LookForPhone:
            lookRemain -= dt;
            if (lookRemain <= 0) AdvanceState();
            break;
        case State::None:
            break;
    }
}
