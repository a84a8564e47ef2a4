#pragma once
// A vertical progress bar in a popup: a coloured bar that grows or shrinks smoothly to its
// percentage of a background bar, with a label.

#include <string>

#include "base/ui/popup/info_popup_element.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class InfoVerticalProgress : public InfoPopupElement {
public:
    static constexpr float heightSpeed = 5.0f;

    float percent = 0.0f;  // 0 to 100; values outside are held to the ends
    engine::Ref<engine::ui::RectTransform> backgroundBar;
    engine::Ref<engine::ui::RectTransform> coloredBar;
    int skipNextUpdate = 2;

    std::string text();
    void setText(const std::string& value);
    engine::Color barColor() const { return barColor_; }
    void setBarColor(const engine::Color& c);
    void ScaleFont(float factor);
    engine::ui::LayoutElement* layoutElement();
    engine::ui::Text* label();

    void Start() override { setBarColor(barColor_); }
    void Update() override;

private:
    engine::Color barColor_ = engine::Color::white();
    engine::Ref<engine::ui::LayoutElement> layoutElement_;
    engine::Ref<engine::ui::Text> label_;
};
