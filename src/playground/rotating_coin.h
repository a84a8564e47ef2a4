#pragma once
// A coin that spins in place and grows in or shrinks away. This is the minimal form (it only
// jumps to full or to no size); the playground's coins replace it in place.

#include "engine/core/component.h"
#include "engine/core/transform.h"

class RotatingCoin : public engine::Component {
public:
    void ScaleIn() { transform().setLocalScale({1.0f, 1.0f, 1.0f}); }
    void ScaleOut() { transform().setLocalScale({0.0001f, 0.0001f, 1.0f}); }
};
