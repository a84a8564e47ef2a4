// Screens that keep their last picture while nothing on them changes: the store in front of the
// playground, steady, shows the picture it drew before, and that picture is the one a fresh draw of
// the same screen gives, pixel for pixel, before and after the player changes something on it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "activities/economy/store/store_screen.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/canvas.h"
#include "game_run/game_run.h"
#include "game_run/store_rows.h"
#include "script_steps.h"

namespace {

using game_run::GameRun;

GameRun::Settings Drawn() {
    GameRun::Settings settings;
    settings.drawEveryFrame = true;
    return settings;
}

// The pixels that differ between two pictures of the same size (all of them when the sizes differ).
int DifferentPixels(const engine::Texture2D& a, const engine::Texture2D& b) {
    if (a.width() != b.width() || a.height() != b.height()) return a.width() * a.height();
    const auto pa = a.GetPixels32(), pb = b.GetPixels32();
    int differ = 0;
    for (size_t i = 0; i < pa.size(); ++i)
        differ += pa[i].r != pb[i].r || pa[i].g != pb[i].g || pa[i].b != pb[i].b;
    return differ;
}

// The kept picture shown in a steady frame against the same frame drawn afresh.
void ExpectKeptPictureIsAFreshDraw(GameRun& run, engine::ui::Canvas& canvas) {
    run.Frames(2);
    const int64_t reused = canvas.keptPicture().reused;
    run.Frames(1);
    ASSERT_EQ(canvas.keptPicture().reused, reused + 1) << "a steady frame shows the kept picture";
    const std::shared_ptr<engine::Texture2D> kept = engine::RenderModule::Get().CaptureFrame();
    canvas.keepUnchangedPicture = false;
    run.Frames(1);
    const std::shared_ptr<engine::Texture2D> fresh = engine::RenderModule::Get().CaptureFrame();
    canvas.keepUnchangedPicture = true;
    ASSERT_TRUE(kept && fresh);
    EXPECT_EQ(DifferentPixels(*kept, *fresh), 0);
}

TEST(StoreScreens, TheSteadyStoreShowsItsKeptPictureWhichIsAFreshDrawBeforeAndAfterARowIsChosen) {
    GameRun run(Drawn());
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    run.Quit();

    run.Start();
    const std::string toPicture = game_run::InputScriptUpTo("store.txt", "shot store.png");
    ASSERT_TRUE(game_run::ScriptSteps::PlayAsWhole(run, game_run::ScriptSteps::BeforeLastTap(toPicture)));
    ASSERT_TRUE(run.FramesUntil([] { return game_run::FilledStoreList() != nullptr; }, 600));
    auto* store = dynamic_cast<StoreScreen*>(game_run::ScreenInFront());
    ASSERT_NE(store, nullptr);
    engine::ui::Canvas* canvas = store->canvas.get();
    ASSERT_NE(canvas, nullptr);
    // Until the rows have come in and every transition has ended, the store changes from frame to frame.
    bool steady = false;
    for (int frame = 0; frame < 600 && !steady; ++frame) {
        const int64_t reused = canvas->keptPicture().reused;
        run.Frames(1);
        steady = canvas->keptPicture().reused > reused;
    }
    ASSERT_TRUE(steady);
    ExpectKeptPictureIsAFreshDraw(run, *canvas);

    const int64_t drawn = canvas->keptPicture().drawn;
    ASSERT_TRUE(game_run::TapStoreRow(run, "Ball"));
    run.Frames(30);
    EXPECT_GT(canvas->keptPicture().drawn, drawn) << "the change is drawn into the picture";
    ExpectKeptPictureIsAFreshDraw(run, *canvas);
}

}  // namespace
