// The spinning coin over user-interface rectangles: fitting, flying, growing and shrinking.

#include "world/amoeba/life/screens/rotating_coin.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine_test/headless_engine.h"

using engine::Vector3;
using engine::ui::RectTransform;

namespace {

// Checks how a coin fits a rectangle, flies to one, grows, shrinks and spins, by reading the
// coin's public fields and transform. Placement takes effect within the call, while flights,
// scaling and spin advance as the game is stepped. The coin remembers the rectangle it sits in or
// flies to, so tests move that rectangle first and then call RecalculateCurrentAnimations to see
// whether the coin follows.
class RotatingCoinTest : public engine_test::EngineTest {
protected:
    // A free-standing rectangle of the size, centred at (x, y).
    RectTransform& Rect(float width, float height, float x, float y) {
        auto& object = engine::GameObject::Create("Rect");
        RectTransform& rt = RectTransform::Of(object);
        rt.setSizeDelta({width, height});
        object.transform().setPosition({x, y, 0.0f});
        return rt;
    }
    // The rectangles lie at z 0, so a coin starting at z 5 shows whether placement keeps the
    // coin's own depth.
    RotatingCoin& Coin(float z = 5.0f) {
        RotatingCoin& coin = RotatingCoin::Create(nullptr);
        coin.transform().setPosition({0.0f, 0.0f, z});
        return coin;
    }
    // Squared length summed over the three axes, so a limit of 0.01 means a distance of 0.1, not
    // 0.1 on each axis.
    static float SqDistance(const Vector3& a, const Vector3& b) { return glm::dot(a - b, a - b); }
};

TEST_F(RotatingCoinTest, OnAHundredByFortyRectangleTheDiameterIsFortyAtTheCentre) {
    RotatingCoin& coin = Coin(5.0f);
    RectTransform& rt = Rect(100, 40, 200, 100);
    coin.PositionIn(&rt);
    // World diameter is twice the unscaled radius times the world scale; it must equal the shorter
    // side, min(100, 40) = 40.
    const float diameter = 2.0f * coin.sphereRadius * coin.transform().lossyScale().x;
    EXPECT_NEAR(diameter, 40.0f, 1e-4f);
    EXPECT_NEAR(coin.transform().position().x, 200.0f, 1e-4f);
    EXPECT_NEAR(coin.transform().position().y, 100.0f, 1e-4f);
    EXPECT_NEAR(coin.transform().position().z, 5.0f, 1e-4f);
    // Five more frames must not disturb a placed coin: neither its place nor its size may drift.
    game.Step(5);
    EXPECT_NEAR(coin.transform().position().x, 200.0f, 1e-3f);
    EXPECT_NEAR(2.0f * coin.sphereRadius * coin.transform().lossyScale().x, 40.0f, 1e-3f);
}

TEST_F(RotatingCoinTest, ACoinWithoutSizeIsPlacedWithoutRescaling) {
    RotatingCoin& coin = Coin();
    // With a radius of 0 no scale can reach the wanted diameter, and dividing by it would give
    // infinity. The coin must therefore move to x 10 and keep its scale of 3.
    coin.sphereRadius = 0.0f;
    coin.transform().setLocalScale({3, 3, 3});
    RectTransform& rt = Rect(100, 40, 10, 20);
    coin.PositionIn(&rt);
    EXPECT_FLOAT_EQ(coin.transform().localScale().x, 3.0f);
    EXPECT_NEAR(coin.transform().position().x, 10.0f, 1e-4f);
}

TEST_F(RotatingCoinTest, ScaleInOnAShownCoinOnlyClearsPlacementAndScaling) {
    RotatingCoin& coin = Coin();
    RectTransform& rt = Rect(100, 40, 0, 0);
    coin.PositionIn(&rt);
    const Vector3 scale = coin.transform().localScale();
    coin.ScaleIn();
    EXPECT_TRUE(coin.gameObject().activeSelf());
    // The coin is already visible, so no growth starts and the fitted scale stays exactly as
    // PositionIn left it.
    EXPECT_EQ(coin.transform().localScale(), scale);
    EXPECT_FALSE(coin.scaleIn);
    EXPECT_EQ(coin.coinStartPosition.get(), nullptr);
    EXPECT_FALSE(coin.animateToPosition.has_value());
}

TEST_F(RotatingCoinTest, ScaleOutOnAHiddenCoinStartsNothing) {
    RotatingCoin& coin = Coin();
    coin.gameObject().SetActive(false);
    coin.ScaleOut();
    EXPECT_FALSE(coin.scaleOut);
    EXPECT_FALSE(coin.gameObject().activeSelf());
}

TEST_F(RotatingCoinTest, AGrowKeepsTheFirstFrameSmallAndEndsExactlyAtTheStartingScale) {
    RotatingCoin& coin = Coin();
    coin.startingScale = {2, 2, 2};
    coin.gameObject().SetActive(false);
    coin.ScaleIn();
    EXPECT_TRUE(coin.gameObject().activeSelf());
    // The first frame after ScaleIn must still show 0.01; growth becomes visible from the second
    // frame, which is why the two are stepped apart.
    game.Step();
    EXPECT_FLOAT_EQ(coin.transform().localScale().x, 0.01f);
    game.Step();
    EXPECT_GT(coin.transform().localScale().x, 0.01f);
    // The limit of 120 frames keeps a growth that never ends from hanging the test; the check
    // after the loop then fails instead.
    for (int i = 0; i < 120 && coin.scaleIn; ++i) game.Step();
    EXPECT_FALSE(coin.scaleIn);
    EXPECT_EQ(coin.transform().localScale(), Vector3(2, 2, 2));
}

TEST_F(RotatingCoinTest, AShrinkHidesTheCoinInTheFirstFrameWithinATenthOfItsEnd) {
    RotatingCoin& coin = Coin();
    coin.transform().setLocalScale({1, 1, 1});
    coin.ScaleOut();
    ASSERT_TRUE(coin.scaleOut);
    for (int i = 0; i < 200 && coin.gameObject().activeSelf(); ++i) {
        const Vector3 before = coin.transform().localScale();
        game.Step();
        // One default frame covers 8/60 of the remaining way, about 13 percent. The step is worked
        // out from the scale before the frame, since afterwards a finished shrink has already
        // snapped to its target.
        const Vector3 expected = before + (coin.scaleOutTarget - before) * (8.0f / 60.0f);
        // For a difference d equal on all axes, 3d² < 0.01 holds once d is below about 0.058. That
        // same frame must both hide the coin and set the exact target.
        if (SqDistance(expected, coin.scaleOutTarget) < 0.01f) {
            EXPECT_FALSE(coin.gameObject().activeSelf());
            EXPECT_EQ(coin.transform().localScale(), coin.scaleOutTarget);
        } else {
            EXPECT_TRUE(coin.gameObject().activeSelf());
        }
    }
    EXPECT_FALSE(coin.gameObject().activeSelf());
}

TEST_F(RotatingCoinTest, RecalculatingRetargetsAFlightAndReplacesAHeldCoin) {
    RotatingCoin& coin = Coin();
    RectTransform& target = Rect(40, 40, 100, 0);
    coin.AnimateTo(&target);
    game.Step();
    target.transform().setPosition({-100, 0, 0});
    coin.RecalculateCurrentAnimations();
    ASSERT_TRUE(coin.animateToPosition.has_value());
    // The flight's goal is a stored position, so it changes from 100 to -100 only through the
    // recalculation, without another frame.
    EXPECT_NEAR(coin.animateToPosition->x, -100.0f, 1e-4f);

    RectTransform& held = Rect(40, 40, 50, 50);
    coin.PositionIn(&held);
    held.transform().setPosition({70, 50, 0});
    coin.RecalculateCurrentAnimations();
    // PositionIn came after the flight, so the recalculation follows the held rectangle to x 70
    // instead of resuming the flight.
    EXPECT_NEAR(coin.transform().position().x, 70.0f, 1e-4f);
}

TEST_F(RotatingCoinTest, AfterStopAnimatingToTheCoinStillArrivesButIsNotRetargeted) {
    RotatingCoin& coin = Coin();
    RectTransform& target = Rect(40, 40, 100, 0);
    coin.AnimateTo(&target);
    coin.StopAnimatingTo();
    EXPECT_FALSE(coin.HasAnimateToTarget());
    game.Step(120);
    EXPECT_NEAR(coin.transform().position().x, 100.0f, 1e-2f);
    target.transform().setPosition({-100, 0, 0});
    coin.RecalculateCurrentAnimations();
    // StopAnimatingTo drops the link to the rectangle but keeps the stored goal, so moving the
    // rectangle to -100 leaves the goal at 100.
    EXPECT_NEAR(coin.animateToPosition->x, 100.0f, 1e-4f);
}

TEST_F(RotatingCoinTest, TheCoinSpinsByItsSpeedAndNeverWhenDisabled) {
    RotatingCoin& coin = Coin();
    coin.coinAngle = 10.0f;
    game.Step(1, 0.02f);
    EXPECT_NEAR(coin.coinAngle, 10.0f - 300.0f * 0.02f, 1e-3f);
    coin.coinAngle = 2.0f;
    game.Step(1, 0.02f);
    // Speed is 300 degrees a second, so a 0.02 second frame takes off 6. From 2 that gives -4,
    // which wraps to 356.
    EXPECT_NEAR(coin.coinAngle, 2.0f - 6.0f + 360.0f, 1e-3f);
    coin.disableRotating = true;
    game.Step(1, 0.02f);
    EXPECT_NEAR(coin.coinAngle, 356.0f, 1e-3f);
}

TEST_F(RotatingCoinTest, TheMadeMeshIsAClosedCoinOfRadiusAHalf) {
    auto mesh = RotatingCoin::MakeCoinMesh();
    ASSERT_GT(mesh->vertexCount(), 0);
    EXPECT_EQ(mesh->triangles().size() % 3, 0u);
    // Bounds extents are half the size, so 0.5 means a mesh one unit wide.
    EXPECT_NEAR(mesh->bounds().extents.x, 0.5f, 1e-4f);
}

}  // namespace
