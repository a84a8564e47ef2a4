#pragma once
// Where a flying visitor comes in from: a point on the rectangle beyond the walls that it leaves
// by. Each visitor draws the three values in its own order; this only places them.

#include "engine/core/transform.h"

// The point (x, y) inside the rectangle from `low` to `high` moved straight onto one of its sides,
// which `side` (a draw from 0 to 1) picks: the top, the bottom, the left or the right, a quarter
// each.
inline engine::Vector2 OnExitSide(engine::Vector2 low, engine::Vector2 high, float x, float y, float side) {
    if (side < 0.25f)
        y = high.y;
    else if (side < 0.5f)
        y = low.y;
    else if (side < 0.75f)
        x = low.x;
    else
        x = high.x;
    return {x, y};
}
