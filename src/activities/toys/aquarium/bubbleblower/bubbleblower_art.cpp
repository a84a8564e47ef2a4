// The bubble blower's pictures and sounds: the fish (also its store icon), its shadow, one
// bubble, three pops and the switch-on and switch-off sounds.

#include "toy_art.h"

namespace make_assets {

namespace {

const Rgba orange{1, 0.55f, 0.2f, 1}, darkOrange{0.85f, 0.35f, 0.1f, 1}, white{1, 1, 1, 1},
    eye{0.1f, 0.1f, 0.12f, 1}, shadow{0, 0, 0, 0.3f}, bubbleRim{0.85f, 0.95f, 1, 0.9f},
    bubbleFill{0.75f, 0.9f, 1, 0.25f}, shine{1, 1, 1, 0.9f};

// The fish from above, its mouth up (towards the top of the picture) where the bubbles leave.
PixelCanvas Fish(Rgba body, Rgba fin, bool withFace) {
    PixelCanvas c(64, 64);
    c.FillCircle(32, 30, 16, body);
    c.FillCircle(32, 20, 12, body);
    c.FillRoundedRect(22, 44, 42, 60, 6, fin);
    c.FillRoundedRect(8, 28, 20, 36, 4, fin);
    c.FillRoundedRect(44, 28, 56, 36, 4, fin);
    if (withFace) {
        c.FillCircle(25, 16, 4, white);
        c.FillCircle(39, 16, 4, white);
        c.FillCircle(25, 15, 2, eye);
        c.FillCircle(39, 15, 2, eye);
        c.FillCircle(32, 6, 3, darkOrange);
    }
    return c;
}

PixelCanvas Bubble() {
    PixelCanvas c(32, 32);
    c.FillCircle(16, 16, 15, bubbleRim);
    c.FillCircle(16, 16, 13, bubbleFill);
    c.FillCircle(11, 10, 3, shine);
    return c;
}

std::vector<Voice> Pop(float hz) {
    return {Voice{Voice::Wave::Sine, hz, hz * 0.4f, 0.06f, 0, 0.5f, 0.001f, 0.04f},
            Voice{Voice::Wave::Noise, 3000, 3000, 0.03f, 0, 0.15f, 0.001f, 0.02f}};
}

}  // namespace

void DrawBubbleBlowerArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    sprite("items/bubbleblower", Fish(orange, darkOrange, true));
    sprite("items/bubbleblower_fish", Fish(orange, darkOrange, true));
    sprite("items/bubbleblower_shadow", Fish(shadow, shadow, false));
    sprite("items/bubbleblower_bubble", Bubble());
    sound("items/bubbleblower_pop_0", Pop(900), 70);
    sound("items/bubbleblower_pop_1", Pop(1100), 71);
    sound("items/bubbleblower_pop_2", Pop(750), 72);
    sound("items/bubbleblower_on", {Voice{Voice::Wave::Sine, 400, 800, 0.25f, 0, 0.4f, 0.01f, 0.08f}}, 73);
    sound("items/bubbleblower_off", {Voice{Voice::Wave::Sine, 800, 400, 0.25f, 0, 0.4f, 0.01f, 0.08f}}, 74);
}

const ToyArt art(2320, "the bubble blower", DrawBubbleBlowerArt);

}  // namespace make_assets
