/*
 * A loading caption whose dots step on unscaled time and whose rectangle gives way to the banner
 * ad. The caption's own text is the dot counter: Update reads how many dots it holds, writes one
 * more, and goes back to none after a full row. Start puts up the full row and the first ad
 * layout, OnEnable can restart the cycle, and Update repeats the ad check each frame because the
 * banner's height can change.
 */
#include "base/shell/screens/loading_panel.h"

#include <cmath>
#include <limits>

#include "base/shell/input/camera_manager.h"
#include "base/shell/screens/screen_banner_ad.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

void LoadingPanel::setAnimateDots(bool animate) {
    animateDots_ = animate;
    if (!animate && progressText.get()) ShowDots(maximumNumberOfDots);
}

std::string LoadingPanel::MakeDots(int count) const {
    std::string dots;
    for (int i = 0; i < count; ++i) dots += dot;
    return dots;
}

void LoadingPanel::ShowDots(int count) {
    if (engine::ui::Text* text = progressText.get()) text->setText(MakeDots(count));
}

// Dividing the lengths allows a dot of several characters: six characters with a two-character dot
// are 3 dots. An empty dot returns 0, which avoids a division by zero.
int LoadingPanel::DotsShown() const {
    engine::ui::Text* text = progressText.get();
    if (!text || dot.empty()) return 0;
    return static_cast<int>(text->text().size() / dot.size());
}

void LoadingPanel::ResetDots() {
    if (!progressText.get() || !animateDots_) return;
    timeSinceLastDot = 0.0f;
    ShowDots(maximumNumberOfDots);
}

engine::ui::RectTransform& LoadingPanel::rectTransform() {
    if (!rectTransform_)
        rectTransform_ = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Of(gameObject()));
    return *rectTransform_.get();
}

float LoadingPanel::CurrentAdHeight() const {
    ScreenManager* screens = ScreenManager::Manager();
    ScreenBannerAd* banner = screens ? screens->mainBannerAd() : nullptr;
    return banner ? banner->BannerAdHeight() : 0.0f;
}

void LoadingPanel::ResizeForAds() {
    engine::ui::RectTransform* rect = resizeForAds.get();
    if (!rect || !fillParent) return;
    float height = CurrentAdHeight();
    if (std::fabs(height - adHeight) <= std::numeric_limits<float>::epsilon()) return;
    // Without a known screen height there is nothing to measure the banner against.
    float screenHeight = static_cast<float>(CameraManager::screenHeight());
    // Leaving before adHeight is stored makes the next frame try again.
    if (screenHeight <= 0.0f) return;
    adHeight = height;
    // A 100-pixel banner on a 1000-pixel screen puts the top anchor at 0.9.
    rect->setAnchorMax({1.0f, 1.0f - adHeight / screenHeight});
}

void LoadingPanel::Start() {
    if (fillParent) {
        engine::ui::RectTransform& rect = rectTransform();
        rect.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect.setOffsetMin({0.0f, 0.0f});
        rect.setOffsetMax({0.0f, 0.0f});
    }
    setAnimateDots(animateDots_);
    if (progressText.get()) ShowDots(maximumNumberOfDots);
    ResizeForAds();
}

void LoadingPanel::OnEnable() {
    if (resetOnSwitchOn) ResetDots();
}

void LoadingPanel::Update() {
    if (progressText.get() && animateDots_) {
        timeSinceLastDot += engine::Time::unscaledDeltaTime();
        if (timeSinceLastDot >= timeBetweenDots) {
            // The remainder by 6 turns 5 into 0 and 2 into 3.
            ShowDots((DotsShown() + 1) % (maximumNumberOfDots + 1));
            timeSinceLastDot = 0.0f;
        }
    }
    ResizeForAds();
}
