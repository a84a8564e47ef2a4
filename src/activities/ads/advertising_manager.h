#pragma once
// The ads: banners and the mini-game ad settings. No ad network is set up in this form, so
// there are no banners.
// This is the minimal form that keeps start-up and loading running; the ads subsystem's
// manager replaces it in place.

#include <functional>
#include <string>

#include "activities/ads/advertising_banner_ad.h"
#include "base/online_events/backend_event_response.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/services/ads/ads_service.h"

class AdvertisingManager : public Singleton<AdvertisingManager> {
public:
    int miniGameSettingsVersion = 0;  // sent with the general-settings request
    ScreenManager::ScreenGroup screenGroup = ScreenManager::ScreenGroup::Normal;

    // Network ads may be asked for: not while the privacy type requires the game's own ads.
    static bool NetworkAdsAllowed();
    // A network ad request: child-directed and designed for families, non-personalised when the
    // privacy type asks for it.
    static engine::AdRequest AdRequestBuilder();
    // After a change of the privacy type. This form loads no interstitial and no banner, so
    // there is nothing to recreate: every request it would make is built anew.
    void RecreateAllAds() {}
    // A rewarded video: refused with the privacy dialog while the privacy choice forbids them;
    // this form loads none, so otherwise it tells that no video is available. False when no
    // video was shown.
    bool ShowRewardedAd();
    // Asks the ad network for a rewarded video when none is loaded; this form has no network.
    void RequestNewRewardedVideoIfRequired() {}
    // The ad network could not be set up: no rewarded-video offer is made.
    bool failedToInitialize = false;
    bool FailedToInitialize() const { return failedToInitialize; }

    // The banner registered under `bannerId` ("main", "minigame"), or null.
    AdvertisingBannerAd* GetBannerAd(const std::string&) const { return nullptr; }
    // Hides or shows a banner again for a while, without changing whether it is wanted.
    void SetTemporaryHideBannerAd(const std::string& bannerId, bool hide) {
        if (AdvertisingBannerAd* banner = GetBannerAd(bannerId)) banner->SetTemporaryHide(hide);
    }

    // The mini games' ads. This form keeps no pacing state: it counts the reports it hears, no ad
    // is ever due, and no interstitial is prepared.
    enum class AdShowResult { Failed = 0, Skipped = 1, Finished = 2 };
    int miniGameStartsReported = 0;
    double miniGameSecondsReported = 0;
    // A round of that game has started.
    void MiniGameStarted(const std::string&) { ++miniGameStartsReported; }
    // A round of that game lasted `duration` seconds (a negative one counts as 0).
    void MiniGameEnded(const std::string&, double duration) {
        miniGameSecondsReported += duration > 0 ? duration : 0;
    }
    // Shows a full-screen ad when one is due and calls back when it ends; otherwise calls back at
    // once with Failed and gives false. No ad is due in this form.
    bool ShowMiniGameAdIfRequired(const std::string& miniGameName, const std::string& miniGameAnalyticsID,
                                  bool& internalAd, const std::function<void(AdShowResult)>& callback);
    // Prepares a mini-game interstitial (with forceNew false a prepared one stays); none here.
    void RequestNewMiniGameInterstitial(bool) {}
    // Keeps no mini-game ad settings in this form, so a reply changes nothing.
    void ProcessMiniGameAdvertisingSettings(const BackendEventResponse&) {}

    // The coins one finished rewarded video pays; the backend sets it.
    int RewardedVideoCoins = 0;
    // Takes the amount from the reply's integer "rewardedvideocoins" when it has one.
    void UpdateRewardedVideoCoins(const BackendEventResponse& data) {
        auto found = data.ScriptData.find("rewardedvideocoins");
        if (found != data.ScriptData.end() && found->is_number_integer())
            RewardedVideoCoins = found->get<int>();
    }

    void Awake() override;
};
