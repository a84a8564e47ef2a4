/*
 * Runs the countdown as a routine, and the coin and the life marker from Update, steered by flags.
 * Calls such as BeginScalingIn or ZoomOutAndDestroy only set flags and sizes; the following
 * updates do the movement and clear the flag or destroy the object. Each movement covers a share
 * of the remaining distance, capped at 1 so that a long frame cannot overshoot. The countdown
 * reports its end to the controller, the coin calls its onScaleOutComplete chain, and the marker
 * removes its own object.
 */
#include "activities/minigames/mini_game_round_pieces.h"

#include <algorithm>
#include <cmath>

#include "activities/minigames/mini_game_controller.h"
#include "activities/minigames/mini_game_manager.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace MiniGame {

// ---- Countdown

void MiniGameCountdown::Awake() {
    // A controller among the parents is preferred; otherwise the one below the enclosing manager
    // is taken. Without either, the countdown still runs, but silently and with nobody told of its
    // end.
    MiniGameController* controller = GetComponentInParent<MiniGameController>(true);
    if (!controller)
        if (auto* manager = GetComponentInParent<MiniGameManager>(true))
            controller = manager->GetComponentInChildren<MiniGameController>(true);
    if (controller)
        gameController = *controller;
    else
        engine::Log::Error("No MiniGameController found for MiniGame.MiniGameCountdown");
    // Kept because the fade at the end of a countdown takes the alpha down to 0; StartCountdown
    // puts this value back.
    if (engine::ui::Image* image = background.get()) backgroundStartAlpha = image->color().a;
}

void MiniGameCountdown::StartCountdown() {
    gameObject().SetActive(true);
    if (routine_) StopRoutine(routine_);
    if (engine::ui::Image* image = background.get()) {
        // Background and text stay hidden until the delay in the routine has passed.
        image->gameObject().SetActive(false);
        engine::Color color = image->color();
        color.a = backgroundStartAlpha;
        image->setColor(color);
    }
    if (engine::ui::Text* label = text.get()) label->gameObject().SetActive(false);
    countdownFinished = false;
    routine_ = StartRoutine(CountdownRoutine());
}

void MiniGameCountdown::StopCountdown() {
    // countdownFinished is left as it is, and a countdown stopped before its end does not call
    // CountdownFinished.
    if (routine_) StopRoutine(routine_);
    routine_ = {};
}

engine::Routine MiniGameCountdown::CountdownRoutine() {
    co_await engine::WaitSeconds{countdownDelay};
    if (engine::ui::Image* image = background.get()) image->gameObject().SetActive(true);
    if (engine::ui::Text* label = text.get()) {
        label->gameObject().SetActive(true);
        label->setText("");
    }
    int number = countdownStart;
    // Starting at 0 makes the first number appear at once. With start 3 and two numbers per
    // second, "3" shows at 0 s, "2" at 0.5 s, "1" at 1 s and the go text at about 1.5 s, all after
    // the delay.
    float remaining = 0;
    for (;;) {
        remaining -= engine::Time::deltaTime();
        if (remaining <= 0) {
            if (engine::ui::Text* label = text.get())
                label->setText(number >= 1 ? std::to_string(number) : goString);
            if (MiniGameController* controller = gameController.get())
                controller->PlaySoundEffect(number >= 1 ? countdownStartAudio : countdownGoAudio, 1.0f);
            --number;
            // The time by which a frame ran over is not carried on, so slow frames lengthen the
            // countdown slightly.
            remaining = 1.0f / countdownSpeedScale;
        }
        co_await engine::NextFrame();
        // The number falls to -1 right after the go text is set, so the loop ends one frame later,
        // without a full interval for that text.
        if (number < 0) break;
    }
    // Set before the call, so the controller already sees the countdown as finished. The
    // background fades only afterwards, while the controller can carry on.
    countdownFinished = true;
    if (MiniGameController* controller = gameController.get()) controller->CountdownFinished(this);
    if (background.get()) {
        float left = fadeOutDuration;
        while (left > 0) {
            left = std::max(left - engine::Time::deltaTime(), 0.0f);
            if (engine::ui::Image* image = background.get()) {
                engine::Color color = image->color();
                // With a start alpha of 0.8 and 0.1 s of 0.4 s left, this gives 0.2. As the time
                // left is held at 0 or more, the last step gives exactly 0.
                color.a = backgroundStartAlpha * left / fadeOutDuration;
                image->setColor(color);
            }
            co_await engine::NextFrame();
        }
    }
    routine_ = {};
}

// ---- Coin

void MiniGameCoin::Awake() {
    if (engine::CircleCollider2D* circle = circleCollider.get()) initialColliderRadius = circle->radius();
    if (engine::GameObject* model = coinModel.get()) initialCoinScale = model->transform().localScale();
}

void MiniGameCoin::Update() {
    if (scalingIn_) {
        if (ScaleTo(1.0f, scaleInSpeed)) scalingIn_ = false;
    } else if (scalingOut_) {
        if (ScaleTo(scaleOutTarget, scaleOutSpeed)) {
            scalingOut_ = false;
            gameObject().SetActive(false);
            // The flag is cleared and the object switched off before the callbacks, so a callback
            // can reuse the coin straight away. They run from a copy, so changing the list
            // meanwhile does not disturb the loop.
            const auto chain = onScaleOutComplete;
            for (const auto& callback : chain)
                if (callback) callback(this);
        }
    }
}

bool MiniGameCoin::ScaleTo(float target, float speed) {
    const float fraction = std::min(engine::Time::deltaTime() * speed, 1.0f);
    currentScale += (target - currentScale) * fraction;
    bool reached = false;
    // The last hundredth is snapped, since the steps alone only approach the target. At 60 frames
    // per second, growing from 0.01 to 1 covers a third of the gap per frame and takes 12 frames.
    if (std::abs(currentScale - target) < 0.01f) {
        currentScale = target;
        reached = true;
    }
    UpdateScale();
    return reached;
}

void MiniGameCoin::UpdateScale() {
    // The collider shrinks and grows with the model, so the area that can be hit matches what is
    // seen.
    if (engine::CircleCollider2D* circle = circleCollider.get())
        circle->setRadius(initialColliderRadius * currentScale);
    if (engine::GameObject* model = coinModel.get())
        model->transform().setLocalScale(initialCoinScale * currentScale);
}

void MiniGameCoin::BeginScalingIn() {
    // Growth starts from the small end size, not from 0. The object is not switched on here;
    // Regenerate does that.
    currentScale = scaleOutTarget;
    scalingIn_ = true;
    scalingOut_ = false;
    UpdateScale();
}

void MiniGameCoin::BeginScalingOut() {
    // currentScale is kept, so a coin still growing shrinks from the size it has reached.
    scalingIn_ = false;
    scalingOut_ = true;
    UpdateScale();
}

void MiniGameCoin::Regenerate() {
    gameObject().SetActive(true);
}

bool MiniGameCoin::IsColliderIfPartOfCoin(const engine::Collider2D* collider) const {
    // The null check comes first because an unset collider reference also gives null and would
    // otherwise match.
    return collider && (collider == circleCollider.get() || collider == expandTouchCollider.get());
}

// ---- Life marker

void MiniGameLifeMarker::Awake() {
    ZoomIn();
}

void MiniGameLifeMarker::SetWidth(float width) {
    engine::ui::RectTransform::Of(gameObject())
        .SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, width);
}

void MiniGameLifeMarker::ZoomIn() {
    zoomingOutToDestroy = false;
    zoomingIn = true;
    // The marker grows from nothing, also when it is first made, since Awake calls this.
    SetWidth(0);
}

void MiniGameLifeMarker::ZoomOutAndDestroy() {
    zoomingOutToDestroy = true;
    // Shrinking starts from the present width, even halfway through growing.
    zoomingIn = false;
}

void MiniGameLifeMarker::Update() {
    engine::ui::RectTransform& rt = engine::ui::RectTransform::Of(gameObject());
    const float width = rt.rect().width;
    if (zoomingOutToDestroy) {
        const float next = width - width * std::min(engine::Time::deltaTime() * zoomOutSpeed, 1.0f);
        SetWidth(next);
        // Shrinking by fractions does not reach 0 by itself, so the marker goes once it is
        // narrower than 1.
        if (next < 1.0f) engine::Destroy(gameObject());
    } else if (zoomingIn) {
        // Worked out anew on each frame, so growth follows a changing layout until it arrives;
        // afterwards the width is no longer adjusted. A height of 100 gives 110 at the default
        // fraction, while a parent 500 wide with an override of 5 gives 100.
        float target = rt.rect().height * widthFrac;
        if (overrideFitNumberInContainer >= 1)
            if (engine::GameObject* parent = gameObject().transform().parent()
                                                 ? &gameObject().transform().parent()->gameObject()
                                                 : nullptr)
                target =
                    engine::ui::RectTransform::Of(*parent).rect().width / float(overrideFitNumberInContainer);
        float next = width + (target - width) * std::min(engine::Time::deltaTime() * zoomInSpeed, 1.0f);
        if (std::abs(target - next) < 1.0f) {
            next = target;
            zoomingIn = false;
        }
        SetWidth(next);
    }
}

}  // namespace MiniGame
