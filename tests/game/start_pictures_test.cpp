// The main scene's pictures decoded ahead from the program's start: the scene takes them as their
// files give them, and the decoding is over once the scene is built or the game has ended.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/shell/managers/asset_folder.h"
#include "engine/core/files.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "game_run/game_run.h"
#include "startup/start_pictures.h"

namespace {

using game_run::GameRun;

TEST(StartPictures, TheMainSceneTakesThePicturesItsFilesGiveAndTheDecodingEndsWithTheStart) {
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

    const std::vector<std::string> names = StartPictures::OfTheMainScene();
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
