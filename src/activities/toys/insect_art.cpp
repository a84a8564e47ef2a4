// The two insect kinds' pictures and sounds: each kind's abdomen, thorax, wing, head, antenna
// stalk and splatter, seen from above with the head towards the top of the picture, and their
// chirps and squashes.

#include "toy_art.h"

#include "creature_parts.h"

namespace make_assets {

namespace {

struct Kind {
    const char* name;
    Rgba body, bodyDark, stripe, wing, splat;
    float chirpHz;
};

const Kind kinds[] = {
    {"mpomopopl",
     {0.22f, 0.58f, 0.26f, 1},
     {0.12f, 0.38f, 0.15f, 1},
     {0.55f, 0.8f, 0.3f, 1},
     {0.8f, 0.93f, 0.85f, 0.55f},
     {0.45f, 0.6f, 0.15f, 0.85f},
     4200},
    {"impapopopl",
     {0.34f, 0.28f, 0.64f, 1},
     {0.2f, 0.16f, 0.42f, 1},
     {0.85f, 0.55f, 0.2f, 1},
     {0.85f, 0.85f, 0.98f, 0.55f},
     {0.4f, 0.3f, 0.5f, 0.85f},
     5600},
};
const Rgba eye{0.05f, 0.05f, 0.05f, 1}, glint{1, 1, 1, 0.9f}, leg{0.1f, 0.1f, 0.1f, 1};

// The abdomen: a rounded body with two stripes and three pairs of legs out to the sides.
PixelCanvas Abdomen(const Kind& k) {
    PixelCanvas c(64, 96);
    for (int pair = 0; pair < 3; ++pair) {
        const float y = 22 + float(pair) * 18;
        c.Line(32, y, 4, y - 10 + float(pair) * 8, 3, leg);
        c.Line(32, y, 60, y - 10 + float(pair) * 8, 3, leg);
    }
    EdgedRoundedRect(c, 12, 4, 52, 92, 20, 3, k.bodyDark, k.body);
    c.FillRoundedRect(15, 40, 49, 47, 3, k.stripe);
    c.FillRoundedRect(15, 60, 49, 66, 3, k.stripe);
    return c;
}

PixelCanvas Thorax(const Kind& k) {
    PixelCanvas c(48, 32);
    c.FillRoundedRect(2, 2, 46, 30, 12, k.bodyDark);
    c.FillRoundedRect(5, 5, 43, 27, 10, k.body);
    return c;
}

PixelCanvas Wing(const Kind& k) {
    PixelCanvas c(32, 64);
    c.FillRoundedRect(4, 2, 28, 62, 12, k.wing);
    c.Line(16, 6, 16, 58, 1.5f, Rgba{1, 1, 1, 0.5f});
    return c;
}

// The head with its two eyes looking forward.
PixelCanvas Head(const Kind& k) {
    PixelCanvas c(48, 48);
    RingedCircle(c, 24, 26, 21, 3, k.bodyDark, k.body);
    EyePair(c, 14, 34, 16, 7, eye, 2, 2, glint);
    return c;
}

PixelCanvas Antenna() {
    PixelCanvas c(32, 8);
    c.FillRoundedRect(0, 2, 32, 6, 2, leg);
    return c;
}

// The splatter: a blot with drops around it.
PixelCanvas Splatter(const Kind& k) {
    PixelCanvas c(96, 96);
    c.FillCircle(48, 48, 26, k.splat, 3);
    const float drops[][3] = {{18, 30, 7}, {76, 24, 6}, {82, 62, 8}, {24, 74, 6}, {50, 12, 5}, {56, 86, 6}};
    for (const auto& d : drops) c.FillCircle(d[0], d[1], d[2], k.splat, 2);
    c.FillCircle(44, 44, 10, Rgba{k.bodyDark.r, k.bodyDark.g, k.bodyDark.b, 0.6f}, 4);
    return c;
}

std::vector<Voice> Chirp(float hz, float offset) {
    std::vector<Voice> voices;
    for (int k = 0; k < 3; ++k)
        voices.push_back(Voice{Voice::Wave::Sine, hz + offset, hz * 0.96f + offset, 0.06f, float(k) * 0.09f,
                               0.25f, 0.005f, 0.02f, 60, 0.6f});
    return voices;
}

std::vector<Voice> Squash(float pitch) {
    return {Voice{Voice::Wave::Noise, 800, 200, 0.12f, 0, 0.5f, 0.002f, 0.08f},
            Voice{Voice::Wave::Sine, pitch, pitch * 0.4f, 0.1f, 0, 0.3f, 0.002f, 0.06f}};
}

// A new insect arriving: a low buzz of wings that rises and fades.
std::vector<Voice> Arrival() {
    return {Voice{Voice::Wave::Square, 180, 260, 0.45f, 0, 0.18f, 0.05f, 0.2f, 30, 0.5f},
            Voice{Voice::Wave::Sine, 360, 520, 0.45f, 0, 0.2f, 0.05f, 0.2f, 30, 0.5f}};
}

}  // namespace

void DrawInsectArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    uint32_t seed = 91;
    for (const Kind& k : kinds) {
        const std::string base = std::string("wildlife/") + k.name;
        sprite(base + "_abdomen", Abdomen(k));
        sprite(base + "_thorax", Thorax(k));
        sprite(base + "_wing", Wing(k));
        sprite(base + "_head", Head(k));
        sprite(base + "_antenna", Antenna());
        sprite(base + "_splatter", Splatter(k));
        sound(base + "_chirp_0", Chirp(k.chirpHz, 0), seed++);
        sound(base + "_chirp_1", Chirp(k.chirpHz, 400), seed++);
        sound(base + "_squash_0", Squash(300), seed++);
        sound(base + "_squash_1", Squash(220), seed++);
    }
    sound("wildlife/insect_arrival", Arrival(), seed++);
}

const ToyArt art(2340, "the insects", DrawInsectArt);

}  // namespace make_assets
