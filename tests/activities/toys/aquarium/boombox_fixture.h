#pragma once
// The boombox from the game's own template in the toys' walled playground, with clips of a
// steady level so that the meter reads a known loudness.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../activity/activity_fixture.h"
#include "activities/toys/aquarium/boombox/boombox_item.h"
#include "activities/toys/aquarium/boombox/boombox_templates.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"

namespace boombox_test {

class BoomboxTest : public activity_test::ToyTest {
protected:
    BoomboxTest() : ToyTest(50) {}
    void RegisterTemplates() override { BoomboxTemplates::Register(); }

    // A boombox placed at `at` as the objects bar places it; `prepare` runs before it wakes.
    BoomboxItem& MakeBoombox(engine::Vector3 at = {0, 0, 0}, void (*prepare)(BoomboxItem&) = nullptr) {
        engine::GameObject* root =
            engine::Templates::Instantiate(BoomboxTemplates::BoomboxTemplate, &enclosure->transform());
        EXPECT_NE(root, nullptr);
        root->transform().setPosition(at);
        BoomboxItem* item = root->GetComponentInChildren<BoomboxItem>(true);
        EXPECT_NE(item, nullptr);
        if (prepare) prepare(*item);
        root->SetActive(true);
        game.Step();
        enclosure->AddTransientPlaygroundItem(*item, std::string(BoomboxTemplates::BoomboxTemplate), at,
                                              false);
        item->SetupForPlayground();
        game.Step();
        return *item;
    }
    // A clip of `seconds` whose every sample is `level` (its RMS level is `level`).
    static std::shared_ptr<engine::AudioClip> Steady(float level, float seconds = 20) {
        return engine::AudioClip::FromSamples("steady", std::vector<float>(size_t(22050 * seconds), level), 1,
                                              22050);
    }
    // Three steady tracks, told apart by their closing-flourish times 1, 2 and 3 s.
    static void ThreeTracks(BoomboxItem& boombox) {
        boombox.musicInfo.clear();
        for (int i = 0; i < 3; ++i) {
            BoomboxItem::MusicInfo track;
            track.audioClip = Steady(0.1f);
            track.finalEmphasisTime = float(i + 1);
            boombox.musicInfo.push_back(track);
        }
    }
};

}  // namespace boombox_test
