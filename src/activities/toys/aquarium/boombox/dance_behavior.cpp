/*
 * Lets an amoeba dance to a boombox, either called by its music or by its own choice. A called
 * amoeba goes straight to Dance; one that chose for itself passes through Approach, Wait and Poke,
 * and the head's touch on the box starts the music. StartState sets up each state and
 * UpdateCurrentState runs it every frame, with giveUpRemain limiting the states that might never
 * finish. Music heard in an earlier state leads straight to Dance, and silence during Dance ends
 * the behaviour. The list of known boomboxes is kept up to date through the enclosure's change
 * events.
 */
#include "activities/toys/aquarium/boombox/dance_behavior.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collision2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/care_behavior_helpers.h"

using engine::Vector3;
using State = DanceBehavior::DanceState;
using Movement = AmoebaSphere::LocalMovement;

// The table is built on the first call and shared by all instances. Being static, it outlives the
// pointer to it that the constructor passes on.
const DanceBehavior::SelectionWeights& DanceBehavior::selectionWeightsTable() {
    // "int", "cur", "phy", "fri", "cre", "moo", "hun", "str", "bor"
    static const SelectionWeights table = CareBehavior::LinearWeights({0, 0, 3, 1, 0, 1, 0, 2, 1});
    return table;
}

// Awarding starts in BeginDance, not at the start of the behaviour, so the crawl to the box
// doesn't count as dancing.
const DanceBehavior::StateUnits& DanceBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{{"phy", 1.0f}, {"fri", 1.0f},  {"moo", 1.0f},
                                  {"hun", 1.0f}, {"str", -1.5f}, {"bor", -1.5f}};
    return table;
}

DanceBehavior::DanceBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Dance");
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    // Boomboxes already present are collected here, and later ones arrive through
    // EnclosureChanged. Without an enclosure the list stays empty and the selection weight is 0.
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener<BoomboxItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<BoomboxItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        for (BoomboxItem* boombox : home->GetItemsInEnclosure<BoomboxItem>())
            boomboxItems.emplace_back(boombox);
    }
}

void DanceBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    auto* boombox = dynamic_cast<BoomboxItem*>(item);
    if (!boombox) return;
    // The item is removed before it may be added again, so a repeated ItemAdded leaves one entry
    // and the random choice stays even. Dead references go in the same pass.
    std::erase_if(boomboxItems, [&](const auto& r) { return !r.get() || r.get() == boombox; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) boomboxItems.emplace_back(boombox);
}

void DanceBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
}

float DanceBehavior::GetSelectionWeight() {
    // References to destroyed boomboxes are dropped first; otherwise a list of dead entries would
    // pass the empty check.
    std::erase_if(boomboxItems, [](const auto& r) { return !r.get(); });
    if (boomboxItems.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

void DanceBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    BehaviorSessionInfo* session = currentSessionInfo();
    const bool byPlayer = session && session->parameters.userInitiated;
    musicItem = {};
    mustTurnOnBoomboxFirst = false;
    giveUpRemain = -1;
    if (session) musicItem = dynamic_cast<BoomboxItem*>(session->parameters.playgroundItemParam.get());
    std::erase_if(boomboxItems, [](const auto& r) { return !r.get(); });
    // No boombox in the parameters means the amoeba chose to dance by itself, so it picks one at
    // random and sets out to switch it on. If that one is already playing, the next update moves
    // on to Dance.
    if (!musicItem.get() && !boomboxItems.empty()) {
        FixAnchors(false);
        mustTurnOnBoomboxFirst = true;
        musicItem = boomboxItems[size_t(engine::Random::Range(0, int(boomboxItems.size())))].get();
        StartState(State::Approach);
    } else {
        // This branch is also reached when there is no boombox at all; BeginDance then ends the
        // behaviour at once, which is why IsRunning is tested below.
        StartState(State::Dance);
    }
    if (IsRunning() && byPlayer) UseDefaultPlayerInteractionMultipliers();
}

void DanceBehavior::EndBehavior() {
    // BeginDance(false) only ends the head's movement and returns, so the call from
    // BeginDance(true) back into EndBehavior doesn't loop.
    BeginDance(false);
    BaseBehavior::EndBehavior();
}

// ---- States

void DanceBehavior::StartState(DanceState state) {
    // The state is set before its setup, since entering Dance can end the whole behaviour.
    // Approach and Poke start the give-up timer at 10 to 15 seconds, while Wait and Dance switch
    // it off with -1.
    currentState = state;
    AmoebaSphere* head = headSphere();
    switch (state) {
        case State::Approach:
            StartEscapeIfMinimalMovementExceeds(2);
            FixAnchors(false);
            giveUpRemain = giveUpDurationRange.RandomValueInRange();
            break;
        case State::Wait:
            giveUpRemain = -1;
            IgnoreEscapeIfMinimalMovementExceeds();
            if (head) head->EndMoveTo(false);
            currentStateRemain = waitDurationRange.RandomValueInRange();
            break;
        case State::Poke: {
            // A poke that never lands (the boombox dragged away or blocked) gives up like the
            // approach does.
            giveUpRemain = giveUpDurationRange.RandomValueInRange();
            IgnoreEscapeIfMinimalMovementExceeds();
            BoomboxItem* boombox = musicItem.get();
            // The target is the boombox itself, not a place beside it, so the head runs into its
            // collider and HandleSphereCollision can finish the poke.
            if (head && boombox)
                head->MoveToTargetObject(&boombox->gameObject(), Vector3(0.0f), true, -1.0f,
                                         AmoebaSphere::LocomotionStyle::InchWorm, true);
            if (AmoebaMaker* self = amoebaMaker()) self->PlayShortEffortSound();
            break;
        }
        case State::Dance:
            giveUpRemain = -1;
            IgnoreEscapeIfMinimalMovementExceeds();
            if (head) head->EndMoveTo(false);
            BeginDance(true);
            break;
    }
}

void DanceBehavior::BeginDance(bool dance) {
    AmoebaSphere* head = headSphere();
    if (!dance) {
        if (head) head->EndLocalMovement(Movement::Dance);
        return;
    }
    BoomboxItem* boombox = musicItem.get();
    // Checked before anchors, awards and movement are touched, so a silent or vanished boombox
    // leaves nothing half started.
    if (!boombox || !boombox->IsPlaying()) {
        EndBehavior();
        return;
    }
    FixAnchors(true);
    StartAwardingStateUnits();
    mustTurnOnBoomboxFirst = false;
    if (head) head->StartLocalMovement(Movement::Dance, boombox);
}

void DanceBehavior::AdvanceState() {
    switch (currentState) {
        case State::Approach:
            StartState(State::Wait);
            break;
        case State::Wait:
            StartState(State::Poke);
            break;
        case State::Poke:
        case State::Dance:
            StartState(State::Dance);
            break;
    }
}

Vector3 DanceBehavior::ApproachTarget() const {
    BoomboxItem* boombox = musicItem.get();
    if (!boombox) return Vector3(0.0f);
    AmoebaSphere* head = headSphere();
    const float r = head ? head->naturalTargetScale() : 0.0f;
    const Vector3 up = boombox->LookAtDirection();
    // Both places lie two head sizes r beyond the box's edge along its own up axis, so they turn
    // with it. With a half height of 8 and r = 3 they are 14 from the centre. On equal distances
    // the place above wins.
    const Vector3 below = boombox->BottomCenterPosition() - up * (r * 2);
    const Vector3 above = boombox->TopCenterPosition() + up * (r * 2);
    return SqrMagnitudeToPosition(below) < SqrMagnitudeToPosition(above) ? below : above;
}

void DanceBehavior::Update() {
    BaseBehavior::Update();
    if (!IsRunning()) return;
    UpdateCurrentState();
}

void DanceBehavior::UpdateCurrentState() {
    BoomboxItem* boombox = musicItem.get();
    // A negative value means no limit. Once it runs out, the behaviour ends whatever the state.
    if (giveUpRemain >= 0) {
        giveUpRemain -= engine::Time::deltaTime();
        if (giveUpRemain <= 0) {
            EndBehavior();
            return;
        }
    }
    // Someone else started the music: dance at once.
    if (currentState != State::Dance && boombox && boombox->IsPlaying()) {
        StartState(State::Dance);
        // Entering Dance can end the behaviour, and the switch below must not run for one that has
        // ended.
        if (!IsRunning()) return;
    }
    switch (currentState) {
        case State::Dance:
            if (boombox && !mustTurnOnBoomboxFirst && !boombox->IsPlaying()) {
                // The dance is ended before the manager starts the short idle of 0.5 to 1 second,
                // so the idle follows a finished behaviour.
                EndBehavior();
                behaviorManager.StartBlankBehavior(false,
                                                   musicStoppedBlankBehaviorRange.RandomValueInRange());
            }
            break;
        case State::Wait:
            currentStateRemain -= engine::Time::deltaTime();
            if (currentStateRemain <= 0) AdvanceState();
            break;
        case State::Approach: {
            // Worked out anew each frame, because the boombox can be dragged or jump away. The
            // limit of 16 is squared, so arrival means within 4 units.
            const Vector3 target = ApproachTarget();
            if (AmoebaSphere* head = headSphere())
                head->MoveToTargetPosition(target, true, -1.0f, AmoebaSphere::LocomotionStyle::InchWorm,
                                           true);
            if (SqrMagnitudeToPosition(target) < maxSqrDistanceForTarget) AdvanceState();
            break;
        }
        // Nothing to count down here: a poke ends by the collision, by music that starts meanwhile
        // or by the give-up timer.
        case State::Poke:
            break;
    }
}

void DanceBehavior::HandleSphereCollision(AmoebaSphere& originatingSphere,
                                          const engine::Collision2D& collision, bool /*onMainBody*/,
                                          bool /*collisionEnter*/) {
    BoomboxItem* boombox = musicItem.get();
    if (!mustTurnOnBoomboxFirst || !boombox || currentState != State::Poke) return;
    // Only the head touching the chosen boombox counts; other spheres and objects are ignored.
    if (&originatingSphere != headSphere() || collision.gameObject() != &boombox->gameObject()) return;
    // Cleared before StartMusic, which calls the amoebas and may reach this one too. A further
    // contact then fails the check above and can't restart the track.
    mustTurnOnBoomboxFirst = false;
    boombox->StartMusic(true, false);
    StartState(State::Dance);
}
