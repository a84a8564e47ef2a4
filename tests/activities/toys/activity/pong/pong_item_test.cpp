// The pong table's rules: the serve's side and direction after each point, the championship at
// three points, who gets which paddle on a touch, the ball's speed rule, the player's paddle
// kept on the field, a paddle's smoothed speed, and the scores cleared when a table comes into use.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "pong_fixture.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/playground/picked_up_items.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using State = PongItem::State;

// Tests the table's rules mostly without the amoeba's own play: amoebas are seated directly,
// scores and states are written, and the ball is put past a line to score a point. SeatReady
// followed by StartWhenReady brings a table to its count-down, ServeOnce then follows one serve,
// and BallPastLine ends the round so that the next serve can be followed. Places and velocities
// are compared in the table's own frame, where slot 0 is the left side with negative x and slot 1
// the right side.
class PongItemTest : public pong_test::PongTest {
protected:
    // The ball's place and velocity in the table's frame, a few steps after the serve.
    struct Serve {
        float startX = 0;
        float velocityX = 0;
    };
    // Follows one serve from the count-down into play, so it must be called before the count-down
    // has passed. It uses EXPECT because ASSERT cannot be used in a function that returns a value.
    Serve ServeOnce(PongItem& table) {
        Serve serve;
        EXPECT_TRUE(StepUntil(1, [&] { return table.currentState == State::CountingDown; }));
        // Read during the count-down, while the ball still waits at its serving place; once in
        // play it moves away from there.
        serve.startX = table.ball->transform().localPosition().x;
        EXPECT_TRUE(StepUntil(3, [&] { return table.currentState == State::InPlay; }));
        game.Step(3);
        // The body's velocity is in world axes. Turning it into the table's frame gives a table
        // turned by 90 degrees the same sign of x as an unturned one.
        const Vector3 local =
            table.transform().InverseTransformVector(Vector3(table.ball->rb->velocity(), 0));
        serve.velocityX = local.x;
        return serve;
    }
    // Puts the ball in play just past the score line of `slot`.
    void BallPastLine(PongItem& table, int slot) {
        // One unit beyond the line is enough to score. The point goes to the opposite side: slot 0
        // names the left line, and crossing it scores for slot 1.
        const float x = slot == 0 ? table.outsideLeftX - 1 : table.outsideRightX + 1;
        const Vector3 world = table.transform().TransformPoint(Vector3(x, 0, 0));
        // Body and transform are both moved, so neither still holds the old place when the next
        // step looks at the ball.
        table.ball->rb->setPosition(Vector2(world.x, world.y));
        table.ball->transform().setPosition(world);
    }
};

TEST_F(PongItemTest, TheTemplateMeasuresItsFieldInTableUnits) {
    PongItem& table = MakeTable();
    EXPECT_EQ(table.currentState, State::NotInUse);
    EXPECT_EQ(PongItem::scoreToWin, 3);
    EXPECT_FLOAT_EQ(table.paddleSpeed, 15);
    EXPECT_EQ(table.scoreFormat, "{0}");
    EXPECT_LT(table.outsideLeftX, 0);
    EXPECT_FLOAT_EQ(table.outsideRightX, -table.outsideLeftX);
    EXPECT_FLOAT_EQ(table.paddleMinY, -table.paddleMaxY);
    // The limits are for the paddle's centre, so its edge just reaches the border of the inner
    // area: paddleMaxY is extents.y minus half the paddle's height.
    EXPECT_FLOAT_EQ(table.paddleMaxY - table.paddleMinY + table.paddleHeight,
                    2 * table.innerAreaBounds.extents.y);
    EXPECT_FALSE(table.ball->gameObject().activeSelf()) << "no ball while nobody plays";
    EXPECT_FALSE(table.winText->gameObject().activeSelf());
    EXPECT_FALSE(table.nameText[0]->gameObject().activeSelf());
}

TEST_F(PongItemTest, EachPointIsServedFromTheLosersHalfTowardsTheWinner) {
    // A turned table serves the same in its own frame.
    for (float turn : {0.0f, 90.0f}) {
        SCOPED_TRACE(turn);
        PongItem& table = MakeTable({0, 0, 0}, turn);
        AmoebaMaker& amoeba = MakeAmoebaAt({-45, 0, 0});
        // SeatReady must come before StartWhenReady, since the table counts down only with a ready
        // amoeba; this replaces the walk to the table.
        SeatReady(table, amoeba);
        table.StartWhenReady();
        // A fresh table: from the left half to the right.
        Serve first = ServeOnce(table);
        EXPECT_LT(first.startX, table.innerAreaBounds.center.x);
        EXPECT_GT(first.velocityX, 0);
        // Slot 1 scores (the ball past the left line): again from the left half to the right.
        BallPastLine(table, 0);
        game.Step();
        EXPECT_EQ(table.scores[1], 1);
        EXPECT_FALSE(table.leftWonRound);
        // No call starts the second round: the table goes on to the next count-down by itself, as
        // 0:1 is short of the three points needed.
        Serve afterRight = ServeOnce(table);
        EXPECT_LT(afterRight.startX, table.innerAreaBounds.center.x);
        EXPECT_GT(afterRight.velocityX, 0);
        // Slot 0 scores: from the right half to the left.
        BallPastLine(table, 1);
        // The score is now 1:1, still no championship, so a third serve follows.
        game.Step();
        EXPECT_EQ(table.scores[0], 1);
        EXPECT_TRUE(table.leftWonRound);
        Serve afterLeft = ServeOnce(table);
        EXPECT_GT(afterLeft.startX, table.innerAreaBounds.center.x);
        EXPECT_LT(afterLeft.velocityX, 0);
        EXPECT_EQ(table.scoreText[0]->text(), "1");
        EXPECT_EQ(table.scoreText[1]->text(), "1");
        // Each pass removes its table and amoeba, so that the turned table is not built on top of
        // the first one.
        engine::DestroyImmediate(table.container->gameObject());
        engine::DestroyImmediate(amoeba.gameObject());
        game.Step();
    }
}

TEST_F(PongItemTest, ThreePointsMakeAChampionWhoseMessageStaysUntilTheAmoebasLeave) {
    // The scores are those after the last point. An empty message stands for a game that goes on,
    // and amoebaOnRight decides whether the winning side belongs to the amoeba or to the player.
    struct Case {
        int left, right;
        bool amoebaOnRight;
        State state;
        std::string message;
    };
    const Case cases[] = {
        {2, 2, true, State::WaitingForReady, ""},
        {2, 3, true, State::PlayerChampion, "BLOB WINS!"},
        {3, 2, true, State::PlayerChampion, "YOU WIN!"},
        {2, 3, false, State::PlayerChampion, "YOU WIN!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + ":" + std::to_string(c.right));
        PongItem& table = MakeTable();
        AmoebaMaker& amoeba = MakeAmoebaAt({c.amoebaOnRight ? 45.0f : -45.0f, 0, 0});
        amoeba.traits->traitsRawValues.name = "Blob";
        // The player holds the other paddle, so the amoeba takes the chosen side.
        table.playerPaddle = table.paddles[c.amoebaOnRight ? 0 : 1];
        SeatReady(table, amoeba);
        ASSERT_EQ(table.GetAmoebaIndex(&amoeba), c.amoebaOnRight ? 1 : 0);
        table.StartWhenReady();
        // The last point is scored by the side that reaches its score.
        table.scores = {c.left, c.right};
        const bool leftScoresLast = c.left > c.right;
        // Takes the last point back so that the ball can score it for real: 2:3 starts as 2:2 and
        // 3:2 also as 2:2. The tie 2:2 counts as scored last by the right side and starts as 2:1.
        --table.scores[leftScoresLast ? 0 : 1];
        // The table has already left NotInUse, so this keeps the scores written above; a change of
        // state out of NotInUse would clear them.
        table.StartState(State::InPlay);
        // The ball has to cross the loser's line: for a last point by the left side that is the
        // right line, slot 1.
        BallPastLine(table, leftScoresLast ? 1 : 0);
        game.Step(2);
        // Only being champion or not is compared. After 2:2 the table may already be on its way to
        // the next serve, so its exact state is left open.
        EXPECT_EQ(table.currentState == State::PlayerChampion, c.state == State::PlayerChampion);
        if (c.state == State::PlayerChampion) {
            EXPECT_EQ(table.winText->text(), c.message);
            EXPECT_TRUE(table.winText->gameObject().activeSelf());
            EXPECT_FALSE(table.nameText[0]->gameObject().activeSelf());
            EXPECT_FALSE(table.ball->gameObject().activeSelf());
            // The amoeba is champion exactly when the winning side is its own: at 2:3 an amoeba on
            // the right wins, while one on the left loses to the player.
            EXPECT_EQ(table.AmoebaIsChampion(&amoeba), c.message != "YOU WIN!");
            game.Step(30);
            EXPECT_EQ(table.currentState, State::PlayerChampion) << "until the amoeba leaves";
            // The last amoeba leaving frees the table at once, without a step in between.
            table.RemoveInUse(amoeba);
            EXPECT_EQ(table.currentState, State::NotInUse);
        } else {
            EXPECT_TRUE(table.IsOn());
            EXPECT_NE(table.currentState, State::PlayerChampion);
        }
        engine::DestroyImmediate(table.container->gameObject());
        engine::DestroyImmediate(amoeba.gameObject());
        game.Step();
    }
}

TEST_F(PongItemTest, TheRightAmoebaAtThreePointsIsTheChampionAndTheLeftOneIsNot) {
    PongItem& table = MakeTable();
    AmoebaMaker& left = MakeAmoebaAt({-45, 0, 0});
    AmoebaMaker& right = MakeAmoebaAt({45, 0, 0});
    // The seating order fixes the sides. With the left paddle reserved for the player, the first
    // amoeba gets slot 1; after the reservation is lifted, the second takes the slot that is left.
    table.playerPaddle = table.paddles[0];
    table.AddInUse(right);
    table.playerPaddle = {};
    table.AddInUse(left);
    ASSERT_EQ(table.GetAmoebaIndex(&left), 0);
    ASSERT_EQ(table.GetAmoebaIndex(&right), 1);
    table.StartWhenReady();
    // Written directly, since the question here is only whose score counts: slot 1 has three
    // points, so the amoeba seated there is the champion.
    table.scores = {1, 3};
    EXPECT_TRUE(table.ShowScores());
    EXPECT_TRUE(table.HasChampion());
    EXPECT_TRUE(table.AmoebaIsChampion(&right));
    EXPECT_FALSE(table.AmoebaIsChampion(&left));
}

TEST_F(PongItemTest, ATouchGivesThePlayerTheFreePaddle) {
    PongItem& table = MakeTable();
    AmoebaMaker& a = MakeAmoebaAt({-45, 0, 0});
    AmoebaMaker& b = MakeAmoebaAt({45, 0, 0});
    // Touches come in screen coordinates, so a point 15 units left of the table's centre is
    // projected through the camera.
    const Vector2 leftHalf = Screen(table.transform().TransformPoint({-15, 0, 0}));
    const Vector2 rightHalf = Screen(table.transform().TransformPoint({15, 0, 0}));
    // Nobody seated: the touched half.
    Down(table, leftHalf);
    EXPECT_EQ(table.playerPaddle.get(), table.paddles[0].get());
    Down(table, rightHalf);
    EXPECT_EQ(table.playerPaddle.get(), table.paddles[1].get());

    // One amoeba holding the left paddle: the right one wherever the touch is.
    table.playerPaddle = table.paddles[1];
    table.AddInUse(a);
    ASSERT_EQ(table.GetAmoebaIndex(&a), 0);
    PickedUpItems& holds = a.amoebaController()->head->gameObject().AddComponent<PickedUpItems>();
    // Being seated is not enough to hold a paddle; the table looks for a real pickup by the
    // amoeba, so the head takes hold of the paddle's body here.
    holds.PickupItemRelative(nullptr, table.paddles[0]->rb.get(), {0.5f, 0}, 0, true, -1, -1, false, false);
    for (Vector2 at : {leftHalf, rightHalf}) {
        Down(table, at);
        EXPECT_EQ(table.playerPaddle.get(), table.paddles[1].get());
    }
    // An amoeba seated but not yet holding leaves its paddle free: the touched half decides.
    table.AddInUse(b);
    ASSERT_EQ(table.GetAmoebaIndex(&b), 1);
    // The touch is on the left half, but the left paddle is held, so the player still gets the
    // right one.
    Down(table, leftHalf);
    EXPECT_EQ(table.playerPaddle.get(), table.paddles[1].get());
    // Both holding: no paddle for the player.
    b.amoebaController()->head->gameObject().AddComponent<PickedUpItems>().PickupItemRelative(
        nullptr, table.paddles[1]->rb.get(), {0.5f, 0}, 0, true, -1, -1, false, false);
    Down(table, rightHalf);
    // The player had the right paddle until now, so a touch with nothing free also takes the old
    // paddle away.
    EXPECT_EQ(table.playerPaddle.get(), nullptr);
}

TEST_F(PongItemTest, AnAmoebaTakingThePlayersPaddleTakesItFromThePlayer) {
    PongItem& table = MakeTable();
    AmoebaMaker& amoeba = MakeAmoebaAt({-45, 0, 0});
    table.playerPaddle = table.paddles[1];
    table.AddInUse(amoeba);
    ASSERT_EQ(table.GetAmoebaIndex(&amoeba), 0) << "the player's paddle is left to the player";
    // The amoeba in slot 0 picks up the left paddle. The player has the right one and keeps it.
    table.AmoebaPickedUpPaddle(&amoeba);
    EXPECT_EQ(table.playerPaddle.get(), table.paddles[1].get());
    table.playerPaddle = table.paddles[0];
    // Now the player's paddle is the one the amoeba takes, so the player is left with none.
    table.AmoebaPickedUpPaddle(&amoeba);
    EXPECT_EQ(table.playerPaddle.get(), nullptr);
}

TEST_F(PongItemTest, ThePlayersPaddleStaysOnTheFieldHoweverFarTheFingerGoes) {
    PongItem& table = MakeTable();
    for (float fingerY : {200.0f, -200.0f}) {
        TouchHandler::TouchInfo info = Down(table, Screen(table.transform().TransformPoint({20, 0, 0})));
        ASSERT_EQ(table.playerPaddle.get(), table.paddles[1].get());
        info.touchPosition = Screen(table.transform().TransformPoint({20, fingerY / 10, 0}));
        info.touchPhase = engine::TouchPhase::Moved;
        table.HandleTouchMove(info);
        // Set after the move so that the paddle is driven by a target of 200 units, far beyond the
        // field, while the touch itself went only 20 units up or down.
        table.playerPaddleTargetY = fingerY;
        game.Step(90);
        const Vector3 at = table.paddles[1]->transform().localPosition();
        // The paddle must come to rest at the limit on the finger's side, not merely somewhere
        // inside the field.
        EXPECT_NEAR(at.y, fingerY > 0 ? table.paddleMaxY : table.paddleMinY, 0.05f);
        EXPECT_NEAR(at.x, table.paddles[1]->localX(), 0.01f) << "along its axis only";
        // Lifting the finger gives the paddle back, so the second pass has to take it again with a
        // new touch.
        table.HandleTouchUp(info);
        EXPECT_EQ(table.playerPaddle.get(), nullptr);
    }
}

TEST_F(PongItemTest, TheBallKeepsItsSpeedAndNeverMovesFlat) {
    struct Case {
        Vector2 velocity;
        // Matters only when the velocity has no x at all; otherwise the ball keeps its own side,
        // as {-10, 0} does despite true.
        bool toRight;
        // Stands for the random draw used when y is exactly 0: 0 sends the ball towards positive
        // y, 1 towards negative y.
        int sign;
        Vector2 expected;
    };
    // The velocity is first scaled to length 55, then a part that is too small is raised without
    // scaling again. {30, 40} has length 50 and becomes {33, 44}. {1, 20} becomes about {2.75,
    // 54.93}, and its x is raised to 27.5. A corrected ball is therefore a little faster: {27.5,
    // 55} has length 61.5.
    const Case cases[] = {
        {{30, 40}, true, 0, {33, 44}},    // only normalised to 55
        {{0, 10}, true, 0, {27.5f, 55}},  // exactly vertical: across by the serve's side
        {{0, -10}, false, 0, {-27.5f, -55}},
        {{10, 0}, false, 0, {55, 9.2f}},  // exactly horizontal: along by the drawn sign
        {{-10, 0}, true, 1, {-55, -9.2f}},
        {{1, 20}, true, 0, {27.5f, 54.9314f}},  // too steep: at least 27.5 across
        {{20, 1}, true, 0, {54.9314f, 9.2f}},   // too flat: at least 9.2 along
        {{0, 0}, false, 1, {-27.5f, -9.2f}},    // at rest: both rules for an exact 0
    };
    for (const Case& c : cases) {
        const Vector2 v = PongBall::LimitTableVelocity(c.velocity, c.toRight, [&] { return c.sign; });
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f) << c.velocity.x << "," << c.velocity.y;
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f) << c.velocity.x << "," << c.velocity.y;
    }
}

TEST_F(PongItemTest, AnyStateOfATableNotInUseClearsTheScoresFirst) {
    PongItem& table = MakeTable();
    for (State next : {State::WaitingForReady, State::NotInUse, State::CountingDown}) {
        // The clearing depends on the state being left, so each pass goes back to NotInUse before
        // it writes new scores. Entering NotInUse from NotInUse clears them as well.
        table.StartState(State::NotInUse);
        table.scores = {2, 1};
        table.StartState(next);
        EXPECT_EQ(table.scores[0], 0);
        EXPECT_EQ(table.scores[1], 0);
        EXPECT_EQ(table.scoreText[0]->text(), "0");
    }
}

TEST_F(PongItemTest, QuestionsAboutAnAmoebaWithoutASeatAreLogged) {
    PongItem& table = MakeTable();
    AmoebaMaker& amoeba = MakeAmoebaAt({-45, 0, 0});
    amoeba.traits->traitsRawValues.name = "Stray";
    std::vector<std::string> errors;
    // Collects errors only, so that other log lines do not disturb the exact comparison below.
    const int token = engine::Log::AddListener([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    EXPECT_EQ(table.GetPaddleForAmoeba(&amoeba), nullptr);
    EXPECT_EQ(table.GetPaddleForAmoeba(nullptr), nullptr);
    // Removed before the amoeba is seated: the listener writes to a local vector, and only the two
    // questions above are to be counted.
    engine::Log::RemoveListener(token);
    // Each question without a seat logs one error, in the order of the calls, and a null amoeba is
    // named <null>.
    EXPECT_EQ(errors, (std::vector<std::string>{"Amoeba Stray is not using this PongItem!",
                                                "Amoeba <null> is not using this PongItem!"}));
    table.AddInUse(amoeba);
    const int slot = table.GetAmoebaIndex(&amoeba);
    // The approach point lies seven head radii beyond the amoeba's end of the field.
    const float r = amoeba.amoebaController()->head->Radius();
    const Vector3 approach =
        table.transform().InverseTransformPoint(table.GetApproachPositionForAmoeba(&amoeba));
    // The distance is taken from the centre of the field without its sign, since the seat decides
    // the end; the next check ties slot 0 to the negative side.
    EXPECT_NEAR(std::abs(approach.x), table.innerAreaBounds.extents.x + 7 * r, 1e-3f);
    EXPECT_EQ(approach.x < 0, slot == 0);
}

TEST_F(PongItemTest, APaddlesSpeedIsSmoothedOverItsSteps) {
    PongItem& table = MakeTable();
    PongPaddle& paddle = *table.paddles[0].get();
    EXPECT_FLOAT_EQ(paddle.newVelocityFrac, 0.8f);
    // Sets a known past: the paddle was at 0 and moving at 10, and it is then placed at 0.5 with x
    // and z unchanged.
    paddle.previousY = 0;
    paddle.yVelocity = 10;
    const Vector3 at = paddle.transform().localPosition();
    paddle.transform().setLocalPosition(Vector3(at.x, 0.5f, at.z));
    const float step = engine::Time::deltaTime();
    ASSERT_GT(step, 0.0f);
    // Called directly, so exactly one update is measured, with the same step length as the one
    // read above.
    paddle.FixedUpdate();
    // The new speed is distance over step, weighted 0.8, plus 0.2 of the old speed. With a step of
    // 1/60 s that is 30 * 0.8 + 10 * 0.2 = 26.
    EXPECT_NEAR(paddle.YVelocity(), 0.5f / step * 0.8f + 10 * 0.2f, 1e-3f);
    // The update stores the present place, so the next one measures only the distance moved since.
    EXPECT_FLOAT_EQ(paddle.previousY, 0.5f);
}

}  // namespace
