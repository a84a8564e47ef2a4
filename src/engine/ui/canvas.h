#pragma once
// The root of a tree of UI. A screen-space canvas covers the screen in pixels (divided by its
// scale factor): its world space is screen pixels, y up from the bottom-left. A world-space
// canvas is a rectangle placed in the world and seen through its camera. Canvases draw after
// the cameras in ascending sorting order; a nested canvas shares its parent's order unless it
// overrides sorting.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/screen_draw.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Component {
public:
    Canvas() = default;
    Canvas(const Canvas&) = default;

    RenderMode renderMode() const { return renderMode_; }
    void setRenderMode(RenderMode mode);
    // The own order for a root canvas or one that overrides sorting, else the parent canvas's.
    int sortingOrder() const;
    void setSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void setOverrideSorting(bool on) { overrideSorting_ = on; }
    float scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(float factor);

    // A screen-overlay root canvas whose first draw covers the screen with opaque pixels (a
    // screen of its own): while nothing it draws changes, the picture it drew last is shown
    // again instead of drawing it anew (ScreenDraw::KeepPicture).
    bool keepUnchangedPicture = false;
    KeptScreenPicture& keptPicture() { return kept_.picture; }

    // The camera of a camera-space or world-space canvas.
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;

    bool isRootCanvas() const;
    Canvas& rootCanvas();
    // Draws and sorts as a batch of its own (root, or overriding sorting).
    bool sortsSeparately() const { return isRootCanvas() || overrideSorting_; }
    bool screenSpace() const;  // of its root canvas
    // The canvas that draws this object: the nearest enabled one at or above it.
    static Canvas* Of(const GameObject& object);

    // Sizes a screen-space root canvas to the screen; the UI module calls it every frame.
    void FitToScreen();

    // Something under a root canvas changed since its last layout (LayoutRebuilder marks it).
    bool layoutDirty() const { return layoutDirty_; }
    void MarkLayoutDirty() { layoutDirty_ = true; }
    void ClearLayoutDirty() { layoutDirty_ = false; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
    bool layoutDirty_ = true;
    // A copy of the canvas draws a picture of its own.
    struct Kept {
        KeptScreenPicture picture;
        Kept() = default;
        Kept(const Kept&) {}
        Kept& operator=(const Kept&) { return *this; }
    } kept_;
};

}  // namespace engine::ui
