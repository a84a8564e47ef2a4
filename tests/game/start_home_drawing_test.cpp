// The home screen after a plain start, its first drawing made ahead in the loading frames: every
// draw of it is as it is when nothing was made ahead (the same pixels, the same count of draws),
// and the enclosure's row with its portrait is seen.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/draw_stats.h"
#include "engine/render/draw_warm_up.h"
#include "engine/render/render_module.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/image.h"
#include "engine_test/temp_folder.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "online_play.h"
#include "world/amoeba/life/screens/enclosure_amoebas_list.h"
#include "world/playground/amoeba_home_screen.h"

namespace {

using game_run::GameRun;

EnclosureAmoebasListEntry* ListedRow() {
    AmoebaHomeScreen* home = online_play::HomeInFront();
    if (!home || !home->amoebasList) return nullptr;
    const std::vector<EnclosureAmoebasListEntry*> rows = home->amoebasList->Rows();
    return rows.size() == 1 ? rows[0] : nullptr;
}

// The home screen as a plain start shows it: the frames until it lists the enclosure, and what
// the first of them with the rows drew. (Later frames of two starts on copies of one folder are
// not always alike: the rows' texts may change a frame apart.)
struct HomeDrawn {
    int framesToList = 0;
    std::vector<uint8_t> firstPixels;
    uint64_t firstDraws = 0;
    // Drawing named ahead and not made yet as the home screen's first frame began.
    size_t waitingAtList = 0;
};

std::vector<uint8_t> Drawn() {
    const std::shared_ptr<engine::Texture2D> frame =
        engine::RenderModule::Get().CaptureFrame(engine::TextureFormat::RGBA32);
    if (!frame) return {};
    const std::span<const uint8_t> bytes = frame->GetRawTextureData();
    return {bytes.begin(), bytes.end()};
}

uint64_t DrawsOfAFrame(GameRun& run) {
    const uint64_t before = engine::DrawStats::draws();
    run.Frames(1);
    return engine::DrawStats::draws() - before;
}

HomeDrawn DrawHome(GameRun& run) {
    HomeDrawn drawn;
    while (drawn.framesToList < 900) {
        drawn.waitingAtList = engine::DrawWarmUp::waiting();
        drawn.firstDraws = DrawsOfAFrame(run);
        ++drawn.framesToList;
        if (ListedRow()) break;
    }
    if (ListedRow()) drawn.firstPixels = Drawn();
    return drawn;
}

TEST(StartHomeDrawing, TheHomeScreenAfterAPlainStartIsDrawnAsWithoutItsFirstDrawingMadeAhead) {
    GameRun::Settings settings;
    settings.drawEveryFrame = true;
    // The folder as the first pond left it, for a second start just like the first.
    const engine_test::TempFolder kept;
    GameRun ahead(settings);
    ASSERT_TRUE(ahead.StartAfterFirstPond([&] {
        std::filesystem::copy(
            ahead.dataFolder(), kept.path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }));
    // With the drawing made ahead, as every start has it.
    const HomeDrawn withAhead = DrawHome(ahead);
    // The screen settled.
    ahead.Frames(30);
    EnclosureAmoebasListEntry* row = ListedRow();
    ASSERT_NE(row, nullptr) << online_play::Stack();
    EXPECT_TRUE(game_run::Seen(row->gameObject())) << "the enclosure's row on the home screen";
    // The row shows the amoeba's portrait, a picture with mipmaps: the drawing made ahead is its.
    bool portrait = false;
    for (const engine::ui::Image* image : row->gameObject().GetComponentsInChildren<engine::ui::Image>())
        if (image->sprite)
            if (auto* texture = dynamic_cast<const engine::Texture2D*>(image->sprite->texture().get()))
                portrait = portrait || (texture->hasMipmaps() && texture->width() == 512);
    EXPECT_TRUE(portrait) << "no portrait among the row's pictures";
    ahead.Quit();

    // The same start on the same folder with nothing made ahead: every first draw compiles as
    // it comes.
    GameRun without(settings);
    std::filesystem::copy(
        kept.path(), without.dataFolder(),
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    without.Start();
    engine::DrawWarmUp::Clear();
    const HomeDrawn withoutAhead = DrawHome(without);
    ASSERT_NE(ListedRow(), nullptr) << online_play::Stack();
    without.Quit();

    EXPECT_EQ(withAhead.framesToList, withoutAhead.framesToList);
    EXPECT_EQ(withAhead.waitingAtList, 0u) << "drawing still waiting when the home screen shows";
    ASSERT_FALSE(withAhead.firstPixels.empty());
    EXPECT_TRUE(withAhead.firstPixels == withoutAhead.firstPixels) << "the home screen's first frame";
    EXPECT_EQ(withAhead.firstDraws, withoutAhead.firstDraws);
}

}  // namespace
