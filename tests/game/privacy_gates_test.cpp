// Every feature that asks the privacy choice, in the first pond's game, for each privacy type in a
// known region other than "Europe", in "Europe" and in an unknown region: a rewarded video, the
// sharing of an animated GIF and analytics are open where the choice allows them; a refused video
// or share shows the refusal dialog instead, its text legible, with the privacy message in "Europe"
// and the region message elsewhere.

#include <gtest/gtest.h>

#include <string>

#include "activities/ads/advertising_manager.h"
#include "activities/media/gif_service.h"
#include "activities/online/privacy_manager.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/shell/screens/dialog_box.h"
#include "engine/services/ads/house_ads.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "online_play.h"

namespace {

using game_run::GameRun;
using online_play::DialogSaying;

struct Case {
    const char* region;
    PrivacyType type;
    bool allowed;
};

// Closes a dialog by its "Cancel" button, or its only one.
void Close(GameRun& run, DialogBox& dialog) {
    engine::ui::Button* button =
        dialog.buttonCancel.get() ? dialog.buttonCancel.get() : dialog.buttonYes.get();
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    run.Frames(30);
}

// The refusal dialog in front that starts with `text`, closed; whether there was one.
bool CloseDialogSaying(GameRun& run, const std::string& text) {
    DialogBox* dialog = DialogSaying(text);
    if (!dialog) return false;
    EXPECT_TRUE(game_run::Legible(*dialog->messageText));
    Close(run, *dialog);
    return true;
}

TEST(PrivacyGates, RewardedVideosGifSharingAndAnalyticsFollowTheChoiceInEveryRegion) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    PrivacyManager* privacy = PrivacyManager::Manager();
    AdvertisingManager* ads = AdvertisingManager::Manager();
    GifService* gifs = GifService::Manager();
    ASSERT_NE(privacy, nullptr);
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(gifs, nullptr);

    using T = PrivacyType;
    const Case cases[] = {
        {"North America", T::None, true},
        {"North America", T::Personalized, true},
        {"North America", T::NonPersonalized, true},
        {"North America", T::Essential, true},
        {"Europe", T::None, false},
        {"Europe", T::Personalized, true},
        {"Europe", T::NonPersonalized, true},
        {"Europe", T::Essential, false},
        {"Atlantis", T::None, false},
        {"Atlantis", T::Personalized, true},
        {"Atlantis", T::NonPersonalized, true},
        {"Atlantis", T::Essential, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.region) + ", " + PrivacyManager::GetDescriptivePrivacyType(c.type));
        privacy->privacySettings.region = c.region;
        privacy->privacySettings.privacyType = c.type;
        const bool europe = std::string(c.region) == "Europe";

        // An allowed video plays to its end, or says that none is ready yet.
        ads->ShowRewardedAd();
        run.Frames(30);
        if (engine::HouseAds* house = engine::Services::Get().houseAds()) {
            ASSERT_TRUE(run.FramesUntil([&] { return !house->isShowingFullScreen(); }, 60 * 8));
        }
        const std::string videoRefusal =
            europe ? "You must change your privacy settings to \"Personalized\" or \"Non-Personalized\" to "
                     "view rewarded videos."
                   : "You must specify your region before viewing rewarded videos.";
        EXPECT_EQ(CloseDialogSaying(run, videoRefusal), !c.allowed) << "rewarded video";
        if (DialogBox* other = dynamic_cast<DialogBox*>(online_play::ScreenInFront())) Close(run, *other);

        EXPECT_EQ(gifs->PrivacyAllowsSharing(), c.allowed) << "GIF sharing";
        run.Frames(30);
        const std::string gifRefusal =
            europe ? "You must change your privacy settings to \"Personalized\" or \"Non-Personalized\" to "
                     "share animated GIFs."
                   : "You must specify your region before sharing animated GIFs.";
        EXPECT_EQ(CloseDialogSaying(run, gifRefusal), !c.allowed) << "GIF sharing";

        AmoebaAnalytics::EnableBasedOnPrivacySettings();
        EXPECT_EQ(AmoebaAnalytics::disableAllAnalytics, !c.allowed) << "analytics";
    }
}

}  // namespace
