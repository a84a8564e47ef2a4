/*
 * Gives tests a live blower and direct control over its particles. A test calls MakeBlower first,
 * then replaces the emitter's contents through Bubbles, and the item takes in the new set when its
 * HandleBubbles runs, either called by the test or during a game step.
 */
#pragma once
// The bubble blower from the game's own template in the toys' walled playground, with bubbles
// laid out by hand in its emitter.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../activity/activity_fixture.h"
#include "activities/toys/aquarium/bubbleblower/bubble_blower_item.h"
#include "activities/toys/aquarium/bubbleblower/bubble_blower_templates.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/render/particle_system.h"

namespace blower_test {

class BubbleBlowerTest : public activity_test::ToyTest {
protected:
    BubbleBlowerTest() : ToyTest(50) {}
    void RegisterTemplates() override { BubbleBlowerTemplates::Register(); }

    BubbleBlowerItem& MakeBlower(engine::Vector3 at = {0, 0, 0}) {
        engine::GameObject* root = engine::Templates::Instantiate(BubbleBlowerTemplates::BubbleBlowerTemplate,
                                                                  &enclosure->transform());
        EXPECT_NE(root, nullptr);
        root->transform().setPosition(at);
        // The root is switched on only further down, so the search has to include inactive
        // objects.
        BubbleBlowerItem* item = root->GetComponentInChildren<BubbleBlowerItem>(true);
        EXPECT_NE(item, nullptr);
        root->SetActive(true);
        game.Step();
        enclosure->AddTransientPlaygroundItem(*item, std::string(BubbleBlowerTemplates::BubbleBlowerTemplate),
                                              at, false);
        item->SetupForPlayground();
        game.Step();
        return *item;
    }
    // The emitter holds exactly these bubbles (world points, each `size` across), long-lived.
    static void Bubbles(BubbleBlowerItem& blower, const std::vector<engine::Vector3>& at, float size = 4) {
        // One particle per point, so an empty list leaves the emitter without bubbles.
        std::vector<engine::Particle> bubbles(at.size());
        for (size_t i = 0; i < at.size(); ++i) {
            bubbles[i].position = at[i];
            bubbles[i].size = bubbles[i].startSize = size;
            // A lifetime of 100 keeps bubbles from expiring during a few steps, so a remaining
            // lifetime of zero or less means a pop.
            bubbles[i].remainingLifetime = bubbles[i].startLifetime = 100;
        }
        blower.particleSystem.get()->SetParticles(bubbles);
    }
    static int Count(BubbleBlowerItem& blower) { return blower.particleSystem.get()->particleCount(); }
    static std::shared_ptr<engine::AudioClip> Steady(float level, float seconds = 1) {
        // One channel at 22050 samples a second: 0.5 s gives 11025 equal samples, whose mean
        // absolute value is `level` itself.
        return engine::AudioClip::FromSamples("steady", std::vector<float>(size_t(22050 * seconds), level), 1,
                                              22050);
    }
};

}  // namespace blower_test
