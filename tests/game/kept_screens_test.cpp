// Screens that keep their last picture while nothing on them changes: the store in front of the
// playground, steady, shows the picture it drew before, and that picture is the one a fresh draw of
// the same screen gives, pixel for pixel, before and after the player changes something on it. The
// same for the amoeba's details, the clothes store and the parental screens, whose live parts (an
// amoeba in its vial, a coin spinning) are drawn over the rest's kept picture.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "activities/clothes/clothes_list_button.h"
#include "activities/clothes/clothes_screen_organizer.h"
#include "activities/economy/store/store_screen.h"
#include "activities/parental/parental_controls_screen.h"
#include "activities/parental/parental_controls_setup_screen.h"
#include "base/shell/screens/screen_base.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/ui_renderer.h"
#include "game_run/game_run.h"
#include "game_run/store_rows.h"
#include "game_run/visibility.h"
#include "script_steps.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/screens/amoeba_details_screen.h"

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
    ASSERT_TRUE(run.StartAfterFirstPond());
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

// The root canvas of the screen in front that keeps its picture; null without one.
engine::ui::Canvas* KeptCanvasInFront() {
    ScreenBase* screen = game_run::ScreenInFront();
    if (!screen) return nullptr;
    for (engine::ui::Canvas* canvas : screen->gameObject().GetComponentsInChildren<engine::ui::Canvas>())
        if (canvas->isRootCanvas() && canvas->keepUnchangedPicture) return canvas;
    return nullptr;
}

// Frames until the screen in front has shown its kept picture `frames` frames in a row; that
// screen's canvas, or null when it did not within twenty seconds.
engine::ui::Canvas* UntilKept(GameRun& run, int frames = 30) {
    int inARow = 0;
    for (int frame = 0; frame < 1200 && inARow < frames; ++frame) {
        engine::ui::Canvas* canvas = KeptCanvasInFront();
        const int64_t reused = canvas ? canvas->keptPicture().reused : 0;
        run.Frames(1);
        const bool kept = canvas && canvas == KeptCanvasInFront() && canvas->keptPicture().reused > reused;
        inARow = kept ? inARow + 1 : 0;
    }
    return inARow >= frames ? KeptCanvasInFront() : nullptr;
}

// The frame as it stands drawn again, without stepping the game: the UI handed over anew.
std::shared_ptr<engine::Texture2D> DrawnAgain() {
    engine::ui::UiModule& ui = engine::ui::UiModule::Get();
    ui.LayoutAll();
    engine::ui::UiRenderer::Submit(ui);
    engine::RenderModule::Get().RenderFrame();
    return engine::RenderModule::Get().CaptureFrame();
}

// The frame drawn with the screen's kept picture, against the same frame drawn afresh: the game
// does not step in between, so its live parts stand where they stood. The kept frame.
std::shared_ptr<engine::Texture2D> ExpectKeptFrameIsAFreshDraw(engine::ui::Canvas& canvas) {
    const int64_t reused = canvas.keptPicture().reused;
    const std::shared_ptr<engine::Texture2D> kept = DrawnAgain();
    EXPECT_EQ(canvas.keptPicture().reused, reused + 1) << "the frame shows the kept picture";
    canvas.keepUnchangedPicture = false;
    const std::shared_ptr<engine::Texture2D> fresh = DrawnAgain();
    canvas.keepUnchangedPicture = true;
    EXPECT_TRUE(kept && fresh);
    if (kept && fresh) {
        EXPECT_EQ(DifferentPixels(*kept, *fresh), 0);
    }
    return kept;
}

// A screen met on an input script's way: in front before the script's step `tap`, whose tap
// changes what it shows; `seen` tells whether the change is on screen.
struct KeptScreen {
    const char* tap;
    std::function<::testing::AssertionResult()> seen;
};

// One script's kept screens, each met in turn.
struct KeptScreensWalk {
    const char* script;
    std::vector<KeptScreen> screens;
};

template <class T>
T* InFront() {
    return dynamic_cast<T*>(game_run::ScreenInFront());
}

::testing::AssertionResult SeenOrMissing(const engine::GameObject* object, const char* what) {
    if (!object) return ::testing::AssertionFailure() << "no " << what;
    return game_run::Seen(*object);
}

TEST(KeptScreens, EachSteadyScreenShowsItsKeptPictureWhichIsAFreshDrawBeforeAndAfterATapChangesIt) {
    const KeptScreensWalk walks[] = {
        {"clothes_store.txt",
         {
             // The amoeba's details; its Clothes button opens the store on its clothes.
             {"# The details screen's Clothes button",
              [] {
                  auto* store = InFront<StoreScreen>();
                  if (!store || store->currentStoreCategory() != StoreScreen::StoreCategory::Clothes)
                      return ::testing::AssertionFailure() << "no clothes store in front";
                  return game_run::Seen(store->gameObject());
              }},
             // The clothes store; the top hat's row shows its variants, the red one among them.
             {"# The top hat's row: its variants.",
              [] {
                  auto* store = InFront<StoreScreen>();
                  auto* organizer =
                      store ? store->gameObject().GetComponentInChildren<ClothesScreenOrganizer>() : nullptr;
                  if (!organizer || !organizer->showingVariantsList || !organizer->clothesVariantsList.get())
                      return ::testing::AssertionFailure() << "no variants shown";
                  for (const auto& button : organizer->clothesVariantsList->buttons)
                      if (auto* row = dynamic_cast<ClothesListButton*>(button.get());
                          row && row->Variant() && row->Variant()->variantId == "red")
                          return game_run::Legible(*row->text);
                  return ::testing::AssertionFailure() << "no red row";
              }},
         }},
        {"parental.txt",
         {
             // The set-up panel; Set Up asks for the parent's address.
             {"# The set-up panel: Set Up.",
              [] {
                  auto* setup = InFront<ParentalControlsSetupScreen>();
                  return SeenOrMissing(
                      setup && setup->emailPanel.get() ? &setup->emailPanel->gameObject() : nullptr,
                      "address panel");
              }},
             // The settings with their switches; "Disable Mini Games" is switched on.
             {"# The backend's answer",
              [] {
                  auto* settings = InFront<ParentalControlsScreen>();
                  engine::ui::Toggle* toggle = settings ? settings->disableMiniGamesToggle.get() : nullptr;
                  if (!toggle || !toggle->isOn())
                      return ::testing::AssertionFailure() << "the switch is not on";
                  return SeenOrMissing(toggle->graphic.get() ? &toggle->graphic->gameObject() : nullptr,
                                       "mark");
              }},
         }},
    };
    for (const KeptScreensWalk& walk : walks) {
        SCOPED_TRACE(walk.script);
        GameRun run(Drawn());
        ASSERT_TRUE(run.StartAfterFirstPond());
        game_run::ScriptSteps steps(walk.script, "# The home screen");
        for (const KeptScreen& screen : walk.screens) {
            SCOPED_TRACE(screen.tap);
            ASSERT_TRUE(steps.PlayUpTo(run, screen.tap));
            engine::ui::Canvas* before = UntilKept(run);
            ASSERT_NE(before, nullptr) << "a steady frame shows the kept picture";
            const std::shared_ptr<engine::Texture2D> shown = ExpectKeptFrameIsAFreshDraw(*before);

            ASSERT_TRUE(steps.PlayStep(run));
            engine::ui::Canvas* after = UntilKept(run);
            ASSERT_NE(after, nullptr) << "the changed screen shows its kept picture once steady";
            const std::shared_ptr<engine::Texture2D> changed = ExpectKeptFrameIsAFreshDraw(*after);
            EXPECT_TRUE(screen.seen());
            ASSERT_TRUE(shown && changed);
            EXPECT_GT(DifferentPixels(*shown, *changed), 0) << "the tap's change is shown";
        }
    }
}

// The amoeba's details, the amoeba moving in its vial: its camera's picture changes from frame to
// frame and is drawn over the kept picture of the rest of the screen. Each such frame, the amoeba
// seen in it, is the frame the same screen gives with the whole of that camera picture drawn over it.
TEST(KeptScreens, TheDetailsScreensAmoebaMovesInItsVialAsTheWholeCameraPictureShowsIt) {
    GameRun run(Drawn());
    ASSERT_TRUE(run.StartAfterFirstPond());
    game_run::ScriptSteps steps("clothes_store.txt", "# The home screen");
    ASSERT_TRUE(steps.PlayUpTo(run, "# The details screen's Clothes button"));
    // The screen settles first: its bars grow to their values, a little less each frame, and the
    // picture kept of the rest is drawn again now and then meanwhile. Settled, it stands for two
    // seconds in a row.
    engine::ui::Canvas* canvas = UntilKept(run, 120);
    ASSERT_NE(canvas, nullptr);
    auto* details = InFront<AmoebaDetailsScreen>();
    ASSERT_NE(details, nullptr);
    engine::Camera* camera = details->vialCamera.get();
    engine::ui::RawImage* view = details->vialView.get();
    AmoebaMaker* amoeba = details->displayAmoeba.get();
    ASSERT_TRUE(camera && camera->targetTexture && view && amoeba);

    // A frame; when the camera drew anew, its picture, and the frame shows the kept picture with the
    // whole of that camera picture over it.
    int moved = 0;
    const auto frameShown = [&]() -> std::shared_ptr<engine::Texture2D> {
        const uint64_t stamp = camera->targetTexture->changeStamp();
        const int64_t reused = canvas->keptPicture().reused;
        run.Frames(1);
        if (camera->targetTexture->changeStamp() == stamp) return nullptr;
        ++moved;
        EXPECT_EQ(canvas->keptPicture().reused, reused + 1) << "the frame shows the kept picture";
        const std::shared_ptr<engine::Texture2D> kept = engine::RenderModule::Get().CaptureFrame();
        const std::shared_ptr<engine::Texture2D> picture = camera->targetTexture->ReadToTexture();
        EXPECT_TRUE(kept && picture);
        if (!kept || !picture) return nullptr;
        view->texture = picture;
        const std::shared_ptr<engine::Texture2D> whole = DrawnAgain();
        view->texture = camera->targetTexture;
        EXPECT_TRUE(whole);
        if (whole) {
            EXPECT_EQ(DifferentPixels(*kept, *whole), 0);
        }
        return picture;
    };
    std::shared_ptr<engine::Texture2D> firstPicture, lastPicture;
    for (int frame = 0; frame < 20; ++frame) {
        SCOPED_TRACE(frame);
        if (const std::shared_ptr<engine::Texture2D> picture = frameShown())
            (firstPicture ? lastPicture : firstPicture) = picture;
    }
    EXPECT_GT(moved, 10) << "the camera draws from frame to frame";
    ASSERT_TRUE(firstPicture && lastPicture);
    // The amoeba may hold still a while (it blinks and sways now and then): the player watches on,
    // at most ten seconds, until it has moved.
    for (int frame = 20; frame < 600 && DifferentPixels(*firstPicture, *lastPicture) == 0; ++frame) {
        SCOPED_TRACE(frame);
        if (const std::shared_ptr<engine::Texture2D> picture = frameShown()) lastPicture = picture;
    }
    EXPECT_TRUE(game_run::Seen(amoeba->gameObject()));
    EXPECT_GT(DifferentPixels(*firstPicture, *lastPicture), 0) << "the amoeba moves in its vial";
}

}  // namespace
