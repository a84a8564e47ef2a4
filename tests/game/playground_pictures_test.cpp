// The playground's pictures decoded ahead when a reminder opens it: the entry takes them as its
// files give them, and a game that ends while they are decoded stops their workers.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "base/shell/managers/asset_folder.h"
#include "engine/core/files.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "game_run/game_run.h"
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
    const std::vector<std::string> names = PlaygroundPictures::OfEveryEntry();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string file = engine::Files::Combine(AssetFolder::Path(), "sprites/" + name + ".png");
        const auto bytes = engine::Files::ReadAllBytes(file);
        ASSERT_TRUE(bytes) << "a picture of the made assets";
        const auto alone = engine::Texture2D::FromImageBytes(*bytes);
        ASSERT_TRUE(alone);
        const SpriteAsset sprite = AssetFolder::LoadSprite(name);
        ASSERT_TRUE(sprite);
        const auto* texture = dynamic_cast<const engine::Texture2D*>(sprite.sprite->texture().get());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->format(), alone->format());
        EXPECT_EQ(texture->width(), alone->width());
        EXPECT_EQ(texture->height(), alone->height());
        EXPECT_TRUE(std::ranges::equal(texture->GetRawTextureData(), alone->GetRawTextureData()));
    }
}

}  // namespace
