/*
 * Runs one amoeba's behaviours: builds them from the catalogue, starts and ends their sessions and
 * picks the next one. Update steps the active sessions; once none is left it takes the front of
 * the queue, or draws a weighted random behaviour if the blank pause has just run, or else starts
 * the blank pause. A replacement request goes into the queue and ends what is active, so the new
 * behaviour begins when Update next finds nothing active. Callbacks may change active_ at any
 * moment, so the loops that run them walk a snapshot.
 */
#include "world/amoeba/behaviour/behavior_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/behaviour/behavior_type_selectors.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/amoeba/life/scene/amoeba_monitor.h"

// ---- Parameters and sessions

namespace {
// Both 0 and NaN count as no number, so parameters holding 0 and NaN match each other, while 0 and
// 3 do not.
bool NumberUnset(double value) {
    return value == 0 || std::isnan(value);
}
// The live object of a handle, or null; compared as objects, as the handles' own reads would be.
template <class T>
const engine::Object* Live(const engine::Ref<T>& ref) {
    return engine::ObjectRegistry::Find(ref.id());
}
// A weight that is not a finite number counts as nothing.
float Finite(float weight) {
    return std::isfinite(weight) ? weight : 0.0f;
}
}  // namespace

bool BehaviorParameters::IsSameParameters(const BehaviorParameters& other) const {
    const bool unsetA = NumberUnset(doubleParam), unsetB = NumberUnset(other.doubleParam);
    if (!(unsetA && unsetB)) {
        // Only a difference of exactly 0 is below the smallest positive float, so this is an
        // equality test after narrowing: 2.5 matches 2.5 but not 2.75. The negated form also
        // rejects NaN, which is what a set number minus NaN gives.
        const float difference = std::abs(float(doubleParam - other.doubleParam));
        if (!(difference < std::numeric_limits<float>::denorm_min())) return false;
    }
    // userInitiated takes no part, so a player's request can match a session the amoeba chose
    // itself. Two item handles whose objects are both gone count as equal.
    return boolParam == other.boolParam && gameObjectParam.get() == other.gameObjectParam.get() &&
           Live(playgroundItemParam) == Live(other.playgroundItemParam) &&
           Live(flyingPlaygroundItemParam) == Live(other.flyingPlaygroundItemParam);
}

BehaviorSessionInfo::BehaviorSessionInfo(bool userInitiated, BaseBehavior* behaviorValue)
    : behavior(behaviorValue) {
    parameters.userInitiated = userInitiated;
}
BehaviorSessionInfo::BehaviorSessionInfo(bool userInitiated, BaseBehavior* behaviorValue, double doubleParam)
    : behavior(behaviorValue) {
    parameters.userInitiated = userInitiated;
    parameters.doubleParam = doubleParam;
}
// This form and those below name no behaviour; AddBehaviorToQueue fills it in, and StartBehavior
// ignores a session that still lacks one.
BehaviorSessionInfo::BehaviorSessionInfo(bool userInitiated,
                                         engine::Ref<PlaygroundItem> playgroundItemParam) {
    parameters.userInitiated = userInitiated;
    parameters.playgroundItemParam = std::move(playgroundItemParam);
}
BehaviorSessionInfo::BehaviorSessionInfo(bool userInitiated, engine::Ref<PlaygroundItem> playgroundItemParam,
                                         engine::GameObject* gameObjectParam) {
    parameters.userInitiated = userInitiated;
    parameters.playgroundItemParam = std::move(playgroundItemParam);
    parameters.gameObjectParam = gameObjectParam;
}
BehaviorSessionInfo::BehaviorSessionInfo(bool userInitiated, engine::Ref<PlaygroundItem> playgroundItemParam,
                                         bool boolParam) {
    parameters.userInitiated = userInitiated;
    parameters.playgroundItemParam = std::move(playgroundItemParam);
    parameters.boolParam = boolParam;
}
BehaviorSessionInfo::BehaviorSessionInfo(bool userInitiated,
                                         engine::Ref<FlyingPlaygroundItem> flyingPlaygroundItemParam) {
    parameters.userInitiated = userInitiated;
    parameters.flyingPlaygroundItemParam = std::move(flyingPlaygroundItemParam);
}
BehaviorSessionInfo::BehaviorSessionInfo(bool userInitiated, engine::GameObject* gameObjectParam) {
    parameters.userInitiated = userInitiated;
    parameters.gameObjectParam = gameObjectParam;
}

// ---- Construction

const BaseBehavior::StateUnits& BehaviorManager::awardAutoEndBehavior() {
    static const BaseBehavior::StateUnits award{{"str", 5.0f}};
    return award;
}

// Copies the settings only. Behaviours hold a reference to the manager that made them, so the copy
// has to build its own set in EnsureBuilt.
BehaviorManager::BehaviorManager(const BehaviorManager& other)
    : AmoebaObject(other), feedingOnly(other.feedingOnly), randomRange(other.randomRange) {}

BehaviorManager::~BehaviorManager() {
    Shutdown();
}

// Both stages of the choice, type and behaviour, draw through here, so a randomRange set on the
// manager controls the whole choice.
float BehaviorManager::RandomRangeForChoice(float a, float b) const {
    return randomRange ? randomRange(a, b) : engine::Random::Range(a, b);
}

void BehaviorManager::Awake() {
    EnsureBuilt();
}

void BehaviorManager::EnsureBuilt() {
    if (built_) return;
    // Set before the building starts, so that a factory or constructor calling back into the
    // manager does not start a second build.
    built_ = true;
    // Asked once and kept: if there is no monitor at this moment, StartBehavior skips the hunger
    // check from then on.
    hasAmoebaMonitor = amoebaMonitor() != nullptr;
    auto own = [this](std::unique_ptr<BaseBehavior> b) {
        BaseBehavior* raw = b.get();
        owned_.push_back(std::move(b));
        return raw;
    };
    // Only three types get a selector. Explore and escape have none, so SelectRandomBehaviorType
    // cannot pick them; their behaviours run through another list they are filed under or by
    // request.
    selectors_[size_t(BehaviorTypes::feeding)] = own(std::make_unique<BehaviorTypeSelectorFeeding>(*this));
    selectors_[size_t(BehaviorTypes::playing)] = own(std::make_unique<BehaviorTypeSelectorPlaying>(*this));
    selectors_[size_t(BehaviorTypes::stressRelief)] =
        own(std::make_unique<BehaviorTypeSelectorStressRelief>(*this));
    for (const BehaviorCatalogue::Row& row :
         feedingOnly ? BehaviorCatalogue::FeedingOnlyRows() : BehaviorCatalogue::Rows()) {
        if (!row.factory) continue;
        std::unique_ptr<BaseBehavior> made = row.factory(*this);
        if (!made) continue;
        BaseBehavior* b = own(std::move(made));
        // A row with several types files the same object in each list, so its clocks and state are
        // shared between them.
        for (BehaviorTypes type : row.lists) lists_[size_t(type)].push_back(b);
    }
    blank_ = own(std::make_unique<BlankBehavior>(*this));
    // merged_ holds each listed behaviour once, for GetBehavior. The selectors and the blank pause
    // are in no list, so a request by type does not find them.
    for (const auto& list : lists_)
        for (BaseBehavior* b : list)
            if (std::find(merged_.begin(), merged_.end(), b) == merged_.end()) merged_.push_back(b);
}

void BehaviorManager::OnDestroy() {
    Shutdown();
}

void BehaviorManager::Shutdown() {
    // OnDestroy and the destructor both come here, and only the first call on a built manager goes
    // on. A behaviour filed under two lists receives Shutdown once for each.
    if (shutDown_ || !built_) return;
    shutDown_ = true;
    for (const auto& list : lists_)
        for (BaseBehavior* b : list) b->Shutdown();
}

// ---- Snapshot

const std::vector<BehaviorSession>& BehaviorManager::GetActiveBehaviorsArray() {
    // The common case, one unchanged session, returns without copying. The result is a shared
    // buffer that the next call may overwrite or resize, so a loop that runs callbacks must
    // recheck the size and hold its own pointer to the session.
    if (active_.size() == 1 && snapshot_.size() == 1 && snapshot_[0] == active_[0]) return snapshot_;
    if (snapshot_.size() != active_.size()) snapshot_.resize(active_.size());
    std::copy(active_.begin(), active_.end(), snapshot_.begin());
    return snapshot_;
}

// ---- Frame and physics steps

void BehaviorManager::Update() {
    EnsureBuilt();
    if (active_.size() >= 2) {
        std::string names;
        for (const BehaviorSession& s : active_) {
            if (!names.empty()) names += ", ";
            names += s->behavior->BehaviorName();
        }
        engine::Log::Error("Too many active behaviors! " + names);
    }

    bool blankWalked = false;
    AmoebaController* controller = amoebaController();
    if (controller && !controller->paused && controller->head.get()) {
        // Started here, the blank pause is already in this frame's snapshot, so blankWalked can
        // become true in the same step.
        if (active_.empty() && queue_.empty()) StartBehavior(false, *blank_);
        const std::vector<BehaviorSession>& snapshot = GetActiveBehaviorsArray();
        const size_t count = snapshot.size();
        for (size_t i = 0; i < count && i < snapshot.size(); ++i) {
            // This copy keeps the session alive if the behaviour ends during its own update, when
            // active_ drops it and a nested snapshot may overwrite the slot.
            BehaviorSession session = snapshot[i];
            if (!session) continue;
            BaseBehavior* b = session->behavior;
            if (b == blank_) blankWalked = true;
            // A session walked earlier may have ended this one. The check is repeated after
            // PreUpdate, which may end it as well.
            if (!b->IsRunning()) continue;
            b->PreUpdate();
            if (!b->IsRunning()) continue;
            b->Update();
            // -1 means no countdown and exactly 0 means it has run out. A countdown therefore has
            // to stop at 0; one that stepped below it would not end the behaviour here.
            if (b->autoEndBehaviorRemain == 0) {
                if (AmoebaStateDynamics* dynamics = b->stateDynamics())
                    dynamics->AddStateUnits(awardAutoEndBehavior(), 1, 1);
                b->EndBehavior();
            }
        }
    }
    if (!active_.empty()) return;

    if (feedingOnly) {
        const auto& feeding = lists_[size_t(BehaviorTypes::feeding)];
        if (!feeding.empty()) StartBehavior(false, *feeding.front());
        return;
    }
    // When an ordinary behaviour ends with an empty queue, blankWalked is false and a pause
    // starts; the frame in which that pause ends makes the random draw. A queued request goes
    // ahead of both.
    if (!queue_.empty()) {
        BehaviorSession next = queue_.front();
        queue_.pop_front();
        StartBehavior(std::move(next));
    } else if (blankWalked) {
        SelectAndStartRandomBehavior();
    } else {
        StartBehavior(false, *blank_);
    }
}

void BehaviorManager::FixedUpdate() {
    const std::vector<BehaviorSession>& snapshot = GetActiveBehaviorsArray();
    const size_t count = snapshot.size();
    for (size_t i = 0; i < count && i < snapshot.size(); ++i) {
        BehaviorSession session = snapshot[i];
        if (session) session->behavior->FixedUpdate();
    }
}

// ---- Starting and ending

void BehaviorManager::StartBehavior(bool userInitiated, BaseBehavior& behavior) {
    StartBehavior(NewSession(userInitiated, &behavior));
}

void BehaviorManager::StartBehavior(BehaviorSession sessionInfo) {
    EnsureBuilt();
    if (!sessionInfo || !sessionInfo->behavior) return;
    BaseBehavior& behavior = *sessionInfo->behavior;
    if (hasAmoebaMonitor) {
        AmoebaMonitor* monitor = amoebaMonitor();
        const bool badHunger = monitor && monitor->IsBadHunger();
        // A start made while hunger is not bad clears the mark, so the next player request to play
        // in bad hunger is let through.
        if (!badHunger) startingTooHungryTime = engine::DateTime::MinValue();
        AmoebaMaster* master = amoebaMaster();
        const auto& playing = lists_[size_t(BehaviorTypes::playing)];
        if (sessionInfo->parameters.userInitiated && master && badHunger &&
            std::find(playing.begin(), playing.end(), &behavior) != playing.end()) {
            const engine::DateTime now = engine::DateTime::Now();
            // A request let through opens a window in which further ones are turned away; refusals
            // do not extend it. If the duration were 10, a start at second 0 would block requests
            // at seconds 3 and 9 and admit one at second 10.
            if (now < startingTooHungryTime.AddSeconds(tooHungryDuration)) {
                master->ShowTooHungryToPlay();
                return;
            }
            startingTooHungryTime = now;
        }
    }
    // Listed before it begins, because a behaviour may end inside its own begin, as
    // UnbuiltBehavior does, and BehaviorEnded can only remove a session that is already listed.
    active_.push_back(sessionInfo);
    // Releases the body from the last behaviour's head target, anchors and movements. After
    // BeginBehavior this would undo what the new behaviour had just set up.
    if (AmoebaController* controller = amoebaController()) {
        if (AmoebaSphere* head = controller->head.get()) head->headLookObject.reset();
        controller->FixAnchors(false);
        controller->EndAllLocalMovements();
    }
    // Reset before the begin, so that a countdown or multiplier which BeginBehavior sets for
    // itself survives.
    behavior.autoEndBehaviorRemain = -1;
    behavior.timeSinceLastAwardUnits = -1;
    behavior.awardUnitsPerSecondGoodMultiplier = 1;
    behavior.awardUnitsPerSecondBadMultiplier = 1;
    behavior.BeginBehavior(std::move(sessionInfo));
}

void BehaviorManager::StartBlankBehavior(bool userInitiated, double duration) {
    // Needed although StartBehavior builds too: blank_ is read for the session before that call is
    // made.
    EnsureBuilt();
    StartBehavior(NewSession(userInitiated, blank_, duration));
}

void BehaviorManager::BehaviorEnded(BaseBehavior& behavior) {
    auto found = std::find_if(active_.begin(), active_.end(),
                              [&](const BehaviorSession& s) { return s->behavior == &behavior; });
    if (found != active_.end()) active_.erase(found);
}

void BehaviorManager::EndActiveBehaviors() {
    bool anyStayed = false;
    const std::vector<BehaviorSession>& snapshot = GetActiveBehaviorsArray();
    const size_t count = snapshot.size();
    for (size_t i = 0; i < count && i < snapshot.size(); ++i) {
        BehaviorSession session = snapshot[i];
        if (!session) continue;
        BaseBehavior* b = session->behavior;
        // A self-ended behaviour is asked first, with no replacement named, and stays active if it
        // answers false.
        if (b->IsSelfEndedBehavior() && !b->RequestEndSelfEndedBehavior(std::nullopt, false, nullptr)) {
            anyStayed = true;
            continue;
        }
        b->EndBehavior();
    }
    if (anyStayed)
        if (AmoebaMaker* maker = amoebaMaker()) maker->straightenAppendages = true;
}

void BehaviorManager::EndActiveAndSelfEndedBehaviors() {
    // With the mark cleared, EndActiveBehaviors no longer asks for consent and ends these
    // behaviours like the others.
    for (const BehaviorSession& s : GetActiveBehaviorsArray())
        if (s) s->behavior->MarkAsSelfEndedBehavior(false);
    EndActiveBehaviors();
}

void BehaviorManager::EndActiveBehaviorWhere(const std::function<bool(BaseBehavior&)>& matches) {
    std::vector<BehaviorSession> sessions(active_.begin(), active_.end());
    // One refusal cancels the whole call, even from a behaviour that does not match. All are asked
    // before the first one ends, so a refusal leaves no session half way through.
    for (const BehaviorSession& s : sessions)
        if (s->behavior->IsSelfEndedBehavior() &&
            !s->behavior->RequestEndSelfEndedBehavior(std::nullopt, false, nullptr))
            return;
    for (const BehaviorSession& s : sessions)
        if (matches(*s->behavior)) s->behavior->EndBehavior();
}

bool BehaviorManager::PushActiveBehaviorsToQueue() {
    bool selfEndedActive = false;
    for (const BehaviorSession& s : active_) {
        if (s->behavior->IsSelfEndedBehavior()) {
            selfEndedActive = true;
            continue;
        }
        // The same session object is queued, so it would start again with its old parameters.
        // Nothing is ended here, and a false result tells the caller that a self-ended behaviour
        // was left out.
        queue_.push_back(s);
    }
    return !selfEndedActive;
}

// ---- Requests

bool BehaviorManager::ReplaceActiveBehaviors(std::type_index type, bool userInitiated,
                                             BehaviorSession sessionInfo, bool always) {
    EnsureBuilt();
    // A behaviour already running with the same parameters counts as success and is not restarted.
    // Without a session the type alone decides.
    for (const BehaviorSession& s : active_)
        if (std::type_index(typeid(*s->behavior)) == type &&
            (!sessionInfo || s->parameters.IsSameParameters(sessionInfo->parameters)))
            return true;
    {
        const std::vector<BehaviorSession>& snapshot = GetActiveBehaviorsArray();
        for (size_t i = 0; i < snapshot.size(); ++i) {
            BehaviorSession s = snapshot[i];
            if (s && s->behavior->IsSelfEndedBehavior() &&
                !s->behavior->RequestEndSelfEndedBehavior(type, userInitiated, sessionInfo.get()))
                return false;
        }
    }
    // The always flag skips only this check; self-ended behaviours have already had their chance
    // to refuse above.
    if (!always && IsActiveBehaviorHighPriority()) return false;
    // Queued before the active behaviours end, so that Update finds the request waiting instead of
    // starting a blank pause.
    const bool result = AddBehaviorToQueue(type, userInitiated, std::move(sessionInfo));
    EndActiveBehaviors();
    return result;
}

bool BehaviorManager::AddBehaviorToQueue(std::type_index type, bool userInitiated,
                                         BehaviorSession sessionInfo) {
    BaseBehavior* b = GetBehavior(type);
    if (!b) return false;
    if (!sessionInfo) sessionInfo = NewSession(userInitiated, b);
    // Overwrites whatever the caller's session held, so the queued behaviour is this manager's own
    // object of the requested type.
    sessionInfo->behavior = b;
    sessionInfo->parameters.userInitiated = userInitiated;
    queue_.push_back(std::move(sessionInfo));
    return true;
}

// ---- Queries

BaseBehavior* BehaviorManager::GetBehavior(std::type_index type) {
    EnsureBuilt();
    // The match is on the exact class, so asking for a base class does not find a behaviour
    // derived from it.
    for (BaseBehavior* b : merged_)
        if (std::type_index(typeid(*b)) == type) return b;
    return nullptr;
}

bool BehaviorManager::IsActiveBehaviorOfType(std::type_index type) const {
    for (const BehaviorSession& s : active_)
        if (std::type_index(typeid(*s->behavior)) == type) return true;
    return false;
}

bool BehaviorManager::IsActiveBehaviorHighPriority() const {
    for (const BehaviorSession& s : active_)
        if (s->behavior->IsHighPriority()) return true;
    return false;
}

bool BehaviorManager::HasActiveSelfEndedBehavior() const {
    for (const BehaviorSession& s : active_)
        if (s->behavior->IsSelfEndedBehavior()) return true;
    return false;
}

bool BehaviorManager::CanPet() const {
    for (const BehaviorSession& s : active_)
        if (!s->behavior->AllowPetting()) return false;
    return true;
}

// ---- The choice

void BehaviorManager::SelectAndStartRandomBehavior() {
    EnsureBuilt();
    const BehaviorTypes type = feedingOnly ? BehaviorTypes::feeding : SelectRandomBehaviorType();
    BaseBehavior* b = SelectRandomBehaviorOfType(type, nullptr);
    if (b) StartBehavior(false, *b);
}

BehaviorManager::BehaviorTypes BehaviorManager::SelectRandomBehaviorType() {
    EnsureBuilt();
    float sum = 0;
    for (BaseBehavior* selector : selectors_)
        if (selector) sum += Finite(selector->GetSelectionWeight());
    // The draw falls on a line made of the weights laid end to end. With weights 0.4, 0.2 and 0.8
    // the sum is 1.4, and a draw of 0.5 passes the first (0.4) and stops at the second (0.6).
    const float r = RandomRangeForChoice(0, sum);
    float t = 0;
    for (size_t slot = 0; slot < selectors_.size(); ++slot) {
        BaseBehavior* selector = selectors_[slot];
        if (!selector) continue;
        const float w = Finite(selector->GetSelectionWeight());
        t += w;
        // Without the test for w > 0, a draw of exactly 0 would pick a leading selector of weight
        // 0.
        if (w > 0 && r <= t) {
            selectedType = BehaviorTypes(slot);
            return selectedType;
        }
    }
    // Reached when every weight is 0, or when rounding leaves the draw above the running total.
    selectedType = BehaviorTypes::playing;
    return selectedType;
}

BaseBehavior* BehaviorManager::SelectRandomBehaviorOfType(BehaviorTypes type, BaseBehavior* excludeBehavior) {
    EnsureBuilt();
    const auto& list = lists_[size_t(type)];
    float sum = 0;
    for (BaseBehavior* b : list)
        if (b != excludeBehavior) sum += Finite(b->GetSelectionWeight());
    // Returns before the draw, so an empty or all-zero list uses up no random number.
    if (sum == 0) return blank_;
    const float r = RandomRangeForChoice(0, sum);
    float t = 0;
    for (BaseBehavior* b : list) {
        // Skipped in the sum and here alike; otherwise the draw and the running total would cover
        // different ranges.
        if (b == excludeBehavior) continue;
        const float w = Finite(b->GetSelectionWeight());
        t += w;
        if (w > 0 && r <= t) return b;
    }
    return blank_;
}

bool BehaviorManager::BeginRandomEscapeBehavior(bool userInitiated, BaseBehavior* excludeBehavior) {
    BaseBehavior* b = SelectRandomBehaviorOfType(BehaviorTypes::escape, excludeBehavior);
    if (!b) {
        engine::Log::Error("ERROR: No escape behaviors exist.");
        return false;
    }
    // Passing true for always lets an escape interrupt a high-priority behaviour, but a self-ended
    // one can still refuse.
    return ReplaceActiveBehaviors(typeid(*b), userInitiated, nullptr, true);
}

// ---- Touches and contacts

bool BehaviorManager::HandleTouchDown(TouchHandler::TouchInfo& info) {
    bool consumed = false;
    // Copied by value, so a handler that starts or ends behaviours cannot disturb the loop. Each
    // session is offered the touch even after another has consumed it.
    const std::vector<BehaviorSession> sessions = GetActiveBehaviorsArray();
    for (const BehaviorSession& s : sessions)
        if (s && s->behavior->HandleTouchDown(info)) consumed = true;
    return consumed;
}

bool BehaviorManager::HandleLongPress(TouchHandler::TouchInfo& info) {
    bool consumed = false;
    const std::vector<BehaviorSession> sessions = GetActiveBehaviorsArray();
    for (const BehaviorSession& s : sessions)
        if (s && s->behavior->HandleLongPress(info)) consumed = true;
    return consumed;
}

#define ZINDELO_TOUCH_FAN_OUT(Name)                                              \
    void BehaviorManager::Name(TouchHandler::TouchInfo& info) {                  \
        const std::vector<BehaviorSession> sessions = GetActiveBehaviorsArray(); \
        for (const BehaviorSession& s : sessions)                                \
            if (s) s->behavior->Name(info);                                      \
    }
ZINDELO_TOUCH_FAN_OUT(HandleTouchMove)
ZINDELO_TOUCH_FAN_OUT(HandleTouchUp)
ZINDELO_TOUCH_FAN_OUT(HandleTouchCancel)
ZINDELO_TOUCH_FAN_OUT(HandleSingleTap)
ZINDELO_TOUCH_FAN_OUT(HandleDoubleTap)
#undef ZINDELO_TOUCH_FAN_OUT

void BehaviorManager::HandleSphereCollision(AmoebaSphere& originatingSphere,
                                            const engine::Collision2D& collision, bool onMainBody,
                                            bool collisionEnter) {
    const std::vector<BehaviorSession>& snapshot = GetActiveBehaviorsArray();
    const size_t count = snapshot.size();
    for (size_t i = 0; i < count && i < snapshot.size(); ++i) {
        BehaviorSession s = snapshot[i];
        if (s) s->behavior->HandleSphereCollision(originatingSphere, collision, onMainBody, collisionEnter);
    }
    // The controller hears of a contact after the behaviours have. Triggers, below, go to the
    // behaviours alone.
    if (AmoebaController* controller = amoebaController())
        controller->HandleSphereCollision(originatingSphere, collision, onMainBody, collisionEnter);
}

void BehaviorManager::HandleSphereTrigger(AmoebaSphere& originatingSphere, engine::Collider2D& collider,
                                          bool onMainBody) {
    const std::vector<BehaviorSession>& snapshot = GetActiveBehaviorsArray();
    const size_t count = snapshot.size();
    for (size_t i = 0; i < count && i < snapshot.size(); ++i) {
        BehaviorSession s = snapshot[i];
        if (s) s->behavior->HandleSphereTrigger(originatingSphere, collider, onMainBody);
    }
}
