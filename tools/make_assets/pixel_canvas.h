#pragma once
// A small RGBA drawing surface for the asset maker: filled and outlined shapes with soft
// (anti-aliased) edges, painted over what is there. Rows run top to bottom while drawing and are
// flipped when encoded, since engine images keep the bottom row first.

#include <cstdint>
#include <string>
#include <vector>

namespace make_assets {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

class PixelCanvas {
public:
    PixelCanvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Shapes in pixel coordinates (x right, y down); `feather` is the soft edge in pixels.
    void FillCircle(float cx, float cy, float radius, Rgba colour, float feather = 1.0f);
    void Ring(float cx, float cy, float radius, float thickness, Rgba colour);
    void FillRoundedRect(float x0, float y0, float x1, float y1, float radius, Rgba colour);
    void FillVerticalGradientRoundedRect(float x0, float y0, float x1, float y1, float radius, Rgba top,
                                         Rgba bottom);
    void Line(float x0, float y0, float x1, float y1, float thickness, Rgba colour);
    void FillTriangle(float ax, float ay, float bx, float by, float cx, float cy, Rgba colour);

    // Another canvas painted over the rectangle, scaled to fit it (each pixel takes the source
    // pixel under its centre).
    void DrawCanvas(const PixelCanvas& source, float x0, float y0, float x1, float y1);

    // PNG bytes, or empty with `error` set.
    std::vector<uint8_t> EncodePng(std::string& error) const;

private:
    // Paints `colour` at coverage 0..1 over pixel (x, y).
    void Blend(int x, int y, Rgba colour, float coverage);
    template <class Coverage>
    void Paint(float x0, float y0, float x1, float y1, Rgba colour, Coverage coverage);

    int width_, height_;
    std::vector<Rgba> pixels_;
};

}  // namespace make_assets
