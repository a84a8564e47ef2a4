/*
 * Checks how an amoeba picks the two cards of its turn, from the pure rules for memory length,
 * start index and offsets up to whole plans on a board. The rule tests call static functions
 * without a fixture. The board tests seat two amoebas that do not play, write the flip history
 * directly into the cards and then have the board plan a turn or try a single strategy. Choices
 * that depend on chance are repeated many times or have their random source replaced.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "activities/toys/boardgames/card_match_behavior.h"
#include "activities/toys/boardgames/card_match_item.h"
#include "base/ui/helpers/random_number.h"
#include "board_fixture.h"

namespace {

class CardSelectionTest : public board_test::BoardTest {
protected:
    // A 4 x 4 board with two idle amoebas seated, seat 0 to play.
    CardMatchItem& Seated(int level = 1) {
        CardMatchItem& board = MakeCardMatch();
        board.UpdateDifficultyLevelWithNewGame(level);
        for (engine::Vector3 at : {engine::Vector3(-45, 0, 0), engine::Vector3(45, 0, 0)}) {
            AmoebaMaker& amoeba = MakeAmoebaAt(at);
            Manager(amoeba).EndActiveBehaviors();
            // The long blank behaviour keeps the amoeba from playing by itself, so the cards and
            // the plan change only through the test.
            Manager(amoeba).StartBlankBehavior(false, 1e9);
            board.AddInUse(amoeba);
        }
        return board;
    }
    // Marks a card as flipped at flip number `number` of this game.
    static void Seen(CardMatchItem& board, CardMatchCard& card, int number) {
        card.flippedNumbers.push_back(number);
        // The counter is the number the next flip will get, so it has to stay above every recorded
        // one. Taking the maximum allows flips to be recorded in any order.
        board.NumberOfFlips = std::max(board.NumberOfFlips, number + 1);
    }
    static void Plan(CardMatchItem& board) {
        // Emptied first, so that the cards read afterwards come from this plan and not from an
        // earlier one.
        board.currentTurnCards.clear();
        board.CalculateTurn();
    }
};

TEST(CardSelectionRules, MemoryLengthInterpolatesAndRoundsHalvesToEven) {
    struct Case {
        float skill, draw;
        int length;
    };
    // The draw moves between a lower and an upper length, and both grow with skill: 2 to 4 at
    // skill 0, 7 to 15 at skill 1. Skill 0.5 gives 4.5 to 9.5, which rounds to 4 and 10, as halves
    // go to the even number. Skill -0.15 is extrapolated, not clamped: 2 - 0.75 = 1.25 gives 1,
    // and 4 - 1.65 = 2.35 gives 2.
    for (const Case& c : {Case{0.0f, 0.0f, 2}, Case{0.0f, 1.0f, 4}, Case{1.0f, 0.0f, 7}, Case{1.0f, 1.0f, 15},
                          Case{0.5f, 0.0f, 4}, Case{0.5f, 1.0f, 10}, Case{0.0f, 0.25f, 2},
                          Case{-0.15f, 0.0f, 1}, Case{-0.15f, 1.0f, 2}})
        EXPECT_EQ(CardMatchItem::HistoryLengthFor(c.skill, c.draw), c.length) << c.skill << " " << c.draw;
}

TEST(CardSelectionRules, StartIndexSharesBySkill) {
    struct Row {
        float skill;
        std::array<double, 6> shares;
    };
    engine::Random::InitState(7);
    // Skill moves the mean from 1 to 0 and narrows the deviation from 0.7 to 0.2. An unskilled
    // player therefore mostly lands on the last index and a skilled one on the first, while skill
    // 0.5 has its mean in the middle and gives symmetric shares.
    for (const Row& row : {Row{0.0f, {0.099, 0.059, 0.079, 0.097, 0.109, 0.557}},
                           Row{0.5f, {0.187, 0.141, 0.172, 0.172, 0.141, 0.187}},
                           Row{1.0f, {0.691, 0.242, 0.061, 0.006, 0, 0}}}) {
        std::array<int, 6> counts{};
        // With this many draws the standard error of a share is at most about 0.0011, so the
        // tolerance of 0.01 leaves ample room for chance.
        constexpr int draws = 200000;
        for (int n = 0; n < draws; ++n)
            ++counts[size_t(CardMatchItem::StartIndexForGaussian(
                RandomNumber::RandomGaussian(1 - row.skill, 0.7f - 0.5f * row.skill), 6))];
        for (size_t index = 0; index < 6; ++index)
            EXPECT_NEAR(double(counts[index]) / draws, row.shares[index], 0.01) << row.skill << " " << index;
    }
}

TEST(CardSelectionRules, OffsetsAroundThePartnerKeepTheSignOfTheDividend) {
    // The table equals (shift + step) % 3 - 1 with the C++ remainder. Shift -1 at step 0 gives -1
    // - 1 = -2, where a modulo that is never negative would give 2 - 1 = 1.
    const std::map<int, std::array<int, 3>> table{{-1, {-2, -1, 0}}, {0, {-1, 0, 1}}, {1, {0, 1, -1}}};
    for (const auto& [shift, offsets] : table)
        for (int step = 0; step < 3; ++step)
            EXPECT_EQ(CardMatchItem::NearOffset(shift, step), offsets[size_t(step)]) << shift << " " << step;
}

TEST_F(CardSelectionTest, TheFirstTurnFlipsTwoUnseenCards) {
    CardMatchItem& board = Seated();
    // Planning flips nothing, so the same untouched board can be planned fifty times to cover
    // different random choices. A last flip number of -1 means the card has not been flipped in
    // this game.
    for (int n = 0; n < 50; ++n) {
        Plan(board);
        ASSERT_EQ(board.currentTurnCards.size(), 2u);
        EXPECT_NE(board.currentTurnCards[0].get(), board.currentTurnCards[1].get());
        for (auto& card : board.currentTurnCards) EXPECT_EQ(card.get()->LastFlipNumber(), -1);
    }
}

TEST_F(CardSelectionTest, ASkilledAmoebaTakesTheMoreRecentRememberedPairEarlierShownCardFirst) {
    CardMatchItem& board = Seated();
    // Two pairs fully seen: pair A at flips 0 and 1, pair B at flips 3 and 2.
    CardMatchCard* a1 = board.cards[0].get();
    CardMatchCard* a2 = a1->matchingCard.get();
    CardMatchCard* b1 = nullptr;
    for (auto& ref : board.cards)
        if (ref.get() != a1 && ref.get() != a2) b1 = ref.get();
    CardMatchCard* b2 = b1->matchingCard.get();
    Seen(board, *a1, 0);
    Seen(board, *a2, 1);
    Seen(board, *b2, 2);
    Seen(board, *b1, 3);
    // Skill 1: memory of 7 to 15 flips holds all four.
    board.randomGaussian = [](float, float) { return 0.0f; };
    board.PlayerAt(0)->behavior()->SetSkillLevel(CardMatchBehavior::skillID, 1.0f);
    Plan(board);
    ASSERT_EQ(board.currentTurnCards.size(), 2u);
    EXPECT_EQ(board.currentTurnCards[0].get(), b2);
    EXPECT_EQ(board.currentTurnCards[1].get(), b1);
    EXPECT_GE(board.SecondFlipWaitDuration(), 0.0f);
    EXPECT_LE(board.SecondFlipWaitDuration(), 0.25f);
}

TEST_F(CardSelectionTest, FlippedRecentlyCountsTheLastFlipsOfBothSeats) {
    CardMatchItem& board = Seated();
    CardMatchCard& card = *board.cards[3].get();
    EXPECT_FALSE(board.HasFlippedRecently(card, -1));
    Seen(board, card, 4);
    // With ten flips made, the last six are numbers 4 to 9 and include this card's flip 4; the
    // last five start at 5 and miss it. A length of -1 sets no limit, so it asks whether the card
    // was flipped at all.
    board.NumberOfFlips = 10;
    EXPECT_TRUE(board.HasFlippedRecently(card, -1));
    EXPECT_TRUE(board.HasFlippedRecently(card, 6));
    EXPECT_FALSE(board.HasFlippedRecently(card, 5));
}

TEST_F(CardSelectionTest, ThePlanHoldsTwoCardsWheneverTwoAreNotHidden) {
    CardMatchItem& board = Seated(0);
    engine::Random::InitState(11);
    for (int round = 0; round < 200; ++round) {
        // Some cards gone, some seen.
        board.AssignFaces();
        board.NumberOfFlips = 0;
        // Found pairs are gone together; other cards may have been seen.
        for (auto& ref : board.cards) {
            CardMatchCard* card = ref.get();
            const int roll = engine::Random::Range(0, 4);
            CardMatchCard* partner = card->matchingCard.get();
            // A pair is removed only if the partner has not been seen in this round, and both
            // cards go together, as they would after a find.
            if (roll == 0 && partner && !card->IsHidden() && partner->LastFlipNumber() < 0) {
                for (CardMatchCard* gone : {card, partner}) {
                    Seen(board, *gone, board.NumberOfFlips);
                    gone->currentState = CardMatchCard::CardState::Hidden;
                }
            } else if (roll == 1 && !card->IsHidden()) {
                Seen(board, *card, board.NumberOfFlips);
            }
        }
        int showing = 0;
        for (auto& ref : board.cards) showing += !ref.get()->IsHidden();
        // These two may already be hidden, so the plan also has to cope with a previous turn whose
        // cards are gone.
        board.previousTurnCards = {board.cards[0], board.cards[1]};
        Plan(board);
        // Cards leave in twos from a grid of nine, so a single one may be all that remains; then
        // there are no two cards to ask for.
        if (showing >= 2) {
            ASSERT_EQ(board.currentTurnCards.size(), 2u) << round;
            EXPECT_FALSE(board.currentTurnCards[0].get()->IsHidden());
            EXPECT_FALSE(board.currentTurnCards[1].get()->IsHidden());
            EXPECT_NE(board.currentTurnCards[0].get(), board.currentTurnCards[1].get());
        }
    }
}

TEST_F(CardSelectionTest, SetAsCurrentTurnCardsRefusesNoneAndTwiceTheSame) {
    CardMatchItem& board = Seated();
    board.currentTurnCards.clear();
    CardMatchCard* a = board.cards[0].get();
    CardMatchCard* b = board.cards[1].get();
    EXPECT_FALSE(board.SetAsCurrentTurnCards(nullptr, nullptr, 1));
    EXPECT_FALSE(board.SetAsCurrentTurnCards(a, a, 1));
    EXPECT_TRUE(board.currentTurnCards.empty());
    // One card is not yet a full turn, so the call reports false; the next call supplies the other
    // card and its wait time is the one that counts.
    EXPECT_FALSE(board.SetAsCurrentTurnCards(a, nullptr, 0.3f));
    EXPECT_TRUE(board.SetAsCurrentTurnCards(nullptr, b, 0.4f));
    EXPECT_FLOAT_EQ(board.waitForSecondFlip, 0.4f);
    // Each pair is met once, from its earlier card.
    CardMatchCard* partner = a->matchingCard.get();
    if (partner) {
        // The search runs forward in reading order, row before column. With a at column 3 of row 0
        // and its partner at column 0 of row 1, a finds the partner and the partner finds nothing.
        EXPECT_EQ(board.FindMatchingCardAfter(*a) == partner,
                  partner->j > a->j || (partner->j == a->j && partner->i > a->i));
        EXPECT_TRUE((board.FindMatchingCardAfter(*a) == nullptr) !=
                    (board.FindMatchingCardAfter(*partner) == nullptr));
    }
}

TEST_F(CardSelectionTest, TheNearPreviousStrategyIsSkippedAfterAFoundPair) {
    CardMatchItem& board = Seated();
    CardMatchCard* a = board.cards[0].get();
    CardMatchCard* b = a->matchingCard.get();
    // The previous two cards are partners of each other, so neither points to a card still to be
    // found.
    board.previousTurnCards = {a, b};
    a->currentState = CardMatchCard::CardState::Hidden;
    board.currentTurnCards.clear();
    EXPECT_FALSE(board.TryNearPreviousFlipMatch());
    // After two different cards its first card is the partner of one of them or a card near it.
    a->currentState = CardMatchCard::CardState::Rest;
    CardMatchCard* c = nullptr;
    for (auto& ref : board.cards)
        if (ref.get() != a && ref.get() != b && ref.get()->matchingCard.get()) c = ref.get();
    Seen(board, *a, 0);
    Seen(board, *c, 1);
    Seen(board, *b, 2);
    Seen(board, *c->matchingCard.get(), 3);
    board.previousTurnCards = {a, c};
    for (int n = 0; n < 100; ++n) {
        board.currentTurnCards.clear();
        ASSERT_TRUE(board.TryNearPreviousFlipMatch());
        const CardMatchCard* first = board.currentTurnCards[0].get();
        bool near = false;
        // The bound is 2 because the offsets around a partner range from -2 to 1 in a direction.
        for (const CardMatchCard* m : {b, c->matchingCard.get()})
            near = near || (std::abs(first->i - m->i) <= 2 && std::abs(first->j - m->j) <= 2);
        EXPECT_TRUE(near);
    }
}

}  // namespace
