/*
 * Keeps a graphic's tint as a fade between two colours and works it out from the clock whenever it
 * is asked for, so nothing here runs per frame. Both cross-fade calls restart that fade from the
 * tint showing at that moment. The base mesh is a single quad in the plain colour, without the
 * tint.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {
Color Mix(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

RectTransform& Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}
Canvas* Graphic::canvas() const {
    return Canvas::Of(gameObject());
}

void Graphic::Awake() {
    RectTransform::Of(gameObject());
}

Color Graphic::tint() const {
    // Zero duration means the fade is over at once, and returning here also avoids dividing by
    // zero below.
    if (tintDuration_ <= 0) return tintTo_;
    double now = tintUnscaled_ ? Time::unscaledTime() : Time::time();
    return Mix(tintFrom_, tintTo_, float((now - tintStart_) / double(tintDuration_)));
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Must be read before the fields below change, as tint() computes from them; an interrupted
    // fade then goes on without a jump.
    Color current = tint();
    Color to = target;
    if (!useAlpha) to.a = current.a;
    tintFrom_ = current;
    tintTo_ = to;
    tintUnscaled_ = ignoreTimeScale;
    tintStart_ = ignoreTimeScale ? Time::unscaledTime() : Time::time();
    tintDuration_ = std::max(duration, 0.0f);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color to = tint();
    to.a = alpha;
    CrossFadeColor(to, duration, ignoreTimeScale, true);
}

void Graphic::PopulateMesh(UiMesh& mesh) const {
    mesh.AddQuad(rectTransform().rect(), Rect(0, 0, 1, 1), color_);
}

}  // namespace engine::ui
