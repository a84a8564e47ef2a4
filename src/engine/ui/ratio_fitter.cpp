/*
 * Works out the size that gives the wanted ratio and writes it to the object's own rectangle. Both
 * layout steps run the same UpdateRect, so the second one sees the rectangle left by the first.
 */
#include "engine/ui/ratio_fitter.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void RatioFitter::UpdateRect() {
    if (!isActiveAndEnabled() || fitMode == FitMode::None) return;
    auto& rt = RectTransform::Of(gameObject());
    // The floor keeps the divisions below away from zero and negative ratios.
    const float wanted = std::max(ratio, 0.001f);
    switch (fitMode) {
        case FitMode::WidthControlsHeight:
            // Ratio 2 at width 300 gives height 150.
            rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rt.rect().width / wanted);
            break;
        case FitMode::HeightControlsWidth:
            rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rt.rect().height * wanted);
            break;
        case FitMode::FitInParent:
        case FitMode::EnvelopeParent: {
            Vector2 parent(0.0f);
            if (auto* p = rt.parentRect()) parent = p->rect().size();
            Vector2 sizeDelta(0.0f);
            bool fit = fitMode == FitMode::FitInParent;
            // In a 400 by 200 parent with ratio 1, fitting cuts the width by 200 to give 200 by
            // 200; enveloping adds 200 to the height to give 400 by 400.
            if ((parent.y * wanted < parent.x) != fit)
                sizeDelta.y = parent.x / wanted - parent.y;
            else
                sizeDelta.x = parent.y * wanted - parent.x;
            // With anchors at the parent's corners, sizeDelta is the difference from the parent's
            // size, as computed above.
            rt.setAnchors(Vector2(0.0f), Vector2(1.0f));
            rt.setAnchoredPosition(Vector2(0.0f));
            rt.setSizeDelta(sizeDelta);
            break;
        }
        case FitMode::None:
            break;
    }
}

}  // namespace engine::ui
