#pragma once
// Runs the layout of a rectangle and everything below it: sizes are computed children first and
// applied parents first, horizontally for the whole tree and then vertically. Before drawing, the
// UI module lays out each root canvas under which something changed since its last layout (a
// rectangle, a layout part, a text, a child, a switch); code that needs the sizes at once calls
// ForceRebuildLayoutImmediate.

#include <cstdint>

#include "engine/ui/rect_transform.h"

namespace engine::ui {

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // Asks for the root canvas above `rect` to be laid out before the next drawing.
    static void MarkLayoutForRebuild(RectTransform& rect);
    static void MarkLayoutForRebuild(GameObject& object);
    // Layout passes run so far (each ForceRebuildLayoutImmediate, the UI module's included).
    static uint64_t passCount() { return passes_; }

private:
    static inline uint64_t passes_ = 0;
};

}  // namespace engine::ui
