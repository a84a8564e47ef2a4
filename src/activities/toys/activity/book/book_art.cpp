// The picture book's pictures: eight pages, each with its own picture, the cover, its store icon,
// the spine shadow and the curl's shadow.

#include "toy_art.h"

#include <cmath>

namespace make_assets {

namespace {

const Rgba paper{0.98f, 0.95f, 0.86f, 1}, ink{0.20f, 0.16f, 0.12f, 1}, sky{0.55f, 0.78f, 0.95f, 1},
    sun{1.0f, 0.85f, 0.2f, 1}, leaf{0.30f, 0.62f, 0.28f, 1}, bark{0.45f, 0.28f, 0.15f, 1},
    sea{0.25f, 0.50f, 0.85f, 1}, fishOrange{0.98f, 0.55f, 0.15f, 1}, roof{0.80f, 0.22f, 0.18f, 1},
    wall{0.95f, 0.85f, 0.60f, 1}, amoebaGreen{0.45f, 0.85f, 0.55f, 1}, white{1, 1, 1, 1},
    black{0.08f, 0.08f, 0.1f, 1}, cover{0.55f, 0.12f, 0.14f, 1}, night{0.12f, 0.14f, 0.35f, 1},
    flower{0.95f, 0.45f, 0.70f, 1};

constexpr int pageW = 96, pageH = 128;

// A blank page: paper with a thin margin line and the page number's dot at the foot.
PixelCanvas BlankPage(int number) {
    PixelCanvas c(pageW, pageH);
    c.FillRoundedRect(0, 0, pageW, pageH, 2, paper);
    c.FillRoundedRect(6, 6, pageW - 6, pageH - 30, 3, Rgba{0.92f, 0.89f, 0.80f, 1});
    for (int i = 0; i <= number; ++i) c.FillCircle(48 - 4.0f * float(number) + 8.0f * float(i), 118, 2, ink);
    for (int line = 0; line < 3; ++line)
        c.Line(12, 104 - 6.0f * float(line), 84 - 10.0f * float(line % 2), 104 - 6.0f * float(line), 1.5f,
               Rgba{0.5f, 0.45f, 0.4f, 1});
    return c;
}

PixelCanvas Page(int number) {
    PixelCanvas c = BlankPage(number);
    switch (number) {
        case 0:  // the sun over a hill
            c.FillRoundedRect(8, 8, 88, 96, 2, sky);
            c.FillCircle(66, 30, 14, sun);
            c.FillCircle(40, 110, 44, leaf);
            break;
        case 1:  // a tree
            c.FillRoundedRect(8, 8, 88, 96, 2, sky);
            c.FillRoundedRect(42, 54, 54, 96, 2, bark);
            c.FillCircle(48, 42, 26, leaf);
            break;
        case 2:  // a fish in the sea
            c.FillRoundedRect(8, 8, 88, 96, 2, sea);
            c.FillCircle(46, 52, 16, fishOrange);
            c.FillTriangle(60, 52, 78, 38, 78, 66, fishOrange);
            c.FillCircle(38, 48, 3, black);
            break;
        case 3:  // a house
            c.FillRoundedRect(8, 8, 88, 96, 2, sky);
            c.FillRoundedRect(22, 50, 74, 94, 1, wall);
            c.FillTriangle(16, 52, 48, 22, 80, 52, roof);
            c.FillRoundedRect(42, 70, 54, 94, 1, bark);
            break;
        case 4:  // an amoeba
            c.FillCircle(48, 52, 30, amoebaGreen);
            c.FillCircle(38, 46, 7, white);
            c.FillCircle(58, 46, 7, white);
            c.FillCircle(39, 47, 3, black);
            c.FillCircle(59, 47, 3, black);
            break;
        case 5:  // the night sky
            c.FillRoundedRect(8, 8, 88, 96, 2, night);
            c.FillCircle(30, 30, 10, Rgba{0.95f, 0.95f, 0.8f, 1});
            for (int i = 0; i < 7; ++i)
                c.FillCircle(float(20 + (i * 29) % 64), float(50 + (i * 17) % 40), 2, white);
            break;
        case 6:  // flowers
            c.FillRoundedRect(8, 8, 88, 96, 2, Rgba{0.80f, 0.93f, 0.75f, 1});
            for (int i = 0; i < 3; ++i) {
                const float x = 24 + 24.0f * float(i);
                c.Line(x, 90, x, 50, 3, leaf);
                c.FillCircle(x, 46, 9, flower);
                c.FillCircle(x, 46, 3, sun);
            }
            break;
        default:  // the end: a big star
            c.FillTriangle(48, 14, 62, 70, 34, 70, sun);
            c.FillTriangle(18, 40, 78, 40, 48, 82, sun);
            break;
    }
    return c;
}

// The spine shadow: clear on the left, darkest at the right edge (the spine).
PixelCanvas SpineShadow() {
    PixelCanvas c(32, 8);
    for (int x = 0; x < 32; ++x) {
        const float t = float(x) / 31.0f;
        c.FillRoundedRect(float(x), 0, float(x + 1), 8, 0, Rgba{0, 0, 0, 0.45f * t * t});
    }
    return c;
}

// The shadow of the lifted page: a soft band, darkest along its middle.
PixelCanvas CurlShadow() {
    PixelCanvas c(32, 8);
    for (int x = 0; x < 32; ++x) {
        const float t = 1.0f - std::abs(float(x) - 15.5f) / 15.5f;
        c.FillRoundedRect(float(x), 0, float(x + 1), 8, 0, Rgba{0, 0, 0, 0.35f * t});
    }
    return c;
}

PixelCanvas BookCover() {
    PixelCanvas c(200, 132);
    c.FillRoundedRect(0, 0, 200, 132, 6, cover);
    c.FillRoundedRect(97, 0, 103, 132, 1, Rgba{0.40f, 0.08f, 0.10f, 1});
    return c;
}

PixelCanvas BookIcon() {
    PixelCanvas c(128, 96);
    c.FillRoundedRect(4, 10, 124, 90, 6, cover);
    c.FillRoundedRect(10, 14, 62, 84, 2, paper);
    c.FillRoundedRect(66, 14, 118, 84, 2, paper);
    c.FillCircle(36, 44, 14, sun);
    c.FillCircle(92, 48, 16, amoebaGreen);
    return c;
}

}  // namespace

void DrawBookArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    for (int i = 0; i < 8; ++i) sprite("items/book_page_" + std::to_string(i), Page(i));
    sprite("items/book_spine_shadow", SpineShadow());
    sprite("items/book_curl_shadow", CurlShadow());
    sprite("items/book_cover", BookCover());
    sprite("items/book", BookIcon());
}

const ToyArt art(2040, "the picture book", DrawBookArt);

}  // namespace make_assets
