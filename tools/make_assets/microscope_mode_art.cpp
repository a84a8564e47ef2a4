/*
 * Paints each picture back to front on its own transparent PixelCanvas and passes it to the sprite
 * sink under its asset name. Sounds go the same way, as a list of Voice values with a name and a
 * seed. No picture depends on another and nothing is kept between calls. Canvases and voice lists
 * are temporaries passed by const reference, so a sink that needs one after it returns must copy
 * it.
 */
#include "microscope_mode_art.h"

#include <cmath>

namespace make_assets {

namespace {

void DrawDish(const MicroscopeModeSpriteSink& sprite) {
    // Dark-field water lit from below: a deep blue-green, a little brighter in the middle, inside
    // a pale glass rim, so that the light microbes stand out.
    constexpr int s = 512;
    PixelCanvas canvas(s, s);
    const float c = s / 2.0f, r = s / 2.0f - 4;
    // The discs shrink from radius 252 at ring 0 to 12.6 at ring 47, and each covers the middle of
    // the one before, which leaves thin bands of slowly changing colour. Painted from small to
    // large, the last disc would hide the rest. Dividing by 47 makes f reach exactly 1.
    for (int ring = 0; ring < 48; ++ring) {
        const float f = float(ring) / 47.0f;
        const Rgba water{0.05f + 0.1f * f, 0.16f + 0.14f * f, 0.2f + 0.14f * f, 1};
        canvas.FillCircle(c, c, r * (1 - 0.95f * f), water);
    }
    canvas.Ring(c, c, r - 6, 10, {0.85f, 0.93f, 0.95f, 0.9f});
    // This dark line spans radii 249.5 to 252.5 and overlaps the pale rim's 241 to 251, so it has
    // to be painted second.
    canvas.Ring(c, c, r - 1, 3, {0.3f, 0.4f, 0.45f, 1});
    sprite("microscope/dish", canvas);
}

void DrawEgg(const MicroscopeModeSpriteSink& sprite) {
    // A clear jelly shell with a bright rim and a highlight.
    constexpr int s = 128;
    PixelCanvas canvas(s, s);
    // The low alpha keeps the shell see-through; the rim painted next ends at 60.5, where this
    // disc's soft edge also ends.
    canvas.FillCircle(64, 64, 60, {0.9f, 0.97f, 1, 0.35f});
    canvas.Ring(64, 64, 58, 5, {0.95f, 1, 1, 0.9f});
    canvas.FillCircle(44, 86, 12, {1, 1, 1, 0.7f});
    sprite("microscope/egg", canvas);
}

void DrawFoodAndBubble(const MicroscopeModeSpriteSink& sprite) {
    {
        constexpr int s = 32;
        PixelCanvas canvas(s, s);
        canvas.FillCircle(16, 16, 14, {0.55f, 0.38f, 0.18f, 1});
        canvas.FillCircle(12, 20, 5, {0.8f, 0.62f, 0.35f, 1});
        sprite("microscope/food", canvas);
    }
    {
        constexpr int s = 32;
        PixelCanvas canvas(s, s);
        canvas.Ring(16, 16, 13, 2.5f, {1, 1, 1, 0.9f});
        canvas.FillCircle(11, 21, 3, {1, 1, 1, 0.8f});
        sprite("microscope/bubble", canvas);
    }
    {
        // Three thin white rings, tinted by the marker: blue over the unhealthy, red over the dead.
        constexpr int s = 128;
        PixelCanvas canvas(s, s);
        canvas.Ring(64, 64, 60, 4, {1, 1, 1, 1});
        canvas.Ring(64, 64, 50, 3, {1, 1, 1, 0.7f});
        canvas.Ring(64, 64, 41, 2, {1, 1, 1, 0.45f});
        sprite("microscope/ring", canvas);
    }
}

void DrawWhirl(const MicroscopeModeSpriteSink& sprite) {
    // A dark whirlpool: a shaded disc with three pale arms winding into its middle.
    constexpr int s = 128;
    PixelCanvas canvas(s, s);
    for (int ring = 0; ring < 24; ++ring) {
        const float f = float(ring) / 23.0f;
        // At alpha 0.85 the discs add up: one layer lets 15% through, two about 2%, so the whirl
        // is slightly see-through only near its edge.
        canvas.FillCircle(64, 64, 62 * (1 - 0.9f * f),
                          {0.1f - 0.06f * f, 0.22f - 0.12f * f, 0.3f - 0.15f * f, 0.85f});
    }
    for (int arm = 0; arm < 3; ++arm)
        for (int i = 0; i < 40; ++i) {
            const float t = float(i) / 39.0f;
            // 2.0944 radians is a third of a turn, which spaces the arms evenly. Along an arm t
            // turns it 5 radians further while the distance falls from 58 to 0, so all three meet
            // in the middle.
            const float a = 2.0944f * float(arm) + 5.0f * t;
            const float r = 58 * (1 - t);
            canvas.FillCircle(64 + r * std::cos(a), 64 + r * std::sin(a), 2.5f + 3 * (1 - t),
                              {0.7f, 0.9f, 0.95f, 0.5f});
        }
    canvas.Ring(64, 64, 60, 3, {0.75f, 0.92f, 0.98f, 0.8f});
    sprite("microscope/whirl", canvas);
}

void MakeSounds(const MicroscopeModeSoundSink& sound) {
    using W = Voice::Wave;
    // The index varies both the voice and the seed: pop_1 gets 650 and seed 11, pop_2 gets 800 and
    // seed 12. Seeds differ between all the sounds here.
    for (int i = 1; i <= 2; ++i)
        sound("microscope/pop_" + std::to_string(i),
              {Voice{W::Sine, 500.0f + 150.0f * float(i), 1400, 0.09f, 0, 0.5f, 0.002f, 0.06f}},
              10u + uint32_t(i));
    for (int i = 1; i <= 2; ++i)
        sound("microscope/food_" + std::to_string(i),
              {Voice{W::Triangle, 900.0f - 120.0f * float(i), 300, 0.12f, 0, 0.4f, 0.002f, 0.08f}},
              20u + uint32_t(i));
    sound("microscope/dead_1", {Voice{W::Triangle, 330, 160, 0.7f, 0, 0.4f, 0.02f, 0.4f}}, 31);
    sound("microscope/egg",
          {Voice{W::Sine, 1320, 1320, 0.25f, 0, 0.3f, 0.005f, 0.2f},
           Voice{W::Sine, 1760, 1760, 0.3f, 0.08f, 0.25f, 0.005f, 0.25f}},
          32);
    sound("microscope/scale_out", {Voice{W::Sine, 700, 120, 0.35f, 0, 0.4f, 0.005f, 0.2f}}, 33);
    sound("microscope/leave",
          {Voice{W::Noise, 400, 400, 0.5f, 0, 0.25f, 0.1f, 0.3f},
           Voice{W::Sine, 400, 1200, 0.5f, 0, 0.3f, 0.05f, 0.3f}},
          34);
    sound("microscope/sucker",
          {Voice{W::Noise, 300, 300, 0.6f, 0, 0.2f, 0.2f, 0.3f},
           Voice{W::Sine, 180, 90, 0.6f, 0, 0.25f, 0.2f, 0.3f}},
          36);
    sound("microscope/sucker_out", {Voice{W::Sine, 200, 900, 0.25f, 0, 0.35f, 0.005f, 0.15f}}, 37);
    // A slow, quiet loop of four notes.
    std::vector<Voice> tune;
    const float notes[] = {392, 494, 440, 330};
    // Eight voices run through the four notes twice, as i % 4 wraps: i = 5 takes 494 again.
    for (int i = 0; i < 8; ++i)
        tune.push_back(
            Voice{W::Sine, notes[i % 4], notes[i % 4], 0.9f, 1.0f * float(i), 0.18f, 0.15f, 0.5f, 4, 0.1f});
    sound("microscope/music", tune, 35);
}

}  // namespace

void DrawMicroscopeModeArt(const MicroscopeModeSpriteSink& sprite, const MicroscopeModeSoundSink& sound) {
    DrawDish(sprite);
    DrawEgg(sprite);
    DrawFoodAndBubble(sprite);
    DrawWhirl(sprite);
    MakeSounds(sound);
}

}  // namespace make_assets
