// The home screen's portraits decoded ahead from a plain start: each row shows exactly the
// picture its file gives, taken from what was decoded ahead, a portrait written after the start
// is read afresh, and the decoding is over once the home screen's rows are made.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/storage/amoeba_file.h"
#include "base/storage/pictures_ahead.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/services/image_file.h"
#include "engine/services/rgba_image.h"
#include "engine/ui/image.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "online_play.h"
#include "startup/start_portraits.h"
#include "world/amoeba/life/screens/enclosure_amoebas_list.h"
#include "world/playground/amoeba_home_screen.h"

namespace {

using game_run::GameRun;

std::vector<EnclosureAmoebasListEntry*> ListedRows() {
    AmoebaHomeScreen* home = online_play::HomeInFront();
    if (!home || !home->amoebasList) return {};
    return home->amoebasList->Rows();
}

// The portraits the rows show: their pictures with mipmaps.
std::vector<const engine::Texture2D*> ShownPortraits() {
    std::vector<const engine::Texture2D*> portraits;
    for (EnclosureAmoebasListEntry* row : ListedRows())
        for (const engine::ui::Image* image : row->gameObject().GetComponentsInChildren<engine::ui::Image>())
            if (image->sprite)
                if (auto* texture = dynamic_cast<const engine::Texture2D*>(image->sprite->texture().get()))
                    if (texture->hasMipmaps()) portraits.push_back(texture);
    return portraits;
}

std::vector<uint8_t> PixelsOf(const engine::Texture2D& texture) {
    const std::span<const uint8_t> bytes = texture.GetRawTextureData();
    return {bytes.begin(), bytes.end()};
}

// The texture a load of the file makes with nothing decoded ahead.
std::vector<uint8_t> LoadedAsAlways(const std::string& path) {
    EXPECT_FALSE(StartPortraits::Held());
    const std::shared_ptr<engine::Texture2D> texture = AmoebaFile::LoadImage(path, true, false);
    if (!texture) return {};
    std::vector<uint8_t> pixels = PixelsOf(*texture);
    texture->Destroy();
    return pixels;
}

// Frames until the home screen lists its rows with their portraits, and some frames on.
void UntilTheRowsShowPortraits(GameRun& run, size_t portraits) {
    ASSERT_TRUE(run.FramesUntil([&] { return ShownPortraits().size() >= portraits; }, 900))
        << online_play::Stack();
    run.Frames(30);
}

// Every path's picture is shown by one portrait, in any order.
void ExpectEachShown(const std::vector<std::string>& paths) {
    std::vector<const engine::Texture2D*> shown = ShownPortraits();
    ASSERT_EQ(shown.size(), paths.size());
    for (const std::string& path : paths) {
        const std::vector<uint8_t> file = LoadedAsAlways(path);
        ASSERT_FALSE(file.empty()) << path;
        auto match = std::find_if(shown.begin(), shown.end(), [&](const engine::Texture2D* texture) {
            return PixelsOf(*texture) == file;
        });
        EXPECT_NE(match, shown.end()) << "no row shows the picture of " << path;
        if (match != shown.end()) shown.erase(match);
    }
}

TEST(StartPortraits, TheHomeScreensRowsShowTheirFilesPicturesDecodedAhead) {
    GameRun run;
    ASSERT_TRUE(run.StartAfterFirstPond());
    const std::vector<std::string> paths = StartPortraits::OfTheHomeScreen();
    ASSERT_FALSE(paths.empty()) << "the first pond's amoebas have portraits";
    EXPECT_TRUE(StartPortraits::Held());
    const size_t takenBefore = PicturesAhead::Taken();

    UntilTheRowsShowPortraits(run, paths.size());
    EXPECT_EQ(PicturesAhead::Taken() - takenBefore, paths.size())
        << "each row's portrait is made from its picture decoded ahead";
    EXPECT_FALSE(StartPortraits::Held()) << "the rows are made";
    for (EnclosureAmoebasListEntry* row : ListedRows())
        EXPECT_TRUE(game_run::Seen(row->gameObject())) << "an enclosure's row on the home screen";
    ExpectEachShown(paths);
}

TEST(StartPortraits, APortraitWrittenAfterTheStartIsReadAfresh) {
    GameRun run;
    ASSERT_TRUE(run.StartAfterFirstPond());
    const std::vector<std::string> paths = StartPortraits::OfTheHomeScreen();
    ASSERT_FALSE(paths.empty());
    // Once decoded ahead, the first portrait's file is written anew by the game: another picture.
    StartPortraits::Wait();
    const std::vector<uint8_t> png =
        engine::ImageFile::EncodePng(engine::RgbaImage(512, 512, engine::RgbaPixel{220, 40, 30, 255}));
    ASSERT_TRUE(AmoebaFile::WriteAllBytes(paths.front(), png));
    const size_t takenBefore = PicturesAhead::Taken();

    UntilTheRowsShowPortraits(run, paths.size());
    EXPECT_EQ(PicturesAhead::Taken() - takenBefore, paths.size() - 1)
        << "the rewritten portrait is not taken from the picture decoded ahead";
    // The rows show the new picture and the others as their files give them.
    ExpectEachShown(paths);
    for (EnclosureAmoebasListEntry* row : ListedRows())
        EXPECT_TRUE(game_run::Seen(row->gameObject())) << "an enclosure's row on the home screen";
}

}  // namespace
