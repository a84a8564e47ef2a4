#pragma once
// The pachinko board from the game's own template, standing upright at the origin of the toys'
// walled playground.

#include <gtest/gtest.h>

#include <string>

#include "../activity_fixture.h"
#include "activities/toys/activity/pachinko/pachinko_ball_item.h"
#include "activities/toys/activity/pachinko/pachinko_item.h"
#include "activities/toys/activity/pachinko/pachinko_templates.h"
#include "engine/core/game_object.h"

namespace pachinko_test {

class PachinkoTest : public activity_test::ActivityTest {
protected:
    void RegisterTemplates() override { PachinkoTemplates::Register(); }
    void SetUp() override {
        activity_test::ActivityTest::SetUp();
        board = &MakeItem<PachinkoItem>(PachinkoTemplates::ItemTemplate);
        ball = board->ball.get();
        ASSERT_NE(ball, nullptr);
    }
    // The ball's place in the board's coordinates.
    engine::Vector3 BallLocal() const {
        return board->transform().InverseTransformPoint(ball->rb.get()->transform().position());
    }
    // The ball put at a point of the board, at rest.
    void PutBall(engine::Vector3 local) {
        const engine::Vector3 world = board->transform().TransformPoint(local);
        ball->rb.get()->transform().setPosition({world.x, world.y, ball->rb.get()->transform().position().z});
        ball->rb.get()->setPosition({world.x, world.y});
        ball->rb.get()->setVelocity({0, 0});
    }
    void Seconds(float seconds) { game.Step(int(seconds * 60 + 0.5f)); }
    PachinkoItem* board = nullptr;
    PachinkoBallItem* ball = nullptr;
};

}  // namespace pachinko_test
