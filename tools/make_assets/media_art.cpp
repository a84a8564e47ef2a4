#include "media_art.h"

namespace make_assets {

namespace {

const Rgba shutter{0.85f, 0.3f, 0.25f, 1}, shutterRim{0.6f, 0.18f, 0.14f, 1}, white{1, 1, 1, 1},
    card{1.0f, 0.97f, 0.88f, 1}, rule{0.55f, 0.42f, 0.2f, 1}, gold{0.86f, 0.68f, 0.3f, 1};

// The capture button: a red shutter in a darker rim with a white lens ring, the caption over it.
PixelCanvas Shutter() {
    PixelCanvas c(96, 96);
    c.FillCircle(48, 48, 46, shutterRim);
    c.FillCircle(48, 48, 42, shutter);
    c.Ring(48, 48, 34, 3, {1, 1, 1, 0.85f});
    return c;
}

// The flash: white with softly rounded corners, sliced over the hole.
PixelCanvas Flash() {
    PixelCanvas c(64, 64);
    c.FillRoundedRect(0, 0, 64, 64, 12, white);
    return c;
}

// A page bullet: a white dot, drawn in the colour of its state.
PixelCanvas Bullet() {
    PixelCanvas c(48, 32);
    c.FillCircle(24, 16, 14, white);
    return c;
}

// The certificate's card, three pixels to four of the certificate: cream with a double brown rule
// along its edge and a gold rosette in each corner.
PixelCanvas Certificate() {
    PixelCanvas c(300, 400);
    c.FillRoundedRect(0, 0, 300, 400, 10, card);
    c.FillRoundedRect(5, 5, 295, 395, 6, rule);
    c.FillRoundedRect(7, 7, 293, 393, 5, card);
    c.FillRoundedRect(10, 10, 290, 390, 3, rule);
    c.FillRoundedRect(11, 11, 289, 389, 2, card);
    for (const float x : {11.0f, 289.0f})
        for (const float y : {11.0f, 389.0f}) {
            c.FillCircle(x, y, 8, rule);
            c.FillCircle(x, y, 6, gold);
            c.FillCircle(x, y, 2, rule);
        }
    return c;
}

}  // namespace

void DrawMediaArt(const MediaSpriteSink& sprite) {
    sprite("ui/photo_capture_button", Shutter());
    sprite("ui/photo_flash", Flash());
    sprite("ui/gallery_bullet", Bullet());
    sprite("ui/birth_certificate_card", Certificate());
}

}  // namespace make_assets
