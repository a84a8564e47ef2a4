/*
 * Slides the button row by moving its anchors and fades the arrow by its alpha, each in a routine
 * that covers part of the remaining distance per frame. Awake collects the buttons and the arrow,
 * and Start records the elements that the row pushes aside. Slides start in ExpandMenuButtons and
 * fades in EnableAll; both stop the previous routine first, so two never pull at the same value.
 * menuButtonsExpanded tells where the row is heading, not where it is, so a call during a slide
 * can turn it round. Opening the row also enables the buttons, while closing it leaves them as
 * they are.
 */
#include "activities/minigames/mini_game_menu.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "activities/minigames/mini_game_manager.h"
#include "base/analytics/amoeba_analytics.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"

namespace MiniGame {

namespace ui = engine::ui;

namespace {

// A disabled button looks as it does enabled.
void KeepLookWhenDisabled(ui::Button& button) {
    button.colors.disabledColor = button.colors.normalColor;
    button.RefreshColors();
}

// The object and its parents up to `top` are switched on (the menu's own state aside).
bool ActiveBelow(const engine::GameObject& object, const engine::GameObject& top) {
    for (const engine::Transform* t = &object.transform(); t && &t->gameObject() != &top; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}

// The fraction is clamped so that a long frame lands on the target instead of passing it: speed 15
// with a frame of 0.1 s gives 1.5, taken as 1. With a fraction of 0.14, a move from 0 to 1 goes to
// 0.14, then 0.2604, and so on.
float Towards(float from, float to, float fraction) {
    return from + (to - from) * std::clamp(fraction, 0.0f, 1.0f);
}

}  // namespace

void MiniGameMenu::Awake() {
    if (ui::Button* expand = expandButton.get()) {
        engine::Transform& t = expand->transform();
        // The arrow is the first direct child with an image; an image on the button itself is not
        // considered. Its alpha at this moment is what FadeRoutine later restores.
        for (int i = 0; i < t.childCount(); ++i)
            if (auto* image = t.GetChild(i)->gameObject().GetComponent<ui::Image>()) {
                expandButtonImage = *image;
                expandButtonInitialAlpha = image->color().a;
                break;
            }
        expandButtonRT = ui::RectTransform::Of(expand->gameObject());
        KeepLookWhenDisabled(*expand);
    }
    buttons.clear();
    if (ui::RectTransform* container = menuButtonsContainer.get()) {
        for (ui::Button* button : container->gameObject().GetComponentsInChildren<ui::Button>(true)) {
            // The search also returns switched-off buttons. Those off within the row are left out,
            // but a container that is itself off does not exclude its buttons.
            if (!ActiveBelow(button->gameObject(), container->gameObject())) continue;
            KeepLookWhenDisabled(*button);
            const auto* label = button->GetComponentInChildren<ui::Text>(false);
            // The label is read once here, so a later change of text does not change the reported
            // id. A button without a label reports an empty id.
            const std::string id = label ? label->text() : std::string();
            engine::Ref<MiniGameMenu> self(*this);
            // The listener goes through a Ref and checks it, so a press does nothing once the menu
            // is gone.
            button->onClick.AddListener([self, id] {
                if (MiniGameMenu* menu = self.get()) menu->SendButtonPressAnalytics(id);
            });
            buttons.emplace_back(*button);
        }
    }
    if (auto* manager = GetComponentInParent<MiniGameManager>(true)) gameManager = *manager;
}

void MiniGameMenu::Start() {
    moveWithMenuButtonsInfo.clear();
    // Empty references are dropped. The recorded left anchor is the least that SlideRoutine sets,
    // so an element does not move left of its own place.
    for (auto& ref : moveWithMenuButtons)
        if (ui::RectTransform* rt = ref.get())
            moveWithMenuButtonsInfo.push_back({ref, rt->anchorMin(), rt->anchorMax()});
}

void MiniGameMenu::SendButtonPressAnalytics(const std::string& buttonID) {
    std::map<std::string, engine::AnalyticsValue> parameters{
        {"ParameterItemCategory", gameManager.get() ? gameManager->analyticsGameID : std::string()}};
    // A button labelled "Pause" is sent as "MiniGameMenuPause". Without a manager the category is
    // empty, but the event still goes out.
    AmoebaAnalytics::CustomEvent("MiniGameMenu" + buttonID, &parameters);
}

void MiniGameMenu::ExpandMenuButtons(bool expand, bool maintainState) {
    if (!menuButtonsContainer.get()) return;
    // An earlier CollapseAndDisableMenuButtons may have left the buttons inert and the arrow faded
    // out.
    if (expand) EnableAll(true);
    StopRoutine(slide_);
    slide_ = {};
    menuButtonsExpanded = expand;
    // A negative duration means that the row stays out; otherwise the routine closes it after the
    // wait.
    slide_ = StartRoutine(SlideRoutine(expand, maintainState ? -1.0f : temporaryExpandDuration));
}

void MiniGameMenu::ToggleExpandMenuButtons(bool maintainState) {
    if (menuButtonsContainer.get()) ExpandMenuButtons(!menuButtonsExpanded, maintainState);
}

void MiniGameMenu::ExpandMenuButtonsIfNotExpanded(bool maintainState) {
    // A row that is already out is left alone, so a running wait is not restarted.
    if (!menuButtonsExpanded) ExpandMenuButtons(true, maintainState);
}

void MiniGameMenu::CollapseAndDisableMenuButtons() {
    // Collapsing does not enable anything, so the buttons stay inert until the next
    // EnableAll(true) or expansion.
    EnableAll(false);
    ExpandMenuButtons(false, true);
}

void MiniGameMenu::EnableAll(bool enable) {
    StopRoutine(fade_);
    fade_ = {};
    // Buttons react, or stop reacting, at once; only the arrow's alpha takes time.
    EnableButtons(enable);
    fade_ = StartRoutine(FadeRoutine(enable));
}

void MiniGameMenu::EnableButtons(bool enable) {
    if (ui::Button* expand = expandButton.get()) expand->setInteractable(enable);
    for (auto& ref : buttons)
        if (ui::Button* button = ref.get()) button->setInteractable(enable);
}

engine::Routine MiniGameMenu::SlideRoutine(bool expand, float expandedDuration) {
    ui::RectTransform* container = menuButtonsContainer.get();
    if (!container) co_return;
    // Measured once and added to x on every frame, so the row keeps its width while it moves.
    const float width = container->anchorMax().x - container->anchorMin().x;
    const float expandedAt = expandButtonRT.get() ? expandButtonRT->anchorMax().x : 0.0f;
    // Closed, the right edge rests one padding beyond the left border: a row 0.3 wide with padding
    // 0.005 goes to -0.305 and ends at -0.005. Open, it starts at the expand button's right edge,
    // or at 0 without a button.
    const float target = expand ? expandedAt : -(menuButtonsPadding + width);
    const float arrowTarget = expand ? -1.0f : 1.0f;
    for (;;) {
        bool done = true;
        const float step = engine::Time::deltaTime();
        float x = Towards(container->anchorMin().x, target, step * slideSpeed);
        // Moving by fractions comes ever closer without arriving, so the last thousandth is
        // snapped. The loop ends only when both the row and the arrow's mirroring have arrived.
        if (std::abs(x - target) < 0.001f)
            x = target;
        else
            done = false;
        container->setAnchorMin({x, container->anchorMin().y});
        container->setAnchorMax({x + width, container->anchorMax().y});
        // Elements keep one padding of distance from the row. Once it is closed the limit is about
        // 0, which gives them back their recorded left anchor if that is not negative.
        const float limit = container->anchorMax().x + menuButtonsPadding;
        for (const ExpandMenuButtonsComponent& info : moveWithMenuButtonsInfo)
            if (ui::RectTransform* rt = info.rectTransform.get())
                rt->setAnchorMin({std::max(limit, info.initialAnchorMin.x), rt->anchorMin().y});
        if (ui::Image* arrow = expandButtonImage.get()) {
            engine::Vector3 scale = arrow->transform().localScale();
            float sx = Towards(scale.x, arrowTarget, step * arrowFlipSpeed);
            if (std::abs(sx - arrowTarget) < 0.01f)
                sx = arrowTarget;
            else
                done = false;
            scale.x = sx;
            arrow->transform().setLocalScale(scale);
        }
        co_await engine::NextFrame();
        if (done) break;
    }
    if (expand && expandedDuration >= 0) {
        co_await engine::WaitSeconds{expandedDuration};
        // The row slides back, as ExpandMenuButtons(false, false) would start it.
        menuButtonsExpanded = false;
        // Awaited here rather than started through ExpandMenuButtons, which would stop slide_, the
        // very routine that is running. The duration has no effect when closing, so this goes one
        // level deep.
        co_await SlideRoutine(false, temporaryExpandDuration);
    }
}

engine::Routine MiniGameMenu::FadeRoutine(bool fadeIn) {
    const float target = fadeIn ? expandButtonInitialAlpha : 0.0f;
    for (;;) {
        // Looked up again on each frame, because the image may go away between frames.
        ui::Image* arrow = expandButtonImage.get();
        if (!arrow) co_return;
        engine::Color color = arrow->color();
        color.a = Towards(color.a, target, engine::Time::deltaTime() * arrowFadeSpeed);
        const bool arrived = std::abs(color.a - target) < 0.001f;
        if (arrived) color.a = target;
        arrow->setColor(color);
        co_await engine::NextFrame();
        if (arrived) break;
    }
}

}  // namespace MiniGame
