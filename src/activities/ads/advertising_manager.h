#pragma once
// Every ad of the game: the banners by banner id, the one full-screen ad a mini game may show
// when a game starts (the ads service's interstitial or the game's own ad player), and the
// rewarded video that pays coins. The mini games' ad points and the due test live in the pacing
// record (MiniGameAdvertisingSettings, userinfo/generalmini.dat); the general-settings reply
// tunes it. No load of the ads service starts while the privacy type asks for the game's own ads.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "activities/ads/advertising_banner_ad.h"
#include "activities/ads/mini_game_advertising_settings.h"
#include "base/online_events/backend_event_response.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/object.h"
#include "engine/services/ads/ads_service.h"

class AdvertisingInterstitialAd;

class AdvertisingManager : public Singleton<AdvertisingManager> {
public:
    struct BannerAdId {
        static constexpr const char* Main = "main";
        static constexpr const char* MiniGame = "minigame";
    };
    enum class AdShowResult { Failed = 0, Skipped = 1, Finished = 2 };
    using AdvertisingCallback = std::function<void(AdShowResult)>;
    static const char* ResultName(AdShowResult result);

    // The ads service's app id and the rewarded video's unit id.
    static constexpr const char* gameId = "zindelo-house-ads";
    static constexpr const char* rewardedAdUnitId = "zindelo-rewarded-video";

    int miniGameSettingsVersion = 1;  // sent with the general-settings request
    // The points of a mini game the server names no entry for.
    SingleMiniGameAdvertisingSettings defaultMiniGameAdvertisingSettings{"", 10, 1, 60};
    ScreenManager::ScreenGroup screenGroup = ScreenManager::ScreenGroup::Normal;
    MiniGameAdvertisingSettings miniGameSettings;
    engine::Ref<AdvertisingInterstitialAd> interstitialAd;
    std::map<std::string, engine::Ref<AdvertisingBannerAd>> bannerAds;
    bool hasRequestedFirstRewardedAd = false;
    bool handleRewardedVideoSuccess = false;

    // The coins one finished rewarded video pays; the store catalogue's reply sets it.
    static inline int RewardedVideoCoins = 0;
    // The ads service's rewarded-video object; none when the service did not start.
    static inline std::shared_ptr<engine::RewardedVideoAd> rewardBasedVideo;

    // The ads service could not be set up: no network ad, the fallback banner, own mini-game ads.
    bool failedToInitialize = false;
    bool FailedInitialization() const { return failedToInitialize; }
    bool FailedToInitialize() const { return failedToInitialize; }

    // Network ads may be asked for: not while the privacy type requires the game's own ads.
    static bool NetworkAdsAllowed();
    // A network ad request: child-directed and designed for families, non-personalised for the
    // types "Not Specified" and "Non-Personalized".
    static engine::AdRequest AdRequestBuilder();
    // After a change of the privacy type: every ad made again (or dropped, when not allowed).
    void RecreateAllAds();

    // ---- Mini games
    void MiniGameStarted(const std::string& name);
    void MiniGameEnded(const std::string& name, double duration);
    bool ShouldShowMiniGameAd(const std::string& miniGameName);
    // Shows the due full-screen ad and calls back when it ends; otherwise calls back at once with
    // Failed and gives false. `internalAd` tells whether the game's own ad was used.
    bool ShowMiniGameAdIfRequired(const std::string& miniGameName, const std::string& miniGameAnalyticsID,
                                  bool& internalAd, const AdvertisingCallback& callback);
    // Bookkeeping after a full-screen ad.
    void HandleMiniGameShowResult(AdvertisingInterstitialAd* ad, const std::string& miniGameAnalyticsID,
                                  AdShowResult result, bool wasInternal);
    void RequestNewMiniGameInterstitial(bool forceNew);
    // The pacing values of the general-settings reply.
    void ProcessMiniGameAdvertisingSettings(const BackendEventResponse& response);
    void SaveMiniGameSettings() const;

    // ---- Banners
    AdvertisingBannerAd* GetBannerAd(const std::string& bannerId) const;
    void ShowBannerAd(const std::string& bannerId, bool show);
    void SetTemporaryHideBannerAd(const std::string& bannerId, bool temporaryHide);
    float BannerAdHeight(const std::string& bannerId) const;

    // ---- Rewarded videos
    // True when a loaded video was shown; false when a dialog told why not.
    bool ShowRewardedAd();
    void RequestNewRewardedVideoIfRequired();
    // Takes "rewardedvideocoins" from a backend reply when the key is there (0 without a value).
    void UpdateRewardedVideoCoins(const BackendEventResponse& data);
    void RequestRewardBasedVideo();
    void HandleRewardedShowResult(AdShowResult result);
    void RegisterRewardedVideoSuccess();

    // The banner slots and the full-screen ad's component under the overlay canvas; the game's
    // scene puts them there before the managers are made.
    static void AddAdsToOverlayCanvas();

    void Awake() override;
    void Update() override;
    void ResetSingleton() override;

private:
    void Initialize();
    void PopulateBannerAds();
    void PopulateInterstitialAds();
    void SubscribeRewardedVideo();
    void UnsubscribeRewardedVideo();
    std::shared_ptr<bool> rewardedAlive_;
};
