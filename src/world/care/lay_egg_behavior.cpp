/*
 * Drives an amoeba through laying an egg as a state machine: StartState does the one-off work on
 * entering a state, and Update polls the current state each frame and picks the next.
 * BeginBehavior claims a nest and starts the approach, and EndBehavior releases the claim and
 * undoes the strain effects. Touch handlers run beside this and feed two results: petting time
 * during strain, which with the skill level decides whether an egg comes, and a faster skill gain.
 * The nest and egg lists are filled in the constructor and then kept current by EnclosureChanged.
 */
#include "world/care/lay_egg_behavior.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/scene/amoeba_sounds.h"
#include "world/care/care_behavior_helpers.h"
#include "world/care/care_for_egg_behavior.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item_container.h"

using engine::Vector2;
using engine::Vector3;
using State = LayEggBehavior::LayState;

// A function-local static, because the constructor passes on its address and the table has to
// outlive the behavior that points to it.
const LayEggBehavior::SelectionWeights& LayEggBehavior::selectionWeightsTable() {
    static const SelectionWeights table = CareBehavior::LinearWeights({1, 0, 1, 1, 0, 1, 0, -1, 0});
    return table;
}
// These rates apply outside the approach: StartState stops the awards on entering Approach and
// starts them for the other states.
const LayEggBehavior::StateUnits& LayEggBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{{"hun", 0.5f}, {"str", 0.5f}, {"bor", -0.5f}};
    return table;
}

LayEggBehavior::LayEggBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Lay Egg");
    escapeIfMinimalMovementExceeds = -1;
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    // The scan picks up items already present, while the listeners report later arrivals and
    // removals. Without an enclosure both lists start empty, and CanRunBehavior then refuses for
    // lack of a nest.
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemRemoved);
        for (EggNestItem* nest : home->GetItemsInEnclosure<EggNestItem>()) allNests.emplace_back(nest);
        for (EggItem* egg : home->GetItemsInEnclosure<EggItem>()) allEggs.emplace_back(egg);
    }
    AddSimpleSkill(skillID, 0);
}

// Serves both as the gate for the selection weight and as a second check in BeginBehavior, since
// conditions may change between selection and start. A missing maker refuses, but a missing
// playground does not. With the minimum of 9, an amoeba of 8 spheres is refused and one of 9
// passes.
bool LayEggBehavior::CanRunBehavior() {
    AmoebaMaker* maker = amoebaMaker();
    AmoebaPlayground* playground = maker ? maker->amoebaPlayground() : nullptr;
    if (playground && (playground->loadAsFriendAmoebas || playground->HasMaxAmoebas())) return false;
    if (!maker || maker->numberOfSpheres() < minAmoebaSpheresToLayEgg) return false;
    // Stale references must go before the emptiness tests: a dead nest would otherwise count as
    // available, and a dead egg would block laying.
    CareBehavior::DropDead(allNests);
    CareBehavior::DropDead(allEggs);
    // Any egg of the enclosure counts, also one whose arrival was not announced.
    Enclosure* home = enclosure();
    return !allNests.empty() && allEggs.empty() && (!home || home->GetItemsInEnclosure<EggItem>().empty());
}

// Sets two flags with different lifetimes: isPetting follows the touch, while wasPetting stays set
// until AdjustSkill consumes it, so a short tap still counts for its skill interval. Resetting
// stopPurrRemain cancels a purr stop left pending by an earlier release.
void LayEggBehavior::StartPetting() {
    isPetting = wasPetting = true;
    stopPurrRemain = -1;
    if (AmoebaMaker* maker = amoebaMaker())
        if (AmoebaSounds* sounds = maker->amoebaSounds.get())
            sounds->StartAmoebaSound(AmoebaSounds::Sounds::Purr);
}

void LayEggBehavior::StopPetting() {
    isPetting = false;
    if (AmoebaMaker* maker = amoebaMaker())
        if (AmoebaSounds* sounds = maker->amoebaSounds.get())
            sounds->StopAmoebaSound(AmoebaSounds::Sounds::Purr);
}

bool LayEggBehavior::HandleTouchDown(TouchHandler::TouchInfo& info) {
    StartPetting();
    return BaseBehavior::HandleTouchDown(info);
}

// Petting stops counting at once, but the purr runs on for a random 0.4 to 1.0 seconds until
// Update calls StopPetting. A new touch in that time keeps the purr going without a gap. A
// cancelled touch has no such delay.
void LayEggBehavior::HandleTouchUp(TouchHandler::TouchInfo& info) {
    isPetting = false;
    stopPurrRemain = stopPurrDuration.RandomValueInRange();
    BaseBehavior::HandleTouchUp(info);
}

void LayEggBehavior::HandleTouchCancel(TouchHandler::TouchInfo& info) {
    StopPetting();
    BaseBehavior::HandleTouchCancel(info);
}

// Prefers the nest named in the session and otherwise draws one at random. Any failure, be it a
// refused check, no nest or a claim that did not take, falls through to EndBehavior at the bottom,
// so the base class is begun first in either case.
void LayEggBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    currentNest.reset();
    BehaviorSessionInfo* session = currentSessionInfo();
    if (CanRunBehavior()) {
        if (session && session->parameters.playgroundItemParam.get())
            currentNest = dynamic_cast<EggNestItem*>(session->parameters.playgroundItemParam.get());
        if (!currentNest.get() && !allNests.empty())
            currentNest = allNests[size_t(engine::Random::Range(0, int(allNests.size())))];
    }
    EggNestItem* nest = currentNest.get();
    AmoebaMaker* maker = amoebaMaker();
    if (nest && maker) {
        nest->AddInUse(*maker);
        // AddInUse reports no result here, so the claim is confirmed by asking the nest. The run
        // starts only when this amoeba is really registered as a user.
        if (nest->IsInUseByAmoeba(*maker)) {
            if (session && session->parameters.userInitiated) UseDefaultPlayerInteractionMultipliers();
            isPetting = wasPetting = false;
            // Reset here and not per strain, so petting adds up over all strains of one run.
            petDurationDuringStrain = 0;
            updateSkillRemain = 1;
            StartState(State::Approach);
            return;
        }
    }
    EndBehavior();
}

// currentState is set before the switch, which lets a case call StartState again: the nested
// call's state stays in force, because the outer call does nothing after it but leave the switch.
void LayEggBehavior::StartState(State state) {
    currentState = state;
    AmoebaSphere* head = headSphere();
    EggNestItem* nest = currentNest.get();
    AmoebaMaker* maker = amoebaMaker();
    // The automatic end is armed only for the walk to the nest; once the amoeba is turning,
    // backing up or straining it is ignored, and these states have their own ways out.
    if (state == State::Approach) {
        StartAutoEndBehavior(-1);
        StopAwardingStateUnits(true);
    } else {
        IgnoreAutoEndBehavior();
        StartAwardingStateUnits();
    }
    switch (state) {
        case State::Approach:
            if (head) head->EndAllLocalMovements();
            FixAnchors(false);
            break;
        case State::RotateToLay:
            FixAnchors(false);
            if (head) {
                head->EndMoveTo(false);
                // The movement is kept in a reference so that Update can give it a fresh axis
                // while the amoeba is still turning.
                alignAxisMovement = dynamic_cast<AlignAxisMovement*>(
                    head->StartLocalMovement(AmoebaSphere::LocalMovement::AlignAxis));
                if (AlignAxisMovement* align = alignAxisMovement.get(); align && nest && maker)
                    align->setTargetAxis(nest->GetAlignmentAxis(*maker));
            }
            break;
        case State::CorrectAfterRotateToLay:
            EndAllStrain();
            if (head) head->EndMoveTo(false);
            FixAnchors(false);
            break;
        case State::BackupToLay:
            FixAnchors(false);
            if (head) {
                head->EndMoveTo(false);
                backupMovement = dynamic_cast<BackupMovement*>(
                    head->StartLocalMovement(AmoebaSphere::LocalMovement::BackupMovement));
                if (BackupMovement* backup = backupMovement.get(); backup && nest && maker)
                    backup->setTargetPosition(nest->BackupToLayPosition(*maker));
            }
            // Limits the backing up to 2 seconds. Update counts this down and gives up the attempt
            // if the tail has not reached the egg position by then.
            currentRemain = maxBackupToLayDuration;
            break;
        // Passes straight on to Approach, so the whole sequence starts over with the same nest.
        case State::FailedBackupToLayPosition:
            if (head) head->EndMoveTo(false);
            StartState(State::Approach);
            break;
        case State::StrainToLay:
            if (head) head->EndMoveTo(false);
            BeginStrain(nullptr);
            break;
        case State::WaitToRedoStrain:
            FixAnchors(true);
            if (head) head->EndMoveTo(false);
            currentRemain = redoStrainDuration.RandomValueInRange();
            break;
        case State::FailedToLay:
            break;
        case State::LayEgg:
            // The purr ends before the effort sound begins, and isPetting drops with it. The
            // strain that follows uses the short range of 0.3 to 0.4 seconds instead of the usual
            // 2 to 5.
            StopPetting();
            if (head) head->EndMoveTo(false);
            BeginStrain(&layEggStrainDuration);
            CreateEgg();
            break;
        case State::WaitToEnd:
            currentRemain = waitToEndDuration.RandomValueInRange();
            break;
        case State::None:
            break;
    }
}

// A null range means the default strainDuration. Sound, the two local movements and the closed
// eyes are undone by EndAllStrain; the anchors are not, and stay fixed until StartState enters one
// of the moving states.
void LayEggBehavior::BeginStrain(const FloatRange* range) {
    AmoebaMaker* maker = amoebaMaker();
    if (maker)
        if (AmoebaSounds* sounds = maker->amoebaSounds.get())
            sounds->StartAmoebaSound(AmoebaSounds::Sounds::Effort);
    if (AmoebaSphere* head = headSphere()) {
        head->StartLocalMovement(AmoebaSphere::LocalMovement::VibrateTail);
        head->StartLocalMovement(AmoebaSphere::LocalMovement::Stretch);
    }
    CareBehavior::ForceEyesClosed(maker, true);
    FixAnchors(true);
    strainRemain = (range ? *range : strainDuration).RandomValueInRange();
}

void LayEggBehavior::EndAllStrain() {
    AmoebaMaker* maker = amoebaMaker();
    if (maker)
        if (AmoebaSounds* sounds = maker->amoebaSounds.get())
            sounds->StopAmoebaSound(AmoebaSounds::Sounds::Effort);
    if (AmoebaSphere* head = headSphere()) {
        head->EndLocalMovement(AmoebaSphere::LocalMovement::VibrateTail);
        head->EndLocalMovement(AmoebaSphere::LocalMovement::Stretch);
    }
    CareBehavior::ForceEyesClosed(maker, false);
}

// Returns true while the strain lasts. A negative strainRemain means that none is running: with
// 0.02 left and a frame of 0.03 it becomes -0.01, the effects are ended and the result is false.
// Later calls return false without ending them again.
bool LayEggBehavior::UpdateStrainRemain() {
    if (strainRemain < 0) return false;
    strainRemain -= engine::Time::deltaTime();
    if (strainRemain < 0) {
        EndAllStrain();
        return false;
    }
    return true;
}

// Projects head and tail, seen from the nest, onto the alignment axis and requires both on the
// same side, with the body within 10 degrees of the axis. With head at 30 and tail at 10 the side
// test passes; with head at 5 and tail at -20 the body straddles the nest, so RotateToLay goes to
// CorrectAfterRotateToLay instead of backing up.
bool LayEggBehavior::IsPositionGoodForBackingUp() {
    EggNestItem* nest = currentNest.get();
    AmoebaMaker* maker = amoebaMaker();
    AmoebaController* controller = amoebaController();
    if (!nest || !maker || !controller || !controller->head.get() || !controller->tail.get()) return false;
    const Vector3 axis = nest->GetAlignmentAxis(*maker);
    const Vector3 h =
        CareMath::Planar(controller->head->transform().position() - nest->transform().position());
    const Vector3 t =
        CareMath::Planar(controller->tail->transform().position() - nest->transform().position());
    return (glm::dot(h, axis) > 0) == (glm::dot(t, axis) >= 0) && std::fabs(maker->BodyAxisAngle(axis)) <= 10;
}

// Does nothing while layedEgg still refers to a living egg. If the playground cannot add the item,
// layedEgg stays empty and the run later finishes through WaitToEnd without handing over to egg
// care.
void LayEggBehavior::CreateEgg() {
    if (layedEgg.get()) return;
    AmoebaMaker* maker = amoebaMaker();
    AmoebaController* controller = amoebaController();
    AmoebaSphere* tail = controller ? controller->tail.get() : nullptr;
    if (!maker || !tail) return;
    const Vector3 spot = tail->RearPosition();
    AmoebaPlayground* playground = maker->amoebaPlayground();
    PlaygroundItemContainer* made =
        playground ? playground->AddAndPlaceNewPlaygroundItem(EggItem::SKU, spot) : nullptr;
    if (!made) {
        engine::Log::Error("Could not add egg to playground");
        return;
    }
    // Placed in play, the egg no longer hangs under its container: the container names it.
    EggItem* egg = dynamic_cast<EggItem*>(made->playgroundItem.get());
    layedEgg = egg;
    if (!egg) return;
    const float z = egg->transform().position().z;
    const float r = egg->WorldRadius();
    if (EggNestItem* nest = currentNest.get()) nest->setEggItem(egg);
    made->gameObject().SetActive(true);
    egg->gameObject().SetActive(true);
    // The egg keeps the x and y of the tail's rear and is raised by its own diameter plus 1: with
    // z = 5 and a radius of 3 it is placed at 5 + 6 + 1 = 12.
    egg->SetPlaygroundPosition(Vector3(spot.x, spot.y, z + 2 * r + 1), true);
    egg->BeginScalingIn(true);
    egg->StartExpelling(*maker);
    egg->PlayLayClip();
    egg->EggLayed();
}

// Credits the time since the last call, also for a part of a second. A full second adds 1/120 of
// the skill, or 1.5/120 = 0.0125 if a touch began in it, so a skill from 0 to 1 takes 120 seconds
// unpetted. With 0.25 left on the timer 0.75 seconds are credited; a timer overrun to -0.1 credits
// 1.1.
void LayEggBehavior::AdjustSkill() {
    const bool petted = wasPetting;
    wasPetting = false;
    const float elapsed = 1 - std::min(updateSkillRemain, 1.0f);
    updateSkillRemain = 1;
    if (elapsed > 0)
        SetSimpleSkillCurrentValue(
            skillID, SkillLevel() + elapsed * (petted ? skillPetMul : 1.0f) / skillDurationForEgg);
}

void LayEggBehavior::Update() {
    BaseBehavior::Update();
    // The base update may have ended the behavior, and the states below need a live run.
    if (!IsRunning()) return;
    const float dt = engine::Time::deltaTime();
    if (stopPurrRemain >= 0) {
        stopPurrRemain -= dt;
        if (stopPurrRemain < 0) StopPetting();
    }
    if (currentState != State::Approach && currentState != State::None) {
        // Training counts unscaled time, unlike the other timers here, so a changed time scale
        // does not alter the skill gained per real second.
        updateSkillRemain -= engine::Time::unscaledDeltaTime();
        if (updateSkillRemain <= 0) AdjustSkill();
    }
    EggNestItem* nest = currentNest.get();
    AmoebaMaker* maker = amoebaMaker();
    AmoebaController* controller = amoebaController();
    AmoebaSphere* head = headSphere();
    // The references can become empty in the middle of a run, for example when the nest is
    // destroyed, so they are fetched and tested anew each frame.
    if (!nest || !maker || !controller || !head) {
        EndBehavior();
        return;
    }
    switch (currentState) {
        case State::Approach:
        case State::CorrectAfterRotateToLay: {
            const Vector3 target = currentState == State::Approach ? nest->GetApproachPosition(*maker)
                                                                   : nest->GetBeyondNestPosition(*maker);
            // Compares squared distances: the limit of 25 means closer than 5 units. Both walking
            // states lead to RotateToLay, so a badly placed amoeba alternates between turning and
            // walking beyond the nest until IsPositionGoodForBackingUp accepts it.
            if (SqrMagnitudeToPosition(target) < sqrDistanceToTarget)
                StartState(State::RotateToLay);
            else
                CareBehavior::HeadToPosition(head, target);
            break;
        }
        case State::RotateToLay: {
            const Vector3 axis = nest->GetAlignmentAxis(*maker);
            if (std::fabs(maker->BodyAxisAngle(axis)) < 10) {
                head->EndLocalMovement(AmoebaSphere::LocalMovement::AlignAxis);
                StartState(IsPositionGoodForBackingUp() ? State::BackupToLay
                                                        : State::CorrectAfterRotateToLay);
            } else {
                if (AlignAxisMovement* align = alignAxisMovement.get()) align->setTargetAxis(axis);
                CareBehavior::HeadInDirection(head, axis);
            }
            break;
        }
        case State::BackupToLay:
            // The tail position is tested before the timer, so arriving in the very frame in which
            // time runs out still counts as success.
            if (nest->AmoebaTailAtEggPosition(*maker)) {
                head->EndLocalMovement(AmoebaSphere::LocalMovement::BackupMovement);
                StartState(State::StrainToLay);
            } else {
                currentRemain -= dt;
                if (currentRemain <= 0) {
                    head->EndLocalMovement(AmoebaSphere::LocalMovement::BackupMovement);
                    StartState(State::FailedBackupToLayPosition);
                }
            }
            break;
        case State::FailedBackupToLayPosition:
            StartState(State::Approach);
            break;
        case State::StrainToLay: {
            // Counted before the strain timer, so the last frame of a strain is included. Petting
            // of 0.9 seconds in one strain and 0.7 in the next gives 1.6 and meets the 1.5 needed.
            if (isPetting) petDurationDuringStrain += dt;
            if (UpdateStrainRemain()) {
                if (AmoebaSphere* tail = controller->tail.get()) {
                    // Pushes the tail towards the nest centre while straining, in the plane only,
                    // to hold it over the nest.
                    const Vector3 push = CareMath::PlanarNormalized(nest->transform().position() -
                                                                    tail->transform().position()) *
                                         controller->defaultMovementToTargetForce();
                    tail->AddLocalMovementForce(Vector2(push.x, push.y));
                }
                break;
            }
            // Reached once the strain is over. Without enough petting or a complete skill, a draw
            // below 0.6 leads to another strain after a short pause; otherwise the run winds down
            // without an egg, so three repeats in a row have a chance of about 0.22.
            if (petDurationDuringStrain >= minPetDurationToLayEgg && SkillLevel() >= 1) {
                StartState(State::LayEgg);
            } else {
                const float draw = engine::Random::value();
                EndAllStrain();
                StartState(draw < redoStrainProb ? State::WaitToRedoStrain : State::WaitToEnd);
            }
            break;
        }
        case State::WaitToRedoStrain:
            currentRemain -= dt;
            if (currentRemain <= 0) StartState(State::StrainToLay);
            break;
        case State::LayEgg:
            if (!UpdateStrainRemain()) StartState(State::WaitToEnd);
            break;
        case State::WaitToEnd:
            currentRemain -= dt;
            if (currentRemain <= 0) {
                // With an egg the active behaviors are replaced by caring for it, which receives
                // the egg as its item. Otherwise the run simply ends.
                if (EggItem* egg = layedEgg.get())
                    behaviorManager.ReplaceActiveBehaviors<CareForEggBehavior>(
                        false, static_cast<PlaygroundItem*>(egg), true);
                else
                    EndBehavior();
            }
            break;
        case State::None:
        case State::FailedToLay:
            break;
    }
}

// The base class decides first: if the behavior is still running afterwards, nothing is cleaned
// up, because the run goes on. The nest claim is given back before the reference is dropped, as
// the nest could not be reached after that. AdjustSkill comes last to credit the unfinished
// second.
void LayEggBehavior::EndBehavior() {
    BaseBehavior::EndBehavior();
    if (IsRunning()) return;
    if (EggNestItem* nest = currentNest.get())
        if (AmoebaMaker* maker = amoebaMaker()) nest->RemoveInUse(*maker);
    currentNest.reset();
    EndAllStrain();
    if (AmoebaSphere* head = headSphere()) head->EndAllLocalMovements();
    StopPetting();
    AdjustSkill();
    currentState = State::None;
}

// The item's old entry is erased for both kinds of event and put back only on arrival, so an item
// announced twice, or already found by the constructor, is listed once. A null item fails both
// casts and is ignored.
void LayEggBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    const bool added = type == Enclosure::ChangeListenerType::ItemAdded;
    if (auto* nest = dynamic_cast<EggNestItem*>(item)) {
        CareBehavior::DropDead(allNests);
        std::erase_if(allNests, [&](const auto& r) { return r.get() == nest; });
        if (added) allNests.emplace_back(nest);
    } else if (auto* egg = dynamic_cast<EggItem*>(item)) {
        CareBehavior::DropDead(allEggs);
        std::erase_if(allEggs, [&](const auto& r) { return r.get() == egg; });
        if (added) allEggs.emplace_back(egg);
    }
}
