// The boombox's pictures and sounds: its case (also its store icon), one light that the boombox
// tints, and three short dance tracks, each ending in a loud closing flourish.

#include "toy_art.h"

#include <cstdio>

namespace make_assets {

namespace {

const Rgba body{0.18f, 0.18f, 0.22f, 1}, rim{0.08f, 0.08f, 0.1f, 1}, silver{0.72f, 0.74f, 0.78f, 1},
    cone{0.3f, 0.3f, 0.34f, 1}, red{0.85f, 0.2f, 0.2f, 1}, white{1, 1, 1, 1}, glass{0.45f, 0.6f, 0.7f, 1};

// The case: two speakers either side of the tape window, the handle over the top. The light
// columns stand at its outer edges.
PixelCanvas BoomboxCase() {
    PixelCanvas c(128, 68);
    c.FillRoundedRect(1, 1, 127, 67, 8, rim);
    c.FillRoundedRect(3, 3, 125, 65, 7, body);
    for (float x : {36.0f, 92.0f}) {
        c.FillCircle(x, 30, 17, silver);
        c.FillCircle(x, 30, 14, cone);
        c.Ring(x, 30, 9, 2, silver);
        c.FillCircle(x, 30, 4, rim);
    }
    c.FillRoundedRect(54, 14, 74, 30, 2, glass);
    c.FillRoundedRect(54, 48, 74, 56, 2, silver);
    c.FillCircle(64, 10, 2, red);
    return c;
}

// One light, white so that the boombox tints it unlit grey or lit yellow.
PixelCanvas Light() {
    PixelCanvas c(16, 16);
    c.FillRoundedRect(0, 0, 16, 16, 3, white);
    return c;
}

// A dance track of `bars` bars at `beat` seconds a beat: a bass on each beat, a tune over it,
// then from `flourishAt` seconds a loud rising run and a held chord.
std::vector<Voice> Track(const float (&tune)[8], float bassHz, float beat, float flourishAt) {
    std::vector<Voice> voices;
    const int beats = int(flourishAt / beat);
    for (int i = 0; i < beats; ++i) {
        const float at = beat * float(i);
        voices.push_back(
            Voice{Voice::Wave::Triangle, bassHz, bassHz * 0.7f, 0.9f * beat, at, 0.55f, 0.005f, 0.1f});
        voices.push_back(Voice{Voice::Wave::Noise, 4000, 4000, 0.05f, at + beat / 2, 0.12f, 0.002f, 0.03f});
        const float hz = tune[i % 8];
        voices.push_back(Voice{Voice::Wave::Square, hz, hz, 0.8f * beat, at, 0.14f, 0.01f, 0.05f});
    }
    for (int i = 0; i < 8; ++i) {
        const float hz = tune[i] * 2;
        voices.push_back(
            Voice{Voice::Wave::Square, hz, hz, 0.12f, flourishAt + 0.1f * float(i), 0.3f, 0.005f, 0.04f});
    }
    for (float hz : {tune[0], tune[2], tune[4]})
        voices.push_back(Voice{Voice::Wave::Triangle, hz, hz, 0.9f, flourishAt + 0.8f, 0.45f, 0.01f, 0.4f});
    voices.push_back(
        Voice{Voice::Wave::Triangle, bassHz, bassHz, 0.9f, flourishAt + 0.8f, 0.8f, 0.01f, 0.4f});
    return voices;
}

}  // namespace

void DrawBoomboxArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    sprite("items/boombox", BoomboxCase());
    sprite("items/boombox_light", Light());
    // The closing flourishes begin at 6, 7 and 6 s (the boombox's template reads the same times).
    const float tunes[3][8] = {{523, 659, 784, 659, 587, 698, 880, 698},
                               {440, 523, 659, 523, 494, 587, 740, 587},
                               {392, 494, 587, 784, 659, 587, 494, 440}};
    sound("items/boombox_track_0", Track(tunes[0], 110, 0.25f, 6.0f), 55);
    sound("items/boombox_track_1", Track(tunes[1], 98, 0.3f, 7.0f), 56);
    sound("items/boombox_track_2", Track(tunes[2], 131, 0.2f, 6.0f), 57);
}

const ToyArt art(2360, "the boombox", DrawBoomboxArt);

}  // namespace make_assets
