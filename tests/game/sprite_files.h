#pragma once
// Whether the sprites the game holds for some pictures are the pictures their files give, for
// the tests of pictures decoded ahead.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/shell/managers/asset_folder.h"
#include "engine/core/files.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"

namespace game_run {

// Each name is a picture of the made assets, and its sprite has the format, size and pixels of
// its file loaded alone.
inline void ExpectEachSpriteIsItsFile(const std::vector<std::string>& names) {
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

}  // namespace game_run
