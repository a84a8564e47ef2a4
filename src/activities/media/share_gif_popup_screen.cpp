/*
 * Drives a single native share from opening to closing. Start subscribes to the capture service's
 * notices and begins the share; its callback then leads either to ExitAfterDelay or to OnCancel
 * and AnimateOut, and both routines end in PopScreen. The isSharing flag blocks a second Share and
 * holds off OnCancel until the callback has run, while animateOutCoroutine prevents two slides at
 * once. A preloading instance attaches no listeners and shares nothing.
 */
#include "activities/media/share_gif_popup_screen.h"

#include <glm/glm.hpp>

#include "base/shell/input/camera_manager.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

void ShareGIFPopupScreen::Awake() {
    ScreenBase::Awake();
    // Kept as the fully faded-in colour: SetContentsPosition scales this alpha, not the current
    // one, so repeated calls do not compound the fade.
    if (ui::Image* background = backgroundImage.get()) backgroundInitialColor = background->color();
    useNativeSharing = true;
    if (ui::Text* cancel = cancelText.get()) cancel->fontStyle = engine::FontStyle::Normal;
    if (isPreloading) return;
    if (ui::Button* cancel = cancelButton.get())
        cancel->onClick.AddListener(*this, &ShareGIFPopupScreen::OnCancel);
    // Matched to networkButtons by index, so this order must stay the same as the order in which
    // the template adds the buttons.
    void (ShareGIFPopupScreen::*const shares[])() = {
        &ShareGIFPopupScreen::OnShareToTwitter, &ShareGIFPopupScreen::OnShareToMessenger,
        &ShareGIFPopupScreen::OnShareToMessages, &ShareGIFPopupScreen::OnShareToMail};
    for (size_t i = 0; i < networkButtons.size() && i < 4; ++i)
        if (ui::Button* button = networkButtons[i].get()) button->onClick.AddListener(*this, shares[i]);
}

void ShareGIFPopupScreen::Start() {
    ScreenBase::Start();
    if (isPreloading) return;
    engine::GifCapture& capture = engine::Services::Get().gifCapture();
    // The callbacks hold a Ref and look the popup up when they run, so a notice that arrives after
    // it is gone does nothing.
    engine::Ref<ShareGIFPopupScreen> self(this);
    auto cancel = [self] {
        if (ShareGIFPopupScreen* popup = self.get()) popup->OnCancel();
    };
    // OnDestroy unsubscribes by position, so the order here (completed, dismissed, possibly
    // completed) must match the order there.
    subscriptions_ = {capture.shareCompleted.Subscribe(cancel), capture.shareDismissed.Subscribe(cancel),
                      capture.sharePossiblyCompleted.Subscribe(cancel)};
    if (ui::RectTransform* contents = contentsRT.get()) contents->gameObject().SetActive(false);
    if (ui::Text* text = sharingText.get()) text->gameObject().SetActive(true);
    // Comes last, so the notices are already subscribed and the sharing text is up when the share
    // begins.
    Share(GifService::ShareNetwork::Native);
}

void ShareGIFPopupScreen::OnDestroy() {
    // The capture service outlives the popup only while the engine runs.
    if (!subscriptions_.empty() && engine::Engine::HasInstance()) {
        engine::GifCapture& capture = engine::Services::Get().gifCapture();
        capture.shareCompleted.Unsubscribe(subscriptions_[0]);
        capture.shareDismissed.Unsubscribe(subscriptions_[1]);
        capture.sharePossiblyCompleted.Unsubscribe(subscriptions_[2]);
    }
    subscriptions_.clear();
    ScreenBase::OnDestroy();
}

void ShareGIFPopupScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    if (ScreenManager::BackPressed(this) && IsTopmostScreen() && !isSharing) OnCancel();
}

// Both losing and regaining focus count as a cancel. During a share OnCancel returns at once, so a
// focus change then has no effect.
void ShareGIFPopupScreen::OnApplicationFocus(bool) {
    if (isPreloading) return;
    OnCancel();
}

void ShareGIFPopupScreen::Share(GifService::ShareNetwork shareNetwork) {
    if (isSharing) return;
    GifService* gif = GifService::Manager();
    // Without a service isSharing stays false, so the popup can still be cancelled.
    if (!gif) return;
    isSharing = true;
    if (ui::Text* text = sharingText.get()) text->gameObject().SetActive(true);
    engine::Ref<ShareGIFPopupScreen> self(this);
    gif->Share(shareNetwork, [self](bool success, const std::string&) {
        ShareGIFPopupScreen* popup = self.get();
        if (!popup) return;
        // Must be cleared before OnCancel below, which returns early while the flag is set and
        // would leave the popup open after a failure.
        popup->isSharing = false;
        if (success)
            popup->StartRoutine(popup->ExitAfterDelay());
        else
            popup->OnCancel();
    });
}

engine::Routine ShareGIFPopupScreen::ExitAfterDelay() {
    co_await engine::WaitSeconds{exitAfterDuration};
    PopScreen(this, false);
}

void ShareGIFPopupScreen::OnCancel() {
    if (animateOutCoroutine.IsRunning() || isSharing) return;
    if (ui::Text* text = sharingText.get()) text->gameObject().SetActive(false);
    animateOutCoroutine = StartRoutine(AnimateOut());
}

// Half the main camera's pixel height below the resting position. A height of 1080 gives (0,
// -540).
engine::Vector2 ShareGIFPopupScreen::OutsidePosition() const {
    return {0.0f, -0.5f * float(CameraManager::mainPixelHeight())};
}

void ShareGIFPopupScreen::SetContentsPosition(engine::Vector2 position) {
    ui::RectTransform* contents = contentsRT.get();
    if (!contents) return;
    contents->setAnchoredPosition(position);
    ui::Image* background = backgroundImage.get();
    if (!background) return;
    const float out = OutsidePosition().y;
    // The fraction is 1 at y = 0 and 0 at the outside position. With out = -540 and y = -270 it is
    // 270 / 540 = 0.5, so an initial alpha of 0.55 becomes 0.275. An out of zero would divide by
    // zero, so the background then keeps its full alpha.
    const float fraction = out != 0.0f ? (position.y - out) / (0.0f - out) : 1.0f;
    engine::Color color = backgroundInitialColor;
    color.a = fraction * backgroundInitialColor.a;
    background->setColor(color);
}

engine::Routine ShareGIFPopupScreen::AnimateOut() {
    const engine::Vector2 target = OutsidePosition();
    // The panel is looked up again after each wait because it may have been destroyed meanwhile;
    // without one the popup closes with no slide. Moving the panel matters even while it is
    // hidden, since its position drives the background's fade.
    while (ui::RectTransform* contents = contentsRT.get()) {
        engine::Vector2 position = contents->anchoredPosition();
        // Covers a share of the remaining distance each frame, so the slide slows towards its end:
        // at 60 frames a second the share is 10 / 60, about a sixth.
        position = glm::mix(position, target, engine::Time::deltaTime() * 10.0f);
        const engine::Vector2 left = target - position;
        // Easing alone would only creep closer, so the slide snaps to the target once the squared
        // distance is under 0.1, about 0.32 units.
        if (glm::dot(left, left) < 0.1f) {
            SetContentsPosition(target);
            break;
        }
        SetContentsPosition(position);
        co_await engine::NextFrame{};
    }
    PopScreen(this, false);
}

void ShareGIFPopupScreen::RegisterTemplate() {
    if (engine::Templates::Has(TemplateName)) return;
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        ui::Fill(root);
        root.AddComponent<ui::Canvas>();
        auto& screen = root.AddComponent<ShareGIFPopupScreen>();
        // A popup over the GIF screen, which keeps clear of the banner itself.
        screen.allowAds = false;
        auto& background = root.AddComponent<ui::Image>();
        background.setColor(engine::Color(0.0f, 0.0f, 0.0f, 0.55f));
        screen.backgroundImage = &background;
        screen.sharingText = &ui::AddLabel(ui::Child(root, "Sharing", {0.2f, 0.45f}, {0.8f, 0.55f}),
                                           "Sharing...", {.size = 40, .color = engine::Color::white()});
        // The networks' panel, which the popup keeps hidden: it always shares through the
        // general share.
        engine::GameObject& contents = ui::Child(root, "Contents", {0.25f, 0.2f}, {0.75f, 0.8f});
        contents.AddComponent<ui::Image>().setColor(engine::Color(0.95f, 0.95f, 0.95f, 1.0f));
        screen.contentsRT = &ui::RectTransform::Of(contents);
        // Each button is 0.17 of the panel high and starts 0.2 below the one before: the first
        // spans 0.78 to 0.95, the fourth 0.18 to 0.35. That leaves room for Cancel, whose top is
        // at 0.17.
        float top = 0.95f;
        for (const char* network : {"Twitter", "Messenger", "Messages", "Mail"}) {
            auto& object = ui::Child(contents, network, {0.1f, top - 0.17f}, {0.9f, top});
            object.AddComponent<ui::Image>().setColor(engine::Color(0.2f, 0.45f, 0.62f, 1));
            screen.networkButtons.emplace_back(
                &ui::AddButton(object, network, {.size = 26, .color = engine::Color::white()}));
            top -= 0.2f;
        }
        auto& cancelObject = ui::Child(contents, "Cancel", {0.1f, 0.03f}, {0.9f, 0.17f});
        cancelObject.AddComponent<ui::Image>().setColor(engine::Color(0.6f, 0.6f, 0.6f, 1));
        screen.cancelButton =
            &ui::AddButton(cancelObject, "Cancel", {.size = 26, .color = engine::Color::white()});
        screen.cancelText = cancelObject.GetComponentInChildren<ui::Text>(true);
    });
}
