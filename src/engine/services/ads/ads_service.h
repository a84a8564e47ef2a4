#pragma once
// The mobile ads service: banner views, interstitials and rewarded videos, each loaded with an
// ad request that carries the game's flags (child-directed treatment and extra key-value pairs
// such as "npa"). Notices are raised on the main thread.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/rgba_image.h"
#include "engine/services/service_event.h"

namespace engine {

struct AdRequest {
    bool tagForChildDirectedTreatment = false;
    std::vector<std::pair<std::string, std::string>> extras;

    // The builder the game prepares its requests with.
    AdRequest& SetChildDirected(bool childDirected) {
        tagForChildDirectedTreatment = childDirected;
        return *this;
    }
    AdRequest& AddExtra(std::string key, std::string value) {
        extras.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    std::string Extra(const std::string& key) const {
        for (const auto& [k, v] : extras)
            if (k == key) return v;
        return {};
    }
};

struct AdSize {
    int width = 0;  // pixels; 0 with `smart` means the full screen width
    int height = 0;
    bool smart = false;
    static AdSize SmartBanner() { return {0, 0, true}; }
};

enum class AdPosition { Top = 0, Bottom = 1 };

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual bool isVisible() const = 0;
    virtual float GetHeightInPixels() const = 0;
    virtual float GetWidthInPixels() const = 0;
    virtual const std::string& unitId() const = 0;

    ServiceEvent<> onAdLoaded;
    ServiceEvent<const std::string&> onAdFailedToLoad;  // the reason
    ServiceEvent<> onAdOpened;
    ServiceEvent<> onAdClosed;
    ServiceEvent<> onAdLeavingApplication;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    ServiceEvent<> onAdLoaded;
    ServiceEvent<const std::string&> onAdFailedToLoad;
    ServiceEvent<> onAdOpened;
    ServiceEvent<> onAdClosed;
    ServiceEvent<> onAdLeavingApplication;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    ServiceEvent<> onAdLoaded;
    ServiceEvent<const std::string&> onAdFailedToLoad;
    ServiceEvent<> onAdOpening;
    ServiceEvent<> onAdStarted;
    ServiceEvent<const AdReward&> onAdRewarded;
    ServiceEvent<> onAdClosed;
    ServiceEvent<> onAdLeavingApplication;
};

class AdsService {
public:
    virtual ~AdsService() = default;

    // False (and a logged reason) when the service could not start; then nothing else works.
    virtual bool Initialize(const std::string& appId) = 0;
    virtual bool initialized() const = 0;
    // Null when the service did not start.
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedVideoAd> rewardedVideo() = 0;
    // Per-frame step (a showing ad's time); the services module calls it.
    virtual void Update(float /*unscaledDeltaTime*/) {}
};

}  // namespace engine
