/*
 * Glides an eye linearly in local space: BeginAnimateToPositionAndScale stores both ends and
 * Update moves between them until the time is up.
 */
#include "amoeba/body/eye_script.h"

#include <algorithm>

#include "amoeba/body/amoeba_controller.h"
#include "engine/core/time.h"

void EyeScript::BeginAnimateToPositionAndScale(engine::Vector3 targetPosition, float targetScale) {
    // Starting from the current pose lets a new call during a glide redirect the eye without a
    // jump.
    fromPosition = transform().localPosition();
    fromScale = transform().localScale().x;
    toPosition = targetPosition;
    toScale = targetScale;
    animateElapsed = 0;
    animating = true;
}

void EyeScript::Start() {
    if (AmoebaController* controller = amoebaController()) controller->AddEye(*this);
}

void EyeScript::Update() {
    if (!animating) return;
    animateElapsed += engine::Time::deltaTime();
    // Halfway, 0.15 of 0.3 seconds gives t = 0.5.
    const float t = std::min(1.0f, animateElapsed / animateDuration);
    transform().setLocalPosition(fromPosition + (toPosition - fromPosition) * t);
    const float s = fromScale + (toScale - fromScale) * t;
    transform().setLocalScale(engine::Vector3(s));
    if (t >= 1) animating = false;
}
