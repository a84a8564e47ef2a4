/*
 * Checks that pictures decoded ahead by AssetFolder::PrefetchSprites reach LoadSprite and
 * LoadSprites exactly as the PNG files give them when decoded directly. Each test writes noise
 * pictures into a temporary folder, sets it as the asset folder, starts a prefetch and takes the
 * sprites by name. The handle matters as much as the names: while it lives it holds its pictures,
 * and dropping it leaves them to be read from their files. The cases vary picture shape, worker
 * count and overlap, and include damaged files, a folder change in mid-decode and early drops.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/shell/managers/asset_folder.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/image_codec.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine_test/temp_folder.h"
#include "own_asset_folder.h"

namespace {

class SpritePrefetchTest : public OwnAssetFolderTest {
protected:
    static std::string SpriteFile(const std::string& folder, const std::string& name) {
        return folder + "/sprites/" + name + ".png";
    }

    // A picture of noise (slow to decode when large), RGB or RGBA.
    static void WritePicture(const std::string& folder, const std::string& name, int width, int height,
                             int channels, uint32_t seed) {
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * size_t(channels));
        for (uint8_t& p : pixels) {
            seed = seed * 1664525u + 1013904223u;
            // Keeps the top byte, because the generator's low bits repeat after short periods.
            p = uint8_t(seed >> 24);
        }
        std::string error;
        const std::vector<uint8_t> png =
            engine::codec::EncodePng(pixels.data(), width, height, channels, error);
        // An empty result means that encoding failed; the message then explains why.
        ASSERT_FALSE(png.empty()) << error;
        WriteBytes(SpriteFile(folder, name), png);
    }

    // The sprite is the one the file gives loaded alone, as LoadSprite makes it.
    static void ExpectPictureOfFile(const SpriteAsset& asset, const std::string& file) {
        // Shows the file in any failure below, since the helper runs for many pictures.
        SCOPED_TRACE(file);
        ASSERT_TRUE(asset);
        EXPECT_EQ(asset.name, engine::Files::FileNameWithoutExtension(file));
        const auto bytes = engine::Files::ReadAllBytes(file);
        ASSERT_TRUE(bytes);
        // Decodes the bytes without AssetFolder, so the expected picture cannot come from a shared
        // sprite or a prefetch.
        const auto alone = engine::Texture2D::FromImageBytes(*bytes);
        ASSERT_TRUE(alone);
        // A sprite hands out its texture as a more general type. The cast gives null if it is
        // another kind, and the next check stops there before the pixels are touched.
        const auto* texture = dynamic_cast<const engine::Texture2D*>(asset.sprite->texture().get());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), alone->width());
        EXPECT_EQ(texture->height(), alone->height());
        EXPECT_EQ(texture->format(), alone->format());
        // Compares every pixel byte, so a swapped channel or a shifted row fails even when size
        // and format match.
        EXPECT_TRUE(std::ranges::equal(texture->GetRawTextureData(), alone->GetRawTextureData()));
        // The sprite covers the whole picture, with 100 pixels to a unit and its pivot in the
        // middle.
        EXPECT_EQ(asset.sprite->rect().width, float(alone->width()));
        EXPECT_EQ(asset.sprite->rect().height, float(alone->height()));
        EXPECT_EQ(asset.sprite->pixelsPerUnit(), 100.0f);
        EXPECT_EQ(asset.sprite->pivot(), engine::Vector2(0.5f, 0.5f));
    }
};

struct PictureCase {
    const char* name;
    // Three channels are RGB, four are RGBA.
    int width, height, channels;
};

// Takes the same pictures three ways: after waiting, at once by name, and at once as a whole
// folder.
TEST_F(SpritePrefetchTest, APrefetchedSpriteIsThePictureItsFileGivesLoadedAlone) {
    engine_test::TempFolder temp;
    const std::string folder = MakeFolder(temp);
    const PictureCase cases[] = {
        {"set/with_alpha", 37, 23, 4},
        {"set/without_alpha", 40, 16, 3},
        {"set/one_pixel", 1, 1, 4},
        {"at_the_top", 8, 64, 3},
    };
    std::vector<std::string> names;
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        WritePicture(folder, cases[i].name, cases[i].width, cases[i].height, cases[i].channels, 7 + i);
        names.push_back(cases[i].name);
    }

    AssetFolder::SetPath(folder);
    SpritePrefetch prefetch = AssetFolder::PrefetchSprites(names);
    ASSERT_TRUE(prefetch);
    prefetch.Wait();
    for (const PictureCase& c : cases) {
        const SpriteAsset sprite = AssetFolder::LoadSprite(c.name);
        ExpectPictureOfFile(sprite, SpriteFile(folder, c.name));
        // Compares the sprite pointers, so an equal but separate copy would fail.
        EXPECT_EQ(AssetFolder::LoadSprite(c.name).sprite, sprite.sprite) << "loaded once, shared";
    }
    // With nothing left to decode, the returned handle is false.
    EXPECT_FALSE(AssetFolder::PrefetchSprites(names)) << "every one is loaded already";

    // Taken at once, before a worker could have decoded it: waited for, or read from the file.
    AssetFolder::SetPath(folder);
    // The assignment also lets go of the finished prefetch from the first part.
    prefetch = AssetFolder::PrefetchSprites(names);
    for (const PictureCase& c : cases)
        ExpectPictureOfFile(AssetFolder::LoadSprite(c.name), SpriteFile(folder, c.name));

    // A folder loaded at once while some of its pictures are decoded ahead.
    AssetFolder::SetPath(folder);
    // Only one of the folder's three pictures is decoded ahead, so LoadSprites has to combine it
    // with two that it reads itself.
    prefetch = AssetFolder::PrefetchSprites({"set/without_alpha"});
    const std::vector<SpriteAsset> set = AssetFolder::LoadSprites("set");
    // The three pictures under "set"; "at_the_top" lies outside that folder and must not appear.
    ASSERT_EQ(set.size(), 3u);
    // An asset's name has no folder part, so "set/" is put back to find its file. The order of the
    // result is not checked.
    for (const SpriteAsset& sprite : set)
        ExpectPictureOfFile(sprite, SpriteFile(folder, "set/" + sprite.name));
}

TEST_F(SpritePrefetchTest, AnyNumberOfWorkersGivesThePicturesTheFilesGive) {
    engine_test::TempFolder temp;
    const std::string folder = MakeFolder(temp);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < 6; ++i) {
        names.push_back("many/" + std::to_string(i));
        // Widths run from 96 to 131 in steps of 7, and RGBA alternates with RGB, so neighbouring
        // pictures differ in both size and format.
        WritePicture(folder, names.back(), 96 + int(i) * 7, 64, i % 2 ? 3 : 4, 500 + i);
    }
    // Sixteen workers are more than the six pictures, and zero must work as well.
    for (size_t workers : {size_t(0), size_t(1), size_t(4), size_t(16)}) {
        SCOPED_TRACE(workers);
        // Setting the path again makes AssetFolder forget the sprites of the previous round.
        // Otherwise the prefetch would be empty and the check on it would fail.
        AssetFolder::SetPath(folder);
        SpritePrefetch prefetch = AssetFolder::PrefetchSprites(names, workers);
        ASSERT_TRUE(prefetch);
        prefetch.Wait();
        for (const std::string& name : names)
            ExpectPictureOfFile(AssetFolder::LoadSprite(name), SpriteFile(folder, name));
    }
}

TEST_F(SpritePrefetchTest, APictureTwoPrefetchesNameIsDecodedForTheFirstAndTakenFromIt) {
    engine_test::TempFolder temp;
    const std::string folder = MakeFolder(temp);
    // All three share a seed and so the same pixels; the sprite name is what tells them apart.
    for (const char* name : {"shared", "first", "second"}) WritePicture(folder, name, 300, 200, 4, 9);

    AssetFolder::SetPath(folder);
    SpritePrefetch first = AssetFolder::PrefetchSprites({"first", "shared"}, 4);
    ASSERT_TRUE(first);
    // Both pictures are already in the first prefetch, so there is nothing new to hold, whatever
    // the order.
    EXPECT_FALSE(AssetFolder::PrefetchSprites({"shared", "first"})) << "held by the first already";
    // Holds only "second", because "shared" stays with the first prefetch.
    SpritePrefetch second = AssetFolder::PrefetchSprites({"shared", "second"});
    ASSERT_TRUE(second);
    first.Wait();
    second.Wait();
    // Dropping the second leaves the first's pictures.
    second.Reset();
    // "shared" and "first" come from the prefetch that is still alive, "second" from its file.
    for (const char* name : {"shared", "first", "second"})
        ExpectPictureOfFile(AssetFolder::LoadSprite(name), SpriteFile(folder, name));
}

TEST_F(SpritePrefetchTest, AMissingOrDamagedFileIsLoggedAndEmptyAsWithoutAPrefetch) {
    engine_test::TempFolder temp;
    const std::string folder = MakeFolder(temp);
    WriteBytes(SpriteFile(folder, "not_a_picture"), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    WritePicture(folder, "whole", 64, 64, 4, 3);
    const auto whole = engine::Files::ReadAllBytes(SpriteFile(folder, "whole"));
    ASSERT_TRUE(whole);
    // A PNG starts with an 8-byte signature and a 25-byte header chunk, so 200 bytes include the
    // picture's size but only a little of what follows. The 64 by 64 noise hardly compresses, so
    // the whole file is far longer than the cut.
    WriteBytes(SpriteFile(folder, "cut_short"), std::vector<uint8_t>(whole->begin(), whole->begin() + 200));

    for (const char* name : {"missing", "not_a_picture", "cut_short"}) {
        SCOPED_TRACE(name);
        AssetFolder::SetPath(folder);
        engine::LogCapture alone;
        EXPECT_FALSE(AssetFolder::LoadSprite(name));
        const std::vector<std::string> logged = Messages(alone);
        // Without this check, two empty logs would match below and prove nothing.
        ASSERT_FALSE(logged.empty());

        AssetFolder::SetPath(folder);
        SpritePrefetch prefetch = AssetFolder::PrefetchSprites({name});
        prefetch.Wait();
        // Starts after Wait, so it collects what is logged from here on. The failure has to be
        // reported when the sprite is asked for, just as without a prefetch.
        engine::LogCapture ahead;
        EXPECT_FALSE(AssetFolder::LoadSprite(name));
        EXPECT_EQ(Messages(ahead), logged);
    }
}

// The same names exist in both folders, so a late result from the old one could be mistaken for a
// new picture.
TEST_F(SpritePrefetchTest, APrefetchInFlightWhenTheFolderChangesLeavesTheNewFoldersPictures) {
    engine_test::TempFolder tempOld, tempNew;
    const std::string oldFolder = MakeFolder(tempOld), newFolder = MakeFolder(tempNew);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < 4; ++i) {
        names.push_back("large/" + std::to_string(i));
        // At 1024 by 1024 RGBA, each old picture is 4 MiB of pixels, which makes it likely that
        // decoding is still running at the switch. The new ones differ in size and channels, so a
        // wrong one fails on its width.
        WritePicture(oldFolder, names.back(), 1024, 1024, 4, 100 + i);
        WritePicture(newFolder, names.back(), 512, 256, 3, 200 + i);
    }

    AssetFolder::SetPath(oldFolder);
    SpritePrefetch prefetch = AssetFolder::PrefetchSprites(names);
    ASSERT_TRUE(prefetch);
    // Changes the folder while the old handle is still alive; the handle stays usable, as the Wait
    // at the end shows.
    AssetFolder::SetPath(newFolder);
    for (const std::string& name : names)
        ExpectPictureOfFile(AssetFolder::LoadSprite(name), SpriteFile(newFolder, name));
    prefetch.Wait();  // stopped with the old folder: nothing is left to wait for
}

// A handle can go by leaving its scope or by being assigned over; both are tried while large
// pictures are being decoded.
TEST_F(SpritePrefetchTest, AHandleDroppedWhileDecodingStopsItAndTheFilesAreReadAsBefore) {
    engine_test::TempFolder temp;
    const std::string folder = MakeFolder(temp);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < 4; ++i) {
        names.push_back("large/" + std::to_string(i));
        WritePicture(folder, names.back(), 1024, 1024, 4, 300 + i);
    }

    AssetFolder::SetPath(folder);
    { SpritePrefetch dropped = AssetFolder::PrefetchSprites(names); }
    SpritePrefetch replaced = AssetFolder::PrefetchSprites({names[0], names[1]});
    // Made while the old handle still holds names[0] and names[1], which are dropped only by the
    // assignment. The loop then takes pictures whose prefetch was dropped, one that is held and
    // one that no live handle names.
    replaced = AssetFolder::PrefetchSprites({names[2]});
    for (const std::string& name : names)
        ExpectPictureOfFile(AssetFolder::LoadSprite(name), SpriteFile(folder, name));
}

}  // namespace
