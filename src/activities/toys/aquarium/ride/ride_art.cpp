// The pictures and sounds of the spinning ride, seen from above: the platform, the turning section,
// a seat's floor and rim, a door, the sign and a rim light; a fairground tune of about 20 s for the
// ride, a creak for a door opening, a thud for one closing and a falling whistle for the stop.

#include "toy_art.h"

#include <cmath>

namespace make_assets {
namespace {

constexpr float Pi = 3.14159265f;
constexpr Rgba Platform{0.45f, 0.47f, 0.55f, 1};
constexpr Rgba PlatformEdge{0.30f, 0.31f, 0.38f, 1};
constexpr Rgba Red{0.86f, 0.22f, 0.24f, 1};
constexpr Rgba Cream{0.98f, 0.93f, 0.80f, 1};
constexpr Rgba Gold{0.95f, 0.75f, 0.20f, 1};
constexpr Rgba Blue{0.22f, 0.42f, 0.78f, 1};
constexpr Rgba White{1, 1, 1, 1};

// The round platform under the ride, 54 units across at 6 pixels a unit.
PixelCanvas Base() {
    PixelCanvas c(324, 324);
    c.FillCircle(162, 162, 161, PlatformEdge);
    c.FillCircle(162, 162, 153, Platform);
    for (int i = 0; i < 24; ++i) {
        const float a = float(i) / 24 * 2 * Pi;
        c.Line(162 + 120 * std::cos(a), 162 + 120 * std::sin(a), 162 + 150 * std::cos(a),
               162 + 150 * std::sin(a), 2, PlatformEdge);
    }
    return c;
}

// The turning section, 52 units across: red and cream wedges round a golden hub.
PixelCanvas Section() {
    PixelCanvas c(312, 312);
    c.FillCircle(156, 156, 155, Red);
    for (int i = 0; i < 16; i += 2) {
        const float a0 = float(i) / 16 * 2 * Pi, a1 = float(i + 1) / 16 * 2 * Pi;
        c.FillTriangle(156, 156, 156 + 150 * std::cos(a0), 156 + 150 * std::sin(a0), 156 + 150 * std::cos(a1),
                       156 + 150 * std::sin(a1), Cream);
    }
    c.Ring(156, 156, 152, 5, Gold);
    c.FillCircle(156, 156, 26, Gold);
    return c;
}

// A seat's floor, 16 units across: blue with a white stripe, so that one sees it stays level.
PixelCanvas SeatFloor() {
    PixelCanvas c(96, 96);
    c.FillCircle(48, 48, 47, Blue);
    c.FillRoundedRect(6, 42, 90, 54, 4, {0.85f, 0.90f, 1, 1});
    return c;
}

// A seat's rim, 18 units across: a golden ring; its door fills the gap at the bottom.
PixelCanvas SeatRim() {
    PixelCanvas c(108, 108);
    c.Ring(54, 54, 50, 6, Gold);
    c.FillRoundedRect(36, 96, 72, 108, 2, {0, 0, 0, 0});
    return c;
}

// A door panel, 5.6 by 1.2 units.
PixelCanvas Door() {
    PixelCanvas c(56, 12);
    c.FillRoundedRect(0, 0, 56, 12, 5, {0.60f, 0.12f, 0.14f, 1});
    c.FillRoundedRect(3, 3, 53, 9, 3, Red);
    return c;
}

// The sign on the hub: a star.
PixelCanvas Sign() {
    PixelCanvas c(72, 72);
    c.FillCircle(36, 36, 35, White);
    for (int i = 0; i < 5; ++i) {
        const float a = -Pi / 2 + float(i) * 2 * Pi / 5, b = a + 2 * Pi / 5 * 2;
        c.FillTriangle(36, 36, 36 + 30 * std::cos(a), 36 + 30 * std::sin(a), 36 + 30 * std::cos(b),
                       36 + 30 * std::sin(b), Red);
    }
    c.FillCircle(36, 36, 11, Red);
    return c;
}

// A rim light: a white bulb that the ride tints lit or unlit.
PixelCanvas Light() {
    PixelCanvas c(24, 24);
    c.FillCircle(12, 12, 11.5f, {0.85f, 0.85f, 0.85f, 1});
    c.FillCircle(12, 12, 9, White);
    c.FillCircle(9, 9, 3, {1, 1, 1, 1});
    return c;
}

Voice Note(float hz, float at, float length, float volume, Voice::Wave wave) {
    Voice v;
    v.wave = wave;
    v.startHz = v.endHz = hz;
    v.delay = at;
    v.seconds = length;
    v.volume = volume;
    v.attack = 0.01f;
    v.release = 0.06f;
    return v;
}

// A waltz for the ride: an oom-pah-pah under a tune that climbs and falls, 20 s.
std::vector<Voice> Music() {
    std::vector<Voice> voices;
    const float beat = 0.4f;
    const float bass[] = {131, 98, 110, 87};
    const float chord[] = {262, 196, 220, 175};
    const float tune[] = {523, 587, 659, 784, 659, 587, 523, 440, 494, 523, 587, 523, 392, 440, 494, 523};
    const int bars = 16;
    for (int bar = 0; bar < bars; ++bar) {
        const float t = float(bar) * 3 * beat;
        const int k = bar % 4;
        voices.push_back(Note(bass[k], t, beat * 0.9f, 0.22f, Voice::Wave::Triangle));
        voices.push_back(Note(chord[k] * 1.5f, t + beat, beat * 0.5f, 0.08f, Voice::Wave::Square));
        voices.push_back(Note(chord[k] * 1.5f, t + 2 * beat, beat * 0.5f, 0.08f, Voice::Wave::Square));
        voices.push_back(Note(tune[bar], t, beat * 2.6f, 0.16f, Voice::Wave::Sine));
    }
    voices.push_back(Note(262, float(bars) * 3 * beat, 0.8f, 0.25f, Voice::Wave::Triangle));
    return voices;
}

}  // namespace

void DrawRideArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    sprite("items/ride_base", Base());
    sprite("items/ride_section", Section());
    sprite("items/ride_seat_floor", SeatFloor());
    sprite("items/ride_seat_rim", SeatRim());
    sprite("items/ride_door", Door());
    sprite("items/ride_sign", Sign());
    sprite("items/ride_light", Light());

    sound("items/ride_music", Music(), 5401);
    Voice creak = Note(320, 0, 0.35f, 0.25f, Voice::Wave::Square);
    creak.endHz = 520;
    creak.vibratoHz = 18;
    creak.vibratoDepth = 0.05f;
    sound("items/ride_door_open", {creak}, 5402);
    Voice thud = Note(140, 0, 0.18f, 0.4f, Voice::Wave::Triangle);
    thud.endHz = 80;
    Voice click = Note(0, 0.02f, 0.05f, 0.15f, Voice::Wave::Noise);
    sound("items/ride_door_close", {thud, click}, 5403);
    Voice whistle = Note(900, 0, 1.0f, 0.25f, Voice::Wave::Sine);
    whistle.endHz = 300;
    sound("items/ride_stop", {whistle}, 5404);
}

const ToyArt art(2370, "the spinning ride", DrawRideArt);

}  // namespace make_assets
