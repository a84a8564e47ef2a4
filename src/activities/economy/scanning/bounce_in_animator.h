#pragma once
// The bounce-in of a result row: the row waits at zero size until its "BounceIn" switch is set,
// then grows past its size and settles back, over `duration` seconds.

#include <string_view>

#include "engine/core/component.h"

class BounceInAnimator : public engine::Component {
public:
    static constexpr std::string_view BounceInParameter = "BounceIn";

    float duration = 0.45f;
    float overshoot = 1.18f;  // the largest scale on the way in

    // The switches of the animation; only "BounceIn" is known.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const { return name == BounceInParameter && bounceIn_; }
    // The scale the bounce gives at that time since it began.
    float ScaleAt(float seconds) const;

    void Awake() override;
    void Update() override;

private:
    bool bounceIn_ = false;
    float elapsed_ = 0;
};
