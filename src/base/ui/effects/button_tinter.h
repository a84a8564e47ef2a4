#pragma once
// A button's transition target that tints several graphics at once: it draws nothing itself, and
// the colour and the cross-fades it is given are passed on to every target graphic.

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"

class ButtonTinter : public engine::ui::Graphic {
public:
    std::vector<engine::Ref<engine::ui::Graphic>> targetGraphics;

    // Reads as transparent black: the tinter itself shows nothing.
    engine::Color color() const { return engine::Color(0, 0, 0, 0); }
    void setColor(const engine::Color& c);
    void CrossFadeColor(const engine::Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeColor(const engine::Color& target, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRGB);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    void PopulateMesh(engine::ui::UiMesh&) const override {}
    // The toolkit's buttons fade their target through the base graphic; the tint they set there
    // is handed on every frame.
    void LateUpdate() override;

private:
    engine::Color lastTint_{1, 1, 1, 1};
};
