/*
 * Runs the mini games' dialogs, which slide in and out over a fading background, and leads the
 * player from one round to the next. Animate decides what becomes of a slide already running and
 * starts AnimationRoutine, which moves the box and fades the image frame by frame and ends in
 * FinishedAnimating. SetDataAndShow fills the end screen before it slides in; its retry goes
 * through the home screen's StartGame to the controller's RestartGame. The box shadow stands apart
 * from this and follows its box after each frame's updates.
 */
#include "activities/minigames/mini_game_dialogs.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/geometric.hpp>

#include "activities/minigames/mini_game_controller.h"
#include "activities/minigames/mini_game_manager.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/number_format.h"
#include "engine/core/time.h"

namespace MiniGame {

namespace {

// An empty text counts as blank too. The characters are taken as unsigned because isspace is
// undefined for negative values, which bytes of UTF-8 text can be.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

// ---- Dialog box

void MiniGameDialogBox::DisableAnimateOutButton::Enable(bool enable) {
    engine::ui::Button* held = button.get();
    if (!held) return;
    held->setInteractable(enable);
    engine::ui::ColorBlock colors = initialColors;
    // While the dialog leaves, its buttons stop working but keep their normal look instead of
    // turning to the disabled colour. Starting from initialColors each time means that enabling
    // brings the real disabled colour back.
    if (!enable) colors.disabledColor = colors.normalColor;
    held->colors = colors;
    held->RefreshColors();
}

void MiniGameDialogBox::Awake() {
    TakeFadeImage();
}

// Takes the colour together with the image, before a fade has changed it, because ContinueFading
// uses it as the full colour to return to. Called from Awake and again before a slide, as a dialog
// may be shown before it wakes; once the image is held, nothing is taken again.
void MiniGameDialogBox::TakeFadeImage() {
    if (!fadeImage.get())
        if (engine::ui::RectTransform* back = background.get())
            if (auto* image = back->GetComponent<engine::ui::Image>()) {
                fadeImage = *image;
                initialFadeColor = image->color();
            }
}

void MiniGameDialogBox::GetRequiredComponents() {
    TakeFadeImage();
    // The buttons are listed on the first slide, once the dialog's children are all up.
    if (buttonsListed_ || !gameObject().activeInHierarchy()) return;
    // Set only once the dialog is active, so a call on an inactive one lists nothing and a later
    // slide tries again. The colours are copied here before Enable first changes them.
    buttonsListed_ = true;
    for (engine::ui::Button* button : gameObject().GetComponentsInChildren<engine::ui::Button>(false))
        if (button->gameObject().CompareTag(disableAnimateOutTag))
            disableAnimateOut.push_back({engine::Ref<engine::ui::Button>(*button), button->colors});
}

void MiniGameDialogBox::DisableAutoDisableButtons(bool disable) {
    for (DisableAnimateOutButton& entry : disableAnimateOut) entry.Enable(!disable);
}

void MiniGameDialogBox::FinishedAnimating(bool animateIn) {
    if (!animateIn && destroyAfterAnimatingOut) engine::Destroy(gameObject());
}

// Starts a slide in or out, or turns a running one round. Asking for the direction already under
// way changes nothing, while the opposite direction stops the old routine and goes on from where
// the box stands, without a jump to the edge.
void MiniGameDialogBox::Animate(bool animateIn) {
    const bool active = gameObject().activeInHierarchy();
    if (animateIn) {
        if (IsAnimating() && lastAnimationWasIn && active) return;
    } else if ((IsAnimating() && !lastAnimationWasIn) || !active) {
        // Still active here means that a slide out is under way, and it finishes by itself. An
        // inactive dialog has nothing to slide, but it still goes through FinishedAnimating, so
        // that one marked destroyAfterAnimatingOut is destroyed.
        if (active) return;
        FinishedAnimating(false);
        return;
    }
    lastAnimationWasIn = animateIn;
    GetRequiredComponents();
    // Has to follow GetRequiredComponents, which fills the list of buttons that this walks.
    DisableAutoDisableButtons(!animateIn);
    bool fromCurrentPosition = false;
    if (IsAnimating()) {
        fromCurrentPosition = active;
        StopRoutine(animation_);
        animation_ = {};
    }
    // The background takes touches only while the dialog is coming in or open; once it starts to
    // leave, the background no longer catches them.
    if (engine::ui::Image* image = fadeImage.get()) image->raycastTarget = animateIn;
    if (animateIn) {
        gameObject().SetActive(true);
    } else if (!gameObject().activeInHierarchy()) {
        FinishedAnimating(false);
        return;
    }
    animation_ = StartRoutine(AnimationRoutine(animateIn, fromCurrentPosition, true));
}

// Moves the colour one frame nearer its target and tells whether it has arrived; a missing image
// counts as arrived, so it cannot hold up the slide.
bool MiniGameDialogBox::ContinueFading(bool fadeIn) {
    engine::ui::Image* image = fadeImage.get();
    if (!image) return true;
    engine::Color target = initialFadeColor;
    if (!fadeIn) target.a = 0;
    // The fraction is of the distance still left, so the fade slows as it nears the end. At a
    // fraction of 0.25, an alpha going from 0 to 0.8 reaches 0.2, then 0.35. The limit of 1 keeps
    // a long frame from overshooting.
    const float fraction =
        std::min(engine::Time::deltaTime() * (fadeIn ? fadeInSpeed() : fadeOutSpeed()), 1.0f);
    const engine::Color now = image->color();
    const engine::Color next{now.r + (target.r - now.r) * fraction, now.g + (target.g - now.g) * fraction,
                             now.b + (target.b - now.b) * fraction, now.a + (target.a - now.a) * fraction};
    // Steps that shrink with the distance would come near the target without landing on it, so the
    // last 0.01 of alpha is jumped.
    if (std::abs(next.a - target.a) < 0.01f) {
        image->setColor(target);
        return true;
    }
    image->setColor(next);
    return false;
}

// Runs the fade and the slide side by side and ends when both are done. The box rests at (0, 0)
// and leaves or arrives one screen height above or below it.
engine::Routine MiniGameDialogBox::AnimationRoutine(bool animateIn, bool fromCurrentPosition,
                                                    bool deactivateAfter) {
    float elapsed = 0;
    const float height = float(CameraManager::screenHeight());
    const auto edge = [height](AnimateDirection side) {
        return engine::Vector2(0, side == AnimateDirection::top ? height : -height);
    };
    engine::Vector2 start = animateIn ? edge(animateInFrom) : engine::Vector2(0, 0);
    engine::ui::RectTransform* box = contents.get();
    // A slide turned midway keeps the box's position and the image's present colour. A fresh one
    // starts from the full colour when leaving and from a clear one when arriving.
    if (fromCurrentPosition) {
        start = box ? box->anchoredPosition() : engine::Vector2(0, 0);
    } else if (engine::ui::Image* image = fadeImage.get()) {
        engine::Color color = initialFadeColor;
        if (animateIn) color.a = 0;
        image->setColor(color);
    }
    const engine::Vector2 target = animateIn ? engine::Vector2(0, 0) : edge(animateOutTo);
    if (box) box->setAnchoredPosition(start);
    bool slideDone = box == nullptr;
    bool fadeDone = fadeImage.get() == nullptr;
    for (;;) {
        // Tested at the top of the loop, one frame after the last step, so the final position and
        // colour are in place for a frame before the dialog is switched off.
        if (fadeDone && slideDone) {
            if (!animateIn && deactivateAfter) gameObject().SetActive(false);
            // Cleared before FinishedAnimating, which may destroy the dialog and so comes last.
            animation_ = {};
            FinishedAnimating(animateIn);
            co_return;
        }
        const float dt = engine::Time::deltaTime();
        // The two delays hold back only an arriving dialog; one that leaves fades and slides from
        // the first frame.
        if (!animateIn || elapsed >= delayFadeInDuration) fadeDone = ContinueFading(animateIn);
        // Looked up anew each frame, as the box may be destroyed between frames; a box that is
        // gone counts as having arrived, or the loop would not end.
        box = contents.get();
        if (!box) slideDone = true;
        if (box && !slideDone && (!animateIn || elapsed >= delayAnimateInDuration)) {
            const engine::Vector2 old = box->anchoredPosition();
            const float fraction = std::min(dt * (animateIn ? animateInSpeed() : animateOutSpeed()), 1.0f);
            engine::Vector2 next = old + (target - old) * fraction;
            const engine::Vector2 step = next - old;
            const float stepLength = glm::length(step);
            const float left = glm::length(target - next);
            // Lengthens steps that have become too short, so the box does not crawl at the end. If
            // minimumMovement were 2, with 15 left and a fraction of 0.1, the step of 1.5 would
            // become 2 and leave 13. The test for a step above 0 avoids dividing by zero when no
            // time has passed, and the limit of the distance left keeps the box from passing its
            // target.
            if (stepLength < minimumMovement && stepLength > 0 && left > 0)
                next = old + step / stepLength * std::min(minimumMovement, left);
            if (glm::length(target - next) < minimumMovement) {
                next = target;
                slideDone = true;
            }
            box->setAnchoredPosition(next);
        }
        elapsed += dt;
        co_await engine::NextFrame();
    }
}

// ---- End screen

void MiniGameEndScreen::Awake() {
    MiniGameDialogBox::Awake();
    PopulateInitialValues();
    // The box waits until the background has had its time to fade in.
    delayAnimateInDuration = fadeInBackgroundDuration;
}

// Once, at creation or at the first showing, whichever comes first: a screen made under a
// switched-off parent is shown before it wakes, and its layout must still have the template's
// anchors to go back to.
void MiniGameEndScreen::PopulateInitialValues() {
    if (initialValuesTaken_) return;
    initialValuesTaken_ = true;
    // The texts on the template are format strings, so they are kept before SetDataAndShow writes
    // over them. Read later, they would already hold one round's numbers, and the next round's
    // would have no place to go.
    if (engine::ui::Text* text = scoreText.get()) initialScoreString = text->text();
    if (engine::ui::Text* text = coinsText.get()) initialCoinsString = text->text();
    if (engine::ui::Image* image = levelImage.get()) {
        auto& rt = engine::ui::RectTransform::Of(image->gameObject());
        levelImageAnchorMin_ = rt.anchorMin();
        levelImageAnchorMax_ = rt.anchorMax();
    }
    if (engine::ui::Text* title = titleText.get()) {
        auto& rt = engine::ui::RectTransform::Of(title->gameObject());
        titleAnchorMin_ = rt.anchorMin();
        titleAnchorMax_ = rt.anchorMax();
    }
}

void MiniGameEndScreen::SetDataAndShow(bool isNewRecord, MiniGameLevelInfo* level, int roundScore,
                                       int roundCoins, const std::string* message) {
    // Comes before any text or anchor is changed, since it records the template's own.
    PopulateInitialValues();
    levelInfo = level;
    newRecord = isNewRecord;
    score = roundScore;
    coins = roundCoins;
    if (engine::ui::Text* title = titleText.get())
        title->setText(newRecord ? newRecordString : gameOverString);
    if (engine::ui::Text* text = scoreText.get())
        text->setText(engine::StringFormat(initialScoreString, score));
    if (engine::ui::Text* text = coinsText.get())
        text->setText(engine::StringFormat(initialCoinsString, coins));
    bool messageShown = false;
    if (engine::ui::Text* text = messageText.get()) {
        text->setText(message ? *message : std::string());
        // A blank message hides its text just as a missing one does, and selects the layout
        // without a message.
        messageShown = message && !IsBlank(*message);
        text->gameObject().SetActive(messageShown);
    }
    const auto place = [](engine::GameObject& object, engine::ui::RectTransform* noMessage,
                          engine::Vector2 min, engine::Vector2 max, bool shown) {
        if (!noMessage) return;
        auto& rt = engine::ui::RectTransform::Of(object);
        if (shown)
            rt.setAnchors(min, max);
        else
            rt.setAnchors(noMessage->anchorMin(), noMessage->anchorMax());
    };
    if (engine::ui::Image* image = levelImage.get()) {
        place(image->gameObject(), levelImageNoMessagePosition.get(), levelImageAnchorMin_,
              levelImageAnchorMax_, messageShown);
        image->sprite = levelInfo ? levelInfo->icon() : nullptr;
    }
    if (engine::ui::Text* title = titleText.get())
        place(title->gameObject(), titleNoMessagePosition.get(), titleAnchorMin_, titleAnchorMax_,
              messageShown);
    // Reads levelInfo, score and coins from the fields, so it has to come after they are set
    // above.
    SendGameEndedAnalytics();
    Animate(true);
}

void MiniGameEndScreen::SendGameEndedAnalytics() {
    MiniGameManager* manager = GetComponentInParent<MiniGameManager>(true);
    std::map<std::string, engine::AnalyticsValue> parameters{
        {"ParameterItemCategory", manager ? manager->analyticsGameID : std::string()},
        {"ParameterScore", int64_t(score)},
        {"ParameterCoins", int64_t(coins)}};
    if (levelInfo) {
        parameters["ParameterLevel"] = int64_t(levelInfo->levelNumber());
        parameters["ParameterLevelName"] = levelInfo->leaderboardKey();
    }
    AmoebaAnalytics::CustomEvent("EventLevelEnd", &parameters);
}

void MiniGameEndScreen::SendButtonPressAnalytics(const std::string& buttonID) {
    MiniGameManager* manager = GetComponentInParent<MiniGameManager>(true);
    std::map<std::string, engine::AnalyticsValue> parameters{
        {"ParameterItemCategory", manager ? manager->analyticsGameID : std::string()}};
    if (levelInfo) parameters["ParameterLevel"] = int64_t(levelInfo->levelNumber());
    // The button's name becomes part of the event's name: "Retry" sends
    // "MiniGameEndScreenRetryPress".
    AmoebaAnalytics::CustomEvent("MiniGameEndScreen" + buttonID + "Press", &parameters);
}

void MiniGameEndScreen::OnEndButtonPressed() {
    SendButtonPressAnalytics("End");
    Animate(false);
    if (MiniGameHomeScreen* home = homeScreen.get()) home->Animate(true);
}

void MiniGameEndScreen::OnRetryButtonPressed() {
    SendButtonPressAnalytics("Retry");
    Animate(false);
    // Retry goes through the home screen because that holds the controller. Without a level, -1
    // makes the base controller's RestartGame keep the level it has.
    if (MiniGameHomeScreen* home = homeScreen.get())
        home->StartGame(levelInfo ? levelInfo->levelNumber() : -1);
}

void MiniGameEndScreen::OnShareButtonPressed() {
    SendButtonPressAnalytics("Share");
}

// ---- Home screen

void MiniGameHomeScreen::Awake() {
    MiniGameDialogBox::Awake();
    if (auto* manager = GetComponentInParent<MiniGameManager>(true)) {
        gameManager = *manager;
        if (auto* controller = manager->GetComponentInChildren<MiniGameController>(false))
            gameController = *controller;
    }
}

void MiniGameHomeScreen::StartGame(int difficulty) {
    Animate(false);
    // The controller may not have been there when the home screen woke, so it is looked up again
    // at the start of a game and then kept.
    if (!gameController.get())
        if (MiniGameManager* manager = gameManager.get())
            if (auto* controller = manager->GetComponentInChildren<MiniGameController>(false))
                gameController = *controller;
    if (MiniGameController* controller = gameController.get()) controller->RestartGame(difficulty);
}

void MiniGameHomeScreen::LaunchLeaderboard(int difficulty) {
    MiniGameManager* manager = gameManager.get();
    // Leaves the home screen open when there is no manager, since no leaderboard would then close
    // and switch it back on.
    if (!manager) return;
    // Held as a reference that can be tested, because the leaderboard may close after the home
    // screen is gone.
    engine::Ref<MiniGameHomeScreen> self(*this);
    manager->LaunchLeaderboard(difficulty, [self](MiniGameLeaderboard* closed) {
        if (MiniGameHomeScreen* home = self.get()) home->LeaderboardClosed(closed);
    });
    // Switched off without a slide; LeaderboardClosed switches it on again in the same way, so the
    // screen returns where it stood.
    gameObject().SetActive(false);
}

void MiniGameHomeScreen::LaunchLeaderboards() {
    MiniGameManager* manager = gameManager.get();
    if (!manager) return;
    engine::Ref<MiniGameHomeScreen> self(*this);
    manager->LaunchLeaderboards([self](MiniGameSelectLeaderboard* closed) {
        if (MiniGameHomeScreen* home = self.get()) home->SelectLeaderboardClosed(closed);
    });
    gameObject().SetActive(false);
}

void MiniGameHomeScreen::LeaderboardClosed(MiniGameLeaderboard*) {
    gameObject().SetActive(true);
}

void MiniGameHomeScreen::SelectLeaderboardClosed(MiniGameSelectLeaderboard*) {
    gameObject().SetActive(true);
}

void MiniGameHomeScreen::Update() {
    // Comes before the back key is read, so a press while the screen slides away for a starting
    // game does not leave the game.
    if (IsAnimatingOut()) return;
    if (!ScreenManager::BackPressed(nullptr)) return;
    if (MiniGameManager* manager = gameManager.get()) manager->ExitGame();
}

// ---- Wait panel

void MiniGameWaitPanel::Animate(bool animateIn) {
    MiniGameDialogBox::Animate(animateIn);
    // Repeated at each showing, as siblings may have been added after the panel since the last
    // one.
    if (animateIn) transform().SetAsLastSibling();
}

// ---- Box shadow

void MiniGameBoxShadow::Awake() {
    engine::ui::Image* image = shadow.get();
    engine::ui::RectTransform* boxRT = box.get();
    if (!image || !boxRT) return;
    engine::ui::RectTransform& rt = engine::ui::RectTransform::Of(image->gameObject());
    shadowRT = rt;
    // Under the box's own parent, the shadow's anchors and position are measured in the same frame
    // as the box's, which lets LateUpdate copy them across.
    rt.transform().SetParent(boxRT->transform().parent(), false);
    rt.setAnchors(engine::Vector2(0, 0), engine::Vector2(0, 0));
}

// Runs after the frame's updates, so the shadow follows a box that was moved or resized in them.
void MiniGameBoxShadow::LateUpdate() {
    engine::ui::RectTransform* rt = shadowRT.get();
    engine::ui::RectTransform* boxRT = box.get();
    engine::ui::Image* image = shadow.get();
    if (!rt || !boxRT || !image) return;
    const engine::Vector2 middle = (boxRT->anchorMin() + boxRT->anchorMax()) * 0.5f;
    rt->setAnchors(middle, middle);
    const engine::Vector4 border = image->border;
    // The narrowest of the sprite's four borders sets how much larger the shadow is. Borders of
    // 20, 24, 16 and 30 give 16, so a size of 400 by 300 becomes 416 by 316.
    const float m = std::min(std::min(border.x, border.y), std::min(border.z, border.w));
    rt->setSizeDelta(boxRT->sizeDelta() + engine::Vector2(m, m));
    rt->setAnchoredPosition(boxRT->anchoredPosition());
}

}  // namespace MiniGame
