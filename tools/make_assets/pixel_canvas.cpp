/*
 * Draws shapes by signed distance. Each shape method gives Paint a bounding box and a function
 * that returns a pixel's coverage; Paint samples it at pixel centres and Blend mixes the result
 * into the stored pixels. Colours are kept as floats with straight, not premultiplied, alpha until
 * EncodePng turns them into bytes. Painting order matters, since every shape goes over what is
 * already there.
 */
#include "pixel_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/image_codec.h"

namespace make_assets {

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Coverage of a pixel by a shape whose signed distance (negative inside) is `d`.
float FromDistance(float d, float feather) {
    // The edge itself gets half coverage, with a ramp as wide as the feather: at feather 1, d =
    // -0.5 gives 1, d = 0.25 gives 0.25 and d = 0.5 gives 0. The lower limit avoids dividing by
    // zero and leaves a hard edge.
    return Clamp01(0.5f - d / std::max(feather, 1e-3f));
}

// Measures to an inner box shrunk by the radius, then takes the radius off again, which rounds the
// corners. For a box from 0 to 10 with radius 2, the point (10, 5) has qx = 2 and qy = -3, giving
// 0, and the centre gives -5. The radius must not exceed half the shorter side, or hx or hy turns
// negative and the sides are pulled inwards.
float RoundedRectDistance(float px, float py, float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
    const float qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    const float inside = std::min(std::max(qx, qy), 0.0f);
    return outside + inside - radius;
}

}  // namespace

PixelCanvas::PixelCanvas(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height), Rgba{0, 0, 0, 0}) {}

void PixelCanvas::Blend(int x, int y, Rgba c, float coverage) {
    // Pixels outside the canvas are dropped here, so callers may pass any position.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.0f) return;
    Rgba& d = pixels_[size_t(y) * size_t(width_) + size_t(x)];
    const float a = Clamp01(c.a * coverage);
    const float outA = a + d.a * (1.0f - a);
    // Nothing is visible in either layer, and the divisions below would be by zero.
    if (outA <= 0.0f) return;
    // Dividing by outA keeps the colour straight: opaque white at half coverage over an empty
    // pixel stays white with alpha 0.5 instead of turning grey. These three lines need the old
    // d.a, so it is updated last.
    d.r = (c.r * a + d.r * d.a * (1.0f - a)) / outA;
    d.g = (c.g * a + d.g * d.a * (1.0f - a)) / outA;
    d.b = (c.b * a + d.b * d.a * (1.0f - a)) / outA;
    d.a = outA;
}

void PixelCanvas::DrawCanvas(const PixelCanvas& source, float x0, float y0, float x1, float y1) {
    // An empty source has no pixel to read, and an empty rectangle would make the scaling below
    // divide by zero.
    if (source.width_ <= 0 || source.height_ <= 0 || x1 <= x0 || y1 <= y0) return;
    const int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
    const int ix1 = std::min(width_, int(std::ceil(x1))), iy1 = std::min(height_, int(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            // Stretching 32 source pixels over 0 to 64, x = 10 reads int(10.5 / 64 * 32) = 5. The
            // min keeps the right edge inside the source.
            const int sx =
                std::min(source.width_ - 1, int((float(x) + 0.5f - x0) / (x1 - x0) * float(source.width_)));
            const int sy =
                std::min(source.height_ - 1, int((float(y) + 0.5f - y0) / (y1 - y0) * float(source.height_)));
            if (sx < 0 || sy < 0) continue;
            Blend(x, y, source.pixels_[size_t(sy) * size_t(source.width_) + size_t(sx)], 1.0f);
        }
}

template <class Coverage>
void PixelCanvas::Paint(float x0, float y0, float x1, float y1, Rgba colour, Coverage coverage) {
    // The extra pixel on each side leaves room for soft edges. A box wholly off the canvas ends up
    // with its start past its end, so the loops do nothing.
    const int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    const int ix1 = std::min(width_ - 1, int(std::ceil(x1)) + 1),
              iy1 = std::min(height_ - 1, int(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            // A fresh copy for each pixel, because the coverage function may change it, as the
            // gradient does; it must run before Blend reads c.
            Rgba c = colour;
            const float cov = coverage(float(x) + 0.5f, float(y) + 0.5f, c);
            Blend(x, y, c, cov);
        }
}

void PixelCanvas::FillCircle(float cx, float cy, float radius, Rgba colour, float feather) {
    // The soft edge reaches half the feather past the radius.
    const float reach = radius + feather * 0.5f;
    Paint(cx - reach, cy - reach, cx + reach, cy + reach, colour, [&](float x, float y, Rgba&) {
        return FromDistance(std::hypot(x - cx, y - cy) - radius, feather);
    });
}

void PixelCanvas::Ring(float cx, float cy, float radius, float thickness, Rgba colour) {
    const float outer = radius + thickness * 0.5f;
    Paint(cx - outer, cy - outer, cx + outer, cy + outer, colour, [&](float x, float y, Rgba&) {
        // The radius is that of the band's middle line: radius 60 with thickness 4 covers 58 to
        // 62.
        return FromDistance(std::abs(std::hypot(x - cx, y - cy) - radius) - thickness * 0.5f, 1.0f);
    });
}

void PixelCanvas::FillRoundedRect(float x0, float y0, float x1, float y1, float radius, Rgba colour) {
    FillVerticalGradientRoundedRect(x0, y0, x1, y1, radius, colour, colour);
}

void PixelCanvas::FillVerticalGradientRoundedRect(float x0, float y0, float x1, float y1, float radius,
                                                  Rgba top, Rgba bottom) {
    Paint(x0, y0, x1, y1, top, [&](float x, float y, Rgba& c) {
        // The lower limit avoids dividing by zero when the rectangle has no height.
        const float t = Clamp01((y - y0) / std::max(1.0f, y1 - y0));
        c = {top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
             top.a + (bottom.a - top.a) * t};
        return FromDistance(RoundedRectDistance(x, y, x0, y0, x1, y1, radius), 1.0f);
    });
}

void PixelCanvas::Line(float x0, float y0, float x1, float y1, float thickness, Rgba colour) {
    const float half = thickness * 0.5f;
    Paint(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half,
          colour, [&](float x, float y, Rgba&) {
              const float dx = x1 - x0, dy = y1 - y0;
              const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
              // Finds the nearest point on the segment; clamping t to its ends gives round caps. A
              // line of no length keeps t = 0 and becomes a dot.
              const float t = Clamp01(((x - x0) * dx + (y - y0) * dy) / len2);
              return FromDistance(std::hypot(x - (x0 + dx * t), y - (y0 + dy * t)) - half, 1.0f);
          });
}

void PixelCanvas::FillTriangle(float ax, float ay, float bx, float by, float cx, float cy, Rgba colour) {
    Paint(std::min({ax, bx, cx}), std::min({ay, by, cy}), std::max({ax, bx, cx}), std::max({ay, by, cy}),
          colour, [&](float x, float y, Rgba&) {
              auto edge = [&](float px0, float py0, float px1, float py1) {
                  const float ex = px1 - px0, ey = py1 - py0;
                  return ((x - px0) * ey - (y - py0) * ex) / std::max(std::hypot(ex, ey), 1e-6f);
              };
              const float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
              // The edge distances change sign with the order of the corners, so the sign of the
              // area corrects them and either order fills the same triangle.
              const float sign = area < 0 ? -1.0f : 1.0f;
              // Distance to the inside of all three edges; positive outside.
              const float d = std::max(
                  {edge(ax, ay, bx, by) * sign, edge(bx, by, cx, cy) * sign, edge(cx, cy, ax, ay) * sign});
              return FromDistance(d, 1.0f);
          });
}

std::vector<uint8_t> PixelCanvas::EncodePng(std::string& error) const {
    std::vector<uint8_t> rgba(size_t(width_) * size_t(height_) * 4);
    for (int y = 0; y < height_; ++y) {
        // With a height of 256, y = 0 goes to row 255.
        const int row = height_ - 1 - y;  // bottom row first
        for (int x = 0; x < width_; ++x) {
            const Rgba& p = pixels_[size_t(y) * size_t(width_) + size_t(x)];
            uint8_t* o = &rgba[(size_t(row) * size_t(width_) + size_t(x)) * 4];
            // Clamping comes before the conversion, since a value above 1 would wrap around in a
            // byte.
            o[0] = uint8_t(std::lround(Clamp01(p.r) * 255.0f));
            o[1] = uint8_t(std::lround(Clamp01(p.g) * 255.0f));
            o[2] = uint8_t(std::lround(Clamp01(p.b) * 255.0f));
            o[3] = uint8_t(std::lround(Clamp01(p.a) * 255.0f));
        }
    }
    return engine::codec::EncodePng(rgba.data(), width_, height_, 4, error);
}

}  // namespace make_assets
