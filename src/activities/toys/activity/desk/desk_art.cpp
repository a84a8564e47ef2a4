// The office desk's pictures and sounds: the desktop, its computer and keyboard, the drawer, the
// bell and the paper clip; the typing and scribbling loops and the bell's ding.

#include "toy_art.h"

namespace make_assets {

namespace {

const Rgba wood{0.62f, 0.43f, 0.25f, 1}, woodDark{0.42f, 0.28f, 0.15f, 1}, woodLight{0.72f, 0.53f, 0.33f, 1},
    metal{0.72f, 0.74f, 0.80f, 1}, metalDark{0.40f, 0.42f, 0.48f, 1}, screenBlue{0.35f, 0.62f, 0.88f, 1},
    casing{0.22f, 0.24f, 0.28f, 1}, keyWhite{0.92f, 0.92f, 0.88f, 1}, gold{0.95f, 0.78f, 0.22f, 1},
    goldDark{0.70f, 0.52f, 0.10f, 1};

// The desktop seen from above, 40 by 24 units: a wooden top with a darker rim and a line of grain.
PixelCanvas Desktop() {
    PixelCanvas c(160, 96);
    c.FillRoundedRect(0, 0, 160, 96, 6, woodDark);
    c.FillRoundedRect(4, 4, 156, 92, 4, wood);
    for (int line = 0; line < 5; ++line)
        c.Line(10, 14 + 17.0f * float(line), 150, 16 + 17.0f * float(line), 1.2f, woodLight);
    return c;
}

PixelCanvas Computer() {
    PixelCanvas c(40, 40);
    c.FillRoundedRect(0, 0, 40, 40, 4, casing);
    c.FillRoundedRect(4, 4, 36, 30, 2, screenBlue);
    c.Line(8, 10, 26, 10, 1.5f, keyWhite);
    c.Line(8, 16, 30, 16, 1.5f, keyWhite);
    c.Line(8, 22, 20, 22, 1.5f, keyWhite);
    return c;
}

PixelCanvas Keyboard() {
    PixelCanvas c(12, 32);
    c.FillRoundedRect(0, 0, 12, 32, 2, metalDark);
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 2; ++col)
            c.FillRoundedRect(2 + 5.0f * float(col), 2 + 4.2f * float(row), 5 + 5.0f * float(col),
                              5 + 4.2f * float(row), 0.5f, keyWhite);
    return c;
}

PixelCanvas Drawer() {
    PixelCanvas c(32, 24);
    c.FillRoundedRect(0, 0, 32, 24, 2, woodDark);
    c.FillRoundedRect(2, 2, 30, 22, 1.5f, woodLight);
    c.FillRoundedRect(11, 2, 21, 6, 1.5f, metal);  // the handle at the top edge
    return c;
}

PixelCanvas Bell() {
    PixelCanvas c(32, 32);
    c.FillCircle(16, 16, 15, goldDark);
    c.FillCircle(16, 16, 12, gold);
    c.FillCircle(16, 16, 4, metal);
    return c;
}

PixelCanvas PaperClip() {
    PixelCanvas c(32, 16);
    c.Ring(10, 8, 6, 2, metal);
    c.Ring(22, 8, 6, 2, metal);
    c.Line(10, 2, 22, 2, 2, metal);
    c.Line(10, 14, 22, 14, 2, metal);
    return c;
}

}  // namespace

void DrawDeskArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    sprite("items/officedesk", Desktop());
    sprite("items/desk_computer", Computer());
    sprite("items/desk_keyboard", Keyboard());
    sprite("items/desk_drawer", Drawer());
    sprite("items/desk_bell", Bell());
    sprite("items/desk_paperclip", PaperClip());
    // Typing: a run of key clicks of slightly different pitch, looped by the desk.
    std::vector<Voice> typing;
    for (int i = 0; i < 10; ++i)
        typing.push_back(Voice{Voice::Wave::Noise, 2500 + 150.0f * float(i % 4), 2500, 0.025f,
                               0.09f * float(i) + 0.02f * float(i % 3), 0.35f, 0.001f, 0.015f});
    typing.push_back(Voice{Voice::Wave::Sine, 0, 0, 0.05f, 0.95f, 0.0f});
    sound("items/desk_typing", typing, 80);
    // Scribbling: soft noise that swells and fades with the pen's strokes.
    sound("items/desk_scribble",
          {Voice{Voice::Wave::Noise, 1200, 1200, 1.2f, 0, 0.18f, 0.05f, 0.1f, 6, 0.7f}}, 81);
    // The bell: a bright ding with a long ring.
    sound("items/desk_bell",
          {Voice{Voice::Wave::Sine, 2093, 2093, 1.0f, 0, 0.45f, 0.002f, 0.9f, 0, 0, 5, 0.003f},
           Voice{Voice::Wave::Sine, 4186, 4186, 0.5f, 0, 0.15f, 0.002f, 0.45f}},
          82);
}

const ToyArt art(2050, "the office desk", DrawDeskArt);

}  // namespace make_assets
