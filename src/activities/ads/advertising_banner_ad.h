#pragma once
// One banner slot at the top of the screen ("main" for the screens, "minigame" for an open mini
// game), filled by a banner view of the ads service. The height it reserves counts from the
// moment its view exists, before the ad has loaded. When the ads service did not start, a
// fallback area of the banner's size (0.09333 of the screen height) stands in its place and its
// button may open an app's store page.

#include <memory>
#include <string>

#include "base/shell/screens/screen_banner_ad.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/input/screen.h"
#include "engine/services/ads/ads_service.h"

namespace engine {
class GameObject;
namespace ui {
class RectTransform;
}
}  // namespace engine

class AdvertisingBannerAd : public engine::Component, public ScreenBannerAd {
public:
    static constexpr float fallbackHeightFraction = 0.09333f;

    std::string bannerId;
    std::string googleAdUnitId = "zindelo-banner";
    const std::string& unitId() const { return googleAdUnitId; }
    std::string fallbackiOSAppId;
    std::string fallbackAndroidAppId;
    engine::Ref<engine::GameObject> background;
    std::shared_ptr<engine::BannerView> bannerAdView;
    bool bannerAdCreated = false;
    bool requiresLoadAd = false;
    engine::AdSize calculatedBannerSize;
    bool hasCalculatedBannerSize = false;
    bool desiredVisible = false;
    bool temporaryHide = false;
    engine::ScreenOrientation createdOrientation = engine::ScreenOrientation::LandscapeLeft;
    bool failedToLoad = false;
    bool hasLoaded = false;
    engine::Vector2 currentAdDimensions{0.0f, 0.0f};

    bool DesiredVisible() const { return desiredVisible; }
    void SetDesiredVisible(bool visible) { desiredVisible = visible; }
    bool TemporaryHide() const override { return temporaryHide; }
    void SetTemporaryHide(bool hide) override {
        temporaryHide = hide;
        ShowBannerAd(desiredVisible);
    }
    bool BannerAdCurrentlyVisible() const { return bannerAdCreated && desiredVisible && !temporaryHide; }
    float BannerAdWidth() const { return BannerAdCurrentlyVisible() ? currentAdDimensions.x : 0.0f; }
    float BannerAdHeight() const override {
        return BannerAdCurrentlyVisible() ? currentAdDimensions.y : 0.0f;
    }

    void ShowBannerAd(bool show) override;
    void RecreateBannerAd();
    void DestroyAdView();
    void LoadAd();
    void UpdateBackground();
    void MatchRectTransformToBannerAd(engine::ui::RectTransform& rt) const;
    void OnFallbackAdPressed();

    // A slot of that id under `parent`, with its background and fallback button.
    static AdvertisingBannerAd& MakeSlot(engine::GameObject& parent, const std::string& bannerId);

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HandleBannerOnAdLoaded();
    void HandleBannerOnAdFailedToLoad();
    std::shared_ptr<bool> alive_;
};
