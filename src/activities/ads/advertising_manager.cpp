#include "activities/ads/advertising_manager.h"

#include "activities/online/privacy_manager.h"
#include "engine/core/log.h"
#include "engine/services/services.h"

void AdvertisingManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}

bool AdvertisingManager::NetworkAdsAllowed() {
    PrivacyManager* privacy = PrivacyManager::Manager();
    return privacy && !privacy->PrivacyTypeRequiresInternalAds();
}

engine::AdRequest AdvertisingManager::AdRequestBuilder() {
    engine::AdRequest request;
    request.SetChildDirected(true).AddExtra("is_designed_for_families", "1");
    PrivacyManager* privacy = PrivacyManager::Manager();
    if (!privacy || privacy->PrivacyRequiresNonPersonalizedAds()) request.AddExtra("npa", "1");
    return request;
}

bool AdvertisingManager::ShowRewardedAd() {
    PrivacyManager* privacy = PrivacyManager::Manager();
    if (!privacy) return false;
    if (!privacy->PrivacyAllowsRewardedVideos()) {
        privacy->ShowPrivacyChangeRequiredDialog(
            "You must change your privacy settings to \"" +
                PrivacyManager::GetDescriptivePrivacyType(PrivacyType::Personalized) + "\" or \"" +
                PrivacyManager::GetDescriptivePrivacyType(PrivacyType::NonPersonalized) +
                "\" to view rewarded videos.",
            "You must specify your region before viewing rewarded videos.");
        return false;
    }
    if (ScreenManager* screens = ScreenManager::Manager())
        screens->CreateSimpleDialogBox(
            screenGroup, nullptr,
            engine::Services::Get().device().isInternetReachable()
                ? "A video isn't available to watch at this time. Please wait a moment and try again."
                : "A video isn't available to watch at this time. Ensure you are connected to the Internet "
                  "and try again later.");
    return false;
}

bool AdvertisingManager::ShowMiniGameAdIfRequired(const std::string&, const std::string&, bool& internalAd,
                                                  const std::function<void(AdShowResult)>& callback) {
    internalAd = false;
    engine::Log::Info("Mini game video not shown");
    if (callback) callback(AdShowResult::Failed);
    return false;
}
