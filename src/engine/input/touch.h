#pragma once
// One finger on the screen as the game sees it in a frame. Positions are screen pixels with y up
// from the bottom-left corner, like the cameras' screen points.

#include "engine/core/transform.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};
    Vector2 deltaPosition{0.0f};  // movement since the last frame
    float deltaTime = 0.0f;       // seconds since the touch last changed
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
