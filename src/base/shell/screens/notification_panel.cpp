/*
 * Builds, lays out and moves one banner. The columns are added first and only record their sizes;
 * ForceRebuildLayout then places them and sizes the panel, and must run again after a column or
 * the padding changes. Movement is a position chasing a target: the positioning methods set the
 * target and Update closes the gap until it snaps and clears the animating flag, which the
 * banner's owner polls. A tap on the background is passed on through onDismiss.
 */
#include "base/shell/screens/notification_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/color.h"
#include "engine/ui/ui_build.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
namespace ui = engine::ui;

namespace {

// A rectangle hung by its top-left corner from a corner of its parent (y 0 bottom, 1 top).
ui::RectTransform& CornerRect(GameObject& object, float parentCornerY) {
    auto& rect = ui::RectTransform::Of(object);
    rect.setAnchors({0, parentCornerY}, {0, parentCornerY});
    rect.setPivot({0, 1});
    return rect;
}

ui::Text& AddLine(GameObject& parent, const char* name, const std::string& text, int size) {
    GameObject& line = GameObject::Create(name, &parent.transform());
    CornerRect(line, 1);
    auto& label = ui::AddLabel(
        line, "",
        {.size = size, .color = {0.16f, 0.16f, 0.2f, 1.0f}, .alignment = ui::TextAnchor::MiddleLeft});
    // The line is as long as its text: the panel sizes itself from the lines' preferred widths.
    label.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    label.verticalOverflow = ui::VerticalWrapMode::Overflow;
    label.setText(text);
    return label;
}

}  // namespace

NotificationPanel& NotificationPanel::Create(engine::Transform& parent) {
    GameObject& root = GameObject::Create("NotificationPanel", &parent);
    // Anchored at the parent's bottom-left with a top-left pivot, so y 0 puts the panel's top edge
    // on the parent's bottom edge, just out of view.
    CornerRect(root, 0);
    root.AddComponent<ui::Image>().setColor({0.98f, 0.97f, 0.92f, 0.96f});
    auto& button = root.AddComponent<ui::Button>();
    auto& panel = root.AddComponent<NotificationPanel>();
    panel.button_ = Ref<ui::Button>(button);
    button.onClick.AddListener(panel, [](NotificationPanel& p) { p.onDismiss.Invoke(p); });
    return panel;
}

void NotificationPanel::AddIconColumn(std::shared_ptr<engine::Sprite> sprite, float width, float height,
                                      ui::RectOffset padding) {
    GameObject& column = GameObject::Create("IconColumn", &transform());
    CornerRect(column, 1).setSizeDelta({width, height});
    // The right and top insets are negative because they are measured from the column's top-right
    // corner.
    GameObject& icon = ui::Child(column, "Icon", {0, 0}, {1, 1}, {float(padding.left), float(padding.bottom)},
                                 {-float(padding.right), -float(padding.top)});
    auto& image = icon.AddComponent<ui::Image>();
    image.sprite = std::move(sprite);
    image.preserveAspect = true;
    // The icon takes no taps itself, so they land on the panel's background button.
    image.raycastTarget = false;
    iconColumn_ = column;
    iconWidth_ = width;
    iconHeight_ = height;
}

// Measures the two lines without padding, which is added at layout time. An empty title or message
// counts as zero height and width. Call it once per panel: a second call would add another column
// and keep a handle only to the new one.
void NotificationPanel::AddTextColumn(const std::string& title, const std::string& message, int titleSize,
                                      int messageSize, int rightPadding) {
    GameObject& column = GameObject::Create("TextColumn", &transform());
    CornerRect(column, 1);
    title_ = title;
    message_ = message;
    textRightPadding_ = rightPadding;
    ui::Text& titleLine = AddLine(column, "Title", title, titleSize);
    ui::Text& messageLine = AddLine(column, "Message", message, messageSize);
    // A title followed by a message keeps a little space below it.
    float titleHeight = title.empty() ? 0.0f : std::ceil(float(titleSize) * (message.empty() ? 1.2f : 1.44f));
    float messageHeight = message.empty() ? 0.0f : std::ceil(float(messageSize) * 1.2f);
    float titleWidth = title.empty() ? 0.0f : std::ceil(titleLine.preferredWidth());
    float messageWidth = message.empty() ? 0.0f : std::ceil(messageLine.preferredWidth());
    titleLine_ = titleLine;
    messageLine_ = messageLine;
    textColumn_ = column;
    titleHeight_ = titleHeight;
    textWidth_ = std::max(titleWidth, messageWidth);
    textHeight_ = titleHeight + messageHeight;
}

// TextColumnHeight reflects the new padding at once; the placed rectangles change only at the next
// ForceRebuildLayout.
void NotificationPanel::SetTextColumnPadding(ui::RectOffset padding) {
    textPadding_ = padding;
}

// Walks from left to right with x as the running width, while the height is that of the tallest
// column. The resulting size is unscaled.
void NotificationPanel::ForceRebuildLayout() {
    float x = 0;
    height_ = 0;
    if (GameObject* icon = iconColumn_.get()) {
        ui::RectTransform::Of(*icon).setAnchoredPosition({x, 0});
        x += iconWidth_;
        height_ = std::max(height_, iconHeight_);
    }
    if (GameObject* text = textColumn_.get()) {
        float columnWidth =
            float(textPadding_.left) + textWidth_ + float(std::max(textPadding_.right, textRightPadding_));
        float columnHeight = TextColumnHeight();
        auto& rect = ui::RectTransform::Of(*text);
        rect.setAnchoredPosition({x, 0});
        rect.setSizeDelta({columnWidth, columnHeight});
        float top = -float(textPadding_.top);
        if (auto* title = titleLine_.get()) {
            auto& r = title->rectTransform();
            r.setSizeDelta({textWidth_, titleHeight_});
            r.setAnchoredPosition({float(textPadding_.left), top});
        }
        if (auto* message = messageLine_.get()) {
            auto& r = message->rectTransform();
            r.setSizeDelta({textWidth_, textHeight_ - titleHeight_});
            r.setAnchoredPosition({float(textPadding_.left), top - titleHeight_});
        }
        x += columnWidth;
        height_ = std::max(height_, columnHeight);
    }
    width_ = x;
    ui::RectTransform::Of(gameObject()).setSizeDelta({width_, height_});
}

void NotificationPanel::SetPositionRelativeToParentTopLeft(float xDelta, float yDelta, AnimateDirection,
                                                           bool setAnimationTargetOnly) {
    target_ = {xDelta, yDelta};
    if (!setAnimationTargetOnly) {
        // Enters from the bottom edge: the top edge starts at the parent's bottom.
        position_ = {xDelta, 0.0f};
        Place();
    }
    animating_ = position_ != target_;
}

void NotificationPanel::UpdateAnimationTargetY(float y, bool applyImmediateDelta) {
    if (applyImmediateDelta) {
        // Shifts by the target's change, so the distance left stays the same: at 60 heading for
        // 100, a new target of 130 moves the panel to 90. This must come before target_.y is
        // overwritten.
        position_.y += y - target_.y;
        Place();
    }
    target_.y = y;
    animating_ = position_ != target_;
}

// The target works out at a sixth of the scaled height below the edge: for 120 pixels, 60 - 80 =
// -20, so the whole panel ends out of view.
void NotificationPanel::AnimateLeaveBottom() {
    float h = height_ * Scale();
    target_.y = h * 0.5f - h / 1.5f;
    animating_ = position_ != target_;
}

void NotificationPanel::Update() {
    if (!animating_) return;
    // At speed 12 and a 1/60 s frame the panel covers a fifth of the remaining way. The upper
    // clamp stops a long frame from overshooting.
    float share = std::clamp(animationSpeed * engine::Time::unscaledDeltaTime(), 0.0f, 1.0f);
    position_ += (target_ - position_) * share;
    // Moving by a share of the rest only creeps closer, so within half a pixel on both axes it
    // snaps and the animation can end.
    if (std::fabs(target_.x - position_.x) < 0.5f && std::fabs(target_.y - position_.y) < 0.5f) {
        position_ = target_;
        animating_ = false;
    }
    Place();
}

void NotificationPanel::Place() {
    ui::RectTransform::Of(gameObject()).setAnchoredPosition(position_);
}
