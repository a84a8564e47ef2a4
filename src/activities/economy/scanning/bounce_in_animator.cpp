/*
 * Drives a row's scale from zero past full size and back to 1. SetBool starts or resets the run,
 * and Update adds up the frame times and applies what ScaleAt returns.
 */
#include "activities/economy/scanning/bounce_in_animator.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"

void BounceInAnimator::Awake() {
    transform().setLocalScale(engine::Vector3(bounceIn_ ? 1.0f : 0.0f));
}

void BounceInAnimator::SetBool(std::string_view name, bool value) {
    // Setting the switch to the value it already has does nothing, so a repeated true does not
    // restart a running bounce.
    if (name != BounceInParameter || value == bounceIn_) return;
    bounceIn_ = value;
    elapsed_ = 0;
    if (!value) transform().setLocalScale(engine::Vector3(0.0f));
}

float BounceInAnimator::ScaleAt(float seconds) const {
    if (duration <= 0 || seconds >= duration) return 1.0f;
    const float t = std::max(0.0f, seconds) / duration;
    // Up to the overshoot in the first 60 %, then back to the row's own size.
    if (t < 0.6f) return overshoot * (t / 0.6f);
    // With the default values, 0.3 s gives t = 0.667 and a scale of 1.18 - 0.18 * 0.167 = 1.15.
    return overshoot + (1.0f - overshoot) * ((t - 0.6f) / 0.4f);
}

void BounceInAnimator::Update() {
    // The frame that passes the duration still gets through and writes exactly 1; the updates
    // after it stop here.
    if (!bounceIn_ || elapsed_ > duration) return;
    elapsed_ += engine::Time::deltaTime();
    transform().setLocalScale(engine::Vector3(ScaleAt(elapsed_)));
}
