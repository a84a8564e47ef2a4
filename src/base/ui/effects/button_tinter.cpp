/*
 * Forwards colours and fades to the target list, skipping empty references. Buttons fade the base
 * graphic instead of calling these methods, so LateUpdate reads that tint and copies it to the
 * targets.
 */
#include "base/ui/effects/button_tinter.h"

namespace ui = engine::ui;

void ButtonTinter::setColor(const engine::Color& c) {
    for (auto& target : targetGraphics)
        if (ui::Graphic* g = target.get()) g->setColor(c);
}

void ButtonTinter::CrossFadeColor(const engine::Color& target, float duration, bool ignoreTimeScale,
                                  bool useAlpha) {
    for (auto& t : targetGraphics)
        if (ui::Graphic* g = t.get()) g->CrossFadeColor(target, duration, ignoreTimeScale, useAlpha);
}

void ButtonTinter::CrossFadeColor(const engine::Color& target, float duration, bool ignoreTimeScale,
                                  bool useAlpha, bool useRGB) {
    engine::Color c = target;
    if (!useRGB) c.r = c.g = c.b = 1.0f;
    CrossFadeColor(c, duration, ignoreTimeScale, useAlpha);
}

void ButtonTinter::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    for (auto& t : targetGraphics)
        if (ui::Graphic* g = t.get()) g->CrossFadeAlpha(alpha, duration, ignoreTimeScale);
}

void ButtonTinter::LateUpdate() {
    engine::Color tint = ui::Graphic::tint();
    // lastTint_ starts white, so nothing is forwarded until the tint first differs from white;
    // after that, only changes are.
    if (tint.r == lastTint_.r && tint.g == lastTint_.g && tint.b == lastTint_.b && tint.a == lastTint_.a)
        return;
    lastTint_ = tint;
    // Zero duration applies the tint at once: the base graphic already does the fading, and a
    // second fade would lag behind it.
    CrossFadeColor(tint, 0.0f, true, true);
}
