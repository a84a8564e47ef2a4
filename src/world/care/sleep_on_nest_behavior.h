/*
 * Holds the states, timers and limits that the sleep cycle works with. The ranges give the bounds
 * from which a countdown is drawn on entering a state or phase, and the fields ending in Remain
 * hold what is left of it. Distances with Sqr in their name are squared and must be compared with
 * squared lengths.
 */
#pragma once
// "Sleep On Nest": the amoeba walks to a sleep place (an amoeba nest or an egg nest), settles its
// body inside it, sleeps with closed eyes and heavy head and tail, twitches in its sleep, can be
// woken for a moment by the player and wakes up by itself. While asleep it refuses to be replaced.

#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/transform.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/care/sleep_playground_item.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/playground_item.h"

class SleepOnNestBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    enum class NestState {
        MoveToNest = 0,
        PositionInNest = 1,
        ForcePositionInNest = 2,
        PrepareToSleep = 3,
        Sleep = 4,
        TemporaryAwake = 5,
        AwakeBeforeStopping = 6
    };
    using FloatRange = Range::FloatRange;

    explicit SleepOnNestBehavior(BehaviorManager& manager);

    bool allowEggNests = true;
    // The known sleep places (amoeba nests first, then egg nests), held by handles.
    std::vector<engine::Ref<PlaygroundItem>> allNests;
    // Written by EnterState alone, which also sets up the timers and the body to match.
    NestState currentState = NestState::MoveToNest;
    // Shared by the states and drawn anew by most of them; in Sleep it only times the closing of
    // the eyes.
    float currentRemain = 0;
    // Runs inside TemporaryAwake and ends the head movement before currentRemain ends the state.
    float subRemain = 0;
    FloatRange positionInNestDuration{4, 6};
    FloatRange forcePositionInNestDuration{3, 4};
    static constexpr float minDistToSleepDuringForcePosition = 0.5f;
    static constexpr float nudgeDistanceToKeepAmoebaInside = 0.5f;
    engine::Vector2 nestStartingPosition{0.0f};
    static constexpr float maxNestSqrMovementToRestart = 1.0f;
    static constexpr float minDistForForcePositionInNest = 20;
    static constexpr float sqrDistToCenterToStartSleepWhenEmpty = 64;
    static constexpr float sqrDistToCenterToStartSleepWhenNotEmpty = 144;
    static constexpr float sleepMassMultiplier = 20;
    static constexpr float sleepDragMultiplier = 20;
    FloatRange sleepDuration{15, 90};
    // Counts only from zero upwards; -1 stands for a sleep time that has not started.
    float sleepRemain = -1;
    FloatRange twitchAngle{30, 40};
    // Twitch turns backwards below a fixed 0.25, so both directions are equally likely only while
    // this stays at 0.5.
    float twitchProbability = 0.5f;
    FloatRange twitchDuration{5, 15};
    FloatRange firstTwitchDuration{10, 20};
    float twitchRemain = 0;
    FloatRange temporaryAwakeDuration{2, 4};
    FloatRange temporaryAwakeEndMovementsDuration{1, 2};
    FloatRange temporaryAwakeEndStretchDuration{0.5f, 1};
    FloatRange prepareToSleepDuration{2.5f, 3};
    // Equal bounds make this a fixed half second.
    FloatRange closeEyesDuration{0.5f, 0.5f};
    static constexpr float sqrDistToReachRestingPoint = 25;
    FloatRange awakeBeforeStoppingDuration{1, 3};

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    // Gives null for an empty handle, so callers must test the result.
    SleepPlaygroundItem* amoebaNest() const { return dynamic_cast<SleepPlaygroundItem*>(_amoebaNest.get()); }
    void setAmoebaNest(SleepPlaygroundItem* nest);
    PlaygroundItem* Nest() const;

    void Shutdown() override;
    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    void FixedUpdate() override;
    float GetSelectionWeight() override;
    // Only real sleep has high priority; on the way to the nest or while briefly awake the
    // behaviour has none.
    bool IsHighPriority() override { return IsRunning() && currentState == NestState::Sleep; }
    bool RequestEndSelfEndedBehavior(std::optional<std::type_index> replacementBehavior, bool userInitiated,
                                     BehaviorSessionInfo* sessionInfo) override;
    bool HandleTouchDown(TouchHandler::TouchInfo& info) override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void EnterState(NestState state);

private:
    bool NestMoved();
    void KeepInside();
    void Twitch();
    void ResetHeadAndTail(float massMultiplier, float dragMultiplier);
    float HeadSqrDistance(const engine::Vector3& point) const;
    engine::Vector3 NestPosition() const;

    // The handle gives null once the item is destroyed. Change it through setAmoebaNest, which
    // keeps the in-use marks right.
    engine::Ref<PlaygroundItem> _amoebaNest;
};
