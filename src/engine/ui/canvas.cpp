/*
 * Finds the canvas an object belongs to, resolves sorting and render mode through the canvases
 * above, and fits a screen-space root to the screen. Nesting is worked out afresh from the
 * transform parents on each query, not stored. Changing the mode or the scale refits at once, and
 * enabling and disabling add and remove the canvas at the UI module.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_module.h"

namespace engine::ui {

namespace {
// Starts at the parent so that a canvas does not find itself. Disabled canvases are skipped, so a
// nested canvas counts as a root while those above it are disabled.
Canvas* ParentCanvas(const Canvas& c) {
    Transform* p = c.transform().parent();
    return p ? Canvas::Of(p->gameObject()) : nullptr;
}
}  // namespace

Canvas* Canvas::Of(const GameObject& object) {
    for (Transform* t = &object.transform(); t; t = t->parent())
        for (auto& comp : t->gameObject().components())
            if (auto* c = engine::detail::ComponentCast<Canvas>(comp.get()); c && c->enabled()) return c;
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    return ParentCanvas(*this) == nullptr;
}

Canvas& Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = ParentCanvas(*c)) c = p;
    return *c;
}

// Climbs until a canvas overrides sorting or has no parent canvas.
int Canvas::sortingOrder() const {
    if (overrideSorting_) return sortingOrder_;
    const Canvas* parent = ParentCanvas(*this);
    return parent ? parent->sortingOrder() : sortingOrder_;
}

bool Canvas::screenSpace() const {
    const Canvas* c = this;
    while (const Canvas* p = ParentCanvas(*c)) c = p;
    return c->renderMode_ != RenderMode::WorldSpace;
}

void Canvas::setRenderMode(RenderMode mode) {
    renderMode_ = mode;
    FitToScreen();
}

void Canvas::setScaleFactor(float factor) {
    // The floor keeps the division in FitToScreen finite.
    scaleFactor_ = std::max(factor, 0.0001f);
    FitToScreen();
}

void Canvas::FitToScreen() {
    if (!isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    auto& rt = RectTransform::Of(gameObject());
    float w = float(Screen::width()), h = float(Screen::height());
    Transform& t = transform();
    if (t.localScale() != Vector3(scaleFactor_, scaleFactor_, 1.0f))
        t.setLocalScale(Vector3(scaleFactor_, scaleFactor_, 1.0f));
    if (t.localRotation() != Quaternion(1, 0, 0, 0)) t.setLocalRotation(Quaternion(1, 0, 0, 0));
    rt.setAnchors(Vector2(0.0f), Vector2(0.0f));
    rt.setPivot(Vector2(0.5f));
    // On a 1920 by 1080 screen with factor 2 the size is 960 by 540, which the local scale of 2
    // brings back to full pixels.
    rt.setSizeDelta(Vector2(w, h) / scaleFactor_);
    rt.setAnchoredPosition(Vector2(w, h) * 0.5f);
    Vector3 p = t.localPosition();
    if (p.z != 0.0f) t.setLocalPosition(Vector3(p.x, p.y, 0.0f));
}

void Canvas::Awake() {
    RectTransform::Of(gameObject());
    FitToScreen();
}

void Canvas::OnEnable() {
    UiModule::Get().Register(*this);
}

void Canvas::OnDisable() {
    if (auto* m = UiModule::Find()) m->Unregister(*this);
}

}  // namespace engine::ui
