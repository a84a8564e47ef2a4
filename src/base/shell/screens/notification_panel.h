#pragma once
// The panel of one banner notification: a row of an icon column and a text column (a title and a
// smaller message line) over a background that can be tapped. It slides in from the bottom edge
// to its target, follows target changes, and slides out below the bottom edge. Positions are the
// panel's top-left corner in pixels from its parent's bottom-left corner, y up.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/event.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_offset.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class NotificationPanel : public engine::Component {
public:
    enum class AnimateDirection { Up = 1 };

    NotificationPanel() = default;
    NotificationPanel(const NotificationPanel&) = default;

    // A new panel under `parent` (a canvas or a rectangle in one).
    static NotificationPanel& Create(engine::Transform& parent);

    engine::ui::Event<NotificationPanel&> onDismiss;  // the panel was tapped
    float animationSpeed = 12.0f;                     // share of the remaining way per second

    engine::ui::Button* FullPanelButton() const { return button_.get(); }

    // The icon column: `width` x `height` pixels, the icon inset by `padding`.
    void AddIconColumn(std::shared_ptr<engine::Sprite> sprite, float width, float height,
                       engine::ui::RectOffset padding);
    // The text column: a title line, a smaller message line below it, `rightPadding` pixels after.
    void AddTextColumn(const std::string& title, const std::string& message, int titleSize, int messageSize,
                       int rightPadding);
    bool hasIconColumn() const { return static_cast<bool>(iconColumn_); }
    bool hasTextColumn() const { return static_cast<bool>(textColumn_); }
    float IconColumnPreferredHeight() const { return iconHeight_; }
    float TextColumnHeight() const { return textHeight_ + float(textPadding_.vertical()); }
    void SetTextColumnPadding(engine::ui::RectOffset padding);

    // Lays the columns out side by side and sizes the panel around them.
    void ForceRebuildLayout();
    float PanelWidth() const { return width_; }
    float PanelHeight() const { return height_; }
    const std::string& titleText() const { return title_; }
    const std::string& messageText() const { return message_; }

    // Sets the target; unless only the target is set, the panel starts below the bottom edge.
    void SetPositionRelativeToParentTopLeft(float xDelta, float yDelta, AnimateDirection direction,
                                            bool setAnimationTargetOnly);
    void UpdateAnimationTargetY(float y, bool applyImmediateDelta);
    bool IsAnimating() const { return animating_; }
    void AnimateLeaveBottom();
    engine::Vector2 position() const { return position_; }
    engine::Vector2 target() const { return target_; }

    void Update() override;

private:
    void Place();
    float Scale() const { return transform().localScale().y; }

    engine::Ref<engine::ui::Button> button_;
    engine::Ref<engine::GameObject> iconColumn_;
    engine::Ref<engine::GameObject> textColumn_;
    engine::Ref<engine::ui::Text> titleLine_;
    engine::Ref<engine::ui::Text> messageLine_;
    float iconWidth_ = 0, iconHeight_ = 0;
    float textWidth_ = 0, textHeight_ = 0, titleHeight_ = 0;
    int textRightPadding_ = 0;
    engine::ui::RectOffset textPadding_;
    std::string title_, message_;
    float width_ = 0, height_ = 0;
    engine::Vector2 position_{0.0f};
    engine::Vector2 target_{0.0f};
    bool animating_ = false;
};
