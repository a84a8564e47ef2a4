#pragma once
// The desktop's ads provider: house ads of our own. Banners and full-screen ads are placeholder
// pictures of the right sizes in pixels, drawn here. It can be told to fill every request, to
// fail every request, or to fail to initialise, so the game's pacing and fallback paths run.
// Every request is recorded with its flags. A shown full-screen ad stays open until the player
// closes it (CloseShowingAd) or `autoCloseSeconds` of unscaled time pass; a rewarded video that
// runs to its end pays `rewardAmount` before it closes. Notices come in a later frame.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/ads/ads_service.h"
#include "engine/services/main_thread_queue.h"

namespace engine {

template <class Base>
class FullScreenAd;

class HouseAds : public AdsService {
public:
    enum class Mode { Fill, Fail, FailInitialization };

    struct RecordedRequest {
        std::string kind;  // "banner", "interstitial", "rewarded"
        std::string unitId;
        AdRequest request;
    };

    explicit HouseAds(MainThreadQueue& queue);
    ~HouseAds() override;

    bool Initialize(const std::string& appId) override;
    bool initialized() const override { return initialized_; }
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedVideoAd> rewardedVideo() override;

    // Settings.
    void SetMode(Mode mode) { mode_ = mode; }
    Mode mode() const { return mode_; }
    void SetScreenSize(int width, int height);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    float autoCloseSeconds = 5.0f;
    double rewardAmount = 1;
    std::string rewardType = "coins";

    // The full-screen ad now showing, if any, and the player's close (watchedToEnd pays a
    // rewarded video).
    bool isShowingFullScreen() const;
    const RgbaImage* fullScreenImage() const;
    void CloseShowingAd(bool watchedToEnd = true);

    // The player taps a house banner: it opens, and closes again, since a house ad leads
    // nowhere outside the game. Nothing for a banner not loaded or not of this provider.
    void ClickBanner(BannerView& banner);
    // The picture of a loaded house banner; null otherwise.
    static const RgbaImage* BannerImage(const BannerView& banner);

    const std::vector<RecordedRequest>& requests() const { return requests_; }

    // Ages a showing ad; the services module calls it every frame.
    void Update(float unscaledDeltaTime) override;

    // The smart banner's height for a screen height: 32, 50 or 90 pixels.
    static int SmartBannerHeight(int screenHeight);
    static RgbaImage DrawBanner(int width, int height);
    static RgbaImage DrawFullScreen(int width, int height, bool rewarded);

    struct Shared;
    class Banner;
    class Interstitial;
    class Rewarded;

private:
    std::shared_ptr<Shared> shared_;
    MainThreadQueue& queue_;
    Mode mode_ = Mode::Fill;
    bool initialized_ = false;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    std::vector<RecordedRequest> requests_;
    std::shared_ptr<Rewarded> rewarded_;

    friend class Banner;
    friend class Interstitial;
    friend class Rewarded;
    template <class Base>
    friend class FullScreenAd;
};

}  // namespace engine
