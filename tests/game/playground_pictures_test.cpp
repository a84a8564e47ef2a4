// The playground's pictures decoded ahead when a reminder opens it: the entry takes them as its
// files give them, and a game that ends while they are decoded stops their workers.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game_run/game_run.h"
#include "sprite_files.h"
#include "world/playground/playground_pictures.h"

namespace {

using game_run::GameRun;

// The enclosure the first pond made, from the run's data folder.
std::string FirstEnclosure(const GameRun& run) {
    std::string enclosure;
    for (const auto& user :
         std::filesystem::directory_iterator(std::filesystem::path(run.dataFolder()) / "p2")) {
        const std::filesystem::path enclosures = user.path() / "enclosures";
        if (!std::filesystem::is_directory(enclosures)) continue;
        for (const auto& e : std::filesystem::directory_iterator(enclosures))
            enclosure = e.path().filename().string();
    }
    return enclosure;
}

TEST(PlaygroundPictures, AReminderEntryTakesThePicturesItsFilesGiveAndAQuitWhileTheyAreDecodedStopsThem) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    const std::string enclosure = FirstEnclosure(run);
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

}  // namespace
