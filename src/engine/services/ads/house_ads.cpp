/*
 * Serves placeholder ads that are drawn in memory instead of fetched. A load records the request
 * and posts its outcome to the main thread queue; showing a full-screen ad puts it in the Shared
 * block, where Update ages it until it is closed. The ads and their provider hold that block
 * together, and posted work holds ads only weakly, so either side can go first. Initialize must
 * succeed before ads can be created, and a full-screen ad must be loaded again before each
 * showing.
 */
#include "engine/services/ads/house_ads.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

// What the ads made by one provider share with it; the provider clears `owner` when it goes.
struct HouseAds::Shared {
    HouseAds* owner = nullptr;
    std::weak_ptr<void> showing;  // the full-screen ad now open
    // Set by Show and called with whether the ad was watched to its end; emptied when that ad is
    // closed or destroyed.
    std::function<void(bool)> closeShowing;
    RgbaImage showingImage;
    float showingSeconds = 0;
};

namespace {

const RgbaPixel kInk{255, 255, 255, 255};

// Diagonal stripes, so a house ad is told apart from the game at a glance.
void DrawStripes(RgbaImage& image, RgbaPixel colour, int spacing) {
    // x + y is the same along a diagonal, so neighbouring diagonals form a stripe: with spacing
    // 12, sums 0 to 11 are painted and 12 to 23 keep the background. The max keeps the divisor
    // above zero.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (((x + y) / std::max(1, spacing)) % 2 == 0) image.Set(x, y, colour);
}

}  // namespace

// Loading and visibility are separate states here: the game may call Show before the picture
// arrives, and the banner then turns visible once the load succeeds.
class HouseAds::Banner : public BannerView, public std::enable_shared_from_this<Banner> {
public:
    Banner(std::shared_ptr<Shared> shared, std::string unitId, AdSize size, AdPosition position)
        : shared_(std::move(shared)), unitId_(std::move(unitId)), size_(size), position_(position) {}

    void LoadAd(const AdRequest& request) override {
        HouseAds* owner = shared_->owner;
        if (destroyed_ || !owner) return;
        owner->requests_.push_back({"banner", unitId_, request});
        // The outcome is fixed when the request is made; a mode change before the queue runs does
        // not alter it.
        bool fill = owner->mode_ == Mode::Fill;
        std::weak_ptr<Banner> self = weak_from_this();
        owner->queue_.Post([self, fill] {
            auto banner = self.lock();
            if (!banner || banner->destroyed_) return;
            if (fill) {
                // Measured on delivery, not on request, so a smart banner takes the screen size of
                // that moment. The picture is not redrawn when the screen size changes later; that
                // takes another load.
                banner->image_ =
                    DrawBanner(int(banner->GetWidthInPixels()), int(banner->GetHeightInPixels()));
                banner->loaded_ = true;
                banner->onAdLoaded.Raise();
            } else {
                banner->loaded_ = false;
                banner->onAdFailedToLoad.Raise("No fill (house ads are set to fail)");
            }
        });
    }
    void Show() override { visible_ = !destroyed_; }
    void Hide() override { visible_ = false; }
    void Destroy() override {
        destroyed_ = true;
        visible_ = false;
        loaded_ = false;
        image_ = {};
    }
    bool isVisible() const override { return visible_ && loaded_; }
    // A smart banner's height follows the provider's current screen height, so it is 0 once the
    // provider is gone; a fixed size needs no provider.
    float GetHeightInPixels() const override {
        if (!size_.smart) return float(size_.height);
        HouseAds* owner = shared_->owner;
        return owner ? float(SmartBannerHeight(owner->screenHeight_)) : 0.0f;
    }
    float GetWidthInPixels() const override {
        // A smart size with a width of its own keeps it; only width 0 stretches over the screen.
        if (!size_.smart || size_.width > 0) return float(size_.width);
        HouseAds* owner = shared_->owner;
        return owner ? float(owner->screenWidth_) : 0.0f;
    }
    const std::string& unitId() const override { return unitId_; }
    AdPosition position() const { return position_; }
    const RgbaImage* image() const { return loaded_ && !destroyed_ ? &image_ : nullptr; }
    void Click() {
        HouseAds* owner = shared_->owner;
        if (!owner || !image()) return;
        std::weak_ptr<Banner> self = weak_from_this();
        owner->queue_.Post([self] {
            auto banner = self.lock();
            if (!banner || banner->destroyed_) return;
            banner->onAdOpened.Raise();
            banner->onAdClosed.Raise();
        });
    }

private:
    std::shared_ptr<Shared> shared_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool destroyed_ = false;
    bool visible_ = false;
    bool loaded_ = false;
    RgbaImage image_;
};

// The full-screen kinds share their load and show steps.
template <class Base>
class FullScreenAd : public Base, public std::enable_shared_from_this<FullScreenAd<Base>> {
public:
    FullScreenAd(std::shared_ptr<HouseAds::Shared> shared, std::string kind, std::string unitId)
        : shared_(std::move(shared)), kind_(std::move(kind)), unitId_(std::move(unitId)) {}

    void Load(const AdRequest& request);
    bool IsLoaded() const override { return loaded_ && !destroyed_; }
    void Show() override;
    void DestroyAd();

protected:
    virtual void RaiseOpened() = 0;
    // True when the ad ran its time or was closed as fully watched; only the rewarded kind acts on
    // it.
    virtual void RaiseClosed(bool watchedToEnd) = 0;
    virtual void RaiseLoaded() = 0;
    virtual void RaiseFailed(const std::string& why) = 0;

    std::shared_ptr<HouseAds::Shared> shared_;
    std::string kind_;
    std::string unitId_;
    bool loaded_ = false;
    bool destroyed_ = false;
};

class HouseAds::Interstitial : public FullScreenAd<InterstitialAd> {
public:
    using FullScreenAd::FullScreenAd;
    void LoadAd(const AdRequest& request) override { Load(request); }
    void Destroy() override { DestroyAd(); }

private:
    void RaiseOpened() override { onAdOpened.Raise(); }
    void RaiseClosed(bool) override { onAdClosed.Raise(); }
    void RaiseLoaded() override { onAdLoaded.Raise(); }
    void RaiseFailed(const std::string& why) override { onAdFailedToLoad.Raise(why); }
};

class HouseAds::Rewarded : public FullScreenAd<RewardedVideoAd> {
public:
    using FullScreenAd::FullScreenAd;
    void LoadAd(const AdRequest& request, const std::string& unitId) override {
        // One rewarded object serves all unit ids, so the id has to be stored before Load records
        // the request with it.
        unitId_ = unitId;
        Load(request);
    }

private:
    void RaiseOpened() override {
        onAdOpening.Raise();
        onAdStarted.Raise();
    }
    void RaiseClosed(bool watchedToEnd) override {
        HouseAds* owner = shared_->owner;
        // The reward is raised before the close, so a game that resumes on onAdClosed already has
        // it. Type and amount are read from the provider now, not when the ad was loaded or shown.
        if (watchedToEnd && owner) onAdRewarded.Raise(AdReward{owner->rewardType, owner->rewardAmount});
        onAdClosed.Raise();
    }
    void RaiseLoaded() override { onAdLoaded.Raise(); }
    void RaiseFailed(const std::string& why) override { onAdFailedToLoad.Raise(why); }
};

// Shared by both full-screen kinds. Only Mode::Fill loads the ad; a failed load also clears an
// earlier successful one, so IsLoaded turns false.
template <class Base>
void FullScreenAd<Base>::Load(const AdRequest& request) {
    HouseAds* owner = shared_->owner;
    if (destroyed_ || !owner) return;
    owner->requests_.push_back({kind_, unitId_, request});
    bool fill = owner->mode() == HouseAds::Mode::Fill;
    std::weak_ptr<FullScreenAd> self = this->weak_from_this();
    owner->queue_.Post([self, fill] {
        auto ad = self.lock();
        if (!ad || ad->destroyed_) return;
        ad->loaded_ = fill;
        if (fill)
            ad->RaiseLoaded();
        else
            ad->RaiseFailed("No fill (house ads are set to fail)");
    });
}

template <class Base>
void FullScreenAd<Base>::Show() {
    HouseAds* owner = shared_->owner;
    if (!owner || !IsLoaded()) {
        Log::Warning("A house " + kind_ + " ad was asked to show before it loaded; nothing shown");
        return;
    }
    // Refused before loaded_ is cleared, so the ad stays loaded and can be shown once the other
    // one closes.
    if (owner->isShowingFullScreen()) {
        Log::Warning("A full-screen house ad is already showing; the " + kind_ + " ad is not shown");
        return;
    }
    loaded_ = false;  // an ad is shown once
    auto self = this->shared_from_this();
    // The provider does not keep a showing ad alive: if the game drops its last pointer, `showing`
    // expires and the screen counts as free again.
    std::weak_ptr<FullScreenAd> weak = self;
    shared_->showing = self;
    shared_->showingSeconds = 0;
    shared_->showingImage =
        HouseAds::DrawFullScreen(owner->screenWidth(), owner->screenHeight(), kind_ == "rewarded");
    // The function is stored inside Shared itself; a strong pointer here would make the block own
    // itself and never be freed.
    std::weak_ptr<HouseAds::Shared> weakShared = shared_;
    shared_->closeShowing = [weak, weakShared](bool watchedToEnd) {
        auto shared = weakShared.lock();
        if (!shared) return;
        // The slot is freed before the closed notice is posted, so a handler of that notice can
        // show the next ad at once.
        shared->showing.reset();
        shared->showingImage = {};
        shared->closeShowing = nullptr;
        HouseAds* o = shared->owner;
        if (!o) return;
        o->queue_.Post([weak, watchedToEnd] {
            if (auto ad = weak.lock(); ad && !ad->destroyed_) ad->RaiseClosed(watchedToEnd);
        });
    };
    owner->queue_.Post([weak] {
        if (auto ad = weak.lock(); ad && !ad->destroyed_) ad->RaiseOpened();
    });
}

template <class Base>
void FullScreenAd<Base>::DestroyAd() {
    destroyed_ = true;
    loaded_ = false;
    // Both sides point at the FullScreenAd part of the object, so the addresses compare equal for
    // the ad that is showing. Destroying another ad leaves the screen alone; destroying this one
    // frees it without a closed notice.
    if (shared_->showing.lock().get() == static_cast<void*>(this)) {
        shared_->showing.reset();
        shared_->showingImage = {};
        shared_->closeShowing = nullptr;
    }
}

HouseAds::HouseAds(MainThreadQueue& queue) : shared_(std::make_shared<Shared>()), queue_(queue) {
    shared_->owner = this;
}

HouseAds::~HouseAds() {
    // Ads the game still holds see the null owner: loads do nothing, Show only logs a warning and
    // smart banners measure 0.
    shared_->owner = nullptr;
}

bool HouseAds::Initialize(const std::string& appId) {
    if (mode_ == Mode::FailInitialization) {
        initialized_ = false;
        Log::Error("House ads failed to initialise (they are set to fail initialisation); app id " + appId);
        return false;
    }
    initialized_ = true;
    Log::Info("House ads initialised for app id " + appId);
    return true;
}

std::shared_ptr<BannerView> HouseAds::CreateBanner(const std::string& unitId, AdSize size,
                                                   AdPosition position) {
    if (!initialized_) {
        Log::Error("House ads are not initialised; no banner is made");
        return nullptr;
    }
    return std::make_shared<Banner>(shared_, unitId, size, position);
}

std::shared_ptr<InterstitialAd> HouseAds::CreateInterstitial(const std::string& unitId) {
    if (!initialized_) {
        Log::Error("House ads are not initialised; no interstitial is made");
        return nullptr;
    }
    return std::make_shared<Interstitial>(shared_, "interstitial", unitId);
}

std::shared_ptr<RewardedVideoAd> HouseAds::rewardedVideo() {
    if (!initialized_) return nullptr;
    // Made on first use and handed out on every later call, so handlers added to its events stay
    // across loads.
    if (!rewarded_) rewarded_ = std::make_shared<Rewarded>(shared_, "rewarded", "");
    return rewarded_;
}

void HouseAds::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

void HouseAds::ClickBanner(BannerView& banner) {
    if (auto* house = dynamic_cast<Banner*>(&banner)) house->Click();
}

const RgbaImage* HouseAds::BannerImage(const BannerView& banner) {
    auto* house = dynamic_cast<const Banner*>(&banner);
    return house ? house->image() : nullptr;
}

bool HouseAds::isShowingFullScreen() const {
    return !shared_->showing.expired();
}

const RgbaImage* HouseAds::fullScreenImage() const {
    return isShowingFullScreen() ? &shared_->showingImage : nullptr;
}

void HouseAds::CloseShowingAd(bool watchedToEnd) {
    if (!isShowingFullScreen() || !shared_->closeShowing) return;
    // Called through a copy, because the function empties shared_->closeShowing while it runs and
    // would otherwise destroy its own captures before using them.
    auto close = shared_->closeShowing;
    close(watchedToEnd);
}

void HouseAds::Update(float unscaledDeltaTime) {
    if (!isShowingFullScreen()) return;
    shared_->showingSeconds += unscaledDeltaTime;
    // With autoCloseSeconds at 5 and steps of 0.5 s, the tenth Update closes the ad, as watched to
    // its end, so a rewarded video pays.
    if (shared_->showingSeconds >= autoCloseSeconds) CloseShowingAd(true);
}

int HouseAds::SmartBannerHeight(int screenHeight) {
    // The limits belong to the smaller size: a height of 400 gives 32 and 401 gives 50, 720 gives
    // 50 and 721 gives 90.
    if (screenHeight <= 400) return 32;
    if (screenHeight <= 720) return 50;
    return 90;
}

RgbaImage HouseAds::DrawBanner(int width, int height) {
    RgbaImage image(width, height, {40, 110, 200, 255});
    // For a height of 50 the stripes are 12 wide and the border 3 thick; the minimums keep both
    // visible on very small banners.
    DrawStripes(image, {50, 130, 220, 255}, std::max(4, height / 4));
    int border = std::max(1, height / 16);
    image.FillRect(0, 0, width, border, kInk);
    image.FillRect(0, height - border, width, border, kInk);
    image.FillRect(0, 0, border, height, kInk);
    image.FillRect(width - border, 0, border, height, kInk);
    return image;
}

RgbaImage HouseAds::DrawFullScreen(int width, int height, bool rewarded) {
    RgbaPixel base = rewarded ? RgbaPixel{200, 140, 30, 255} : RgbaPixel{60, 160, 90, 255};
    RgbaImage image(width, height, base);
    // The brightest base channel is 200, so adding 25 gives at most 225 and cannot wrap round in a
    // byte.
    DrawStripes(image, {uint8_t(base.r + 25), uint8_t(base.g + 25), uint8_t(base.b + 25), 255},
                std::max(8, height / 12));
    // A close box in the top right corner.
    int box = std::max(8, std::min(width, height) / 12);
    // On a 1280 x 720 screen the box is 60 wide and starts at x 1190, y 30, which leaves half a
    // box free to the right.
    image.FillRect(width - box - box / 2, box / 2, box, box, kInk);
    return image;
}

}  // namespace engine
