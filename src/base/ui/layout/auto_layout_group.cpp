/*
 * Converts screen fractions into padding and spacing and hands the same values to a horizontal and
 * a vertical layout group, whichever the object has. The setters and Start lead here, and a run
 * whose inputs match the last one stops early.
 */
#include "base/ui/layout/auto_layout_group.h"

#include <cmath>

#include "base/shell/input/camera_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/vertical_layout_group.h"

namespace {
// Halves go to the even neighbour.
int RoundEven(float v) {
    // In the default rounding mode, 2.5 becomes 2 and 3.5 becomes 4.
    return int(std::nearbyint(v));
}
}  // namespace

void AutoLayoutGroup::UpdateSizes() {
    // Turns away a nested call during a run, so both ways out below must clear the flag.
    if (updatingSizes) return;
    updatingSizes = true;
    int width = CameraManager::screenWidth(), height = CameraManager::screenHeight();
    // The remembered values start at -1, so the first run goes through even with zero fractions.
    if (_leftFrac == lastLeftFrac && _rightFrac == lastRightFrac && _topFrac == lastTopFrac &&
        _bottomFrac == lastBottomFrac && _spacingFrac == lastSpacingFrac && height == lastScreenHeight &&
        width == lastScreenWidth) {
        updatingSizes = false;
        return;
    }
    lastLeftFrac = _leftFrac;
    lastRightFrac = _rightFrac;
    lastTopFrac = _topFrac;
    lastBottomFrac = _bottomFrac;
    lastSpacingFrac = _spacingFrac;
    lastScreenHeight = height;
    lastScreenWidth = width;

    engine::ui::RectOffset padding;
    padding.left = RoundEven(_leftFrac * float(width));
    padding.right = RoundEven(_rightFrac * float(width));
    padding.top = RoundEven(_topFrac * float(height));
    padding.bottom = RoundEven(_bottomFrac * float(height));
    float spacing = _spacingFrac * float(width);
    if (auto* h = gameObject().GetComponent<engine::ui::HorizontalLayoutGroup>()) {
        h->padding = padding;
        h->spacing = spacing;
    }
    if (auto* v = gameObject().GetComponent<engine::ui::VerticalLayoutGroup>()) {
        v->padding = padding;
        v->spacing = spacing;
    }
    updatingSizes = false;
}
