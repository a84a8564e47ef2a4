#pragma once
// Runs the layout of a rectangle and everything below it: sizes are computed children first and
// applied parents first, horizontally for the whole tree and then vertically. The UI module lays
// out every canvas each frame before drawing; code that needs the sizes at once calls
// ForceRebuildLayoutImmediate.

#include "engine/ui/rect_transform.h"

namespace engine::ui {

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // Layout runs every frame, so marking only asks for it to run before the next drawing.
    static void MarkLayoutForRebuild(RectTransform& rect);
};

}  // namespace engine::ui
