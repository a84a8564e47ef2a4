#pragma once
// The ads: banners and the mini-game ad settings. No ad network is set up in this form, so
// there are no banners.
// This is the minimal form that keeps start-up and loading running; the ads subsystem's
// manager replaces it in place.

#include <string>

#include "activities/ads/advertising_banner_ad.h"
#include "base/online_events/backend_event_response.h"
#include "base/shell/managers/singleton_behaviour.h"

class AdvertisingManager : public Singleton<AdvertisingManager> {
public:
    int miniGameSettingsVersion = 0;  // sent with the general-settings request

    // The banner registered under `bannerId` ("main", "minigame"), or null.
    AdvertisingBannerAd* GetBannerAd(const std::string&) const { return nullptr; }
    // Keeps no mini-game ad settings in this form, so a reply changes nothing.
    void ProcessMiniGameAdvertisingSettings(const BackendEventResponse&) {}

    void Awake() override;
};
