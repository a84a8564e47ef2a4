#pragma once
// A loading caption with animated dots that fills its parent and keeps clear of the banner ad.
// The dots count 5, 0, 1, 2, 3, 4, 5, ... one step every 0.5 s of unscaled time. Subclasses call
// LoadingPanel::Update from their own.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

class LoadingPanel : public engine::Component {
public:
    static constexpr float timeBetweenDots = 0.5f;
    static constexpr int maximumNumberOfDots = 5;

    engine::Ref<engine::ui::Text> loadingText;
    engine::Ref<engine::ui::Text> progressText;  // empty: no dots
    engine::Ref<engine::ui::Text> messageText;
    bool fillParent = true;
    bool resetOnSwitchOn = true;
    engine::Ref<engine::ui::RectTransform> resizeForAds;  // its top edge is lowered by the banner
    std::string dot = ".";
    float timeSinceLastDot = 0.0f;
    float adHeight = 0.0f;

    bool animateDots() const { return animateDots_; }
    // Switching the animation off shows the full row of dots.
    void setAnimateDots(bool animate);

    std::string MakeDots(int count) const;
    void ResetDots();
    void ResizeForAds();
    // The main banner ad's height in pixels, 0 without a screen stack or banner.
    float CurrentAdHeight() const;
    engine::ui::RectTransform& rectTransform();

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void ShowDots(int count);
    int DotsShown() const;

    bool animateDots_ = true;
    engine::Ref<engine::ui::RectTransform> rectTransform_;
};
