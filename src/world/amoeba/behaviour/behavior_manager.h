#pragma once
// What one amoeba does. The manager sits on the amoeba's root object, builds every behaviour of
// the amoeba once (from the behaviour catalogue, in its order) and files each under one or more
// behaviour types. Each frame it runs the active behaviour; when none is active it starts a
// queued request, or else alternates the blank pause with a behaviour chosen at random in two
// weighted stages (a type from the type selectors, then a behaviour of that type). Toys, items,
// visitors and screens start, replace, queue and end behaviours through it; it applies the
// too-hungry rule to the player's requests, pays the auto-end award, and passes touches and the
// contacts of the body spheres on to the active behaviours.

#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/shell/input/touch_handler.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/amoeba/body/amoeba_object.h"

class AmoebaSphere;
class BehaviorManager;
class FlyingPlaygroundItem;
class PlaygroundItem;

// The parameters of one session. Objects are held by handles, so a destroyed one reads as absent.
// The items are the place's (their classes are complete where a behaviour of the place reads them).
struct BehaviorParameters {
    double doubleParam = std::numeric_limits<double>::quiet_NaN();
    engine::Ref<engine::GameObject> gameObjectParam;
    engine::Ref<PlaygroundItem> playgroundItemParam;
    engine::Ref<FlyingPlaygroundItem> flyingPlaygroundItemParam;
    bool boolParam = false;
    bool userInitiated = false;

    // userInitiated is not compared; 0 and NaN both mean "no number".
    bool IsSameParameters(const BehaviorParameters& other) const;
};

// One run of one behaviour.
class BehaviorSessionInfo {
public:
    BaseBehavior* behavior = nullptr;
    BehaviorParameters parameters;

    BehaviorSessionInfo() = default;
    BehaviorSessionInfo(bool userInitiated, BaseBehavior* behaviorValue);
    BehaviorSessionInfo(bool userInitiated, BaseBehavior* behaviorValue, double doubleParam);
    // The item handles are made from the item pointers at the caller's.
    BehaviorSessionInfo(bool userInitiated, engine::Ref<PlaygroundItem> playgroundItemParam);
    BehaviorSessionInfo(bool userInitiated, engine::Ref<PlaygroundItem> playgroundItemParam,
                        engine::GameObject* gameObjectParam);
    BehaviorSessionInfo(bool userInitiated, engine::Ref<PlaygroundItem> playgroundItemParam, bool boolParam);
    BehaviorSessionInfo(bool userInitiated, engine::Ref<FlyingPlaygroundItem> flyingPlaygroundItemParam);
    BehaviorSessionInfo(bool userInitiated, engine::GameObject* gameObjectParam);
};

using BehaviorSession = std::shared_ptr<BehaviorSessionInfo>;

class BehaviorManager : public AmoebaObject {
public:
    enum class BehaviorTypes { feeding = 0, playing = 1, stressRelief = 2, escape = 3, explore = 4 };
    static constexpr int behaviorTypeCount = 5;
    static constexpr double tooHungryDuration = 15;

    // The award of a behaviour ended by its auto-end countdown.
    static const BaseBehavior::StateUnits& awardAutoEndBehavior();

    BehaviorManager() = default;
    BehaviorManager(const BehaviorManager& other);
    ~BehaviorManager() override;

    bool feedingOnly = false;
    BehaviorTypes selectedType = BehaviorTypes::playing;
    engine::DateTime startingTooHungryTime = engine::DateTime::MinValue();
    bool hasAmoebaMonitor = false;

    // Where the choice takes its random numbers from: a float between the bounds, both included.
    // Tests install their own.
    std::function<float(float, float)> randomRange;
    float RandomRangeForChoice(float a, float b) const;

    // Built at Awake (or at the first use before it).
    const std::array<BaseBehavior*, behaviorTypeCount>& behaviorTypeSelectors() {
        EnsureBuilt();
        return selectors_;
    }
    const std::vector<BaseBehavior*>& allBehaviors(BehaviorTypes type) {
        EnsureBuilt();
        return lists_[size_t(type)];
    }
    const std::vector<BaseBehavior*>& mergedBehaviors() {
        EnsureBuilt();
        return merged_;
    }
    BaseBehavior* blankBehavior() {
        EnsureBuilt();
        return blank_;
    }
    const std::vector<BehaviorSession>& activeBehaviors() const { return active_; }
    const std::deque<BehaviorSession>& behaviorQueue() const { return queue_; }

    // Requests and control.
    bool ReplaceActiveBehaviors(std::type_index type, bool userInitiated, BehaviorSession sessionInfo,
                                bool always);
    template <class T>
    bool ReplaceActiveBehaviors(bool userInitiated, engine::GameObject* gameObjectParam, bool always) {
        return ReplaceActiveBehaviors(typeid(T), userInitiated, NewSession(userInitiated, gameObjectParam),
                                      always);
    }
    template <class T>
    bool ReplaceActiveBehaviors(bool userInitiated, PlaygroundItem* playgroundItemParam, bool always) {
        return ReplaceActiveBehaviors(typeid(T), userInitiated,
                                      NewSession(userInitiated, playgroundItemParam), always);
    }
    template <class T>
    bool ReplaceActiveBehaviors(bool userInitiated, PlaygroundItem* playgroundItemParam,
                                engine::GameObject* gameObjectParam, bool always) {
        return ReplaceActiveBehaviors(typeid(T), userInitiated,
                                      NewSession(userInitiated, playgroundItemParam, gameObjectParam),
                                      always);
    }
    template <class T>
    bool ReplaceActiveBehaviors(bool userInitiated, bool boolParam, PlaygroundItem* playgroundItemParam,
                                bool always) {
        return ReplaceActiveBehaviors(typeid(T), userInitiated,
                                      NewSession(userInitiated, playgroundItemParam, boolParam), always);
    }
    template <class T>
    bool ReplaceActiveBehaviors(bool userInitiated, FlyingPlaygroundItem* flyingPlaygroundItemParam,
                                bool always) {
        return ReplaceActiveBehaviors(typeid(T), userInitiated,
                                      NewSession(userInitiated, flyingPlaygroundItemParam), always);
    }
    bool AddBehaviorToQueue(std::type_index type, bool userInitiated, BehaviorSession sessionInfo);
    // A session record from the manager's own pool: one that nothing else holds any more is
    // filled again, so a behaviour that starts allocates only while the pool grows.
    template <class... Args>
    BehaviorSession NewSession(Args&&... args) {
        for (const BehaviorSession& kept : sessionPool_)
            if (kept.use_count() == 1) {
                *kept = BehaviorSessionInfo(std::forward<Args>(args)...);
                return kept;
            }
        sessionPool_.push_back(std::make_shared<BehaviorSessionInfo>(std::forward<Args>(args)...));
        return sessionPool_.back();
    }
    bool BeginRandomEscapeBehavior(bool userInitiated, BaseBehavior* excludeBehavior);
    void StartBlankBehavior(bool userInitiated, double duration);
    void EndActiveBehaviors();
    void EndActiveAndSelfEndedBehaviors();
    template <class T>
    void EndActiveBehavior() {
        EndActiveBehaviorWhere([](BaseBehavior& b) { return dynamic_cast<T*>(&b) != nullptr; });
    }
    bool PushActiveBehaviorsToQueue();
    BaseBehavior* GetBehavior(std::type_index type);
    template <class T>
    T* GetBehavior() {
        return static_cast<T*>(GetBehavior(typeid(T)));
    }
    template <class T>
    T* GetActiveBehavior() {
        for (const BehaviorSession& s : active_)
            if (T* b = dynamic_cast<T*>(s->behavior)) return b;
        return nullptr;
    }
    bool IsActiveBehaviorOfType(std::type_index type) const;
    template <class T>
    bool IsActiveBehaviorOfType() const {
        return IsActiveBehaviorOfType(typeid(T));
    }
    bool IsActiveBehaviorHighPriority() const;
    bool HasActiveBehavior() const { return !active_.empty(); }
    bool HasActiveSelfEndedBehavior() const;
    bool CanPet() const;

    // Starting a session (the too-hungry rule, then the begin).
    void StartBehavior(BehaviorSession sessionInfo);
    void StartBehavior(bool userInitiated, BaseBehavior& behavior);
    // Called by a behaviour when it ends: its session leaves the active list.
    void BehaviorEnded(BaseBehavior& behavior);

    // The choice.
    void SelectAndStartRandomBehavior();
    BehaviorTypes SelectRandomBehaviorType();
    BaseBehavior* SelectRandomBehaviorOfType(BehaviorTypes type, BaseBehavior* excludeBehavior);

    // Touches and contacts, from the body.
    bool HandleTouchDown(TouchHandler::TouchInfo& info);
    bool HandleLongPress(TouchHandler::TouchInfo& info);
    void HandleTouchMove(TouchHandler::TouchInfo& info);
    void HandleTouchUp(TouchHandler::TouchInfo& info);
    void HandleTouchCancel(TouchHandler::TouchInfo& info);
    void HandleSingleTap(TouchHandler::TouchInfo& info);
    void HandleDoubleTap(TouchHandler::TouchInfo& info);
    void HandleSphereCollision(AmoebaSphere& originatingSphere, const engine::Collision2D& collision,
                               bool onMainBody, bool collisionEnter);
    void HandleSphereTrigger(AmoebaSphere& originatingSphere, engine::Collider2D& collider, bool onMainBody);

    // The reused snapshot of the active sessions.
    const std::vector<BehaviorSession>& GetActiveBehaviorsArray();

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void EnsureBuilt();
    void Shutdown();
    void EndActiveBehaviorWhere(const std::function<bool(BaseBehavior&)>& matches);
    float RandomRange(float a, float b) const { return RandomRangeForChoice(a, b); }

    bool built_ = false;
    bool shutDown_ = false;
    std::vector<std::unique_ptr<BaseBehavior>> owned_;
    std::array<BaseBehavior*, behaviorTypeCount> selectors_{};
    std::array<std::vector<BaseBehavior*>, behaviorTypeCount> lists_;
    std::vector<BaseBehavior*> merged_;
    BaseBehavior* blank_ = nullptr;
    std::vector<BehaviorSession> active_;
    std::deque<BehaviorSession> queue_;
    std::vector<BehaviorSession> sessionPool_;
    std::vector<BehaviorSession> snapshot_ = std::vector<BehaviorSession>(1);
};
