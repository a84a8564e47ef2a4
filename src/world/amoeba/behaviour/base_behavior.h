#pragma once
// The base of everything an amoeba can do: eating, playing with a toy, exploring, escaping, the
// type selectors and the blank pause. A behaviour is a plain object that the amoeba's behaviour
// manager makes once and keeps for the amoeba's life; it then runs any number of sessions, each
// from a begin to an end. The base keeps the session's clocks (elapsed time, the stuck watchdog,
// the per-second award, the auto-end countdown), the cached selection weight, and helpers that
// steer the head, pin the anchors, use skills and pick another amoeba.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "base/shell/input/touch_handler.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/amoeba/life/amoeba_skills.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"

class AmoebaController;
class AmoebaMaker;
class AmoebaMaster;
class AmoebaSphere;
class BehaviorManager;
class BehaviorSessionInfo;
class Enclosure;
class TransientPlaygroundItems;

class BaseBehavior {
public:
    // Named selection weights that behaviours return.
    struct BehaviorWeights {
        static constexpr float ZeroWeight = 0, VeryLowWeight = 0.1f, LowWeight = 0.2f, MediumWeight = 0.4f,
                               HighWeight = 0.8f, VeryHighWeight = 1.6f, MaxWeight = 3, ExtremeWeight = 10,
                               UltraExtremeWeight = 30, EscapeUnlikely = 0.33f, EscapeLikely = 1;
    };
    using SelectionWeights = AmoebaStateDynamics::SelectionWeights;
    using StateUnits = AmoebaStateDynamics::StateUnits;

    static constexpr float defaultAutoEndBehaviorDuration = 15;
    static constexpr float defaultEscapeIfMinimalMovementExceeds = 2;
    static constexpr float playerInteractionGoodAwardMultiplier = 2.5f;
    static constexpr float playerInteractionBadAwardMultiplier = 1;

    explicit BaseBehavior(BehaviorManager& behaviorManager);
    virtual ~BaseBehavior() = default;
    BaseBehavior(const BaseBehavior&) = delete;
    BaseBehavior& operator=(const BaseBehavior&) = delete;

    BehaviorManager& behaviorManager;
    float autoEndBehaviorRemain = -1;
    float escapeIfMinimalMovementExceeds = defaultEscapeIfMinimalMovementExceeds;
    float timeSinceLastSuccessful = 0;
    float timeSinceLastAwardUnits = -1;
    float currentSelectionWeight = 0;
    int64_t currentSelectionWeightCalculatedForFrame = -1;
    std::optional<SelectionWeights> selectionWeights;
    std::optional<StateUnits> awardUnitsPerSecond;
    float awardUnitsPerSecondGoodMultiplier = 1;
    float awardUnitsPerSecondBadMultiplier = 1;

    float CurrentBehaviorElapsed() const { return currentBehaviorElapsed_; }
    bool IsRunning() const { return isRunning_; }
    const std::string& BehaviorName() const { return behaviorName_; }
    BehaviorSessionInfo* currentSessionInfo() const { return currentSessionInfo_.get(); }

    // Lifecycle, driven by the manager.
    virtual void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo);
    virtual void EndBehavior();
    virtual void EndSelfEndedBehavior();
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual float GetSelectionWeight() { return CalculateCurrentSelectionWeight(); }
    virtual void HandleSphereCollision(AmoebaSphere& /*originatingSphere*/,
                                       const engine::Collision2D& /*collision*/, bool /*onMainBody*/,
                                       bool /*collisionEnter*/) {}
    virtual void HandleSphereTrigger(AmoebaSphere& /*originatingSphere*/, engine::Collider2D& /*collider*/,
                                     bool /*onMainBody*/) {}
    virtual bool IsHighPriority() { return false; }
    virtual bool RequestEndSelfEndedBehavior(std::optional<std::type_index> /*replacementBehavior*/,
                                             bool /*userInitiated*/, BehaviorSessionInfo* /*sessionInfo*/) {
        return false;
    }
    virtual void Shutdown();
    virtual bool HandleTouchDown(TouchHandler::TouchInfo& /*info*/) { return false; }
    virtual bool HandleLongPress(TouchHandler::TouchInfo& /*info*/) { return false; }
    virtual void HandleTouchMove(TouchHandler::TouchInfo& /*info*/) {}
    virtual void HandleTouchUp(TouchHandler::TouchInfo& /*info*/) {}
    virtual void HandleTouchCancel(TouchHandler::TouchInfo& /*info*/) {}
    virtual void HandleSingleTap(TouchHandler::TouchInfo& /*info*/) {}
    virtual void HandleDoubleTap(TouchHandler::TouchInfo& /*info*/) {}
    virtual bool AllowPetting() { return true; }

    // Called by the manager each frame before Update, while running.
    void PreUpdate();

    // Locators, through the manager's object; asked afresh at every use.
    AmoebaController* amoebaController() const;
    AmoebaMaker* amoebaMaker() const;
    AmoebaMaster* amoebaMaster() const;
    AmoebaStateDynamics* stateDynamics() const;
    // The manager's and the maker's objects (null without a maker), for the place's locators below.
    AmoebaObject& managerObject() const;
    AmoebaObject* makerObject() const;
    // The enclosure (the manager's) and the temporary items (the maker's), for the behaviours of
    // the place, where these classes are complete.
    template <class T = Enclosure>
    T* enclosure() const {
        return managerObject().template enclosure<T>();
    }
    template <class T = TransientPlaygroundItems>
    T* transientItems() const {
        AmoebaObject* maker = makerObject();
        return maker ? maker->template transientItems<T>() : nullptr;
    }

    // Timers and awards.
    void StartAutoEndBehavior(float duration);
    void IgnoreAutoEndBehavior() { autoEndBehaviorRemain = -1; }
    void StartEscapeIfMinimalMovementExceeds(float duration);
    void IgnoreEscapeIfMinimalMovementExceeds() { escapeIfMinimalMovementExceeds = -1; }
    void StartAwardingStateUnits();
    void StopAwardingStateUnits(bool rewardRemaining);
    void AwardStateUnits(float deltaTime);
    void UseDefaultPlayerInteractionMultipliers();
    void ResetAwardUnitsPerSecondMultipliers();
    static engine::DateTime CalculateEndTimeFromNow(float seconds);
    void MarkAsSelfEndedBehavior(bool selfEnded) { isSelfEndedBehavior_ = selfEnded; }
    bool IsSelfEndedBehavior() const { return isSelfEndedBehavior_; }

    float CalculateCurrentSelectionWeight();

    // Head, anchors and body.
    void SeekObjectWithHead(engine::GameObject* obj, engine::Vector3 offset, bool unfixAnchors);
    void EndSeekingWithHead(engine::GameObject* obj, bool fixAnchors);
    void FixAnchors(bool fix);
    void ClearAllVelocities();
    float SqrMagnitudeToPosition(engine::Vector3 pos) const;
    void UpdateCircleTarget(engine::Vector3 target, bool clockwise, float elapsedFrac);
    bool BestToCircleClockwise(engine::Vector3 target) const;
    // The direction in which UpdateCircleTarget steers the head (z 0).
    static engine::Vector3 CircleDirection(engine::Vector3 headPosition, engine::Vector3 target,
                                           bool clockwise, float elapsedFrac);

    // Skills; the first group does nothing without a skills object.
    void AddSkill(std::string_view skillID, const AmoebaSkills::Weights& startingWeights,
                  float startingMaxValue, const AmoebaSkills::Weights& learningWeights, double expertDuration,
                  double forgetSeparation, double forgetSessions, const Range::FloatRange& overshootRange);
    void AddSimpleSkill(std::string_view skillID, float startingValue);
    void SetSimpleSkillCurrentValue(std::string_view skillID, float value);
    float MarkStartOfSkillSessionWithNewSkillLevel(std::string_view skillID);
    float GetSkillLevel(std::string_view skillID) const;
    void SetSkillLevel(std::string_view skillID, float skillLevel);
    void AddSkillExperience(std::string_view skillID, double experienceDuration);

    // Another amoeba of the playground, or null.
    AmoebaMaker* GetRandomOtherAmoeba(bool onlyIfNoHighPriorityBehavior,
                                      std::optional<std::type_index> nonActiveBehavior = std::nullopt) const;
    AmoebaController* GetRandomOtherAmoebaController(
        bool onlyIfNoHighPriorityBehavior,
        std::optional<std::type_index> nonActiveBehavior = std::nullopt) const;

protected:
    void SetBehaviorName(std::string name) { behaviorName_ = std::move(name); }
    // The instance keeps the table without its zero rows; null keeps the weight at 0.
    void SetSelectionWeights(const SelectionWeights* table);
    void SetAwardUnitsPerSecond(const StateUnits* table);
    AmoebaSphere* headSphere() const;

private:
    friend class BehaviorManager;
    float currentBehaviorElapsed_ = 0;
    bool isRunning_ = false;
    bool isSelfEndedBehavior_ = false;
    std::string behaviorName_;
    std::shared_ptr<BehaviorSessionInfo> currentSessionInfo_;
};
