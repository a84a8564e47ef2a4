/*
 * Starts the ads service and connects the rest of the game to the banners, the mini games'
 * interstitial and the rewarded video. Awake finds the banners and the interstitial on the overlay
 * canvas, so AddAdsToOverlayCanvas has to run before it. Banners are then reached by their id, and
 * an unknown id does nothing. Mini game ads are paced by miniGameSettings, which is saved after
 * each change made here. A rewarded video goes from ShowRewardedAd through the service's reward
 * callback to a flag, and Update turns that flag into coins, analytics and a backend event.
 */
#include "activities/ads/advertising_manager.h"

#include <algorithm>
#include <exception>

#include "activities/ads/ads_links.h"
#include "activities/ads/advertising_interstitial_ad.h"
#include "activities/online/account_manager.h"
#include "activities/online/online_links.h"
#include "activities/online/privacy_manager.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/online_events/log_event_requests.h"
#include "base/shell/managers/singleton_manager.h"
#include "base/shell/screens/overlay_canvas.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/services/services.h"

namespace {

bool GameFullyLoaded() {
    SingletonManager* loader = SingletonManager::Manager();
    return loader && loader->hasFullyLoaded();
}

bool InternetReachable() {
    return engine::Services::Get().device().isInternetReachable();
}

void ApplyFrameRate(ScreenManager::ScreenGroup group) {
    if (ScreenManager* screens = ScreenManager::Manager()) screens->ApplyCurrentFrameRate(group);
}

void Dialog(ScreenManager::ScreenGroup group, const std::string& message) {
    if (ScreenManager* screens = ScreenManager::Manager())
        screens->CreateSimpleDialogBox(group, nullptr, message);
}

// A changed privacy choice makes the ads anew (the privacy manager is below the ads).
[[maybe_unused]] const bool linked = [] {
    // Set while the program loads, when no manager need exist yet. The manager is therefore looked
    // up at the call, and without one the call does nothing.
    OnlineActivityLinks::recreateAllAds = [] {
        if (AdvertisingManager* ads = AdvertisingManager::Manager()) ads->RecreateAllAds();
    };
    return true;
}();

}  // namespace

// These names are sent as analytics values, so a renamed one would be counted as a different
// result.
const char* AdvertisingManager::ResultName(AdShowResult result) {
    switch (result) {
        case AdShowResult::Failed:
            return "Failed";
        case AdShowResult::Skipped:
            return "Skipped";
        case AdShowResult::Finished:
            return "Finished";
    }
    return "Failed";
}

// ---- Creation

void AdvertisingManager::Awake() {
    // An instance that AwakeSingleton turns down must not start the service or take over the ads.
    if (!AwakeSingleton()) return;
    // The order matters: the banners and the interstitial ask whether the service failed to start
    // as soon as they are populated, and rewardBasedVideo is filled here before it is subscribed
    // to.
    Initialize();
    PopulateBannerAds();
    PopulateInterstitialAds();
    if (rewardBasedVideo) SubscribeRewardedVideo();
    // With no stored settings the defaults apply until the backend sends its own.
    if (auto stored = AmoebaFile::LoadMiniGameAdSettings<MiniGameAdvertisingSettings>())
        miniGameSettings = std::move(*stored);
    else
        miniGameSettings = MiniGameAdvertisingSettings();
    singletonLoadingWeight = 1.0f;
    singletonLoadingPercentComplete = 100.0f;
    isSingletonLoaded = true;
}

void AdvertisingManager::Initialize() {
    try {
        engine::AdsService& service = engine::Services::Get().ads();
        // Thrown and caught in the same method, so that a refused start and an exception from the
        // service end in the same state: failedToInitialize set and no rewarded video. The game
        // goes on, with fallback banners.
        if (!service.Initialize(gameId)) throw std::runtime_error("the ads service did not start");
        rewardBasedVideo = service.rewardedVideo();
    } catch (const std::exception& exception) {
        engine::Log::Error(std::string("Failed to initialize ads: ") + exception.what());
        failedToInitialize = true;
        rewardBasedVideo = nullptr;
    }
}

// Creates the objects that PopulateBannerAds and PopulateInterstitialAds later search for. Without
// an overlay canvas nothing is made, and those two then find nothing.
void AdvertisingManager::AddAdsToOverlayCanvas() {
    OverlayCanvas* overlay = OverlayCanvas::Manager();
    engine::ui::Canvas* canvas = overlay ? overlay->canvas.get() : nullptr;
    if (!canvas) return;
    // The screens' banner and the mini games' one.
    AdvertisingBannerAd::MakeSlot(canvas->gameObject(), BannerAdId::Main);
    AdvertisingBannerAd::MakeSlot(canvas->gameObject(), BannerAdId::MiniGame);
    AdvertisingInterstitialAd::MakeComponent(canvas->gameObject());
}

void AdvertisingManager::PopulateBannerAds() {
    bannerAds.clear();
    OverlayCanvas* overlay = OverlayCanvas::Manager();
    engine::ui::Canvas* canvas = overlay ? overlay->canvas.get() : nullptr;
    if (canvas)
        for (AdvertisingBannerAd* banner :
             canvas->gameObject().GetComponentsInChildren<AdvertisingBannerAd>(true)) {
            // Keyed by the slot's own id; if two slots shared an id, the one found later would
            // replace the other. Slots on inactive objects are found too and switched on.
            bannerAds[banner->bannerId] = engine::Ref<AdvertisingBannerAd>(*banner);
            banner->gameObject().SetActive(true);
        }
    // The screens' banner is wanted from the start, while the mini games' one waits for its own
    // ShowBannerAd.
    ShowBannerAd(BannerAdId::Main, true);
}

void AdvertisingManager::PopulateInterstitialAds() {
    OverlayCanvas* overlay = OverlayCanvas::Manager();
    engine::ui::Canvas* canvas = overlay ? overlay->canvas.get() : nullptr;
    AdvertisingInterstitialAd* found =
        canvas ? canvas->gameObject().GetComponentInChildren<AdvertisingInterstitialAd>(true) : nullptr;
    if (!found) return;
    interstitialAd = engine::Ref<AdvertisingInterstitialAd>(*found);
    // The interstitial is a separate object and may report after this manager has gone; the
    // reference then gives null and the result is dropped.
    engine::Ref<AdvertisingManager> self(*this);
    found->onShowResult = [self](AdvertisingInterstitialAd* ad, const std::string& analyticsId,
                                 AdShowResult result, bool wasInternal) {
        if (AdvertisingManager* manager = self.get())
            manager->HandleMiniGameShowResult(ad, analyticsId, result, wasInternal);
    };
    // Asked for after the listener is set. If the game is still loading, the interstitial notes
    // the request and makes the ad later.
    RequestNewMiniGameInterstitial(false);
}

void AdvertisingManager::ResetSingleton() {
    SingletonBehaviour::ResetSingleton();
    if (!isPersistent && rewardBasedVideo) {
        // The video object comes from the service and can outlive this manager, so the handlers
        // are taken off while the pointer is still held.
        UnsubscribeRewardedVideo();
        rewardBasedVideo = nullptr;
    }
}

// ---- Requests

bool AdvertisingManager::NetworkAdsAllowed() {
    PrivacyManager* privacy = PrivacyManager::Manager();
    return privacy && !privacy->PrivacyTypeRequiresInternalAds();
}

// Builds the request shared by banners, interstitials and rewarded videos, marked as
// child-directed whatever the privacy choice. Callers test PrivacyTypeRequiresInternalAds first,
// so the Essential case is there to log a call that skipped the test.
engine::AdRequest AdvertisingManager::AdRequestBuilder() {
    engine::Log::Info("Making ad request");
    engine::AdRequest request;
    request.SetChildDirected(true).AddExtra("is_designed_for_families", "1");
    PrivacyManager* privacy = PrivacyManager::Manager();
    const PrivacyType type = privacy ? privacy->UserPrivacyType() : PrivacyType::None;
    switch (type) {
        case PrivacyType::None:
        case PrivacyType::NonPersonalized:
            // "npa" set to "1" asks Google's ads for non-personalized ones. A user who has not
            // chosen yet, or a missing privacy manager, is treated the same way, so personalized
            // ads need an explicit choice.
            request.AddExtra("npa", "1");
            break;
        case PrivacyType::Personalized:
            break;
        case PrivacyType::Essential:
            engine::Log::Error(
                "AdRequestBuilder should not be called when ad consent type is set to Essential");
            break;
    }
    return request;
}

// An ad carries the privacy choice of the request that loaded it, so the interstitial is forced
// and the banners are rebuilt. Slots that are not wanted only lose their view. The rewarded
// request checks the new choice itself and may do nothing.
void AdvertisingManager::RecreateAllAds() {
    if (AdvertisingInterstitialAd* interstitial = interstitialAd.get())
        interstitial->CreateNewInterstitialAd(true);
    for (auto& [id, banner] : bannerAds)
        if (AdvertisingBannerAd* slot = banner.get()) slot->RecreateBannerAd();
    RequestRewardBasedVideo();
}

// ---- Mini games

void AdvertisingManager::SaveMiniGameSettings() const {
    AmoebaFile::SaveMiniGameAdSettings(miniGameSettings);
}

void AdvertisingManager::MiniGameStarted(const std::string& name) {
    miniGameSettings.MiniGameStarted(name, defaultMiniGameAdvertisingSettings);
    // Saved at the start as well as at the end, so that a session cut short in between is not lost
    // to the pacing.
    SaveMiniGameSettings();
}

void AdvertisingManager::MiniGameEnded(const std::string& name, double duration) {
    miniGameSettings.MiniGameEnded(name, duration, defaultMiniGameAdvertisingSettings);
    SaveMiniGameSettings();
}

bool AdvertisingManager::ShouldShowMiniGameAd(const std::string& miniGameName) {
    return miniGameSettings.ShouldShowAd(miniGameName);
}

bool AdvertisingManager::ShowMiniGameAdIfRequired(const std::string& miniGameName,
                                                  const std::string& miniGameAnalyticsID, bool& internalAd,
                                                  const AdvertisingCallback& callback) {
    // Written first, so the caller's variable is defined on every path.
    internalAd = false;
    AdvertisingInterstitialAd* interstitial = interstitialAd.get();
    if (!ShouldShowMiniGameAd(miniGameName) || !interstitial) {
        engine::Log::Info("Mini game video not shown");
        // No ad due, or no interstitial to play it: the caller still gets an answer at once. This
        // Failed goes straight to the callback and not through HandleMiniGameShowResult, so
        // nothing is logged to analytics or counted.
        if (callback) callback(AdShowResult::Failed);
        return false;
    }
    // Replaces a used ad before the choice below, which depends on whether a service ad is loaded
    // at this moment.
    if (interstitial->RequiresNewAd()) RequestNewMiniGameInterstitial(false);
    if (miniGameSettings.ChooseInternalAd(interstitial->IsExternalLoaded())) {
        internalAd = true;
        // True can come back after the callback has already run, as happens when the own player
        // could not be made.
        return interstitial->ShowInternalAd(miniGameAnalyticsID, miniGameSettings.allowSkipAfter, callback);
    }
    return interstitial->ShowExternalAd(miniGameAnalyticsID, callback);
}

// Runs after the caller's own callback, for service ads and own ads alike. Only service ads send
// the analytics event here; a missing id is logged as an error, but the ad still counts for the
// pacing.
void AdvertisingManager::HandleMiniGameShowResult(AdvertisingInterstitialAd*,
                                                  const std::string& miniGameAnalyticsID, AdShowResult result,
                                                  bool wasInternal) {
    ApplyFrameRate(screenGroup);
    if (!wasInternal) {
        if (miniGameAnalyticsID.empty()) {
            engine::Log::Error("Mini game analytics Id not set for advertising result");
        } else {
            const std::map<std::string, engine::AnalyticsValue> parameters{
                {"ParameterItemCategory", miniGameAnalyticsID},
                {"ParameterItemId", std::string(ResultName(result))}};
            AmoebaAnalytics::CustomEvent("MiniGameExternalVideoAdShown", &parameters);
        }
    }
    // A failed ad was not seen, so it must not use up the player's points towards the next one.
    if (result == AdShowResult::Failed) return;
    miniGameSettings.CountShownAd(wasInternal);
    SaveMiniGameSettings();
}

void AdvertisingManager::RequestNewMiniGameInterstitial(bool forceNew) {
    if (AdvertisingInterstitialAd* interstitial = interstitialAd.get())
        interstitial->CreateNewInterstitialAd(forceNew);
}

// Takes the pacing values from a backend reply. A top-level value that is absent leaves the
// present one alone, so the backend may send just some of them; "miniGames" has to be there and be
// a list. The JSON library's own exceptions derive from std::exception, so a missing key ends in
// the same catch as the errors thrown here.
void AdvertisingManager::ProcessMiniGameAdvertisingSettings(const BackendEventResponse& response) {
    MiniGameAdvertisingSettings& s = miniGameSettings;
    try {
        const nlohmann::json& data = response.ScriptData.at("miniGameAdvertisingSettings");
        if (!data.is_object()) throw std::runtime_error("miniGameAdvertisingSettings is not an object");
        auto has = [&](const char* key) { return data.contains(key); };
        auto number = [&](const char* key) -> std::optional<double> {
            const nlohmann::json& value = data.at(key);
            if (value.is_number()) return value.get<double>();
            return std::nullopt;
        };
        // Accepts whole numbers only: 3 is taken, while 3.0 and "3" give no value and the present
        // setting stays.
        auto integer = [&](const char* key) -> std::optional<int32_t> {
            const nlohmann::json& value = data.at(key);
            if (value.is_number_integer()) return value.get<int32_t>();
            return std::nullopt;
        };
        if (has("allowSkipAfter"))
            if (auto value = number("allowSkipAfter")) s.allowSkipAfter = float(*value);
        if (has("showInternalAddEveryN"))
            if (auto value = integer("showInternalAddEveryN")) s.showInternalAdEveryN = *value;
        // Both spellings of the key are accepted. This one is read second, so it wins when a reply
        // holds both.
        if (has("showInternalAdEveryN"))
            if (auto value = integer("showInternalAdEveryN")) s.showInternalAdEveryN = *value;
        // The points differ from the values above: a key that is present but not a number sets the
        // default instead of keeping the present value. So "pointsForFirstAd": null resets it, and
        // leaving the key out does not.
        if (has("pointsForFirstAd"))
            s.pointsForFirstAd =
                number("pointsForFirstAd").value_or(MiniGameAdvertisingSettings::defaultPointsForFirstAd);
        if (has("pointsForSubsequentAd"))
            s.pointsForSubsequentAd =
                number("pointsForSubsequentAd")
                    .value_or(MiniGameAdvertisingSettings::defaultPointsForSubsequentAd);
        const nlohmann::json& games = data.at("miniGames");
        if (!games.is_array()) throw std::runtime_error("miniGames is not a list");
        const SingleMiniGameAdvertisingSettings& d = defaultMiniGameAdvertisingSettings;
        for (const nlohmann::json& game : games) {
            if (!game.is_object()) continue;
            // Within a game's entry a missing or non-numeric value becomes the general default,
            // not the value the game had before. An entry with only "miniGame" and
            // "pointsPerSecond" thus takes its other two numbers from
            // defaultMiniGameAdvertisingSettings.
            auto read = [&](const char* key, double fallback) {
                auto found = game.find(key);
                return found != game.end() && found->is_number() ? found->get<double>() : fallback;
            };
            auto name = game.find("miniGame");
            s.UpdateSettings(
                name != game.end() && name->is_string() ? name->get<std::string>() : std::string(),
                read("pointsPerSession", d.pointsPerSession), read("pointsPerSecond", d.pointsPerSecond),
                read("maxPointsForDuration", d.maxPointsForDuration));
        }
    } catch (const std::exception& exception) {
        engine::Log::Info(std::string("Exception parsing mini game advertising settings: ") +
                          exception.what());
        return;
    }
    // The server's values get the same repairs as the file's.
    s.OnDeserialized();
    SaveMiniGameSettings();
}

// ---- Banners

AdvertisingBannerAd* AdvertisingManager::GetBannerAd(const std::string& bannerId) const {
    auto found = bannerAds.find(bannerId);
    return found == bannerAds.end() ? nullptr : found->second.get();
}

void AdvertisingManager::ShowBannerAd(const std::string& bannerId, bool show) {
    if (AdvertisingBannerAd* banner = GetBannerAd(bannerId)) banner->ShowBannerAd(show);
}

void AdvertisingManager::SetTemporaryHideBannerAd(const std::string& bannerId, bool temporaryHide) {
    if (AdvertisingBannerAd* banner = GetBannerAd(bannerId)) banner->SetTemporaryHide(temporaryHide);
}

float AdvertisingManager::BannerAdHeight(const std::string& bannerId) const {
    AdvertisingBannerAd* banner = GetBannerAd(bannerId);
    // Layouts can subtract this without a check, as a missing banner takes no space.
    return banner ? banner->BannerAdHeight() : 0.0f;
}

// ---- Rewarded videos

void AdvertisingManager::SubscribeRewardedVideo() {
    rewardedAlive_ = std::make_shared<bool>(true);
    std::weak_ptr<bool> alive = rewardedAlive_;
    engine::Ref<AdvertisingManager> self(*this);
    engine::RewardedVideoAd& video = *rewardBasedVideo;
    video.onAdLoaded.Subscribe([] { engine::Log::Info("HandleRewardBasedVideoLoaded"); });
    video.onAdFailedToLoad.Subscribe([](const std::string& reason) {
        engine::Log::Info("HandleRewardBasedVideoFailedToLoad: " + reason);
    });
    video.onAdOpening.Subscribe([] { engine::Log::Info("HandleRewardBasedVideoOpened"); });
    video.onAdStarted.Subscribe([] { engine::Log::Info("HandleRewardBasedVideoStarted"); });
    video.onAdRewarded.Subscribe([self, alive](const engine::AdReward& reward) {
        if (alive.expired()) return;
        engine::Log::Info("HandleRewardBasedVideoRewarded: " + reward.type + " " +
                          std::to_string(reward.amount));
        // Only a flag: the coins, the dialogs and the backend event wait for the next Update
        // instead of running inside the service's callback.
        if (AdvertisingManager* manager = self.get()) manager->handleRewardedVideoSuccess = true;
    });
    // Closing gives no reward by itself; it loads the next video. A video closed early simply
    // never sets the reward flag.
    video.onAdClosed.Subscribe([self, alive] {
        if (alive.expired()) return;
        if (AdvertisingManager* manager = self.get()) manager->RequestRewardBasedVideo();
    });
    video.onAdLeavingApplication.Subscribe(
        [] { engine::Log::Info("HandleRewardBasedVideoLeftApplication"); });
}

void AdvertisingManager::UnsubscribeRewardedVideo() {
    // The token goes first, so that a handler still being called does nothing even if the lists
    // below are not yet cleared.
    rewardedAlive_.reset();
    if (!rewardBasedVideo) return;
    engine::RewardedVideoAd& video = *rewardBasedVideo;
    video.onAdLoaded.Clear();
    video.onAdFailedToLoad.Clear();
    video.onAdOpening.Clear();
    video.onAdStarted.Clear();
    video.onAdRewarded.Clear();
    video.onAdClosed.Clear();
    video.onAdLeavingApplication.Clear();
}

void AdvertisingManager::Update() {
    // Asked each frame until a request gets past the privacy check, so a user who first allows no
    // network ads and then changes the choice gets a video without a restart.
    if (!hasRequestedFirstRewardedAd && GameFullyLoaded()) RequestRewardBasedVideo();
    if (handleRewardedVideoSuccess) {
        // Cleared before the handling, so that one reward is paid once.
        handleRewardedVideoSuccess = false;
        HandleRewardedShowResult(AdShowResult::Finished);
    }
}

void AdvertisingManager::RequestRewardBasedVideo() {
    PrivacyManager* privacy = PrivacyManager::Manager();
    if (!privacy || privacy->PrivacyTypeRequiresInternalAds()) return;
    // Set after the privacy check, which keeps Update asking until the choice allows it, but
    // before the test for the video object, so that a failed start does not leave Update asking
    // for ever.
    hasRequestedFirstRewardedAd = true;
    if (rewardBasedVideo && GameFullyLoaded()) rewardBasedVideo->LoadAd(AdRequestBuilder(), rewardedAdUnitId);
}

void AdvertisingManager::RequestNewRewardedVideoIfRequired() {
    // A video that is already loaded is kept, which saves a second request.
    if (rewardBasedVideo && !rewardBasedVideo->IsLoaded()) RequestRewardBasedVideo();
}

// Returns true when a video has been started, not when it has been earned: the coins come later
// through Update. The checks go from the lasting obstacles to the passing one, so the player is
// told the reason that matters most. Each false comes with a dialog, except when there is no
// privacy manager to show it.
bool AdvertisingManager::ShowRewardedAd() {
    if (FailedInitialization()) {
        Dialog(screenGroup, "Zindelo ads failed to initialize, rewarded videos are not available.");
        return false;
    }
    PrivacyManager* privacy = PrivacyManager::Manager();
    if (!privacy || !privacy->PrivacyAllowsRewardedVideos()) {
        if (privacy)
            privacy->ShowPrivacyChangeRequiredDialog(
                "You must change your privacy settings to \"" +
                    PrivacyManager::GetDescriptivePrivacyType(PrivacyType::Personalized) + "\" or \"" +
                    PrivacyManager::GetDescriptivePrivacyType(PrivacyType::NonPersonalized) +
                    "\" to view rewarded videos.",
                "You must specify your region before viewing rewarded videos.");
        return false;
    }
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
        rewardBasedVideo->Show();
        return true;
    }
    // Asks for a video before the dialog opens, so that one may be ready when the player follows
    // the advice and tries again.
    RequestRewardBasedVideo();
    Dialog(screenGroup,
           InternetReachable()
               ? "A video isn't available to watch at this time. Please wait a moment and try again."
               : "A video isn't available to watch at this time. Ensure you are connected to the Internet "
                 "and try "
                 "again later.");
    return false;
}

// Reports the result to analytics and then acts on it. Coins are given for Finished alone; the
// other results tell the player that nothing was earned.
void AdvertisingManager::HandleRewardedShowResult(AdShowResult result) {
    ApplyFrameRate(screenGroup);
    if (result == AdShowResult::Finished) {
        const std::map<std::string, engine::AnalyticsValue> parameters{
            {"ParameterQuantity", int64_t(RewardedVideoCoins)}};
        AmoebaAnalytics::CustomEvent("RewardedVideoSuccess", &parameters);
    } else {
        const std::map<std::string, engine::AnalyticsValue> parameters{
            {"ParameterItemCategory", std::string(ResultName(result))}};
        AmoebaAnalytics::CustomEvent("RewardedVideoFail", &parameters);
    }
    switch (result) {
        case AdShowResult::Finished:
            // The coins are given before the backend is told and do not wait for its reply, so a
            // lost connection does not cost the player the reward.
            AdsLinks::AwardFreeCoins(RewardedVideoCoins, "RewardedVideo");
            RegisterRewardedVideoSuccess();
            break;
        case AdShowResult::Failed:
            Dialog(screenGroup, "The rewarded video failed to run, no coins were earned.");
            break;
        case AdShowResult::Skipped:
            Dialog(screenGroup, "The rewarded video was skipped, no coins were earned.");
            break;
    }
}

void AdvertisingManager::RegisterRewardedVideoSuccess() {
    AccountManager* account = AccountManager::Manager();
    // Without an account manager the event is still sent, with zero launches.
    const int64_t launches = account ? account->launchInfo().numberOfLaunches : 0;
    const int64_t dayLaunches = account ? account->launchInfo().numberOfUniqueDayLaunches : 0;
    LogEventRequest_RegisterRewardedVideoSuccess()
        .Set_coins(RewardedVideoCoins)
        .Set_date(engine::DateTime::UtcNow().ToString("yyyy-MM-ddTHH:mm:ss"))
        .Set_numberOfLaunches(launches)
        .Set_numberOfUniqueDayLaunches(dayLaunches)
        .Set_platform("Android")
        .Send([](const BackendEventResponse& reply) {
            // An error is only logged. The event is not sent again and the coins stay with the
            // player.
            if (reply.HasErrors)
                engine::Log::Error("Error registering rewarded video success: " + reply.Errors.dump());
        });
}

// Lets the backend set the size of the reward. A reply without the key changes nothing, but a
// value that is not a whole number sets it to 0: 25 gives 25 coins, while "25" or 25.0 gives none.
void AdvertisingManager::UpdateRewardedVideoCoins(const BackendEventResponse& data) {
    auto found = data.ScriptData.find("rewardedvideocoins");
    if (found == data.ScriptData.end()) return;
    RewardedVideoCoins = found->is_number_integer() ? found->get<int>() : 0;
}
