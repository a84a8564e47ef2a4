#pragma once
// What the tic-tac-toe and card match behaviours hold alike: the boards they know and the one they
// play, the timers of their play, the tuning of the strike, the dance and the skill, and the
// partner invited to the other seat. The functions of two_seat_board_play.h work on these fields;
// each game adds its own states, timings and steps.

#include <optional>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class AmoebaMaker;

template <class Board>
class TwoSeatBoardBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;

    static constexpr float waitForUserRestartDuration = 5.0f;
    static constexpr float movementWhileWaitingProb = 0.5f;
    static constexpr float sqrDistanceForTarget = 25.0f;
    static constexpr float sqrDistanceForMark = 16.0f;
    static constexpr float skillAdjustFactor = 0.2f;
    static constexpr float startingSkill = 0.25f;

    explicit TwoSeatBoardBehavior(BehaviorManager& manager) : BaseBehavior(manager) {}

    std::vector<engine::Ref<Board>> allBoards;
    float currentRemain = 0;
    FloatRange waitToEndDuration{1.0f, 1.5f};
    engine::Ref<Board> currentBoard;
    bool isAgainstOtherAmoeba = false;
    std::optional<engine::Vector3> madeMarkPosition;
    bool endBehaviorWhenReady = false;
    bool restartGameWhenReady = false;
    bool waitForUserRestartWhenReady = false;
    FloatRange danceDuration{3.0f, 6.0f};
    float danceRemain = 0;
    FloatRange pullBackBeforeMarkDuration{0.1f, 0.2f};
    FloatRange pullBackAfterMarkDuration{0.2f, 0.35f};
    float continueGameProb = 0.5f;
    FloatRange winAdjustRange{-0.1f, -0.2f};
    FloatRange loseAdjustRange{0.1f, 0.2f};
    FloatRange tieAdjustRange{-0.175f, 0.1f};
    // The amoeba invited to the other seat, until it has taken it.
    engine::Ref<AmoebaMaker> invitedPartner;

    bool IsHighPriority() override { return true; }
};
