/*
 * Makes the amoeba react to insects near its head: it runs off in a zigzag, backs away, or pokes
 * at the nearest one. Enclosure events keep allInsects current, avoidInsects is the part of it
 * within range, and mainInsect is the nearest of those, on which the states act. BeginBehavior
 * picks the first state, StartState sets up each state's movements, anchors and timer, and Update
 * counts the timer down and moves on. When no insect is near any more, the behavior spins, waits
 * and then ends itself. Distances are kept squared throughout, and directions are taken in the
 * plane.
 */
#include "activities/toys/wildlife/insect_avoid_behavior.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "activities/toys/wildlife/insect_item.h"
#include "activities/toys/wildlife/wildlife_random.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/behavior_helpers.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/enclosure/enclosure.h"

using BehaviorHelpers::PlaneDistSqr;
using BehaviorHelpers::PlaneUnit;
using engine::Vector3;
using Movement = AmoebaSphere::LocalMovement;
using Style = AmoebaSphere::LocomotionStyle;

const BaseBehavior::StateUnits& InsectAvoidBehavior::classAwardUnits() {
    // Static because the constructor hands out its address: the table has to outlive each
    // behavior, and all instances share this one.
    static const StateUnits table{{"moo", -1}, {"str", 1}, {"int", 0}, {"cur", 0}, {"phy", 0},
                                  {"fri", 0},  {"cre", 0}, {"hun", 0}, {"bor", 0}};
    return table;
}

InsectAvoidBehavior::InsectAvoidBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Insect Avoid");
    SetAwardUnitsPerSecond(&classAwardUnits());
    // With no enclosure nothing is registered and allInsects stays empty, so BeginBehavior finds
    // nothing to avoid and ends at once.
    if (Enclosure* home = enclosure()) {
        using Type = Enclosure::ChangeListenerType;
        home->AddChangeListener<MpomopoplInsectItem>(*this, Type::ItemAdded);
        home->AddChangeListener<MpomopoplInsectItem>(*this, Type::ItemRemoved);
        home->AddChangeListener<ImpapopoplInsectItem>(*this, Type::ItemAdded);
        home->AddChangeListener<ImpapopoplInsectItem>(*this, Type::ItemRemoved);
        // Remembers which enclosure was registered with, so that the listener is later removed
        // from that one, whatever enclosure() returns by then.
        listeningTo = home;
        // Events tell only of later changes, so insects already present are collected here.
        for (MpomopoplInsectItem* insect : home->GetItemsInEnclosure<MpomopoplInsectItem>())
            allInsects.emplace_back(insect);
        for (ImpapopoplInsectItem* insect : home->GetItemsInEnclosure<ImpapopoplInsectItem>())
            allInsects.emplace_back(insect);
    }
}

InsectAvoidBehavior::~InsectAvoidBehavior() {
    // After Shutdown the handle is empty, so the listener is not removed a second time.
    if (Enclosure* home = listeningTo.get()) home->RemoveChangeListener(*this);
}

void InsectAvoidBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    if (Enclosure* home = listeningTo.get()) home->RemoveChangeListener(*this);
    listeningTo = {};
}

void InsectAvoidBehavior::EnclosureChanged(ChangeType type, PlaygroundItem* item) {
    // Items that are not insects, and a null item, give null from the cast and are ignored.
    auto* insect = dynamic_cast<InsectItem*>(item);
    if (!insect) return;
    auto same = [insect](const engine::Ref<InsectItem>& r) { return r.get() == insect; };
    if (type == ChangeType::ItemRemoved) {
        // A removed insect leaves both lists and mainInsect together, so no state keeps steering
        // by it. Update then picks a replacement from avoidInsects.
        std::erase_if(allInsects, same);
        std::erase_if(avoidInsects, same);
        if (mainInsect.get() == insect) mainInsect = {};
    } else if (std::none_of(allInsects.begin(), allInsects.end(), same)) {
        // A new insect joins allInsects only. It can become one to avoid at the next
        // AvoidAllNearbyInsects, which Update runs when updateMainInsectRemain is used up.
        allInsects.emplace_back(insect);
    }
}

// ---- Distances

Vector3 InsectAvoidBehavior::HeadPosition() const {
    AmoebaSphere* head = headSphere();
    // Without a head the origin stands in, and distances are then measured from there.
    return head ? head->transform().position() : Vector3(0.0f);
}

float InsectAvoidBehavior::SqrDistanceTo(InsectItem& insect) const {
    return PlaneDistSqr(insect.transform().position(), HeadPosition());
}

InsectItem* InsectAvoidBehavior::NearestOf(const std::vector<engine::Ref<InsectItem>>& list) const {
    // Stays null for an empty list or one whose handles have all gone. On a tie the earlier insect
    // wins, because the comparison is strict.
    InsectItem* best = nullptr;
    float bestSq = std::numeric_limits<float>::infinity();
    for (const auto& ref : list)
        if (InsectItem* insect = ref.get()) {
            const float sq = SqrDistanceTo(*insect);
            if (sq < bestSq) {
                bestSq = sq;
                best = insect;
            }
        }
    return best;
}

void InsectAvoidBehavior::AvoidAllNearbyInsects() {
    // Rebuilds the list from allInsects, so insects that have come close since the last call get
    // in, which RemoveAllDistantInsects cannot do. Dead ones and those exactly on the limit stay
    // out. If none qualifies, mainInsect becomes null.
    avoidInsects.clear();
    for (const auto& ref : allInsects) {
        InsectItem* insect = ref.get();
        if (!insect || insect->IsDead() || !(SqrDistanceTo(*insect) < minSqrDistanceForAvoiding)) continue;
        if (std::none_of(avoidInsects.begin(), avoidInsects.end(),
                         [insect](const engine::Ref<InsectItem>& r) { return r.get() == insect; }))
            avoidInsects.emplace_back(insect);
    }
    mainInsect = NearestOf(avoidInsects);
}

void InsectAvoidBehavior::RemoveAllDistantInsects() {
    // Only shrinks the list and leaves mainInsect alone; the caller has to choose again
    // afterwards.
    std::erase_if(avoidInsects, [this](const engine::Ref<InsectItem>& r) {
        InsectItem* insect = r.get();
        return !insect || insect->IsDead() || !(SqrDistanceTo(*insect) < minSqrDistanceForAvoiding);
    });
}

Vector3 InsectAvoidBehavior::GetDirectionAwayFromMainInsect() {
    InsectItem* insect = mainInsect.get();
    if (!insect) {
        engine::Log::Warning("No main insect in GetDirectionAwayFromMainInsect");
        // A zero direction makes the dot product in ChooseState 0, which is not negative, so the
        // choice falls on RunAwayZigZag.
        return Vector3(0.0f);
    }
    return PlaneUnit(HeadPosition() - insect->transform().position());
}

// ---- Begin and end

void InsectAvoidBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    // The base begins first, so the early EndBehavior below closes a session that has been opened.
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    AvoidAllNearbyInsects();
    if (avoidInsects.empty()) {
        EndBehavior();
        return;
    }
    StartAwardingStateUnits();
    updateMainInsectRemain = WildlifeRandom::InRange(updateMainInsectDuration);
    EndHeadMovements();
    // Clears the state left by the previous session, since ChooseState takes the current state
    // into account. The forced selection that follows then starts a state in any case.
    currentState = InsectState::None;
    SelectStateBasedOnInsects(true, -1);
}

void InsectAvoidBehavior::EndBehavior() {
    BaseBehavior::EndBehavior();
    StartAngry(false);
    mainInsect = {};
    // Cleared separately, because EndHeadMovements resets only the look and spin handles.
    backupMovement = {};
    avoidInsects.clear();
    EndHeadMovements();
}

void InsectAvoidBehavior::EndHeadMovements() {
    // Ends the backup movement on the head as well. Its handle may stay set, but UpdateLocomotion
    // reads it only outside RunAwayZigZag, and starting Backup replaces it.
    if (AmoebaSphere* head = headSphere()) head->EndAllLocalMovements();
    lookAtMovement = {};
    spinToAlignMovement = {};
}

// ---- Choosing

InsectAvoidBehavior::InsectState InsectAvoidBehavior::ChooseState(Vector3 facing, Vector3 away, float r,
                                                                  float pokeProbability,
                                                                  InsectState current) {
    // A negative dot product means the amoeba faces the insect. With the insect to the right, away
    // is (-1, 0); facing (1, 0) gives -1, so it pokes or backs up, while facing (-1, 0) gives 1
    // and it runs.
    if (facing.x * away.x + facing.y * away.y < 0) {
        // A negative probability asks for the default. With a probability of 0.3, a roll of 0.2
        // pokes and a roll of 0.3 backs up.
        const float p = pokeProbability < 0 ? defaultPokeProbability : pokeProbability;
        if (r < p)
            return current == InsectState::PokeForward ? InsectState::PokeBackward : InsectState::PokeForward;
        return InsectState::Backup;
    }
    return InsectState::RunAwayZigZag;
}

void InsectAvoidBehavior::SelectStateBasedOnInsects(bool always, float pokeProbability) {
    AmoebaController* controller = amoebaController();
    Vector3 facing(0.0f);
    if (controller) {
        // A single sphere has no line from tail to head, so its own forward direction is used. For
        // longer bodies the vector is not normalised, which does no harm as only the sign of the
        // dot product counts.
        if (controller->spheres().size() <= 1) {
            facing = controller->HeadUnitForward();
        } else if (AmoebaSphere* head = controller->head.get()) {
            AmoebaSphere* tail = controller->tail.get();
            facing = head->transform().position() - (tail ? tail->transform().position() : Vector3(0.0f));
        }
    }
    const Vector3 away = GetDirectionAwayFromMainInsect();
    const bool facesInsect = facing.x * away.x + facing.y * away.y < 0;
    // Rolls only when the result matters: ChooseState ignores r when the amoeba does not face the
    // insect.
    const float r = facesInsect ? WildlifeRandom::Range(0.0f, 1.0f) : 1.0f;
    const InsectState state = ChooseState(facing, away, r, pokeProbability, currentState);
    // Without always, choosing the same state again does not restart it. Its timer then stays
    // below zero, so Update asks again each frame until another state comes out.
    if (always || state != currentState) StartState(state);
}

// ---- States

void InsectAvoidBehavior::StartAngry(bool start) {
    if (AmoebaSounds* sounds = BehaviorHelpers::SoundsOf(amoebaMaker())) {
        if (start)
            sounds->StartAmoebaSound(AmoebaSounds::Sounds::Angry);
        else
            sounds->StopAmoebaSound(AmoebaSounds::Sounds::Angry);
    }
}

void InsectAvoidBehavior::LookAtMainInsect() {
    AmoebaSphere* head = headSphere();
    if (!head) return;
    if (InsectItem* insect = mainInsect.get())
        lookAtMovement = head->StartLocalMovement(Movement::LookAt, insect);
    else {
        // With no insect to look at, a look that is still running is ended, so the head does not
        // keep following an old target.
        head->EndLocalMovement(Movement::LookAt);
        lookAtMovement = {};
    }
}

// Shared by both pokes. It runs after StartState has set its defaults and so replaces the 2 in
// escapeIfMinimalMovementExceeds with -1. Anchors are fixed only when there is more than one
// sphere.
void InsectAvoidBehavior::PokeStart(float duration) {
    escapeIfMinimalMovementExceeds = -1;
    AmoebaController* controller = amoebaController();
    FixAnchors(controller && controller->spheres().size() > 1);
    if (AmoebaSphere* head = headSphere()) head->EndMoveTo(false);
    currentRemain = duration;
    LookAtMainInsect();
}

void InsectAvoidBehavior::StartState(InsectState state) {
    currentState = state;
    escapeIfMinimalMovementExceeds = 2;
    // Has to come before the switch: it ends all local movements of the head and would otherwise
    // stop the ones the new state starts.
    EndHeadMovements();
    AmoebaSphere* head = headSphere();
    switch (state) {
        case InsectState::RunAwayZigZag:
            StartAngry(false);
            FixAnchors(false);
            zigzagAngle = WildlifeRandom::Range(-zigzagMaxAngle, zigzagMaxAngle);
            // Only the sign may change; the size of zigzagSpeed stays. Together with the random
            // start angle this varies which way the swing begins.
            if (WildlifeRandom::Range(0, 2) == 1) zigzagSpeed = -zigzagSpeed;
            currentRemain = WildlifeRandom::InRange(minimumRunAwayDuration);
            break;
        case InsectState::Backup:
            StartAngry(false);
            FixAnchors(false);
            if (head) head->EndMoveTo(false);
            zigzagAngle = WildlifeRandom::Range(-zigzagBackupMaxAngle, zigzagBackupMaxAngle);
            if (WildlifeRandom::Range(0, 2) == 1) zigzagSpeed = -zigzagSpeed;
            backupMovement = head ? head->StartLocalMovement(Movement::BackupMovement) : nullptr;
            // Runs beside the backup movement, so the amoeba goes backwards while its head stays
            // on the insect.
            LookAtMainInsect();
            currentRemain = WildlifeRandom::InRange(backupDuration);
            break;
        case InsectState::PokeForward:
            // The sound is left alone by PokeBackward, so it can last through a whole poke until
            // PokeFreeze happens to stop it or a state that silences it starts.
            if (WildlifeRandom::Range(0.0f, 1.0f) < startAngryClipProb) StartAngry(true);
            PokeStart(WildlifeRandom::InRange(pokeForwardDuration));
            break;
        case InsectState::PokeBackward:
            PokeStart(WildlifeRandom::InRange(pokeBackwardDuration));
            break;
        case InsectState::PokeFreeze:
            if (WildlifeRandom::Range(0.0f, 1.0f) < stopAngryClipProb) StartAngry(false);
            escapeIfMinimalMovementExceeds = -1;
            FixAnchors(true);
            if (head) head->EndMoveTo(false);
            currentRemain = WildlifeRandom::InRange(pokeFreezeDuration);
            LookAtMainInsect();
            break;
        case InsectState::SpinAfterAvoid:
            StartAngry(false);
            escapeIfMinimalMovementExceeds = -1;
            if (InsectItem* insect = mainInsect.get(); insect && head) {
                FixAnchors(false);
                spinToAlignMovement = head->StartLocalMovement(Movement::SpinToAlign);
                if (auto* spin = dynamic_cast<SpinToAlignMovement*>(spinToAlignMovement.get()))
                    spin->setAxis(PlaneUnit(insect->transform().position() - HeadPosition()));
                currentRemain = WildlifeRandom::InRange(spinAfterAvoidDuration);
            } else {
                // With no insect or no head there is nothing to turn to. The negative timer makes
                // Update go on to WaitAfterAvoid, in the same frame when Update started this
                // state.
                currentRemain = -1;
            }
            break;
        case InsectState::WaitAfterAvoid:
            StartAngry(false);
            escapeIfMinimalMovementExceeds = -1;
            FixAnchors(true);
            if (head) head->EndMoveTo(false);
            // Drops the speed left from the flight or spin, so the body does not drift through the
            // wait.
            if (AmoebaController* controller = amoebaController()) controller->ClearAllVelocities(false);
            LookAtMainInsect();
            currentRemain = WildlifeRandom::InRange(waitAfterAvoidDuration);
            break;
        case InsectState::None:
            break;
    }
}

// ---- Every frame

void InsectAvoidBehavior::Update() {
    BaseBehavior::Update();
    // Tested after the base update, so nothing below runs once the behavior has ended.
    if (!IsRunning()) return;
    const float dt = engine::Time::deltaTime();

    if (InsectItem* insect = mainInsect.get(); insect && insect->IsDead()) {
        // A dead insect is dropped before anything else, so the choice below cannot pick it again.
        std::erase_if(avoidInsects, [insect](const engine::Ref<InsectItem>& r) { return r.get() == insect; });
        mainInsect = {};
    }
    updateMainInsectRemain -= dt;
    if (updateMainInsectRemain <= 0) {
        updateMainInsectRemain = WildlifeRandom::InRange(updateMainInsectDuration);
        // The full search runs only when the timer is used up. In between, the cheaper branch
        // looks for a new main insect among those already listed, and only if the old one is lost.
        AvoidAllNearbyInsects();
    } else if (!mainInsect.get()) {
        RemoveAllDistantInsects();
        mainInsect = NearestOf(avoidInsects);
    }
    InsectItem* main = mainInsect.get();
    if (main && SqrDistanceTo(*main) <= minSqrDistanceForAvoiding) {
        // An insect that comes close again breaks off the winding down and the amoeba reacts
        // afresh.
        if (IsEndingState(currentState)) SelectStateBasedOnInsects(true, -1);
    } else if (!IsEndingState(currentState)) {
        // Entered once no main insect is in range. The check on ending states keeps the spin from
        // being started anew each frame.
        StartState(InsectState::SpinAfterAvoid);
    }

    switch (currentState) {
        case InsectState::RunAwayZigZag:
        case InsectState::Backup:
            UpdateLocomotion(dt);
            currentRemain -= dt;
            if (currentRemain < 0) SelectStateBasedOnInsects(false, -1);
            break;
        case InsectState::PokeForward:
            currentRemain -= dt;
            // A poke runs in fixed order, forward, backward, freeze, and a new choice is made only
            // out of the freeze. The pushes sit in the else branches, so none is given in the
            // frame that changes state.
            if (currentRemain < 0)
                StartState(InsectState::PokeBackward);
            else if (mainInsect.get())
                PushHead(PlaneUnit(mainInsect->transform().position() - HeadPosition()), pokeForwardForce);
            break;
        case InsectState::PokeBackward:
            currentRemain -= dt;
            if (currentRemain < 0)
                StartState(InsectState::PokeFreeze);
            else if (mainInsect.get())
                PushHead(PlaneUnit(HeadPosition() - mainInsect->transform().position()), pokeBackwardForce);
            break;
        case InsectState::PokeFreeze: {
            currentRemain -= dt;
            InsectItem* insect = mainInsect.get();
            // An insect closer than the poke distance cuts the freeze short. The choice then uses
            // repokeProbability, and as ChooseState never returns PokeFreeze, a different state
            // always starts.
            if (currentRemain < 0 || (insect && SqrDistanceTo(*insect) < minSqrDistanceForPoke))
                SelectStateBasedOnInsects(false, repokeProbability);
            else if (insect)
                PushHead(PlaneUnit(HeadPosition() - insect->transform().position()), pokeFreezeForce);
            break;
        }
        case InsectState::SpinAfterAvoid: {
            currentRemain -= dt;
            if (currentRemain < 0) {
                StartState(InsectState::WaitAfterAvoid);
                break;
            }
            auto* spin = dynamic_cast<SpinToAlignMovement*>(spinToAlignMovement.get());
            if (InsectItem* insect = mainInsect.get(); insect && spin) {
                if (spin->reachedAxis())
                    currentRemain = -1;
                else
                    spin->setAxis(PlaneUnit(insect->transform().position() - HeadPosition()));
            }
            break;
        }
        case InsectState::WaitAfterAvoid:
            currentRemain -= dt;
            // The normal way out: EndBehavior clears the main insect and the list, and the next
            // session searches anew.
            if (currentRemain < 0) EndBehavior();
            break;
        case InsectState::None:
            break;
    }
}

void InsectAvoidBehavior::PushHead(Vector3 direction, float multiplier) {
    AmoebaController* controller = amoebaController();
    AmoebaSphere* head = headSphere();
    if (!controller || !head) return;
    // The multiplier scales the controller's own force, so 0.5 pushes half as hard as that
    // setting.
    head->MoveToTargetDirection(direction, false, controller->movementToTargetForce() * multiplier,
                                Style::Direct, true);
}

void InsectAvoidBehavior::UpdateLocomotion(float dt) {
    if (!mainInsect.get()) return;
    const float limit = currentState == InsectState::RunAwayZigZag ? zigzagMaxAngle : zigzagBackupMaxAngle;
    zigzagAngle += dt * zigzagSpeed;
    // The angle swings back and forth between -limit and limit. With a limit of 40, a speed of 100
    // and a step of 0.02, 39 becomes 41, is set back to 40, and the speed turns to -100. Testing
    // the sign too makes sure only an outward swing is reversed.
    if (zigzagSpeed > 0 && zigzagAngle > limit) {
        zigzagAngle = limit;
        zigzagSpeed = -zigzagSpeed;
    } else if (zigzagSpeed < 0 && zigzagAngle < -limit) {
        zigzagAngle = -limit;
        zigzagSpeed = -zigzagSpeed;
    }
    const Vector3 away = GetDirectionAwayFromMainInsect();
    // Clockwise as the camera sees it: a negative turn about the axis toward the viewer.
    const float a = -zigzagAngle * 3.14159265358979f / 180.0f;
    // Turns away by the zigzag angle. For away (1, 0) and an angle of 90, a is -90 degrees and d
    // comes out as (0, -1). The z part is 0, so the target keeps the depth of the head.
    const Vector3 d(away.x * std::cos(a) - away.y * std::sin(a), away.x * std::sin(a) + away.y * std::cos(a),
                    0.0f);
    // The point is set 100 units ahead of the head and worked out again each frame, so it moves on
    // with the amoeba and gives a heading more than a place to arrive at.
    const Vector3 target = HeadPosition() + d * 100.0f;
    if (currentState == InsectState::RunAwayZigZag) {
        if (AmoebaSphere* head = headSphere())
            head->MoveToTargetPosition(target, true, -1, Style::InchWorm, true);
    } else if (auto* backup = dynamic_cast<BackupMovement*>(backupMovement.get())) {
        backup->setTargetPosition(target);
    }
}
