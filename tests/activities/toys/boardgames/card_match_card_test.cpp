/*
 * Checks a single card of the match board: its tile and size in the grid, the face it shows while
 * turning, and its way from a flip through removal back to rest in the next game. The cards come
 * from a real board, since the board deals their faces and judges the flips.
 */
#include "activities/toys/boardgames/card_match_card.h"

#include <gtest/gtest.h>

#include <cmath>

#include "activities/toys/boardgames/card_match_item.h"
#include "board_fixture.h"

namespace {

class CardTest : public board_test::BoardTest {};

TEST_F(CardTest, TilesMakeACheckerboard) {
    CardMatchItem& board = MakeCardMatch();
    struct Case {
        int i, j;
        bool tile;
    };
    for (const Case& c : {Case{0, 0, true}, Case{1, 1, true}, Case{1, 0, false}, Case{0, 1, false}}) {
        CardMatchCard* card = board.CardAt(c.i, c.j);
        ASSERT_NE(card, nullptr);
        // The tile shows where column plus row is even, which gives the checkerboard.
        EXPECT_EQ(card->backgroundCollider.get()->gameObject().activeSelf(), c.tile) << c.i << "," << c.j;
        EXPECT_FALSE(card->backgroundCollider.get()->enabled());
        EXPECT_FALSE(card->cardCollider.get()->enabled());
    }
    // The face fills 0.8 of its 8.5-unit cell.
    CardMatchCard* card = board.CardAt(0, 0);
    EXPECT_NEAR(card->restingScale.x, 0.8f * 34.0f / 4, 1e-4f);
    EXPECT_EQ(card->GridPosition(), "[0,0]");
}

TEST_F(CardTest, TheFlipAngleNeverShowsAMirroredFace) {
    CardMatchItem& board = MakeCardMatch();
    // Faces have to be dealt first; the front sprite checked below comes from the deal.
    board.AssignFaces();
    CardMatchCard* card = board.CardAt(2, 1);
    ASSERT_NE(card->cardFrontSprite, nullptr);
    // Past 90 degrees the front is shown and the object is turned by what is left to 180, here 45,
    // so the face is not seen from behind. At 60 the back still shows.
    card->SetCurrentAngle(135);
    const engine::Quaternion q = card->FaceObject()->transform().localRotation();
    const float angle = glm::degrees(glm::angle(q));
    EXPECT_NEAR(angle, 45.0f, 1e-3f);
    EXPECT_EQ(card->spriteRenderer.get()->sprite, card->cardFrontSprite);
    card->SetCurrentAngle(60);
    EXPECT_EQ(card->spriteRenderer.get()->sprite, card->cardBackSprite);
}

TEST_F(CardTest, AFoundPairShrinksOutAndReturnsAtRestNextGame) {
    CardMatchItem& board = MakeCardMatch();
    for (engine::Vector3 at : {engine::Vector3(-45, 0, 0), engine::Vector3(45, 0, 0)}) {
        AmoebaMaker& amoeba = MakeAmoebaAt(at);
        Manager(amoeba).EndActiveBehaviors();
        Manager(amoeba).StartBlankBehavior(false, 1e9);
        board.AddInUse(amoeba);
    }
    CardMatchCard* card = board.cards[5].get();
    CardMatchCard* partner = card->matchingCard.get();
    card->FlipCard();
    partner->FlipCard();
    EXPECT_EQ(card->flippedNumbers, std::vector<int>{0});
    EXPECT_EQ(partner->LastFlipNumber(), 1);
    // After 0.9 s the turn is complete but the card is still there; the further second covers the
    // shrinking, after which it is hidden.
    game.Advance(0.9, 0.05f);
    EXPECT_FLOAT_EQ(card->currentAngle(), 180.0f);
    EXPECT_EQ(card->spriteRenderer.get()->sprite, card->cardFrontSprite);
    game.Advance(1.0, 0.05f);
    EXPECT_TRUE(card->IsHidden());
    EXPECT_FALSE(card->FaceObject()->activeSelf());
    // Only one of the eight pairs has been found, so the end state is set by hand for the restart
    // to run as after a full game.
    board.currentState = CardMatchItem::GameState::GameFinished;
    board.RestartGame();
    EXPECT_EQ(card->currentState, CardMatchCard::CardState::Rest);
    EXPECT_TRUE(card->FaceObject()->activeSelf());
    EXPECT_EQ(card->LastFlipNumber(), -1);
    game.Advance(0.5, 0.05f);
    EXPECT_EQ(card->FaceObject()->transform().localScale(), card->restingScale);
}

}  // namespace
