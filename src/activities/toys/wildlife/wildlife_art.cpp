// The playground's other visitors, seen from above with their heads towards the top of the
// picture: the butterfly's body and wings, the birds' bodies, inner and outer wings and heads with
// their beaks in a few colourings, the hummingbirds' parts, the flower feeder and its store icon,
// the visitors' shadows, and their chirps, wing whirr and pecks.

#include "toy_art.h"

#include <algorithm>
#include <cmath>

#include "creature_parts.h"

namespace make_assets {

namespace {

const Rgba shade{0, 0, 0, 0.28f}, eye{0.05f, 0.05f, 0.05f, 1}, glint{1, 1, 1, 0.9f}, white{1, 1, 1, 1};

// ---- Butterfly

// One wing, its root at the right edge of the picture (the body): a big fore wing and a smaller
// hind wing with spots. The right wing is the same picture turned over.
PixelCanvas ButterflyWing() {
    const Rgba wing{0.98f, 0.55f, 0.15f, 1}, edge{0.25f, 0.12f, 0.05f, 1}, spot{1, 0.95f, 0.7f, 1};
    PixelCanvas c(64, 96);
    c.FillCircle(30, 34, 30, edge);
    c.FillCircle(30, 34, 26, wing);
    c.FillCircle(40, 70, 20, edge);
    c.FillCircle(40, 70, 16, wing);
    c.FillCircle(20, 24, 6, spot);
    c.FillCircle(34, 72, 5, spot);
    c.FillCircle(14, 40, 4, edge);
    return c;
}

PixelCanvas ButterflyBody() {
    const Rgba body{0.2f, 0.14f, 0.1f, 1};
    PixelCanvas c(16, 64);
    c.FillRoundedRect(5, 10, 11, 60, 3, body);
    c.FillCircle(8, 10, 5, body);
    c.Line(7, 6, 2, 0, 1.5f, body);
    c.Line(9, 6, 14, 0, 1.5f, body);
    return c;
}

PixelCanvas Shadow(int w, int h) {
    PixelCanvas c(w, h);
    c.FillCircle(float(w) / 2, float(h) / 2, float(std::min(w, h)) / 2 - 2, shade, 4);
    return c;
}

// ---- Birds

struct Plumage {
    const char* name;
    Rgba body, dark, belly, beak;
};

const Plumage plumages[] = {
    {"blue", {0.3f, 0.5f, 0.85f, 1}, {0.18f, 0.3f, 0.6f, 1}, {0.85f, 0.9f, 1, 1}, {0.98f, 0.75f, 0.2f, 1}},
    {"red", {0.85f, 0.28f, 0.22f, 1}, {0.55f, 0.15f, 0.12f, 1}, {1, 0.85f, 0.75f, 1}, {0.98f, 0.8f, 0.3f, 1}},
    {"brown",
     {0.6f, 0.45f, 0.3f, 1},
     {0.4f, 0.28f, 0.18f, 1},
     {0.95f, 0.88f, 0.75f, 1},
     {0.95f, 0.65f, 0.15f, 1}},
};

PixelCanvas BirdBody(const Plumage& p) {
    PixelCanvas c(48, 96);
    c.FillTriangle(24, 60, 8, 94, 40, 94, p.dark);  // tail
    EdgedRoundedRect(c, 6, 10, 42, 76, 18, 3, p.dark, p.body);
    c.FillRoundedRect(16, 20, 32, 60, 8, p.belly);
    return c;
}

// The inner wing, its root at the right edge; the outer wing hangs on from its left edge.
PixelCanvas BirdWingInner(const Plumage& p) {
    PixelCanvas c(64, 40);
    c.FillRoundedRect(0, 4, 64, 36, 14, p.dark);
    c.FillRoundedRect(3, 7, 62, 33, 12, p.body);
    return c;
}

PixelCanvas BirdWingOuter(const Plumage& p) {
    PixelCanvas c(64, 40);
    c.FillTriangle(64, 4, 64, 36, 0, 28, p.dark);
    c.FillTriangle(62, 8, 62, 32, 8, 26, p.body);
    for (int k = 0; k < 3; ++k) c.Line(60, 12 + float(k) * 7, 14 + float(k) * 6, 26, 1.5f, p.dark);
    return c;
}

PixelCanvas BirdHead(const Plumage& p) {
    PixelCanvas c(40, 56);
    c.FillTriangle(20, 0, 13, 18, 27, 18, p.beak);
    RingedCircle(c, 20, 32, 18, 3, p.dark, p.body);
    EyePair(c, 11, 29, 26, 4, eye, 1, 1.5f, glint);
    return c;
}

// ---- Hummingbirds

struct Hummer {
    const char* name;
    Rgba body, dark, throat;
};

const Hummer hummers[] = {
    {"green", {0.25f, 0.7f, 0.45f, 1}, {0.12f, 0.45f, 0.28f, 1}, {0.9f, 0.2f, 0.35f, 1}},
    {"violet", {0.55f, 0.35f, 0.8f, 1}, {0.35f, 0.2f, 0.55f, 1}, {0.3f, 0.85f, 0.9f, 1}},
    {"ruby", {0.75f, 0.3f, 0.35f, 1}, {0.5f, 0.15f, 0.2f, 1}, {0.98f, 0.85f, 0.3f, 1}},
};

PixelCanvas HummerBody(const Hummer& h) {
    PixelCanvas c(32, 80);
    c.FillTriangle(16, 50, 6, 80, 26, 80, h.dark);
    EdgedRoundedRect(c, 6, 8, 26, 60, 10, 2, h.dark, h.body);
    return c;
}

PixelCanvas HummerHead(const Hummer& h) {
    PixelCanvas c(32, 32);
    RingedCircle(c, 16, 16, 14, 2, h.dark, h.body);
    c.FillCircle(16, 24, 6, h.throat);
    c.FillCircle(9, 13, 3, eye);
    c.FillCircle(23, 13, 3, eye);
    return c;
}

PixelCanvas HummerWing(const Hummer& h) {
    PixelCanvas c(64, 24);
    c.FillRoundedRect(0, 4, 64, 20, 8, Rgba{h.dark.r, h.dark.g, h.dark.b, 0.7f});
    c.FillRoundedRect(4, 7, 62, 17, 5, Rgba{0.9f, 0.95f, 1, 0.5f});
    return c;
}

PixelCanvas HummerBeak() {
    PixelCanvas c(8, 48);
    c.FillTriangle(4, 0, 1, 48, 7, 48, Rgba{0.15f, 0.12f, 0.1f, 1});
    return c;
}

// ---- Feeder

// The flower feeder from above: red petals round a yellow centre with the feeding hole.
PixelCanvas Flower() {
    const Rgba petal{0.92f, 0.2f, 0.3f, 1}, petalDark{0.7f, 0.1f, 0.2f, 1}, centre{1, 0.85f, 0.25f, 1};
    PixelCanvas c(96, 96);
    for (int k = 0; k < 6; ++k) {
        const float a = float(k) * 6.2831853f / 6;
        c.FillCircle(48 + 26 * std::cos(a), 48 + 26 * std::sin(a), 20, petalDark);
        c.FillCircle(48 + 26 * std::cos(a), 48 + 26 * std::sin(a), 17, petal);
    }
    c.FillCircle(48, 48, 16, centre);
    c.FillCircle(48, 48, 5, Rgba{0.45f, 0.2f, 0.1f, 1});
    return c;
}

// The feeder's bottle under the flower: a glass jar of red nectar.
PixelCanvas Bottle() {
    PixelCanvas c(96, 96);
    c.FillCircle(48, 48, 44, Rgba{0.75f, 0.9f, 1, 0.6f});
    c.FillCircle(48, 48, 38, Rgba{0.95f, 0.3f, 0.35f, 0.85f});
    c.FillCircle(34, 32, 8, glint);
    return c;
}

PixelCanvas FeederIcon() {
    PixelCanvas c(128, 128);
    c.DrawCanvas(Bottle(), 8, 8, 120, 120);
    c.DrawCanvas(Flower(), 24, 24, 104, 104);
    c.DrawCanvas(HummerBody(hummers[0]), 86, 30, 104, 74);
    c.DrawCanvas(HummerHead(hummers[0]), 84, 20, 106, 42);
    return c;
}

// ---- Sounds

std::vector<Voice> Chirp(float hz, int notes) {
    std::vector<Voice> voices;
    for (int k = 0; k < notes; ++k)
        voices.push_back(
            Voice{Voice::Wave::Sine, hz * 1.2f, hz * 0.8f, 0.07f, float(k) * 0.1f, 0.35f, 0.004f, 0.04f});
    return voices;
}

std::vector<Voice> Whirr() {
    return {Voice{Voice::Wave::Noise, 300, 250, 0.6f, 0, 0.25f, 0.05f, 0.2f, 45, 0.6f}};
}

std::vector<Voice> Peck() {
    return {Voice{Voice::Wave::Noise, 2500, 1200, 0.04f, 0, 0.4f, 0.001f, 0.03f},
            Voice{Voice::Wave::Noise, 2500, 1200, 0.04f, 0.12f, 0.35f, 0.001f, 0.03f}};
}

}  // namespace

void DrawWildlifeArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    sprite("wildlife/butterfly_wing", ButterflyWing());
    sprite("wildlife/butterfly_body", ButterflyBody());
    sprite("wildlife/visitor_shadow", Shadow(64, 64));
    for (const Plumage& p : plumages) {
        const std::string base = std::string("wildlife/bird_") + p.name;
        sprite(base + "_body", BirdBody(p));
        sprite(base + "_wing_inner", BirdWingInner(p));
        sprite(base + "_wing_outer", BirdWingOuter(p));
        sprite(base + "_head", BirdHead(p));
    }
    for (const Hummer& h : hummers) {
        const std::string base = std::string("wildlife/hummingbird_") + h.name;
        sprite(base + "_body", HummerBody(h));
        sprite(base + "_head", HummerHead(h));
        sprite(base + "_wing", HummerWing(h));
    }
    sprite("wildlife/hummingbird_beak", HummerBeak());
    sprite("wildlife/feeder_flower", Flower());
    sprite("wildlife/feeder_bottle", Bottle());
    sprite("items/hummingbirdfeeder", FeederIcon());
    sound("wildlife/bird_chirp_0", Chirp(3200, 2), 601);
    sound("wildlife/bird_chirp_1", Chirp(2600, 3), 602);
    sound("wildlife/bird_chirp_2", Chirp(3800, 1), 603);
    sound("wildlife/bird_peck", Peck(), 604);
    sound("wildlife/hummingbird_chirp_0", Chirp(5200, 2), 605);
    sound("wildlife/hummingbird_chirp_1", Chirp(6000, 1), 606);
    sound("wildlife/hummingbird_whirr", Whirr(), 607);
}

const ToyArt art(2350, "the wildlife", DrawWildlifeArt);

}  // namespace make_assets
