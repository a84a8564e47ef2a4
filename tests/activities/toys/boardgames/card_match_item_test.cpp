/*
 * Plays whole games on the card match board and checks its rules: grid size and saved level,
 * dealing, turns and scores, the end and restart, seating, touch input and the places where
 * amoebas stand. Most games run with amoebas held idle, so that the test flips the cards itself
 * and then advances the clock for the board to judge them. Seating has to come before flipping,
 * since a game starts once both seats are taken.
 */
#include "activities/toys/boardgames/card_match_item.h"

#include <gtest/gtest.h>

#include <set>

#include "activities/toys/boardgames/card_match_behavior.h"
#include "base/storage/amoeba_file.h"
#include "board_fixture.h"
#include "engine/core/guid.h"
#include "engine/core/log.h"

namespace {

using GameState = CardMatchItem::GameState;
using Side = CardMatchItem::BoardPosition;
using engine::Vector2;

class CardMatchBoardTest : public board_test::BoardTest {
protected:
    // Two amoebas on the seats: a full board starts its game with seat 0.
    // An amoeba that does nothing by itself, so that the test plays the board alone.
    AmoebaMaker& IdleAmoebaAt(engine::Vector3 at) {
        AmoebaMaker& amoeba = MakeAmoebaAt(at);
        Manager(amoeba).EndActiveBehaviors();
        // A blank behaviour of 1e9 seconds outlasts any test, so the amoeba does not start a game
        // of its own choice.
        Manager(amoeba).StartBlankBehavior(false, 1e9);
        return amoeba;
    }
    CardMatchItem& TwoAmoebaBoard(int level) {
        CardMatchItem& board = MakeCardMatch();
        board.UpdateDifficultyLevelWithNewGame(level);
        game.Step(2);
        // The amoebas are made once and reused, so a test can call this for several boards in
        // turn. It has to take them off the old board first.
        if (!first) first = &IdleAmoebaAt({-45, 0, 0});
        if (!second) second = &IdleAmoebaAt({45, 0, 0});
        board.AddInUse(*first);
        board.AddInUse(*second);
        game.Step(2);
        return board;
    }
    static std::vector<CardMatchCard*> Showing(CardMatchItem& board) {
        std::vector<CardMatchCard*> out;
        for (auto& ref : board.cards)
            if (CardMatchCard* card = ref.get(); card && !card->IsHidden()) out.push_back(card);
        return out;
    }
    static std::pair<CardMatchCard*, CardMatchCard*> APair(CardMatchItem& board) {
        // A partner is not checked for being hidden, because found pairs disappear together. With
        // no pair left the result is two nulls, which Flip reports as a failure.
        for (CardMatchCard* card : Showing(board))
            if (card->matchingCard.get()) return {card, card->matchingCard.get()};
        return {nullptr, nullptr};
    }
    static std::pair<CardMatchCard*, CardMatchCard*> AWrongPair(CardMatchItem& board) {
        std::vector<CardMatchCard*> cards = Showing(board);
        for (CardMatchCard* a : cards)
            for (CardMatchCard* b : cards)
                if (a != b && a->matchingCard.get() != b) return {a, b};
        return {nullptr, nullptr};
    }
    // Flips two cards and lets the board judge them.
    void Flip(std::pair<CardMatchCard*, CardMatchCard*> cards, double wait = 1.6) {
        ASSERT_NE(cards.first, nullptr);
        ASSERT_NE(cards.second, nullptr);
        cards.first->FlipCard();
        cards.second->FlipCard();
        game.Advance(wait, 0.05f);
    }
    // Not owned here; null until TwoAmoebaBoard first runs.
    AmoebaMaker* first = nullptr;
    AmoebaMaker* second = nullptr;
};

TEST_F(CardMatchBoardTest, ANewBoardIsMediumAndWritesNoFileUntilTheLevelChanges) {
    auto owned = std::make_shared<SingleOwnedItemInstance>();
    owned->guid = engine::Guid::NewGuid();
    owned->sku = "item_cardmatch";
    CardMatchItem& board = MakeCardMatch({0, 0, 0}, owned);
    EXPECT_EQ(board.cellsI, 4);
    EXPECT_EQ(board.cellsJ, 4);
    EXPECT_EQ(board.cards.size(), 16u);
    EXPECT_EQ(board.difficultyText.get()->text(), "Medium");
    EXPECT_EQ(board.currentState, GameState::None);
    EXPECT_FALSE(AmoebaFile::LoadPlaygroundItemState(owned->guid).has_value());
    board.UpdateDifficultyLevelWithNewGame(2);
    EXPECT_EQ(board.cards.size(), 25u);
    EXPECT_EQ(board.difficultyText.get()->text(), "Hard");
    // Saves are held back until flushed, so the file can be read only after this.
    AmoebaFile::FlushPendingSaves();
    std::optional<std::any> saved = AmoebaFile::LoadPlaygroundItemState(owned->guid);
    ASSERT_TRUE(saved.has_value());
    // The pointer form of any_cast yields null for another type instead of throwing, which the
    // assertion below relies on.
    const CardMatchInfo* info = std::any_cast<CardMatchInfo>(&*saved);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->difficultyLevel, 2);
    EXPECT_EQ(info->versionCode, 0);
}

TEST_F(CardMatchBoardTest, TheDifficultyTable) {
    struct Row {
        int level, size;
        const char* label;
        float adjust;
    };
    // Levels outside 0 to 2, above or below, fall back to the medium row.
    for (const Row& row : {Row{0, 3, "Easy", -0.15f}, Row{1, 4, "Medium", 0.0f}, Row{2, 5, "Hard", 0.1f},
                           Row{7, 4, "Medium", 0.0f}, Row{-3, 4, "Medium", 0.0f}}) {
        const CardMatchItem::Difficulty d = CardMatchItem::DifficultyFor(row.level);
        EXPECT_EQ(d.size, row.size) << row.level;
        EXPECT_STREQ(d.label, row.label);
        EXPECT_FLOAT_EQ(d.skillAdjust, row.adjust);
    }
    // A saved level 7 plays 4 x 4.
    CardMatchItem& board = MakeCardMatch();
    board.cardMatchInfo.difficultyLevel = 7;
    // Passing -1 keeps the stored level, so the 7 set above is what gets looked up.
    board.UpdateDifficultyLevelWithNewGame(-1);
    EXPECT_EQ(board.cards.size(), 16u);
    EXPECT_FLOAT_EQ(board.SkillAdjustForDifficulty(), 0.0f);
}

TEST_F(CardMatchBoardTest, TheTemplateDealsFromAtLeastTwelveDifferentFaces) {
    CardMatchItem& board = MakeCardMatch();
    std::set<const engine::Sprite*> faces;
    // The set counts a sprite that is listed twice only once. Twelve is what the largest grid
    // needs: 25 cards make 12 pairs and one single card.
    for (const auto& face : board.cardFrontSprites) faces.insert(face.get());
    EXPECT_GE(faces.size(), 12u);
    // The single card's face must not be among those dealt in pairs, or it would look like part of
    // one.
    EXPECT_EQ(faces.count(board.noMatchingFrontSprite.get()), 0u);
    EXPECT_EQ(faces.count(board.cardBackSprite.get()), 0u);
}

TEST_F(CardMatchBoardTest, EachSizeEndsWhenAllItsPairsAreFoundAndEqualScoresTie) {
    struct Row {
        int level, pairs;
    };
    // The number of pairs is half the cards rounded down: 9 gives 4, 16 gives 8 and 25 gives 12.
    // All are even, so the two seats can share them equally.
    for (const Row& row : {Row{0, 4}, Row{1, 8}, Row{2, 12}}) {
        CardMatchItem& board = TwoAmoebaBoard(row.level);
        ASSERT_EQ(board.currentState, GameState::WaitingForSelection) << row.level;
        EXPECT_EQ(board.currentPlayerIndex(), 0);
        // Seat 0 finds half the pairs in one run (a pair keeps the turn), passes the turn with a
        // wrong pair, and seat 1 finds the other half.
        for (int seat = 0; seat < 2; ++seat) {
            for (int found = 0; found < row.pairs / 2; ++found) {
                EXPECT_FALSE(board.IsFinished());
                Flip(APair(board));
                // The last pair ends the game, after which there is no turn left to check.
                if (!board.IsFinished()) {
                    EXPECT_EQ(board.currentPlayerIndex(), seat) << "a pair keeps the turn";
                }
            }
            if (seat == 0) {
                Flip(AWrongPair(board));
                EXPECT_EQ(board.currentPlayerIndex(), 1);
            }
        }
        EXPECT_TRUE(board.IsFinished()) << row.level;
        EXPECT_TRUE(board.gameTied);
        EXPECT_EQ(board.PlayerAt(0)->Score(), row.pairs / 2);
        EXPECT_EQ(board.resultText.get()->text(), "Tie!");
        EXPECT_FALSE(board.scoreBoard.get()->activeSelf());
        // The shared amoebas must leave their seats before the next size can seat them, and the
        // old board is destroyed at once so that it does not stay in the enclosure beside the new
        // one.
        board.RemoveInUse(*first);
        board.RemoveInUse(*second);
        engine::DestroyImmediate(board.container.get()->gameObject());
    }
}

TEST_F(CardMatchBoardTest, TheCardWithoutAPartnerAlwaysFailsAndTheWinnerStartsTheNextGame) {
    CardMatchItem& board = TwoAmoebaBoard(0);
    CardMatchCard* lone = nullptr;
    for (auto& ref : board.cards)
        if (!ref.get()->matchingCard.get()) lone = ref.get();
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(lone->cardFrontSprite, board.noMatchingFrontSprite);
    EXPECT_EQ(board.pairsDealt, 4);
    CardMatchCard* other = APair(board).first;
    // The mismatch passes the turn to seat 1, which then keeps it by finding all four pairs and
    // wins 4 to 0.
    Flip({lone, other});
    EXPECT_EQ(board.currentPlayerIndex(), 1);
    EXPECT_EQ(board.PlayerAt(0)->Score() + board.PlayerAt(1)->Score(), 0);
    for (int n = 0; n < 3; ++n) Flip(APair(board));
    // The end shows once the last pair's second has passed.
    Flip(APair(board), 0.95);
    EXPECT_FALSE(board.IsFinished());
    game.Advance(0.1, 0.05f);
    ASSERT_TRUE(board.IsFinished());
    EXPECT_EQ(board.winningPlayer.get(), board.PlayerAt(1));
    EXPECT_TRUE(board.DidWin(*board.PlayerAt(1)->amoeba()));
    EXPECT_FALSE(lone->IsHidden());
    // Taps in the 1.5 s after the end are ignored; a later one starts the next game.
    game.Advance(1.0);
    board.BoardTap();
    EXPECT_TRUE(board.IsFinished());
    game.Advance(0.6);
    board.BoardTap();
    EXPECT_EQ(board.currentState, GameState::WaitingForSelection);
    EXPECT_EQ(board.currentPlayerIndex(), 1);
    EXPECT_EQ(board.PlayerAt(1)->Score(), 0);
}

TEST_F(CardMatchBoardTest, FewerFacesThanPairsStillEndsAndNoPairLeavesTheBoardIdle) {
    CardMatchItem& board = MakeCardMatch();
    // Eight faces are too few for the twelve pairs of a 5 x 5 grid, so eight pairs are dealt and
    // nine cards stay without a partner.
    board.cardFrontSprites.resize(8);
    board.UpdateDifficultyLevelWithNewGame(2);
    AmoebaMaker& a = IdleAmoebaAt({-45, 0, 0});
    AmoebaMaker& b = IdleAmoebaAt({45, 0, 0});
    // The capture starts before the seats are filled, because the deal that logs the message runs
    // during the calls below.
    engine::LogCapture log;
    board.AddInUse(a);
    board.AddInUse(b);
    EXPECT_TRUE(log.Contains("Ran out of sprites for card faces"));
    EXPECT_EQ(board.pairsDealt, 8);
    // Eight finds end the game although nine cards still show: the end depends on the pairs dealt,
    // not on an empty grid.
    for (int n = 0; n < 8; ++n) Flip(APair(board));
    EXPECT_TRUE(board.IsFinished());
    // Without any face nothing can be found: no game.
    board.cardFrontSprites.clear();
    game.Advance(1.6);
    board.RestartGame();
    EXPECT_EQ(board.currentState, GameState::None);
    // Refusing to start matters here, since a game without pairs could never reach its end.
    EXPECT_TRUE(log.Contains("Card match dealt no pair, no game started"));
}

TEST_F(CardMatchBoardTest, OneTapSeatsThePlayerAndCallsTheClosestAmoeba) {
    CardMatchItem& board = MakeCardMatch();
    AmoebaMaker& near = IdleAmoebaAt({-45, 0, 0});
    // About 63.6 units from the board against 45 for the other, so this amoeba must not be the one
    // called.
    IdleAmoebaAt({45, 45, 0});
    board.BoardTap();
    game.Step(2);
    EXPECT_TRUE(board.HasUserPlayer());
    ASSERT_NE(board.GetPlayerInfo(near), nullptr);
    EXPECT_EQ(board.currentState, GameState::WaitingForSelection);
    EXPECT_NE(near.behaviorManager()->GetActiveBehavior<CardMatchBehavior>(), nullptr);
    // The user may sit on either seat, so the test looks it up instead of assuming one.
    const CardMatchPlayer& user = board.PlayerAt(0)->IsUser() ? *board.PlayerAt(0) : *board.PlayerAt(1);
    EXPECT_EQ(user.nameText.get()->text(), "Player");
    EXPECT_EQ(user.scoreText.get()->text(), "0");
    // A third amoeba is neither seated nor put in use.
    AmoebaMaker& third = IdleAmoebaAt({0, -45, 0});
    board.AddInUse(third);
    EXPECT_EQ(board.GetPlayerInfo(third), nullptr);
    EXPECT_FALSE(board.IsInUseByAmoeba(third));
    // The amoeba's game ends: both seats empty, the board idle.
    near.behaviorManager()->EndActiveBehaviors();
    EXPECT_FALSE(board.PlayerAt(0)->HasPlayer());
    EXPECT_FALSE(board.PlayerAt(1)->HasPlayer());
    EXPECT_EQ(board.currentState, GameState::None);
}

TEST_F(CardMatchBoardTest, ALevelChangeMidGameEmptiesTheSeats) {
    CardMatchItem& board = TwoAmoebaBoard(1);
    Flip(APair(board));
    board.UpdateDifficultyLevelWithNewGame(0);
    // The grid is rebuilt from 16 cards to 9 and the old game does not carry on: the find made
    // before leaves no hidden card behind.
    EXPECT_EQ(board.cards.size(), 9u);
    EXPECT_EQ(board.currentState, GameState::None);
    EXPECT_FALSE(board.PlayerAt(0)->HasPlayer());
    EXPECT_FALSE(board.PlayerAt(1)->HasPlayer());
    for (auto& card : board.cards) EXPECT_EQ(card.get()->currentState, CardMatchCard::CardState::Rest);
}

TEST_F(CardMatchBoardTest, PressingAndReleasingCards) {
    CardMatchItem& board = MakeCardMatch();
    IdleAmoebaAt({-45, 0, 0});
    board.BoardTap();
    game.Step(2);
    ASSERT_EQ(board.currentState, GameState::WaitingForSelection);
    CardMatchPlayer* user = board.PlayerAt(0)->IsUser() ? board.PlayerAt(0) : board.PlayerAt(1);
    // The turn is forced to the user, as the called amoeba may have the first one, and cards
    // already set for the turn are dropped.
    board.SetCurrentPlayerIndex(board.PlayerIndex(user));
    board.currentTurnCards.clear();
    const Vector2 cell = board.CardLocalCentre(1, 2);
    CardMatchCard* card = board.CardAt(1, 2);
    // Released outside the grid: still pressed, not flipped.
    ASSERT_TRUE(board.PressAtLocalPoint(cell));
    EXPECT_EQ(board.touchedCard.get(), card);
    EXPECT_EQ(card->targetScale, card->restingScale * 1.175f);
    // The card area reaches about 17 units from its centre, so (100, 100) lies well outside.
    // Leaving the card undoes its enlargement but does not forget which card was touched.
    board.MoveToLocalPoint({100, 100});
    EXPECT_EQ(card->targetScale, card->restingScale);
    board.ReleaseAtLocalPoint(Vector2(100, 100));
    EXPECT_EQ(board.touchedCard.get(), card);
    EXPECT_EQ(card->currentState, CardMatchCard::CardState::Rest);
    // Sliding back resumes the press; released on it, it flips.
    board.MoveToLocalPoint(cell);
    EXPECT_EQ(card->targetScale, card->restingScale * 1.175f);
    board.ReleaseAtLocalPoint(cell);
    EXPECT_EQ(card->currentState, CardMatchCard::CardState::Flipped);
    EXPECT_EQ(board.NumberOfFlips, 1);
    // In the amoeba's turn a press flips nothing.
    board.ResetFlippedCards();
    board.SetCurrentPlayerIndex(1 - board.PlayerIndex(user));
    ASSERT_TRUE(board.PressAtLocalPoint(cell));
    board.ReleaseAtLocalPoint(cell);
    EXPECT_EQ(card->currentState, CardMatchCard::CardState::Rest);
    EXPECT_EQ(card->targetScale, card->restingScale);
    // A point on the right or bottom edge belongs to the last column or row.
    int i = -1, j = -1;
    // The right edge with the bottom edge is the far corner, so both indices must be held at 3
    // instead of running on to 4. Rows count from the top. Just 0.1 beyond the right edge there is
    // no cell.
    ASSERT_TRUE(
        board.GetLocalTouchCell({board.ContentsLocalTopRight().x, board.ContentsLocalBottomLeft().y}, i, j));
    EXPECT_EQ(i, 3);
    EXPECT_EQ(j, 3);
    EXPECT_FALSE(board.GetLocalTouchCell(board.ContentsLocalTopRight() + Vector2(0.1f, 0), i, j));
}

TEST_F(CardMatchBoardTest, TwoAmoebasNeverShareASide) {
    CardMatchItem& board = MakeCardMatch();
    // Both nearest to the left side.
    AmoebaMaker& a = IdleAmoebaAt({-45, 5, 0});
    AmoebaMaker& b = IdleAmoebaAt({-45, -5, 0});
    board.AddInUse(a);
    board.AddInUse(b);
    const Side sideA = board.GetPlayerInfo(a)->boardPosition, sideB = board.GetPlayerInfo(b)->boardPosition;
    EXPECT_NE(sideA, sideB);
    EXPECT_NE(sideA, Side::None);
    // The approach point lies 10 units out from the card area.
    AmoebaMaker& onLeft = sideA == Side::Left ? a : b;
    // The card area is 34 wide and centred on the board at the origin, so its left edge is at -17.
    // The approach point is then at -27 and the backup point at -117.
    const float left = -34.0f / 2;
    EXPECT_NEAR(board.GetApproachPosition(onLeft).x, left - 10, 1e-3f);
    EXPECT_NEAR(board.GetBackupPosition(onLeft).x, left - 100, 1e-3f);
}

}  // namespace
