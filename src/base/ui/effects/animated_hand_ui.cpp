/*
 * Moves an image along a cubic Bézier curve in an endless routine. Awake must have cached the
 * image and rect before they can change, and SetPoints supplies the curve that Animate reads
 * afresh each frame. BeginAnimation and StopAnimation share one routine handle, so at most one
 * loop drives the hand.
 */
#include "base/ui/effects/animated_hand_ui.h"

#include <algorithm>

#include "base/shell/input/camera_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace ui = engine::ui;

void AnimatedHandUI::Awake() {
    image = gameObject().GetComponent<ui::Image>();
    rectTransform = &ui::RectTransform::Of(gameObject());
    ui::RectTransform& rt = *rectTransform;
    rt.setAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    // A square of a tenth of the screen width: 1080 pixels give a side of 108.
    float side = float(CameraManager::screenWidth()) * 0.1f;
    rt.setSizeDelta({side, side});
    rt.setPivot({0.35f, 0.75f});
}

void AnimatedHandUI::SetPoints(const engine::Vector3& from, const engine::Vector3& to) {
    start = from;
    end = to;
    // From (100, 500) to (600, 100) the control points are (100, 340) and (400, 100), so the hand
    // leaves vertically and arrives horizontally.
    p1 = {start.x, start.y - 0.4f * (start.y - end.y), start.z};
    p2 = {end.x + 0.4f * (start.x - end.x), end.y, end.z};
}

void AnimatedHandUI::BeginAnimation() {
    // Alpha goes to 0 before activation, so the hand does not appear at its old place.
    SetAlpha(0.0f);
    gameObject().SetActive(true);
    if (animationCoroutine) StopRoutine(animationCoroutine);
    animationCoroutine = StartRoutine(Animate());
}

void AnimatedHandUI::StopAnimation() {
    if (animationCoroutine) StopRoutine(animationCoroutine);
    animationCoroutine = {};
    gameObject().SetActive(false);
}

bool AnimatedHandUI::IsAnimating() const {
    return gameObject().activeInHierarchy() && animationCoroutine.IsRunning();
}

void AnimatedHandUI::PositionBezier(float t) {
    float u = 1.0f - t;
    engine::Vector3 p = u * u * u * start + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * end;
    if (ui::RectTransform* rt = rectTransform.get()) rt->setAnchoredPosition({p.x, p.y});
}

void AnimatedHandUI::SetAlpha(float alpha) {
    ui::Image* img = image.get();
    if (!img) return;
    engine::Color c = img->color();
    c.a = alpha;
    img->setColor(c);
}

engine::Routine AnimatedHandUI::Animate() {
    SetAlpha(0.0f);
    co_await engine::WaitSeconds(waitAtStartDuration);
    while (true) {
        PositionBezier(0.0f);
        float remaining = pathDuration;
        while (remaining > 0.0f) {
            PositionBezier(1.0f - std::max(0.0f, remaining) / pathDuration);
            // The fade-in overlaps the glide: with 1.2 s remaining, alpha reaches 1 while t is
            // only 0.2.
            SetAlpha(std::min(1.0f, std::max(0.0f, pathDuration - remaining) / fadeAtStartDuration));
            remaining -= engine::Time::deltaTime();
            co_await engine::NextFrame();
        }
        // The loop ends before drawing t = 1, so the end point is set here.
        PositionBezier(1.0f);
        co_await engine::WaitSeconds(waitAtEndDuration);
        remaining = fadeAtEndDuration;
        while (remaining > 0.0f) {
            SetAlpha(std::max(0.0f, remaining) / fadeAtEndDuration);
            remaining -= engine::Time::deltaTime();
            co_await engine::NextFrame();
        }
        SetAlpha(0.0f);
    }
}
