/*
 * Resizes the rectangle to its aspect ratio. Both layout passes run the same UpdateRect, which
 * reads the current size or the parent's and sets the result.
 */
#include "engine/ui/aspect_ratio_fitter.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void AspectRatioFitter::UpdateRect() {
    if (!isActiveAndEnabled() || aspectMode == AspectMode::None) return;
    auto& rt = RectTransform::Of(gameObject());
    // Keeps the divisions below away from zero and negative ratios.
    float ratio = std::max(aspectRatio, 0.001f);
    switch (aspectMode) {
        case AspectMode::WidthControlsHeight:
            rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rt.rect().width / ratio);
            break;
        case AspectMode::HeightControlsWidth:
            rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rt.rect().height * ratio);
            break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            // Without a parent rectangle both size deltas come out as zero.
            Vector2 parent(0.0f);
            if (auto* p = rt.parentRect()) parent = p->rect().size();
            Vector2 sizeDelta(0.0f);
            bool fit = aspectMode == AspectMode::FitInParent;
            // For a 200 by 100 parent and ratio 1, fitting sets x to -100 (100 by 100), while
            // enveloping sets y to 100 (200 by 200).
            if ((parent.y * ratio < parent.x) != fit)
                sizeDelta.y = parent.x / ratio - parent.y;
            else
                sizeDelta.x = parent.y * ratio - parent.x;
            rt.setAnchors(Vector2(0.0f), Vector2(1.0f));
            rt.setAnchoredPosition(Vector2(0.0f));
            rt.setSizeDelta(sizeDelta);
            break;
        }
        case AspectMode::None:
            break;
    }
}

}  // namespace engine::ui
