// The playground's pictures decoded ahead when a reminder opens it: the entry takes them as its
// files give them, a game that ends while they are decoded stops their workers, the pictures of
// an enclosure's own items are among them, and one the start had loaded already is kept for the
// entry rather than dropped and decoded again.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game_run/game_run.h"
#include "sprite_files.h"
#include "world/playground/playground_pictures.h"

namespace {

using game_run::GameRun;

TEST(PlaygroundPictures, AReminderEntryTakesThePicturesItsFilesGiveAndAQuitWhileTheyAreDecodedStopsThem) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    const std::string enclosure = run.FirstEnclosure();
    ASSERT_FALSE(enclosure.empty());

    // Ended a frame after the start has begun decoding the playground's pictures.
    run.Quit();
    run.Start("screen=playground;enclosure=" + enclosure);
    run.Frames(2);
    run.Quit();

    run.Start("screen=playground;enclosure=" + enclosure);
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 1800));
    game_run::ExpectEachSpriteIsItsFile(PlaygroundPictures::OfEveryEntry());
}

TEST(PlaygroundPictures, NameThePicturesOfTheItemsAnEnclosureHolds) {
    GameRun run;
    run.Start();
    const std::vector<std::string> names = PlaygroundPictures::OfEveryEntry();
    for (const char* item : {"items/bed_ring", "items/ball_striped", "items/ball_zork"}) {
        SCOPED_TRACE(item);
        EXPECT_NE(std::find(names.begin(), names.end(), item), names.end());
    }
    run.Quit();
}

TEST(PlaygroundPictures, APictureTheStartLoadedBeforeTheReminderEntryIsTheOneTheEntryTakes) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    const std::string enclosure = run.FirstEnclosure();
    ASSERT_FALSE(enclosure.empty());
    run.Quit();

    run.Start("screen=playground;enclosure=" + enclosure);
    run.Frames(2);
    // The amoebas' dirt is loaded by the main scene's templates before the playground's pictures
    // are named; only a weak hold here, so that the test keeps nothing alive itself.
    const std::weak_ptr<engine::Sprite> loaded = AssetFolder::LoadedSprite("amoeba/dirt").sprite;
    ASSERT_FALSE(loaded.expired());
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 1800));
    const std::shared_ptr<engine::Sprite> taken = AssetFolder::LoadedSprite("amoeba/dirt").sprite;
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken, loaded.lock());
    game_run::ExpectEachSpriteIsItsFile({"amoeba/dirt"});
    run.Quit();
}

}  // namespace
