#pragma once
// A picture in a popup; it takes the size of the column it stands in (callers fix the column's
// width and height).

#include <memory>

#include "base/ui/popup/info_popup_element.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"

class InfoImage : public InfoPopupElement {
public:
    enum class HorizontalAlignment { Left = 0, Right = 1, Center = 2 };
    enum class VerticalAlignment { Top = 0, Bottom = 1, Center = 2 };

    // Kept for the caller; they do not change the layout.
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Center;

    void SetSprite(const std::shared_ptr<engine::Sprite>& sprite);
    void SetImageColor(const engine::Color& color);
    engine::ui::Image* image();
    engine::ui::HorizontalLayoutGroup* horizontalLayoutGroup();

    void Awake() override { SetUp(); }
    void Start() override { SetUp(); }

private:
    void SetUp();

    engine::Ref<engine::ui::HorizontalLayoutGroup> horizontalLayoutGroup_;
    engine::Ref<engine::ui::LayoutElement> layoutElement_;
    engine::Ref<engine::ui::Image> image_;
};
