/*
 * Stateless helpers for board-playing amoebas: two shared weight tables, the arithmetic of skill,
 * and the head movements for approaching, watching and waiting at a board. The movement helpers
 * accept a null head.
 */
#include "activities/toys/boardgames/two_seat_board_play.h"

#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/playground/playground_item.h"

using Movement = AmoebaSphere::LocalMovement;

namespace two_seat_board_play {

const BaseBehavior::SelectionWeights& SelectionWeights() {
    static const BaseBehavior::SelectionWeights table = [] {
        BaseBehavior::SelectionWeights weights;
        for (const char* key : {"int", "fri", "moo", "bor"})
            weights.emplace(key, AmoebaStateDynamics::SelectionWeightEntry(
                                     1.0f, AmoebaStateDynamics::GraphType::Linear, 1.0f));
        return weights;
    }();
    return table;
}

const BaseBehavior::StateUnits& AwardUnitsPerSecond() {
    static const BaseBehavior::StateUnits table{{"moo", 1.0f}, {"str", -1.0f}, {"bor", -1.0f}};
    return table;
}

// The gene shifts the stored skill by up to adjustFactor either way if it lies in 0 to 1. Skill
// 0.4, gene 0.75 and factor 0.2 give 0.5; without a gene entry the neutral 0.5 adds nothing.
float SkillLevelWithIntelligence(const BaseBehavior& behavior, std::string_view skillID, float adjustFactor) {
    float genetic = 0.5f;
    if (AmoebaMaker* maker = behavior.amoebaMaker(); maker && maker->stateDynamics)
        if (const auto* entry = maker->stateDynamics->GeneticEntry("int")) genetic = entry->geneticValue;
    return std::clamp(behavior.GetSkillLevel(skillID) + (genetic - 0.5f) * 2.0f * adjustFactor, 0.0f, 1.0f);
}

float SkillDelta(bool win, bool tie, const Range::FloatRange& winRange, const Range::FloatRange& tieRange,
                 const Range::FloatRange& loseRange) {
    // A win takes precedence if both flags are set. With winAdjustRange and loseAdjustRange of
    // TwoSeatBoardBehavior, a win yields a negative change and a loss a positive one.
    return win   ? winRange.RandomValueInRange()
           : tie ? tieRange.RandomValueInRange()
                 : loseRange.RandomValueInRange();
}

void MoveHeadTowards(AmoebaSphere* head, engine::Vector2 target) {
    if (head)
        head->MoveToTargetPosition(engine::Vector3(target, 0.0f), true, -1.0f,
                                   AmoebaSphere::LocomotionStyle::InchWorm, true);
}

void LookAtBoardOnlyWhileWaiting(AmoebaSphere* head, PlaygroundItem* board, bool waitingForTurn) {
    if (!head) return;
    // A null board takes the other branch, which also clears an earlier look target, so call this
    // again whenever the turn changes.
    if (waitingForTurn && board) {
        head->headLookObject = &board->gameObject();
        head->StartLocalMovement(Movement::LookAt, board);
    } else {
        head->headLookObject.reset();
        head->EndLocalMovement(Movement::LookAt);
    }
}

void StartWaitingMovements(BaseBehavior& behavior, AmoebaSphere* head, float movementProb) {
    // Anchors are fixed even when there is no head to animate.
    behavior.FixAnchors(true);
    if (head) {
        head->EndMoveTo(false);
        // The draw decides whether an idle movement starts at all; a probability of 0 starts none.
        if (engine::Random::value() < movementProb)
            head->StartLocalMovement(engine::Random::Range(0, 2) == 0 ? Movement::WagTail
                                                                      : Movement::HeadBob);
    }
}

}  // namespace two_seat_board_play
