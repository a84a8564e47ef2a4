#pragma once
// Hands the frame's UI to the drawing module: every sorting canvas in order, its graphics as
// screen triangles with their tint, canvas-group alpha, clip rectangles and stencil masks, the
// text fields' carets, and then the overlay.

namespace engine::ui {

class UiModule;

class UiRenderer {
public:
    static void Submit(UiModule& module);
    // Screen draws of the UI use this sort key; the overlay draws above it.
    static constexpr int kCanvasSortKey = 0;
    static constexpr int kOverlaySortKey = 1 << 20;
};

}  // namespace engine::ui
