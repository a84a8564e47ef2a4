/*
 * Finds the button's parts once, then keeps its height and side padding in step with its text, its
 * column and the screen. Text, alignment and fit changes, and rectangle changes reported by the
 * engine, end in UpdatePadding, which takes the margins from ComputePadding and writes them to the
 * layout group. A new text goes through DoLayout first, because the padding is measured from the
 * height stored in the layout element. A click travels from the listener to the panel above, which
 * decides whether to close.
 */
#include "base/ui/popup/info_button.h"

#include <algorithm>
#include <cmath>

#include "base/shell/input/camera_manager.h"
#include "base/ui/popup/info_column.h"
#include "base/ui/popup/info_popup_panel.h"
#include "engine/core/log.h"
#include "engine/ui/text_generator.h"

namespace ui = engine::ui;

void InfoButton::SetUp() {
    // The found button marks the set-up as done, so the click listener is added once. Without a
    // button the searches run again at the next call.
    if (button_) return;
    layoutElement_ = gameObject().GetComponent<ui::LayoutElement>();
    text_ = gameObject().GetComponentInChildren<ui::Text>(true);
    button_ = gameObject().GetComponentInChildren<ui::Button>(true);
    rectTransform_ = &ui::RectTransform::Of(gameObject());
    if (ui::Text* t = text_.get()) textRectTransform_ = &t->rectTransform();
    horizontalLayoutGroup_ = gameObject().GetComponent<ui::HorizontalLayoutGroup>();
    ui::Button* b = button_.get();
    if (!b) return;
    buttonRectTransform_ = &ui::RectTransform::Of(b->gameObject());
    engine::Ref<InfoButton> self(this);
    b->onClick.AddListener([self] {
        InfoButton* me = self.get();
        if (!me) return;
        // Looked up at each click: the button may have moved to another panel.
        if (auto* panel = GetComponentInParent<InfoPopupPanel>(*me, true)) panel->OnButtonPressed(*me);
    });
}

ui::Button* InfoButton::button() {
    SetUp();
    return button_.get();
}
ui::Text* InfoButton::text() {
    SetUp();
    return text_.get();
}
ui::HorizontalLayoutGroup* InfoButton::horizontalLayoutGroup() {
    SetUp();
    return horizontalLayoutGroup_.get();
}
ui::LayoutElement* InfoButton::layoutElement() {
    SetUp();
    return layoutElement_.get();
}

void InfoButton::SetText(const std::string& value) {
    if (ui::Text* t = text()) t->setText(value);
    DoLayout();
}

std::string InfoButton::GetText() {
    ui::Text* t = text();
    return t ? t->text() : std::string();
}

void InfoButton::setHorizontalAlignment(HorizontalAlignment a) {
    horizontalAlignment_ = a;
    UpdatePadding();
}

void InfoButton::setFitText(bool fit) {
    fitText_ = fit;
    UpdatePadding();
}

void InfoButton::DoLayout() {
    SetUp();
    // The height must be written before the padding: ComputePadding reads the preferred height
    // back as the base for the text's height and the side room.
    if (ui::LayoutElement* le = layoutElement_.get()) {
        float h = heightFrac * float(CameraManager::screenHeight());
        le->setMinHeight(h);
        le->setPreferredHeight(h);
    }
    UpdatePadding();
}

// Zero padding lets an unfitted button fill its row; when a part needed for measuring is missing,
// the present padding stays. Example, fitted: column 600 wide, H = 100, text 200 wide, horzPadFrac
// 0.5. Then bw = 200 + 2 * 0.5 * 100 = 300 and the slack is 300: Left puts 300 on the right, Right
// puts 300 on the left, Center 150 on each side.
ui::RectOffset InfoButton::ComputePadding() {
    SetUp();
    ui::HorizontalLayoutGroup* group = horizontalLayoutGroup_.get();
    ui::RectOffset current = group ? group->padding : ui::RectOffset{};
    if (!fitText_) return ui::RectOffset{};
    ui::LayoutElement* le = layoutElement_.get();
    ui::Text* t = text_.get();
    ui::RectTransform* textRT = textRectTransform_.get();
    if (!le || !t || !textRT) return current;
    float H = le->preferredHeight();
    // The text's anchors span a share of the button's height: anchors at 0.1 and 0.9 with H = 100
    // give 80 pixels.
    float textHeight = std::abs(textRT->anchorMax().y - textRT->anchorMin().y) * H;
    float tw =
        ui::TextGenerator::GetPreferredWidth(t->text(), t->GetGenerationSettings({10000.0f, textHeight}));
    float bw = tw + 2.0f * horzPadFrac * H;
    // Clearing the kept column makes the next call search the parents again, as the button may
    // stand in another column by now.
    setOwningColumn(nullptr);
    InfoColumn* column = owningColumn();
    if (!column) {
        engine::Log::Error("NO COLUMN");
        return current;
    }
    ui::LayoutElement* columnLE = column->layoutElement();
    if (!columnLE) {
        engine::Log::Error("NO OWNING COLUMN LE");
        return current;
    }
    // A text wider than the column gives 0 here, not a negative padding.
    float slack = std::max(columnLE->preferredWidth() - bw, 0.0f);
    ui::RectOffset padding;
    switch (horizontalAlignment_) {
        case HorizontalAlignment::Left:
            padding.right = int(slack);
            break;
        case HorizontalAlignment::Right:
            padding.left = int(slack);
            break;
        case HorizontalAlignment::Center:
            padding.left = padding.right = int(slack / 2.0f);
            break;
        default:
            engine::Log::Error("Missing case statement for " + std::to_string(int(horizontalAlignment_)));
            break;
    }
    return padding;
}

void InfoButton::UpdatePadding() {
    // A new padding can change the rectangle, which leads back here through
    // OnRectTransformDimensionsChange; the flag cuts that loop.
    if (updating_) return;
    updating_ = true;
    ui::RectOffset padding = ComputePadding();
    ui::HorizontalLayoutGroup* group = horizontalLayoutGroup_.get();
    // Applied only when it changed, since a new padding lays the row out again.
    if (group && !(group->padding == padding)) group->padding = padding;
    updating_ = false;
}
