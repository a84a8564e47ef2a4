/*
 * Runs a tutorial as a chain of steps: a box glides to each step's area, shows its message and
 * moves on when its button is pressed. The screen sorts the steps and answers which comes next.
 * The box fades the old step out, glides, then fades the new one in, with FadeComplete as the
 * joint between the stages. A null step stands for the end and sends the box off downwards while
 * the screen tells its listeners. The `transitioning` flag holds back button presses during a
 * change.
 */
#include "activities/minigames/mini_game_tutorial.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "activities/minigames/mini_game_manager.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/shell/input/camera_manager.h"
#include "base/ui/layout/rect_transform_calculations.h"
#include "base/ui/text/text_glyph_preloader.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/ui/layout_rebuilder.h"

namespace MiniGame {

namespace ui = engine::ui;

namespace {

// Prefers the camera manager's height and falls back to the engine's when that one is not
// positive.
float ScreenHeight() {
    return float(CameraManager::screenHeight() > 0 ? CameraManager::screenHeight()
                                                   : engine::Screen::height());
}

// The manager is searched for among the parents, inactive ones included. Without one the event is
// still sent, with an empty category.
void TutorialEvent(const std::string& name, const engine::Component& from) {
    const MiniGameManager* manager = from.GetComponentInParent<MiniGameManager>(true);
    std::map<std::string, engine::AnalyticsValue> parameters{
        {"ParameterItemCategory", manager ? manager->analyticsGameID : std::string()}};
    AmoebaAnalytics::CustomEvent(name, &parameters);
}

// Centres taken this way can be compared between two objects only if they share a parent, or
// parents with the same rectangle, as the box and the steps do.
engine::Vector2 CentreInParent(const ui::RectTransform& rt) {
    return RectTransformCalculations::RectTransformInParent(rt, false).center();
}

}  // namespace

// ---- A step

void MiniGameTutorialInfo::Awake() {
    rectTransform = ui::RectTransform::Of(gameObject());
    if (auto* own = GetComponent<ui::Image>()) own->setEnabled(false);
}

void MiniGameTutorialInfo::FadeInImages(FadeDone callback) {
    Fade(true, std::move(callback));
}

void MiniGameTutorialInfo::FadeOutImages(FadeDone callback) {
    Fade(false, std::move(callback));
}

// A running fade is stopped first, so that two routines do not pull the same alphas in different
// directions; the callback of the stopped fade is not called. With no pictures, or on an inactive
// step, the callback runs before this returns, so callers must have their state ready beforehand.
void MiniGameTutorialInfo::Fade(bool fadeIn, FadeDone callback) {
    EndFadeCoroutine();
    if (fadeImages.empty()) {
        if (callback) callback(this, fadeIn);
        return;
    }
    if (!gameObject().activeInHierarchy()) {
        // A step switched off cannot run the fade: its pictures take the end colour at once.
        for (auto& ref : fadeImages)
            if (ui::Image* image = ref.get()) {
                engine::Color color = image->color();
                color.a = fadeIn ? 1.0f : 0.0f;
                image->setColor(color);
            }
        if (callback) callback(this, fadeIn);
        return;
    }
    fadeImagesCoroutine = StartRoutine(FadeRoutine(fadeIn, std::move(callback)));
}

// Each frame covers a fraction of the remaining distance, so the fade slows as it nears its end:
// with a fraction of 0.1, alpha goes from 0 to 0.1 and then 0.19. It ends once every live picture
// is within 0.05 of the target. The fraction is capped at 1 so that a long frame cannot overshoot.
engine::Routine MiniGameTutorialInfo::FadeRoutine(bool fadeIn, FadeDone callback) {
    const float target = fadeIn ? 1.0f : 0.0f;
    for (;;) {
        const float fraction = std::min(engine::Time::deltaTime() * fadeSpeed, 1.0f);
        bool allClose = true;
        for (auto& ref : fadeImages) {
            ui::Image* image = ref.get();
            if (!image) continue;
            engine::Color color = image->color();
            color.a += (target - color.a) * fraction;
            image->setColor(color);
            if (std::abs(color.a - target) >= 0.05f) allClose = false;
        }
        // The wait comes before the exit test, so at least one frame passes and Fade has stored
        // the routine's handle before it is cleared below.
        co_await engine::NextFrame();
        if (allClose) break;
    }
    // Cleared before the callback, which may start another fade on this step; that fade would
    // otherwise try to stop this routine from within.
    fadeImagesCoroutine = {};
    if (callback) callback(this, fadeIn);
}

void MiniGameTutorialInfo::ImmediateFadeOutImages() {
    for (auto& ref : fadeImages)
        if (ui::Image* image = ref.get()) {
            engine::Color color = image->color();
            color.a = 0;
            image->setColor(color);
        }
}

void MiniGameTutorialInfo::EndFadeCoroutine() {
    StopRoutine(fadeImagesCoroutine);
    fadeImagesCoroutine = {};
}

// Gives the origin as long as Awake has not stored the rectangle.
engine::Vector2 MiniGameTutorialInfo::GetTargetPosition() const {
    const ui::RectTransform* rt = rectTransform.get();
    return rt ? CentreInParent(*rt) : engine::Vector2(0);
}

// ---- The box

void MiniGameTutorialBox::Awake() {
    // Turns the box's proportional layout into fixed distances, because ResizeToFit later changes
    // its height. For a box 220 high with the message between 0.38 and 0.92, the space below is
    // 83.6 and the space above 17.6.
    MiniGameDialogBox::Awake();
    rectTransform = ui::RectTransform::Of(gameObject());
    const float boxHeight = rectTransform->rect().height;
    if (ui::Text* message = messageText.get()) {
        message->verticalOverflow = ui::VerticalWrapMode::Truncate;
        message->resizeTextForBestFit = false;
        // The font size follows the screen's height and replaces the size the label was built
        // with. Best fit is off so that it does not alter this size again.
        message->fontSize = int(std::lround(ScreenHeight() * messageFontSizeFrac));
        const ui::RectTransform& area = ui::RectTransform::Of(message->gameObject());
        bottomHeight = area.anchorMin().y * boxHeight;
        topHeight = boxHeight - area.anchorMax().y * boxHeight;
    }
    if (ui::Button* b = button.get()) {
        ui::RectTransform& rt = ui::RectTransform::Of(b->gameObject());
        buttonRectTransform = rt;
        // The size is read before the anchors move, as the rectangle depends on them. The button
        // is then pinned to the bottom edge at its old centre: anchors 0.06 and 0.34 in a box 220
        // high put it 44 up, whatever height the box takes later.
        const engine::Vector2 size = rt.rect().size();
        const float y = (rt.anchorMin().y + rt.anchorMax().y) * 0.5f * boxHeight;
        rt.setAnchorMin({0.5f, 0});
        rt.setAnchorMax({0.5f, 0});
        rt.setPivot({0.5f, 0.5f});
        rt.setSizeDelta(size);
        rt.setAnchoredPosition({0, y});
    }
}

// The order matters. The box is switched on first because Awake sets `rectTransform`, which the
// next lines dereference, and the layout is rebuilt before sizes are used. The box then starts one
// screen height up, to glide in from there, and clearing `currentInfo` makes the first step the
// next one.
void MiniGameTutorialBox::StartTutorial(MiniGameTutorialScreen& screen) {
    gameObject().SetActive(true);
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rectTransform);
    tutorialScreen = screen;
    rectTransform->setAnchoredPosition({0, ScreenHeight()});
    currentInfo = nullptr;
    BeginNextInfo();
}

void MiniGameTutorialBox::ButtonPressed() {
    BeginNextInfo();
}

// If the screen has gone the next step is null, which BeginInfo treats as the end of the tutorial.
void MiniGameTutorialBox::BeginNextInfo() {
    MiniGameTutorialScreen* screen = tutorialScreen.get();
    BeginInfo(screen ? screen->GetTutorialInfoAfter(currentInfo.get()) : nullptr);
}

void MiniGameTutorialBox::BeginInfo(MiniGameTutorialInfo* info) {
    const double now = engine::Time::realtimeSinceStartup();
    // Presses during a change are dropped, but only for the set duration, so a change that never
    // finishes cannot lock the button for good. The time is real time, which runs on while the
    // game's clock is stopped.
    if (transitioning && now - transitionStartTime < double(transitionDisableButtonDuration)) return;
    transitioning = true;
    transitionStartTime = now;
    MiniGameTutorialInfo* old = currentInfo.get();
    // The new step is stored before the old one fades, since the fade may complete at once and the
    // transition it starts reads `currentInfo`.
    currentInfo = info;
    if (old) {
        engine::Ref<MiniGameTutorialBox> self(*this);
        old->FadeOutImages([self](MiniGameTutorialInfo* step, bool fadeIn) {
            if (MiniGameTutorialBox* box = self.get()) box->FadeComplete(step, fadeIn);
        });
    } else {
        // The first step has nothing to fade out, so the chain is entered where a finished
        // fade-out would enter it.
        FadeComplete(nullptr, false);
    }
}

// Serves both ends of a change: a finished fade-in opens the button again, and a finished fade-out
// starts the glide. The step passed in is not used, as `currentInfo` already names the one to go
// to.
void MiniGameTutorialBox::FadeComplete(MiniGameTutorialInfo*, bool fadeIn) {
    if (fadeIn) {
        transitioning = false;
        return;
    }
    // A press accepted after the lock has run out can arrive while the box still glides. That
    // glide is closed first, so that two routines do not move the box together.
    if (transitionCoroutine.IsRunning()) TriggerFinishedTransition();
    // A box put away (the tutorial over and gone) glides nowhere.
    if (!gameObject().activeInHierarchy()) {
        transitioning = false;
        return;
    }
    transitionCoroutine = StartRoutine(TransitionRoutine());
}

// Reached from the end of a glide and from FadeComplete when it cuts one short. In the first case
// the handle is already empty and the stop below has nothing to act on. With no current step there
// is nothing to fade in, so the change ends here.
void MiniGameTutorialBox::TriggerFinishedTransition() {
    if (MiniGameTutorialInfo* info = currentInfo.get()) {
        engine::Ref<MiniGameTutorialBox> self(*this);
        info->FadeInImages([self](MiniGameTutorialInfo* step, bool fadeIn) {
            if (MiniGameTutorialBox* box = self.get()) box->FadeComplete(step, fadeIn);
        });
    } else {
        transitioning = false;
    }
    StopRoutine(transitionCoroutine);
    transitionCoroutine = {};
}

engine::Routine MiniGameTutorialBox::TransitionRoutine() {
    MiniGameTutorialInfo* info = currentInfo.get();
    MiniGameTutorialScreen* screen = tutorialScreen.get();
    engine::Vector2 target;
    if (info) {
        if (screen) screen->StepBegan(*info);
        // The texts are set before ResizeToFit, which measures the message to find the box's
        // height.
        if (ui::Text* t = messageText.get()) t->setText(info->tutorialMessage);
        if (ui::Text* t = buttonText.get()) t->setText(info->buttonText);
        ResizeToFit();
        target = info->GetTargetPosition();
    } else {
        if (screen) screen->LastTutorialDismissed();
        // The farewell keeps the box's x and takes a y of minus its own height, so it leaves
        // straight downwards.
        target = {CentreInParent(*rectTransform).x, -rectTransform->rect().height};
    }
    for (;;) {
        const engine::Vector2 current = CentreInParent(*rectTransform);
        // The box covers a fraction of the remaining way per frame: from 300 units off with a
        // fraction of 0.1 it moves 30, then 27. Such steps would never quite arrive, so within a
        // squared distance of 5, about 2.2 units, it is put exactly on the target.
        engine::Vector2 next =
            current + (target - current) * std::min(engine::Time::deltaTime() * moveSpeed, 1.0f);
        const engine::Vector2 left = next - target;
        const bool reached = left.x * left.x + left.y * left.y < 5.0f;
        if (reached) next = target;
        // The anchored position is shifted by the difference and not set to `next`, because it is
        // measured from the anchors while `next` is in the parent's coordinates.
        rectTransform->setAnchoredPosition(rectTransform->anchoredPosition() + (next - current));
        co_await engine::NextFrame();
        if (reached) break;
    }
    // This routine ends here: the finish must not stop it from inside.
    transitionCoroutine = {};
    TriggerFinishedTransition();
}

// The box takes the message's height plus the fixed margins. With margins of 83.6 and 17.6 a
// message 60 high gives 161.2, and the message's anchors become about 0.519 and 0.891, which again
// leave it 60 high. Both vertical anchors go to the middle first, so that the parent's height
// plays no part. Without a message the height is left alone.
void MiniGameTutorialBox::ResizeToFit() {
    ui::RectTransform& box = *rectTransform;
    box.setAnchorMin({box.anchorMin().x, 0.5f});
    box.setAnchorMax({box.anchorMax().x, 0.5f});
    ui::Text* message = messageText.get();
    if (!message) return;
    ui::RectTransform& area = ui::RectTransform::Of(message->gameObject());
    const float preferred = message->GetPreferredHeight({area.rect().width, 0});
    const float height = preferred + bottomHeight + topHeight;
    box.SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Vertical, height);
    if (height > 0) {
        area.setAnchorMin({area.anchorMin().x, bottomHeight / height});
        area.setAnchorMax({area.anchorMax().x, (height - topHeight) / height});
    }
}

// Collects the texts of all the steps in advance, so the labels' preloaders know the characters
// before a step is shown. Repeated characters are passed on as they are, and a label without a
// preloader is skipped. The glyphs are set before the delay is lifted.
void MiniGameTutorialBox::PreloadGlyphsFromInfo(
    const std::vector<engine::Ref<MiniGameTutorialInfo>>& allInfo) {
    std::string messages, buttons;
    for (const auto& ref : allInfo)
        if (const MiniGameTutorialInfo* info = ref.get()) {
            messages += info->tutorialMessage;
            buttons += info->buttonText;
        }
    auto preload = [](ui::Text* text, const std::string& glyphs) {
        if (!text) return;
        if (auto* preloader = text->GetComponent<TextGlyphPreloader>()) {
            preloader->loadGlyphs = glyphs;
            preloader->setDelayPreload(false);
        }
    };
    preload(messageText.get(), messages);
    preload(buttonText.get(), buttons);
}

// ---- The screen

void MiniGameTutorialScreen::Awake() {
    // The searches include inactive objects, as the box is switched off until the tutorial starts.
    // Steps with equal orders keep the order in which they were found, thanks to the stable sort.
    MiniGameDialogBox::Awake();
    if (auto* box = GetComponentInChildren<MiniGameTutorialBox>(true)) tutorialBox = *box;
    allInfo.clear();
    for (MiniGameTutorialInfo* info : gameObject().GetComponentsInChildren<MiniGameTutorialInfo>(true))
        allInfo.emplace_back(*info);
    std::stable_sort(allInfo.begin(), allInfo.end(), [](const auto& a, const auto& b) {
        return a.get()->tutorialOrder < b.get()->tutorialOrder;
    });
}

// Relies on Awake having filled `allInfo`. The pictures are made transparent here so that each
// step can fade in when its turn comes.
void MiniGameTutorialScreen::Start() {
    if (MiniGameTutorialBox* box = tutorialBox.get()) box->PreloadGlyphsFromInfo(allInfo);
    for (auto& ref : allInfo)
        if (MiniGameTutorialInfo* info = ref.get()) info->ImmediateFadeOutImages();
}

// The screen is switched on first, so that Awake has found the box before it is used here.
void MiniGameTutorialScreen::StartTutorial() {
    gameObject().SetActive(true);
    Animate(true);
    if (MiniGameTutorialBox* box = tutorialBox.get()) box->StartTutorial(*this);
    TutorialEvent("EventTutorialBegin", *this);
}

// Null asks for the first step. With steps A and B, null gives A, A gives B and B gives null,
// which the box takes as the end; a step that is not in the list gives null too.
MiniGameTutorialInfo* MiniGameTutorialScreen::GetTutorialInfoAfter(const MiniGameTutorialInfo* info) const {
    if (!info) return allInfo.empty() ? nullptr : allInfo.front().get();
    for (size_t i = 0; i < allInfo.size(); ++i)
        if (allInfo[i].get() == info) return i + 1 < allInfo.size() ? allInfo[i + 1].get() : nullptr;
    return nullptr;
}

void MiniGameTutorialScreen::StepBegan(MiniGameTutorialInfo& step) {
    // The listeners are called from a copy, so one that adds or removes listeners does not disturb
    // the loop.
    auto listeners = onStep;
    for (auto& listener : listeners)
        if (listener) listener(this, step.tutorialOrder);
}

// The box calls this as it begins to leave, so the completion listeners run while it is still on
// its way out.
void MiniGameTutorialScreen::LastTutorialDismissed() {
    Animate(false);
    auto listeners = onComplete;
    for (auto& listener : listeners)
        if (listener) listener(this);
    TutorialEvent("EventTutorialComplete", *this);
}

}  // namespace MiniGame
