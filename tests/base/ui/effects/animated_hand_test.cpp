/*
 * Checks the hand that glides along a curve between two points on a 1080 x 1920 canvas. The first
 * test places it by hand at both ends of the curve, without any game time. The second lets it run
 * frame by frame and notes when it arrives at its start point, from which it derives the delay and
 * the length of a cycle. SetPoints has to come before either, since it gives the curve its ends
 * and its two control points.
 */
#include "base/ui/effects/animated_hand_ui.h"

#include <gtest/gtest.h>

#include "../ui_scene.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"

namespace {

namespace ui = engine::ui;
using AnimatedHandTest = ui_scene::UiScene;  // 1080 x 1920

// The Image is added before AnimatedHandUI, and the timing test later reads the alpha through
// hand.image.
AnimatedHandUI& MakeHand(ui_scene::UiScene& scene, engine::GameObject& canvas) {
    auto& object = engine::GameObject::Create("Hand", &canvas.transform());
    object.AddComponent<ui::Image>();
    auto& hand = object.AddComponent<AnimatedHandUI>();
    (void)scene;
    return hand;
}

TEST_F(AnimatedHandTest, ControlPointsAndCurveEnds) {
    AnimatedHandUI& hand = MakeHand(*this, *canvasObject);
    EXPECT_FLOAT_EQ(hand.rectTransform->sizeDelta().x, 108);
    EXPECT_EQ(hand.rectTransform->pivot(), engine::Vector2(0.35f, 0.75f));
    // The control points bend the path. The first keeps the start's x and goes 0.4 of the way in
    // y: 300 - 0.4 * 200 = 220. The second keeps the end's y and lies 0.6 of the way in x: 100 +
    // 0.6 * 200 = 220.
    hand.SetPoints({100, 300, 0}, {300, 100, 0});
    EXPECT_FLOAT_EQ(hand.p1.x, 100);
    EXPECT_FLOAT_EQ(hand.p1.y, 220);
    EXPECT_FLOAT_EQ(hand.p2.x, 220);
    EXPECT_FLOAT_EQ(hand.p2.y, 100);
    hand.PositionBezier(0);
    EXPECT_EQ(hand.rectTransform->anchoredPosition(), engine::Vector2(100, 300));
    hand.PositionBezier(1);
    EXPECT_EQ(hand.rectTransform->anchoredPosition(), engine::Vector2(300, 100));
}

TEST_F(AnimatedHandTest, CycleTakesTwoPointEightSecondsAfterAnInvisibleSecond) {
    AnimatedHandUI& hand = MakeHand(*this, *canvasObject);
    hand.SetPoints({100, 300, 0}, {300, 100, 0});
    hand.BeginAnimation();
    auto* image = hand.image.get();
    const double start = engine::Time::time();
    std::vector<double> atStart;  // the times the hand stood at the start point, visible from none
    bool wasAtStart = false;
    // Seven seconds at 60 frames per second leave room for arrivals near 1.0, 3.8 and 6.6 seconds;
    // the checks need two of them.
    for (int i = 0; i < 60 * 7; ++i) {
        game.Step(1, 1.0f / 60.0f);
        bool atStartNow = hand.rectTransform->anchoredPosition() == engine::Vector2(100, 300);
        // Notes just the first frame of a stay at the start point, so standing there for many
        // frames counts once.
        if (atStartNow && !wasAtStart) atStart.push_back(engine::Time::time() - start);
        wasAtStart = atStartNow;
        // Stops about three frames short of the full second, so that rounding of the frame times
        // cannot fail the check.
        if (engine::Time::time() - start < 0.95) {
            EXPECT_EQ(image->color().a, 0.0f);
        }
    }
    ASSERT_GE(atStart.size(), 2u);
    EXPECT_NEAR(atStart[0], 1.0, 0.05);
    EXPECT_NEAR(atStart[1] - atStart[0], 2.8, 0.1);
    EXPECT_TRUE(hand.IsAnimating());
    // Stopping also switches the whole object off, not just the movement.
    hand.StopAnimation();
    EXPECT_FALSE(hand.IsAnimating());
    EXPECT_FALSE(hand.gameObject().activeSelf());
}

}  // namespace
