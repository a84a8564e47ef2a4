#pragma once
// "Pong": an amoeba plays the pong table. It walks to its end of the table, takes its paddle with
// its head sphere and moves the paddle by moving its head, against the player or against a second
// amoeba that it invites. How well it plays follows its learned skill "pong": the level sets how
// early it reacts to the ball, how fast it moves and how smoothly it follows the ball, each drawn
// again with an error every half to one and a half seconds. After the championship it celebrates
// or shows defeat, lets go of the paddle and leaves.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class PongItem;
class PickedUpItems;

class PongBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;
    enum class PongState : int {
        Approaching = 0,
        PositionToPlay = 1,
        ReadyToStart = 2,
        Playing = 3,
        CelebratingDance = 4,
        DefeatDance = 5
    };

    static constexpr std::string_view skillID = "pong";

    explicit PongBehavior(BehaviorManager& manager);

    PongState currentState = PongState::Approaching;
    bool isAgainstOtherAmoeba = false;
    FloatRange waitAfterOtherAmoebaLeavesRange{1.5f, 2.0f};
    float skillLevel = 0;
    FloatRange skillErrorStdDev{0.15f, 0.03f};
    float adjustSkillRemain = -1;
    FloatRange adjustSkillDuration{0.5f, 1.5f};
    FloatRange playMovementMultiplierRange{2.2f, 2.8f};
    float playMovementMultiplier = 1;
    FloatRange beginMovementHorzDistanceTowardRange{0.6f, 1.0f};
    float beginMovementHorzDistanceToward = 1;
    FloatRange beginMovementHorzDistanceAwayRange{0.15f, 0.4f};
    float beginMovementHorzDistanceAway = 1;
    FloatRange currentTargetYWeightRange{0.3f, 1.0f};
    float currentTargetYWeight = 1;
    engine::Vector3 target{0.0f};
    static constexpr float maxSqrDistanceForApproach = 100;
    static constexpr float maxSqrDistanceForPlay = 36;
    engine::Ref<PongItem> pongItem;
    std::vector<engine::Ref<PongItem>> allPongItems;
    float gameOverRemain = -1;
    FloatRange gameOverDuration{3.0f, 4.0f};
    FloatRange wagTailDurationRange{0.5f, 1.5f};
    float totalPlayTime = -1;

    // The error draws of the skill: a normal draw of (mean, standard deviation). The game's
    // Gaussian unless a test gives its own.
    std::function<float(float, float)> gaussian;

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();
    static const StateUnits& awardUnitsForChampionshipTable();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    bool IsHighPriority() override { return true; }
    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    bool IsReady() const { return currentState == PongState::ReadyToStart; }
    bool IsAgainstOtherAmoeba() const { return isAgainstOtherAmoeba; }
    bool HasPickedUpPaddle(const engine::Rigidbody2D* paddleRB) const;

    void StartState(PongState state);
    void UpdateCurrentState();
    void AdjustSkillParametersWithError();

private:
    bool ChooseOpponent(PongItem& table);
    void UpdatePlaying(PongItem& table, float deltaTime);
    void StartClosingSteps(int movement);
    engine::Rigidbody2D* PaddleBody() const;
    PickedUpItems* HeadHolds(bool create) const;
};
