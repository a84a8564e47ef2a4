// The drawing toys' pictures: the desk's paper, the drawing book's cover and page (also its store
// icon), three white brushes that strokes tint, and the crayon (also its store icon).

#include "toy_art.h"

#include <cmath>

namespace make_assets {

namespace {

const Rgba white{1, 1, 1, 1}, paperEdge{0.86f, 0.86f, 0.84f, 1}, cover{0.20f, 0.35f, 0.65f, 1},
    darkCover{0.13f, 0.24f, 0.48f, 1}, wax{0.85f, 0.20f, 0.20f, 1}, darkWax{0.60f, 0.12f, 0.12f, 1},
    sleeve{0.95f, 0.85f, 0.35f, 1};

// A sheet of plain paper with a faint edge.
PixelCanvas Paper(int width, int height) {
    PixelCanvas c(width, height);
    c.FillRoundedRect(0, 0, float(width), float(height), 2, paperEdge);
    c.FillRoundedRect(2, 2, float(width - 2), float(height - 2), 1, white);
    return c;
}

// The open book's boards: two covers side by side with the spine between.
PixelCanvas Cover() {
    PixelCanvas c(176, 132);
    c.FillRoundedRect(0, 0, 176, 132, 8, darkCover);
    c.FillRoundedRect(4, 4, 172, 128, 6, cover);
    c.Line(88, 4, 88, 128, 4, darkCover);
    return c;
}

// Brushes: white shapes whose alpha gives the mark; a stroke tints them.
PixelCanvas RoundBrush() {
    PixelCanvas c(32, 32);
    c.FillCircle(16, 16, 15, white, 3);
    return c;
}

PixelCanvas WaxyBrush() {
    PixelCanvas c(32, 32);
    c.FillCircle(16, 16, 14, Rgba{1, 1, 1, 0.8f}, 2);
    for (int i = 0; i < 9; ++i) {
        const float a = float(i) * 0.7f;
        c.FillCircle(16 + 8 * std::cos(a), 16 + 8 * std::sin(a), 5, white, 2);
    }
    return c;
}

PixelCanvas FlatBrush() {
    PixelCanvas c(32, 32);
    c.FillRoundedRect(3, 7, 29, 25, 9, white);
    return c;
}

// The crayon lying along x, its point at the right: wax, a paper sleeve, a darker point.
PixelCanvas Crayon() {
    PixelCanvas c(128, 32);
    c.FillRoundedRect(2, 6, 104, 26, 4, wax);
    c.FillRoundedRect(18, 6, 88, 26, 1, sleeve);
    c.Line(24, 8, 24, 24, 2, darkWax);
    c.Line(82, 8, 82, 24, 2, darkWax);
    c.FillTriangle(102, 6, 126, 16, 102, 26, darkWax);
    return c;
}

// The store's drawing book: the open book with a coloured scribble on its page.
PixelCanvas BookIcon() {
    PixelCanvas c(128, 128);
    c.DrawCanvas(Cover(), 4, 20, 124, 110);
    c.FillRoundedRect(12, 27, 116, 103, 2, white);
    c.Line(28, 80, 52, 50, 6, Rgba{0.2f, 0.5f, 0.9f, 1});
    c.Line(52, 50, 76, 78, 6, Rgba{0.9f, 0.3f, 0.2f, 1});
    c.Line(76, 78, 100, 46, 6, Rgba{0.2f, 0.7f, 0.3f, 1});
    return c;
}

PixelCanvas CrayonIcon() {
    PixelCanvas c(128, 128);
    c.DrawCanvas(Crayon(), 0, 48, 128, 80);
    return c;
}

}  // namespace

void DrawDrawingToysArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    sprite("items/drawing_paper", Paper(128, 64));
    sprite("items/drawingbook_page", Paper(128, 96));
    sprite("items/drawingbook_cover", Cover());
    sprite("items/drawingbook", BookIcon());
    sprite("items/drawing_brush_0", RoundBrush());
    sprite("items/drawing_brush_1", WaxyBrush());
    sprite("items/drawing_brush_2", FlatBrush());
    sprite("items/crayon", Crayon());
    sprite("items/crayon_icon", CrayonIcon());
}

const ToyArt art(2030, "the drawing toys", DrawDrawingToysArt);

}  // namespace make_assets
