// The main scene's sounds read ahead from the program's start: the scene takes them as their
// files give them, and the reading is over once the scene is built or the game has ended.

#include <gtest/gtest.h>

#include <string>

#include "base/shell/managers/asset_folder.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/files.h"
#include "game_run/game_run.h"
#include "startup/start_pictures.h"
#include "startup/start_sounds.h"

namespace {

using game_run::GameRun;

TEST(StartSounds, TheMainSceneTakesTheSoundsItsFilesGiveAndTheReadingEndsWithTheStart) {
    // What an earlier game of this process loaded is forgotten, so that this start reads its
    // sounds anew.
    AssetFolder::SetPath(AssetFolder::Path());
    GameRun run;
    // Ended in the first frames, while they are read.
    run.Start();
    EXPECT_TRUE(StartPictures::SoundsHeld());
    run.Frames(1);
    run.Quit();
    EXPECT_FALSE(StartPictures::SoundsHeld());

    run.Start();
    ASSERT_TRUE(run.FramesUntil([] { return game_run::ScreenInFront() != nullptr; }, 1800));
    run.Frames(1);
    EXPECT_FALSE(StartPictures::SoundsHeld()) << "the main scene is built";

    const std::vector<std::string> names = StartSounds::OfTheMainScene();
    // The asset manager's seven sets of three takes, and the screens' sixteen names, two of them
    // sets of two and one.
    EXPECT_EQ(names.size(), 38u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string file = engine::Files::Combine(AssetFolder::Path(), "sounds/" + name + ".wav");
        const auto alone = engine::AudioClip::Load(file);
        ASSERT_NE(alone, nullptr) << "a sound of the made assets";
        const auto clip = AssetFolder::LoadClip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), engine::Files::FileNameWithoutExtension(name));
        EXPECT_EQ(clip->channels(), alone->channels());
        EXPECT_EQ(clip->frequency(), alone->frequency());
        EXPECT_EQ(clip->data()->samples, alone->data()->samples);
    }
}

}  // namespace
