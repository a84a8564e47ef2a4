#pragma once
// The pong table from the game's own template in a walled playground on real physics (the
// behaviour fixture), with a fixed seed, the test clock and a main camera over the table.

#include <gtest/gtest.h>

#include <string>

#include "../activity_fixture.h"
#include "activities/toys/activity/pong/pong_ball.h"
#include "activities/toys/activity/pong/pong_behavior.h"
#include "activities/toys/activity/pong/pong_item.h"
#include "activities/toys/activity/pong/pong_paddle.h"
#include "activities/toys/activity/pong/pong_templates.h"
#include "base/shell/input/camera_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"

namespace pong_test {

class PongTest : public activity_test::ToyTest {
protected:
    PongTest() : ToyTest(40) {}
    void RegisterTemplates() override { PongTemplates::Register(); }
    // The table from its template, placed in the enclosure at `at`.
    PongItem& MakeTable(engine::Vector3 at = {0, 0, 0}, float turnDegrees = 0) {
        engine::GameObject* root =
            engine::Templates::Instantiate(PongTemplates::ItemTemplate, &enclosure->transform());
        EXPECT_NE(root, nullptr);
        root->transform().setPosition(at);
        root->transform().setEulerAngles({0, 0, turnDegrees});
        PongItem* table = root->GetComponentInChildren<PongItem>(true);
        EXPECT_NE(table, nullptr);
        root->SetActive(true);
        game.Step();
        // Placed as the objects bar places an item: the enclosure tells its listeners.
        enclosure->AddTransientPlaygroundItem(*table, std::string(PongTemplates::ItemTemplate), at, false);
        game.Step();
        return *table;
    }
    static PongBehavior& Pong(AmoebaMaker& amoeba) { return Get<PongBehavior>(amoeba); }
    // Seats the amoeba as its behaviour would, and marks it ready against the player or not.
    static void SeatReady(PongItem& table, AmoebaMaker& amoeba, bool againstOtherAmoeba = false) {
        table.AddInUse(amoeba);
        Pong(amoeba).currentState = PongBehavior::PongState::ReadyToStart;
        Pong(amoeba).isAgainstOtherAmoeba = againstOtherAmoeba;
    }
    // Steps until `done` or `seconds` of game time have gone.
    template <class Done>
    bool StepUntil(double seconds, Done done) {
        for (int n = 0; n < int(seconds * 60); ++n) {
            if (done()) return true;
            game.Step();
        }
        return done();
    }
    TouchHandler::TouchInfo Down(PongItem& table, engine::Vector2 at) {
        TouchHandler::TouchInfo info(3, at, engine::TouchPhase::Began, &table.gameObject(),
                                     TouchHandler::TouchType::PlaygroundItem, nullptr);
        info.touchPosition = at;
        table.HandleTouchDown(info);
        return info;
    }
};

}  // namespace pong_test
