/*
 * Drives a resizer component that shrinks a box collider to one of its edges or grows it back, at
 * once or over game time. The fixture puts both components on one object and hands the collider
 * over, and the tests then step the game and read the collider's size, offset and enabled flag.
 * The box spans x 0 to 2 and y 0 to 1.
 */
#include "base/ui/physics/box_collider_resizer.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine_test/headless_engine.h"

namespace {

class BoxColliderResizerTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        auto& object = engine::GameObject::Create("Desk area");
        collider = &object.AddComponent<engine::BoxCollider2D>();
        collider->setSize({2, 1});
        collider->setOffset({1, 0.5f});
        resizer = &object.AddComponent<BoxColliderResizer>();
        // The size and offset are set before this call, because handing the collider over records
        // the corners that later expansions return to.
        resizer->setBoxCollider(collider);
    }
    engine::BoxCollider2D* collider = nullptr;
    BoxColliderResizer* resizer = nullptr;
};

TEST_F(BoxColliderResizerTest, ContractAtOnceThenExpandBackExactly) {
    resizer->ContractRightward(true);
    EXPECT_FALSE(collider->enabled());
    EXPECT_EQ(collider->size(), engine::Vector2(2, 1));  // the box is kept
    resizer->ExpandLeftward(false);
    EXPECT_TRUE(collider->enabled());
    EXPECT_FLOAT_EQ(collider->size().x, 0);  // a strip along the right edge
    EXPECT_FLOAT_EQ(collider->offset().x, 2);
    game.Advance(5.0);
    EXPECT_FALSE(resizer->IsAnimating());
    EXPECT_EQ(collider->size(), engine::Vector2(2, 1));
    EXPECT_EQ(collider->offset(), engine::Vector2(1, 0.5f));
    EXPECT_TRUE(collider->enabled());
}

TEST_F(BoxColliderResizerTest, AnimatedContractionSwitchesOffBelowOneHundredth) {
    resizer->ContractUpward(false);
    bool sawThinOn = false;
    // The cap of 400 steps, 8 seconds of game time, ends the loop even if the animation does not.
    for (int i = 0; i < 400 && resizer->IsAnimating(); ++i) {
        game.Step(1, 0.02f);
        if (collider->enabled() && collider->size().y < 0.01f) sawThinOn = true;
    }
    EXPECT_FALSE(resizer->IsAnimating());
    EXPECT_FALSE(collider->enabled());
    EXPECT_FALSE(sawThinOn);
    EXPECT_LT(collider->size().y, 0.01f);
    EXPECT_GT(collider->size().y, 0.0f);                                      // keeps the last thin box
    EXPECT_NEAR(collider->offset().y + collider->size().y / 2, 1.0f, 1e-4f);  // against the top edge
}

TEST_F(BoxColliderResizerTest, ExpandingHalfwayThroughAContractionStaysOn) {
    resizer->ContractLeftward(false);
    game.Step(10, 0.02f);
    // This is the width reached after 0.2 seconds, not half of 2; the expansion must grow from it.
    float halfWidth = collider->size().x;
    EXPECT_LT(halfWidth, 2.0f);
    resizer->ExpandRightward(false);
    game.Step(1, 0.02f);
    EXPECT_TRUE(collider->enabled());
    EXPECT_GT(collider->size().x, halfWidth);
}

TEST_F(BoxColliderResizerTest, NoneOrNoColliderDoesNothing) {
    resizer->DoResize(BoxColliderResizer::ResizeType::None, false);
    game.Step(5, 0.02f);
    EXPECT_EQ(collider->size(), engine::Vector2(2, 1));
    auto& bare = engine::GameObject::Create("Bare").AddComponent<BoxColliderResizer>();
    bare.ContractDownward(false);
    game.Step(5, 0.02f);
    // Without a collider the request stays pending, so it still counts as animating after five
    // steps.
    EXPECT_TRUE(bare.IsAnimating());
}

TEST_F(BoxColliderResizerTest, HandedOverAgainRecordsTheNewBox) {
    collider->setSize({4, 4});
    collider->setOffset({0, 0});
    resizer->setBoxCollider(collider);
    // Size 4 about offset 0 puts the corners at plus and minus 2.
    EXPECT_EQ(resizer->initialTopRight, engine::Vector2(2, 2));
    EXPECT_EQ(resizer->initialBottomLeft, engine::Vector2(-2, -2));
}

}  // namespace
