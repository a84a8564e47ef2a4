/*
 * Runs the shared lifecycle of an amoeba behaviour: beginning, per-frame timing, ending and state
 * awards, with helpers for the head, anchors, skills and other amoebas. A behaviour owns none of
 * these objects; it looks them up through its manager at each call and copes with a missing one by
 * doing nothing or returning null, zero or false. BeginBehavior resets the clocks, PreUpdate
 * advances them, and EndBehavior stops the head, pays outstanding awards and reports to the
 * manager. The award, auto-end and escape timers share a convention: a negative value means off,
 * so zero is a live value.
 */
#include "world/amoeba/behaviour/base_behavior.h"

#include <cmath>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/scene/amoeba_master.h"

// The manager is kept by reference, so it must outlive the behaviour.
BaseBehavior::BaseBehavior(BehaviorManager& manager) : behaviorManager(manager) {}

// ---- Locators

AmoebaController* BaseBehavior::amoebaController() const {
    return behaviorManager.amoebaController();
}
AmoebaMaker* BaseBehavior::amoebaMaker() const {
    return behaviorManager.amoebaMaker();
}
AmoebaMaster* BaseBehavior::amoebaMaster() const {
    return behaviorManager.amoebaMaster();
}
AmoebaObject& BaseBehavior::managerObject() const {
    return behaviorManager;
}
AmoebaObject* BaseBehavior::makerObject() const {
    return amoebaMaker();
}
AmoebaStateDynamics* BaseBehavior::stateDynamics() const {
    AmoebaMaker* maker = amoebaMaker();
    return maker ? maker->stateDynamics.get() : nullptr;
}
AmoebaSphere* BaseBehavior::headSphere() const {
    AmoebaController* controller = amoebaController();
    return controller ? controller->head.get() : nullptr;
}

// ---- Tables

void BaseBehavior::SetSelectionWeights(const SelectionWeights* table) {
    if (!table) {
        selectionWeights.reset();
        return;
    }
    selectionWeights.emplace();
    for (const auto& [key, entry] : *table)
        if (entry.weight != 0) selectionWeights->emplace(key, entry);
}

void BaseBehavior::SetAwardUnitsPerSecond(const StateUnits* table) {
    if (!table) {
        awardUnitsPerSecond.reset();
        return;
    }
    awardUnitsPerSecond.emplace();
    for (const auto& [key, units] : *table)
        if (units != 0) awardUnitsPerSecond->emplace(key, units);
}

// Computed at most once per frame and then served from the cache, so a table changed after the
// first call in a frame shows up only in the next frame. Without state dynamics or a table the
// weight is 0.
float BaseBehavior::CalculateCurrentSelectionWeight() {
    const int64_t frame = engine::Time::frameCount();
    if (currentSelectionWeightCalculatedForFrame != frame) {
        AmoebaStateDynamics* dynamics = stateDynamics();
        currentSelectionWeight =
            dynamics && selectionWeights ? dynamics->GetSelectionWeight(&*selectionWeights) : 0.0f;
        currentSelectionWeightCalculatedForFrame = frame;
    }
    return currentSelectionWeight;
}

// ---- Lifecycle

void BaseBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    currentSessionInfo_ = std::move(sessionInfo);
    isRunning_ = true;
    currentBehaviorElapsed_ = 0;
    timeSinceLastSuccessful = 0;
    if (AmoebaSphere* head = headSphere()) head->minimalMovementDuration = 0;
}

void BaseBehavior::PreUpdate() {
    const float delta = engine::Time::deltaTime();
    currentBehaviorElapsed_ += delta;

    // The movement must have been minimal, and the last success must lie back, for at least the
    // limit. A head with no movement target is not counted as stuck.
    if (escapeIfMinimalMovementExceeds >= 0) {
        AmoebaSphere* head = headSphere();
        if (head && head->movementTargetMode != AmoebaSphere::MovementTargetMode::None &&
            head->minimalMovementDuration >= escapeIfMinimalMovementExceeds &&
            timeSinceLastSuccessful >= escapeIfMinimalMovementExceeds)
            behaviorManager.BeginRandomEscapeBehavior(false, nullptr);
    }

    // isRunning_ is read after the escape call above, so a behaviour ended by that call collects
    // no further time here.
    if (isRunning_ && timeSinceLastAwardUnits >= 0) {
        timeSinceLastAwardUnits += delta;
        if (timeSinceLastAwardUnits >= 1) {
            // Pays for the whole time gathered, not for one second, so restarting from 0 loses
            // nothing: frames of 0.4 s reach 0.4, 0.8, then 1.2, and 1.2 s are awarded.
            AwardStateUnits(timeSinceLastAwardUnits);
            timeSinceLastAwardUnits = 0;
        }
    }

    timeSinceLastSuccessful += delta;
    // Stops at 0 because a negative value would read as no timer: 0.01 s left less a 0.016 s frame
    // gives 0, not -0.006.
    if (autoEndBehaviorRemain >= 0) autoEndBehaviorRemain = std::max(autoEndBehaviorRemain - delta, 0.0f);
}

void BaseBehavior::EndBehavior() {
    // A self-ended behaviour can't be ended from outside; the call is logged and changes nothing.
    // EndSelfEndedBehavior is the way through.
    if (isSelfEndedBehavior_) {
        engine::Log::Error(std::string("EndBehavior called on self ended behavior: ") + typeid(*this).name());
        return;
    }
    isRunning_ = false;
    if (AmoebaSphere* head = headSphere()) {
        head->EndAllLocalMovements();
        head->EndMoveTo(false);
        head->headLookObject.reset();
    }
    FixAnchors(false);
    currentSessionInfo_.reset();
    // The part of a second not yet paid is awarded before -1 switches the timer off.
    if (timeSinceLastAwardUnits > 0) AwardStateUnits(timeSinceLastAwardUnits);
    timeSinceLastAwardUnits = -1;
    // Comes last, so the manager sees a behaviour that is no longer running, with its session info
    // released and its awards settled.
    behaviorManager.BehaviorEnded(*this);
}

void BaseBehavior::EndSelfEndedBehavior() {
    // Must be cleared first, or EndBehavior would refuse the call.
    isSelfEndedBehavior_ = false;
    EndBehavior();
}

void BaseBehavior::Shutdown() {
    // Finds the listener interface only if the derived class implements it. Call this while the
    // derived object is still whole: within this base's destructor the cast would no longer see
    // the derived class.
    auto* listener = dynamic_cast<EnclosureChangeListener*>(this);
    if (!listener) return;
    if (EnclosureLink* own = behaviorManager.enclosureLink()) own->RemoveChangeListener(*listener);
}

// ---- Timers and awards

void BaseBehavior::StartAutoEndBehavior(float duration) {
    // A negative duration picks the default; 0 counts as already run out.
    autoEndBehaviorRemain = duration < 0 ? defaultAutoEndBehaviorDuration : duration;
}

// A negative argument picks the default here, although a negative stored limit means off. The
// head's count restarts so that earlier idling doesn't trigger the escape.
void BaseBehavior::StartEscapeIfMinimalMovementExceeds(float duration) {
    if (AmoebaSphere* head = headSphere()) head->minimalMovementDuration = 0;
    escapeIfMinimalMovementExceeds = duration < 0 ? defaultEscapeIfMinimalMovementExceeds : duration;
}

void BaseBehavior::StartAwardingStateUnits() {
    // Time pending from an earlier start is paid first, so starting twice loses no award.
    if (timeSinceLastAwardUnits > 0) AwardStateUnits(timeSinceLastAwardUnits);
    timeSinceLastAwardUnits = 0;
}

void BaseBehavior::StopAwardingStateUnits(bool rewardRemaining) {
    if (rewardRemaining && timeSinceLastAwardUnits > 0) AwardStateUnits(timeSinceLastAwardUnits);
    timeSinceLastAwardUnits = -1;
}

// Amounts are rates times time: 1.2 s with a good multiplier of 2 passes a factor of 2.4.
void BaseBehavior::AwardStateUnits(float deltaTime) {
    if (!awardUnitsPerSecond) return;
    if (AmoebaStateDynamics* dynamics = stateDynamics())
        dynamics->AddStateUnits(*awardUnitsPerSecond, awardUnitsPerSecondGoodMultiplier * deltaTime,
                                awardUnitsPerSecondBadMultiplier * deltaTime);
}

void BaseBehavior::UseDefaultPlayerInteractionMultipliers() {
    awardUnitsPerSecondGoodMultiplier = playerInteractionGoodAwardMultiplier;
    awardUnitsPerSecondBadMultiplier = playerInteractionBadAwardMultiplier;
}

void BaseBehavior::ResetAwardUnitsPerSecondMultipliers() {
    awardUnitsPerSecondGoodMultiplier = 1;
    awardUnitsPerSecondBadMultiplier = 1;
}

engine::DateTime BaseBehavior::CalculateEndTimeFromNow(float seconds) {
    if (!std::isfinite(seconds)) seconds = 0;
    // Splits into whole seconds and whole milliseconds, both cut toward zero: 2.75 becomes 2 s and
    // 750 ms, -1.5 becomes -1 s and -500 ms. A non-finite duration gives the present time.
    const double whole = std::trunc(double(seconds));
    const double millis = std::trunc((double(seconds) - whole) * 1000.0);
    return engine::DateTime::Now().AddSeconds(whole).AddMilliseconds(millis);
}

// ---- Head, anchors and body

void BaseBehavior::SeekObjectWithHead(engine::GameObject* obj, engine::Vector3 offset, bool unfixAnchors) {
    AmoebaSphere* head = headSphere();
    if (!head) return;
    if (unfixAnchors) FixAnchors(false);
    head->MoveToTargetObject(obj, offset, AmoebaSphere::LocomotionStyle::InchWorm, -1);
}

void BaseBehavior::EndSeekingWithHead(engine::GameObject* obj, bool fixAnchors) {
    AmoebaSphere* head = headSphere();
    if (!head) return;
    // A named object ends the seeking only if it is still the head's target; otherwise a newer
    // target and the anchors stay untouched. Null ends any move.
    if (obj && head->targetObject.get() != obj) return;
    head->EndMoveTo(false);
    if (fixAnchors) FixAnchors(true);
}

void BaseBehavior::FixAnchors(bool fix) {
    if (AmoebaController* controller = amoebaController()) controller->FixAnchors(fix);
}

void BaseBehavior::ClearAllVelocities() {
    if (AmoebaController* controller = amoebaController()) controller->ClearAllVelocities(false);
}

// Squared distance in the xy plane, so compare it with a squared limit: offsets 3 and 4 give 25.
// Without a head it is 0, the same as having arrived.
float BaseBehavior::SqrMagnitudeToPosition(engine::Vector3 pos) const {
    AmoebaSphere* head = headSphere();
    if (!head) return 0;
    const engine::Vector3 h = head->transform().position();
    const float dx = pos.x - h.x, dy = pos.y - h.y;
    return dx * dx + dy * dy;
}

engine::Vector3 BaseBehavior::CircleDirection(engine::Vector3 headPosition, engine::Vector3 target,
                                              bool clockwise, float elapsedFrac) {
    engine::Vector3 d(target.x - headPosition.x, target.y - headPosition.y, 0.0f);
    const float m = std::sqrt(d.x * d.x + d.y * d.y);
    // With the head exactly on the target there is no direction to take, so +x stands in and a
    // division by zero is avoided.
    const engine::Vector3 u = m > 0 ? d / m : engine::Vector3(1.0f, 0.0f, 0.0f);
    // u × (0, 0, ∓1).
    const engine::Vector3 t = clockwise ? engine::Vector3(-u.y, u.x, 0.0f) : engine::Vector3(u.y, -u.x, 0.0f);
    // Circles while drifting outward, then cuts in for the last quarter. With the target along +x
    // and clockwise, t is (0, 1): the result is (-0.75, 1) at 0, (-0.575, 1) at 0.5 and (2, 1)
    // from 0.75 on. The result is not unit length.
    if (elapsedFrac < 0.75f) return t - u * (0.75f - 0.35f * elapsedFrac);
    return t + u * 2.0f;
}

// The direction fits only the head's present position, so circling needs repeated calls as the
// head moves.
void BaseBehavior::UpdateCircleTarget(engine::Vector3 target, bool clockwise, float elapsedFrac) {
    AmoebaSphere* head = headSphere();
    if (!head) return;
    head->MoveToTargetDirection(CircleDirection(head->transform().position(), target, clockwise, elapsedFrac),
                                AmoebaSphere::LocomotionStyle::InchWorm, -1);
}

bool BaseBehavior::BestToCircleClockwise(engine::Vector3 target) const {
    AmoebaController* controller = amoebaController();
    AmoebaSphere* head = controller ? controller->head.get() : nullptr;
    AmoebaSphere* tail = controller ? controller->tail.get() : nullptr;
    if (!head || !tail) return false;
    const engine::Vector3 h = target - head->transform().position();
    const engine::Vector3 k = target - tail->transform().position();
    // The sign tells on which side the tail trails. Target (0, 0), head (-1, 0) and tail (-1, -1)
    // give h (1, 0), k (1, 1) and z = 1, so clockwise: the head goes on upward, away from its
    // tail. Head, tail and target in one line give false.
    const float z = h.x * k.y - h.y * k.x;
    return -z < 0;
}

// ---- Skills

namespace {
AmoebaSkills* SkillsOf(const BaseBehavior& behavior) {
    AmoebaMaker* maker = behavior.amoebaMaker();
    return maker ? maker->amoebaSkills.get() : nullptr;
}
}  // namespace

void BaseBehavior::AddSkill(std::string_view skillID, const AmoebaSkills::Weights& startingWeights,
                            float startingMaxValue, const AmoebaSkills::Weights& learningWeights,
                            double expertDuration, double forgetSeparation, double forgetSessions,
                            const Range::FloatRange& overshootRange) {
    if (AmoebaSkills* skills = SkillsOf(*this))
        skills->AddSkill(skillID, startingWeights, startingMaxValue, learningWeights, expertDuration,
                         forgetSeparation, forgetSessions, overshootRange);
}

void BaseBehavior::AddSimpleSkill(std::string_view skillID, float startingValue) {
    if (AmoebaSkills* skills = SkillsOf(*this)) skills->AddSimpleSkill(skillID, startingValue);
}

void BaseBehavior::SetSimpleSkillCurrentValue(std::string_view skillID, float value) {
    if (AmoebaSkills* skills = SkillsOf(*this)) skills->SetSkillCurrentValue(skillID, value);
}

float BaseBehavior::MarkStartOfSkillSessionWithNewSkillLevel(std::string_view skillID) {
    AmoebaSkills* skills = SkillsOf(*this);
    if (!skills) return 0;
    skills->MarkStartOfSkillSession(skillID);
    // Read after the session is marked, so any change the marking makes is in the returned level.
    return skills->CurrentSkillLevel(skillID);
}

float BaseBehavior::GetSkillLevel(std::string_view skillID) const {
    AmoebaSkills* skills = SkillsOf(*this);
    return skills ? skills->CurrentSkillLevel(skillID) : 0.0f;
}

void BaseBehavior::SetSkillLevel(std::string_view skillID, float skillLevel) {
    if (AmoebaSkills* skills = SkillsOf(*this)) skills->SetSkillCurrentValue(skillID, skillLevel);
}

void BaseBehavior::AddSkillExperience(std::string_view skillID, double experienceDuration) {
    if (AmoebaSkills* skills = SkillsOf(*this)) skills->AddSkillExperience(skillID, experienceDuration);
}

// ---- Other amoebas

AmoebaMaker* BaseBehavior::GetRandomOtherAmoeba(bool onlyIfNoHighPriorityBehavior,
                                                std::optional<std::type_index> nonActiveBehavior) const {
    AmoebaMaster* master = amoebaMaster();
    if (!master) return nullptr;
    // Null when there is no master, no match, or the object found is not of the wanted type, so
    // callers must check.
    return dynamic_cast<AmoebaMaker*>(
        master->GetRandomOtherAmoeba(amoebaMaker(), onlyIfNoHighPriorityBehavior, nonActiveBehavior));
}

AmoebaController* BaseBehavior::GetRandomOtherAmoebaController(
    bool onlyIfNoHighPriorityBehavior, std::optional<std::type_index> nonActiveBehavior) const {
    AmoebaMaster* master = amoebaMaster();
    if (!master) return nullptr;
    return dynamic_cast<AmoebaController*>(master->GetRandomOtherAmoebaController(
        amoebaMaker(), onlyIfNoHighPriorityBehavior, nonActiveBehavior));
}
