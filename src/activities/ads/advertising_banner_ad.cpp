/*
 * Keeps a banner in step with three things that change on their own: what the screens want, the
 * screen's orientation and the state of the ads service. ShowBannerAd is the hub: the loaded
 * callback, a temporary hide, a rebuild and a turned screen go through it, and it decides whether
 * the present view stays, is replaced or goes. LoadAd may put its request off by setting
 * requiresLoadAd, which Update tries again each frame. BannerAdCurrentlyVisible governs the
 * background and the reserved size, while the service's own view also waits for hasLoaded.
 */
#include "activities/ads/advertising_banner_ad.h"

#include "activities/ads/ads_links.h"
#include "activities/ads/advertising_manager.h"
#include "activities/online/privacy_manager.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/managers/asset_folder.h"
#include "base/shell/managers/singleton_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

AdvertisingBannerAd& AdvertisingBannerAd::MakeSlot(engine::GameObject& parent, const std::string& bannerId) {
    engine::GameObject& object = engine::GameObject::Create("BannerAd-" + bannerId, &parent.transform());
    ui::Fill(object);
    auto& banner = object.AddComponent<AdvertisingBannerAd>();
    banner.bannerId = bannerId;
    engine::GameObject& back = engine::GameObject::Create("Background", &object.transform());
    ui::RectTransform::Of(back);
    auto& image = back.AddComponent<ui::Image>();
    // Without an asset folder or a sprite, the background becomes a plain green area instead of an
    // untinted picture.
    if (!AssetFolder::Path().empty()) image.sprite = AssetFolder::LoadSprite("ads/banner_fallback").sprite;
    image.setColor(image.sprite ? engine::Color::white() : engine::Color(0.23f, 0.6f, 0.45f, 1.0f));
    ui::Button& button = back.AddComponent<ui::Button>();
    (void)button;
    banner.background = engine::Ref<engine::GameObject>(back);
    back.SetActive(false);
    return banner;
}

void AdvertisingBannerAd::OnEnable() {
    if (engine::GameObject* back = background.get())
        if (auto* button = back->GetComponent<ui::Button>()) {
            // OnEnable can run again for the same button. Clearing first leaves one listener, so
            // one press gives one event.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener(*this, &AdvertisingBannerAd::OnFallbackAdPressed);
        }
    UpdateBackground();
}

void AdvertisingBannerAd::ShowBannerAd(bool show) {
    desiredVisible = show;
    const engine::ScreenOrientation now = engine::Screen::orientation();
    // A view is kept while it is wanted, its last load has not failed and the screen still has the
    // orientation it was made in. Otherwise it is destroyed, and `show` alone decides whether
    // another takes its place; hiding a banner this way therefore costs a new load later, unlike a
    // temporary hide.
    const bool keep = show && !failedToLoad && createdOrientation == now;
    bool make = false;
    if (keep) {
        make = !bannerAdView && !bannerAdCreated;
    } else {
        DestroyAdView();
        make = show;
    }
    if (make) {
        if (!hasCalculatedBannerSize || createdOrientation != now) {
            calculatedBannerSize = engine::AdSize::SmartBanner();
            hasCalculatedBannerSize = true;
        }
        AdvertisingManager* manager = AdvertisingManager::Manager();
        // The slot counts as created without any view, which lets the background appear. On a
        // screen 1080 pixels high it takes 1080 * 0.09333, about 101 pixels. Recording the
        // orientation matters here too: Update would otherwise call ShowBannerAd again every
        // frame.
        if (manager && manager->FailedInitialization()) {
            createdOrientation = now;
            hasCalculatedBannerSize = false;
            currentAdDimensions = {float(CameraManager::screenWidth()),
                                   float(CameraManager::screenHeight()) * fallbackHeightFraction};
            bannerAdCreated = true;
        } else if (!bannerAdView) {
            bannerAdView = engine::Services::Get().ads().CreateBanner(googleAdUnitId, calculatedBannerSize,
                                                                      engine::AdPosition::Top);
            if (bannerAdView) {
                bannerAdCreated = true;
                createdOrientation = now;
                // One token per view. The component outlives its views, so `self` alone could not
                // tell a late callback of a destroyed view from one of the present view.
                alive_ = std::make_shared<bool>(true);
                std::weak_ptr<bool> alive = alive_;
                engine::Ref<AdvertisingBannerAd> self(*this);
                bannerAdView->onAdLoaded.Subscribe([self, alive] {
                    if (AdvertisingBannerAd* banner = self.get(); banner && !alive.expired())
                        banner->HandleBannerOnAdLoaded();
                });
                bannerAdView->onAdFailedToLoad.Subscribe([self, alive](const std::string&) {
                    if (AdvertisingBannerAd* banner = self.get(); banner && !alive.expired())
                        banner->HandleBannerOnAdFailedToLoad();
                });
                bannerAdView->onAdOpened.Subscribe([] {});
                bannerAdView->onAdClosed.Subscribe([] {});
                bannerAdView->onAdLeavingApplication.Subscribe([] {});
                currentAdDimensions = {bannerAdView->GetWidthInPixels(), bannerAdView->GetHeightInPixels()};
                LoadAd();
            }
        }
    }
    if (bannerAdView) {
        // A newly made view arrives here with hasLoaded false and is hidden.
        // HandleBannerOnAdLoaded comes back through this method to show it.
        if (desiredVisible && !temporaryHide && hasLoaded)
            bannerAdView->Show();
        else
            bannerAdView->Hide();
    }
    UpdateBackground();
}

void AdvertisingBannerAd::RecreateBannerAd() {
    // Destroying first clears bannerAdCreated, so ShowBannerAd makes a new view even in an
    // unchanged orientation. A slot that is not wanted just loses its view.
    DestroyAdView();
    ShowBannerAd(desiredVisible);
}

void AdvertisingBannerAd::DestroyAdView() {
    if (bannerAdView) {
        // Dropped before Destroy, so that a callback fired during it already finds its token
        // expired.
        alive_.reset();
        bannerAdView->Destroy();
        bannerAdView = nullptr;
    }
    bannerAdCreated = false;
}

void AdvertisingBannerAd::OnDestroy() {
    DestroyAdView();
}

void AdvertisingBannerAd::LoadAd() {
    if (!bannerAdView) return;
    failedToLoad = false;
    hasLoaded = false;
    PrivacyManager* privacy = PrivacyManager::Manager();
    AdvertisingManager* manager = AdvertisingManager::Manager();
    // Here the request is given up, not put off: Update stops asking. The view stays hidden
    // because hasLoaded is false, while the background keeps its place.
    if (!privacy || privacy->PrivacyTypeRequiresInternalAds() ||
        (manager && manager->FailedInitialization())) {
        requiresLoadAd = false;
        return;
    }
    SingletonManager* loader = SingletonManager::Manager();
    if (engine::Services::Get().device().isInternetReachable() && loader && loader->hasFullyLoaded()) {
        requiresLoadAd = false;
        bannerAdView->LoadAd(AdvertisingManager::AdRequestBuilder());
    } else {
        // Offline or still starting up: Update calls LoadAd each frame until both conditions hold,
        // and the privacy check above is made afresh each time.
        requiresLoadAd = true;
    }
}

void AdvertisingBannerAd::Update() {
    if (desiredVisible && createdOrientation != engine::Screen::orientation()) ShowBannerAd(desiredVisible);
    if (requiresLoadAd) LoadAd();
}

void AdvertisingBannerAd::HandleBannerOnAdLoaded() {
    failedToLoad = false;
    hasLoaded = true;
    ShowBannerAd(desiredVisible);
}

// The view is left as it is. failedToLoad makes the next ShowBannerAd(true) replace it; Update
// does not react to this flag.
void AdvertisingBannerAd::HandleBannerOnAdFailedToLoad() {
    failedToLoad = true;
    hasLoaded = false;
}

void AdvertisingBannerAd::UpdateBackground() {
    engine::GameObject* back = background.get();
    if (!back) return;
    if (BannerAdCurrentlyVisible()) {
        back->SetActive(true);
        MatchRectTransformToBannerAd(ui::RectTransform::Of(*back));
    } else {
        back->SetActive(false);
    }
}

// Pivot and anchors share the top centre, so the area hangs from the middle of the parent's top
// edge and grows downwards and evenly to both sides.
void AdvertisingBannerAd::MatchRectTransformToBannerAd(ui::RectTransform& rt) const {
    rt.setPivot({0.5f, 1.0f});
    rt.setAnchorMin({0.5f, 1.0f});
    rt.setAnchorMax({0.5f, 1.0f});
    rt.setSizeDelta(BannerAdCurrentlyVisible() ? currentAdDimensions : engine::Vector2(0.0f, 0.0f));
}

void AdvertisingBannerAd::OnFallbackAdPressed() {
    // The press is counted even when neither app id is set and no store page opens.
    AmoebaAnalytics::CustomEvent("BannerAdFallbackPressed");
    if (!fallbackiOSAppId.empty() || !fallbackAndroidAppId.empty())
        AdsLinks::LaunchAppStorePage(fallbackiOSAppId, fallbackAndroidAppId);
}
