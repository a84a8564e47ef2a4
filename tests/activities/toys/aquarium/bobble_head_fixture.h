/*
 * Puts a bobble head into the toy playground and supplies the sounds and touches that tests feed
 * it. A figure is built inactive, adjusted by the test if wanted, then woken, registered with the
 * enclosure and set up for play, in that order. The enclosure, game and camera come from the base
 * fixture, so its SetUp must have run first.
 */
#pragma once
// The bobble head from the game's own template in the toys' walled playground.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../activity/activity_fixture.h"
#include "activities/toys/aquarium/bobblehead/bobble_head_item.h"
#include "activities/toys/aquarium/bobblehead/bobble_head_templates.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"

namespace bobble_test {

class BobbleHeadTest : public activity_test::ToyTest {
protected:
    BobbleHeadTest() : ToyTest(50) {}
    void RegisterTemplates() override { BobbleHeadTemplates::Register(); }

    // A figure placed at `at` as the objects bar places it; `prepare` runs before it wakes.
    BobbleHeadItem& MakeFigure(engine::Vector3 at = {0, 0, 0}, void (*prepare)(BobbleHeadItem&) = nullptr) {
        engine::GameObject* root =
            engine::Templates::Instantiate(BobbleHeadTemplates::BobbleHeadTemplate, &enclosure->transform());
        EXPECT_NE(root, nullptr);
        root->transform().setPosition(at);
        // The search includes inactive objects, as the root is switched on only further down.
        BobbleHeadItem* item = root->GetComponentInChildren<BobbleHeadItem>(true);
        EXPECT_NE(item, nullptr);
        if (prepare) prepare(*item);
        root->SetActive(true);
        game.Step();
        enclosure->AddTransientPlaygroundItem(*item, std::string(BobbleHeadTemplates::BobbleHeadTemplate), at,
                                              false);
        item->SetupForPlayground();
        game.Step();
        return *item;
    }
    // A clip of `seconds` whose every sample is `level`.
    static std::shared_ptr<engine::AudioClip> Steady(float level, float seconds = 5) {
        // One channel, with the sample count cut to a whole number: 0.5 seconds gives 11025
        // samples.
        return engine::AudioClip::FromSamples("steady", std::vector<float>(size_t(22050 * seconds), level), 1,
                                              22050);
    }
    static void TwoGiggles(BobbleHeadItem& figure) {
        // Two clips, so that a giggle barred from repeating has another to go to.
        figure.hitClips = {Steady(0.05f, 0.5f), Steady(0.05f, 0.5f)};
    }
    TouchHandler::TouchInfo Touch(BobbleHeadItem& figure, int id, engine::Collider2D* on) {
        // Without a collider the touch lands on the figure's own position.
        const engine::Vector3 at = on ? on->transform().position() : figure.transform().position();
        TouchHandler::TouchInfo info(id, Screen(at), engine::TouchPhase::Began, &figure.gameObject(),
                                     TouchHandler::TouchType::PlaygroundItem, on);
        // The finger starts where it went down; tests overwrite this to move it.
        info.touchPosition = info.touchDownPosition;
        return info;
    }
};

}  // namespace bobble_test
