// The main scene's pictures decoded ahead from the program's start: the scene takes them as their
// files give them, and the decoding is over once the scene is built or the game has ended.

#include <gtest/gtest.h>

#include <string>

#include "base/shell/managers/asset_folder.h"
#include "game_run/game_run.h"
#include "sprite_files.h"
#include "startup/start_pictures.h"

namespace {

using game_run::GameRun;

TEST(StartPictures, TheMainSceneTakesThePicturesItsFilesGiveAndTheDecodingEndsWithTheStart) {
    // What an earlier game of this process loaded is forgotten, so that this start reads its
    // pictures anew.
    AssetFolder::SetPath(AssetFolder::Path());
    GameRun run;
    // Ended in the first frames, while they are decoded.
    run.Start();
    EXPECT_TRUE(StartPictures::Held());
    run.Frames(1);
    run.Quit();
    EXPECT_FALSE(StartPictures::Held());

    run.Start();
    ASSERT_TRUE(run.FramesUntil([] { return game_run::ScreenInFront() != nullptr; }, 1800));
    run.Frames(1);
    EXPECT_FALSE(StartPictures::Held()) << "the main scene is built";

    game_run::ExpectEachSpriteIsItsFile(StartPictures::OfTheMainScene());
}

}  // namespace
