#pragma once
// A mini game's button menu: an expand button at the edge of the screen slides a row of menu
// buttons out beside it and back off the left edge, mirroring its arrow as it goes and fading the
// arrow in or out as the menu is enabled or disabled. Elements named in moveWithMenuButtons are
// pushed right so that the row never covers them. Opened without maintainState the row slides
// back by itself temporaryExpandDuration seconds after it arrived. What the row's buttons do is
// bound on the game's scene; the menu reports their presses to analytics.
//
//   menu.ExpandMenuButtonsIfNotExpanded(false);   // out for a few seconds at a round's start
//   menu.CollapseAndDisableMenuButtons();         // away and inert while the tutorial runs

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace MiniGame {

class MiniGameManager;

class MiniGameMenu : public engine::Component {
public:
    struct ExpandMenuButtonsComponent {
        engine::Ref<engine::ui::RectTransform> rectTransform;
        engine::Vector2 initialAnchorMin{0};
        engine::Vector2 initialAnchorMax{0};
    };

    engine::Ref<engine::ui::Button> expandButton;
    engine::Ref<engine::ui::RectTransform> menuButtonsContainer;
    std::vector<engine::Ref<engine::ui::RectTransform>> moveWithMenuButtons;
    float temporaryExpandDuration = 4.0f;
    std::vector<engine::Ref<engine::ui::Button>> buttons;
    engine::Ref<engine::ui::RectTransform> expandButtonRT;
    engine::Ref<engine::ui::Image> expandButtonImage;
    float menuButtonsPadding = 0.005f;
    std::vector<ExpandMenuButtonsComponent> moveWithMenuButtonsInfo;
    bool menuButtonsExpanded = false;
    float expandButtonInitialAlpha = 1.0f;
    engine::Ref<MiniGameManager> gameManager;

    // Fractions of the remaining distance per second.
    static constexpr float slideSpeed = 7.0f;
    static constexpr float arrowFlipSpeed = 10.0f;
    static constexpr float arrowFadeSpeed = 15.0f;

    void ToggleExpandMenuButtons(bool maintainState);
    void ExpandMenuButtons(bool expand, bool maintainState);
    void ExpandMenuButtonsIfNotExpanded(bool maintainState);
    void CollapseAndDisableMenuButtons();
    void EnableAll(bool enable);
    void EnableButtons(bool enable);
    void SendButtonPressAnalytics(const std::string& buttonID);
    bool IsSliding() const { return slide_.IsRunning(); }
    bool IsFading() const { return fade_.IsRunning(); }

    void Awake() override;
    void Start() override;

private:
    engine::Routine SlideRoutine(bool expand, float expandedDuration);
    engine::Routine FadeRoutine(bool fadeIn);
    engine::RoutineHandle slide_;
    engine::RoutineHandle fade_;
};

}  // namespace MiniGame
