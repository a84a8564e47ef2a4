/*
 * Moves a coloured bar towards a percentage of its background's height, a little each frame. The
 * label and layout element are looked up on first use and then kept; calls that find no label do
 * nothing.
 */
#include "base/ui/popup/info_vertical_progress.h"

#include <algorithm>
#include <cmath>

#include "base/ui/layout/dimension_matcher.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"

namespace ui = engine::ui;

ui::LayoutElement* InfoVerticalProgress::layoutElement() {
    if (!layoutElement_) layoutElement_ = gameObject().GetComponent<ui::LayoutElement>();
    return layoutElement_.get();
}

ui::Text* InfoVerticalProgress::label() {
    if (!label_) label_ = gameObject().GetComponentInChildren<ui::Text>(true);
    return label_.get();
}

std::string InfoVerticalProgress::text() {
    ui::Text* t = label();
    return t ? t->text() : std::string();
}

void InfoVerticalProgress::setText(const std::string& value) {
    if (ui::Text* t = label()) t->setText(value);
}

void InfoVerticalProgress::setBarColor(const engine::Color& c) {
    barColor_ = c;
    if (ui::RectTransform* bar = coloredBar.get())
        if (auto* image = bar->gameObject().GetComponent<ui::Image>()) image->setColor(c);
}

// Works only through a DimensionMatcher on the label; without one the font stays as it is.
void InfoVerticalProgress::ScaleFont(float factor) {
    if (ui::Text* t = label())
        if (auto* matcher = t->gameObject().GetComponent<DimensionMatcher>())
            matcher->ScaleAllHeights(factor);
}

void InfoVerticalProgress::Update() {
    // The first frames let the layout give the background bar its height.
    if (skipNextUpdate > 0) {
        --skipNextUpdate;
        return;
    }
    ui::RectTransform* background = backgroundBar.get();
    ui::RectTransform* bar = coloredBar.get();
    if (!background || !bar) return;
    // At height 200, 25 percent gives 50, and 150 percent is held to 200.
    float target = background->rect().height * std::clamp(percent / 100.0f, 0.0f, 1.0f);
    float current = bar->rect().height;
    if (current == target) return;
    // Covers a share of the remaining gap: with speed 5, a 0.02 s frame moves a tenth of it, from
    // 0 to 5 for a target of 50. The cap prevents overshooting in frames longer than 0.2 s.
    float next = current + (target - current) * std::min(1.0f, engine::Time::deltaTime() * heightSpeed);
    // A shrinking share would never quite arrive, so the last bit is snapped.
    if (std::abs(next - target) <= 0.01f) next = target;
    bar->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Vertical, next);
}
