#pragma once
// The mini games' full-screen ad. It keeps one interstitial of the ads service loaded in the
// background and, when the pacing asks for an ad, shows either that one or the game's own ad
// player. The result goes to the caller's callback and to the result notification, which the
// advertising manager's bookkeeping listens to. The service's callbacks only set fields that the
// next frame acts on.

#include <functional>
#include <memory>
#include <string>

#include "activities/ads/advertising_manager.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/input/screen.h"
#include "engine/services/ads/ads_service.h"

class AdPlayer;

class AdvertisingInterstitialAd : public engine::Component {
public:
    using AdShowResult = AdvertisingManager::AdShowResult;
    using HandleShowResultCallback =
        std::function<void(AdvertisingInterstitialAd* ad, const std::string& analyticsId, AdShowResult result,
                           bool wasInternal)>;

    HandleShowResultCallback onShowResult = [](AdvertisingInterstitialAd*, const std::string&, AdShowResult,
                                               bool) {};
    std::string localAdPlayerPrefab = "AdPlayer";
    std::string googleAdUnitId = "zindelo-minigame-interstitial";
    const std::string& unitId() const { return googleAdUnitId; }
    std::shared_ptr<engine::InterstitialAd> interstitialAd;
    std::string analyticsId;
    engine::ScreenOrientation createdOrientation = engine::ScreenOrientation::LandscapeLeft;
    bool triggerShowResult = false;
    bool shown = false;
    AdShowResult showResult = AdShowResult::Failed;
    AdvertisingManager::AdvertisingCallback callback;
    engine::Ref<AdPlayer> localAdPlayer;
    bool failedToLoad = false;

    bool RequiresNewAd() const { return shown; }
    bool IsExternalLoaded() const { return interstitialAd && interstitialAd->IsLoaded(); }

    void CreateNewInterstitialAd(bool forceNew);
    bool ShowInternalAd(const std::string& analyticsId, float skipDuration,
                        AdvertisingManager::AdvertisingCallback callback);
    bool ShowExternalAd(const std::string& analyticsId, AdvertisingManager::AdvertisingCallback callback);
    void TriggerShowResult(AdShowResult showResult, bool wasInternal, bool destroyCurrentAd);
    void DestroyAd();

    // The component on its own object under `parent`.
    static AdvertisingInterstitialAd& MakeComponent(engine::GameObject& parent);

    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<bool> alive_;
};
