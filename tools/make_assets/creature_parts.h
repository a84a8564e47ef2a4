#pragma once
// Drawing steps that the creatures' pictures share: parts drawn in a darker outline with their
// colour inside, and a pair of eyes with their glints.

#include "pixel_canvas.h"

namespace make_assets {

// A disc of `fill` inside a ring of `outline`, `ring` wide.
inline void RingedCircle(PixelCanvas& c, float cx, float cy, float radius, float ring, Rgba outline,
                         Rgba fill) {
    c.FillCircle(cx, cy, radius, outline);
    c.FillCircle(cx, cy, radius - ring, fill);
}

// A rounded rectangle of `fill` inside an edge of `outline`, `edge` wide all round.
inline void EdgedRoundedRect(PixelCanvas& c, float x0, float y0, float x1, float y1, float radius, float edge,
                             Rgba outline, Rgba fill) {
    c.FillRoundedRect(x0, y0, x1, y1, radius, outline);
    c.FillRoundedRect(x0 + edge, y0 + edge, x1 - edge, y1 - edge, radius - edge, fill);
}

// Two eyes level at `y`, each with a glint `glintOffset` up and to the left of its centre.
inline void EyePair(PixelCanvas& c, float leftX, float rightX, float y, float radius, Rgba eye,
                    float glintOffset, float glintRadius, Rgba glint) {
    c.FillCircle(leftX, y, radius, eye);
    c.FillCircle(rightX, y, radius, eye);
    c.FillCircle(leftX - glintOffset, y - glintOffset, glintRadius, glint);
    c.FillCircle(rightX - glintOffset, y - glintOffset, glintRadius, glint);
}

}  // namespace make_assets
