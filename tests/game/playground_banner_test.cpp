// The playground under the screens' banner, as the player meets it after the first pond: the
// banner takes the top 50 pixels of the 1280 x 720 view over play, edit and capture alike, and
// every button of the three views stands whole below it, where a tap on its middle works.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "activities/ads/advertising_banner_ad.h"
#include "activities/ads/advertising_manager.h"
#include "aim_at_items.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "world/playground/amoeba_playground.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;

engine::Rect OnView(engine::GameObject& object) {
    return engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(object));
}

std::string TapOn(engine::GameObject& object) {
    const engine::Rect box = OnView(object);
    return "down 0 " + game_run::ScriptPixel(box.x + box.width / 2, box.y + box.height / 2) +
           "\nwait 3\nup 0\nwait 60\n";
}

// Each named button stands whole on the view under the banner's 50 pixels.
void ExpectClearOfTheBanner(const std::vector<std::pair<std::string, engine::GameObject*>>& buttons) {
    for (const auto& [name, button] : buttons) {
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->activeInHierarchy()) << name;
        const engine::Rect box = OnView(*button);
        EXPECT_GT(box.height, 0.0f) << name;
        EXPECT_GE(box.y, 0.0f) << name;
        EXPECT_LE(box.y + box.height, 720.0f - 50.0f + 0.5f) << name << " reaches under the banner";
    }
}

TEST(PlaygroundBanner, PlayEditAndCaptureKeepTheirButtonsBelowTheBanner) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    AdvertisingBannerAd* banner = AdvertisingManager::Manager()->GetBannerAd("main");
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->BannerAdCurrentlyVisible());
    ASSERT_FLOAT_EQ(banner->BannerAdHeight(), 50.0f);
    AmoebaPlayground* playground = PlaygroundInFront();
    ASSERT_NE(playground, nullptr);
    game_run::CloseShownHints(run);

    ExpectClearOfTheBanner({{"Edit", &playground->editButton->gameObject()},
                            {"Store", &playground->storeButton->gameObject()},
                            {"Social", &playground->socialButton->gameObject()},
                            {"Home", &playground->homeButton->gameObject()}});

    // Edit mode: its Done button below the banner too, and a tap on it ends edit mode.
    ASSERT_TRUE(run.Play(TapOn(playground->editButton->gameObject())));
    ASSERT_TRUE(run.FramesUntil(
        [&] { return playground->editMode() && playground->editModeCanvas->activeInHierarchy(); }, 240));
    ASSERT_TRUE(banner->BannerAdCurrentlyVisible()) << "the banner stays over edit mode";
    ASSERT_FLOAT_EQ(banner->BannerAdHeight(), 50.0f);
    ExpectClearOfTheBanner({{"Done", &playground->doneButton->gameObject()}});
    ASSERT_TRUE(run.Play(TapOn(playground->doneButton->gameObject())));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600)) << "Done ends edit mode";
    game_run::CloseShownHints(run);

    // The capture view: Gallery and Close below the banner; Close leads back to play.
    ASSERT_TRUE(run.Play(TapOn(playground->socialButton->gameObject())));
    ASSERT_TRUE(playground->captureCanvas->activeInHierarchy());
    ASSERT_FLOAT_EQ(banner->BannerAdHeight(), 50.0f);
    ExpectClearOfTheBanner({{"Gallery", &playground->galleryButton->gameObject()},
                            {"Close", &playground->closeCaptureButton->gameObject()}});
    ASSERT_TRUE(run.Play(TapOn(playground->closeCaptureButton->gameObject())));
    EXPECT_TRUE(run.FramesUntil(InPlay, 120)) << "Close leads back to play";
}

}  // namespace
