#include "intro_art.h"

#include <cmath>
#include <cstdio>

#include "base/records/genetics_values.h"
#include "base/storage/amoeba_file.h"
#include "engine/storage/nrbf.h"
#include "pixel_canvas.h"
#include "sound_synth.h"

namespace make_assets {

namespace {

// A small fixed generator, so the sky comes out the same on every build.
struct Dice {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / 16777216.0f;
    }
};

float NoteHz(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, float(semitonesFromA4) / 12.0f);
}

// Four bars of a slow, floating loop: a soft pad on each chord, a low root and a plucked
// arpeggio above. A minor, F, C, G; 2.4 s a bar, so the loop lasts 9.6 s.
std::vector<Voice> Music() {
    constexpr float bar = 2.4f;
    constexpr float step = bar / 8.0f;
    const int chords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}};  // from A4
    std::vector<Voice> voices;
    for (int b = 0; b < 4; ++b) {
        const float at = float(b) * bar;
        for (int tone : chords[b]) {
            const float hz = NoteHz(tone - 12);
            voices.push_back(Voice{Voice::Wave::Triangle, hz, hz, bar, at, 0.07f, 0.6f, 0.7f, 0.5f, 0.25f});
        }
        const float root = NoteHz(chords[b][0] - 24);
        voices.push_back(Voice{Voice::Wave::Sine, root, root, bar, at, 0.22f, 0.05f, 0.6f});
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int s = 0; s < 8; ++s) {
            const int tone = chords[b][pattern[s]] + (s >= 4 ? 12 : 0);
            const float hz = NoteHz(tone);
            voices.push_back(Voice{Voice::Wave::Sine, hz, hz, step * 1.6f, at + float(s) * step, 0.09f,
                                   0.005f, step * 1.2f, 0, 0, 5, 0.003f});
        }
    }
    return voices;
}

// A soft burst: a falling thump under a rush of noise that dies away.
std::vector<Voice> Explosion() {
    return {Voice{Voice::Wave::Sine, 110, 38, 1.1f, 0, 0.7f, 0.005f, 0.9f},
            Voice{Voice::Wave::Noise, 2400, 300, 1.2f, 0, 0.45f, 0.004f, 1.0f},
            Voice{Voice::Wave::Noise, 6000, 1500, 0.35f, 0, 0.2f, 0.002f, 0.3f}};
}

// Pond water seen up close: deep blue-green, lighter towards the top, with soft out-of-focus
// specks of light and a few sharp ones.
PixelCanvas Sky() {
    PixelCanvas sky(640, 360);
    sky.FillVerticalGradientRoundedRect(0, 0, 640, 360, 0, {0.05f, 0.22f, 0.30f, 1},
                                        {0.01f, 0.05f, 0.10f, 1});
    Dice dice{20260101u};
    // Each out-of-focus speck is a stack of faint discs, densest in the middle.
    for (int i = 0; i < 28; ++i) {
        const float x = dice.Next() * 640, y = dice.Next() * 360, r = 12 + dice.Next() * 40;
        const float alpha = 0.012f + 0.016f * dice.Next();
        for (int ring = 1; ring <= 6; ++ring)
            sky.FillCircle(x, y, r * float(ring) / 6.0f, {0.45f, 0.85f, 0.80f, alpha}, 2.0f);
    }
    for (int i = 0; i < 60; ++i) {
        const float x = dice.Next() * 640, y = dice.Next() * 360;
        sky.FillCircle(x, y, 0.8f + dice.Next() * 1.4f, {0.80f, 0.97f, 0.92f, 0.5f + 0.4f * dice.Next()});
    }
    return sky;
}

struct IntroGenes {
    float aspect, sphereScale, eyeScale, pupil;
    int eyes;
    Float4 body, pupilColour;
};

// The genes of the intro's five amoebas, in the order the intro places them.
std::vector<GeneticsValues> Genes() {
    const IntroGenes looks[] = {
        {1.6f, 1.00f, 0.50f, 0.30f, 2, Float4(0.40f, 0.85f, 0.55f, 1), Float4(0.05f, 0.05f, 0.10f, 1)},
        {1.3f, 0.85f, 0.45f, 0.35f, 2, Float4(0.95f, 0.55f, 0.70f, 1), Float4(0.10f, 0.05f, 0.10f, 1)},
        {2.0f, 0.75f, 0.40f, 0.30f, 1, Float4(0.98f, 0.72f, 0.30f, 1), Float4(0.10f, 0.08f, 0.02f, 1)},
        {1.5f, 1.10f, 0.55f, 0.25f, 2, Float4(0.45f, 0.65f, 1.00f, 1), Float4(0.02f, 0.04f, 0.12f, 1)},
        {1.8f, 0.90f, 0.45f, 0.30f, 3, Float4(0.70f, 0.50f, 0.95f, 1), Float4(0.06f, 0.02f, 0.10f, 1)},
    };
    std::vector<GeneticsValues> all;
    int n = 0;
    for (const IntroGenes& look : looks) {
        GeneticsValues g;
        g.gender = n % 2 == 0 ? Gender::Female : Gender::Male;
        g.bodyAspectRatio = look.aspect;
        g.anchorSpacing = 0.25f;
        g.naturalGrowthRate = 0.5f;
        g.speedMultiplier = 0.5f;
        g.relativeSphereScale = look.sphereScale;
        g.lumberingMovementsFactor = 0.5f;
        g.eyeScale = look.eyeScale;
        g.eyeBlinkRate = 0.5f;
        g.eyePupilRadius = look.pupil;
        g.relativeEyeSeparation = 0.5f;
        g.eyelidDarknessFactor = 0.85f;
        g.numberOfEyes = look.eyes;
        g.relativeEyeToNoseDistance = 1.0f;
        g.undulationFactor = 0.3f;
        g.bodyStiffness = 0.4f;
        g.appendageProbability = 0.5f;
        g.defaultAppendageDepth = 3;
        g.defaultAppendageStretch = 0.4f;
        g.defaultAppendageScaleFactor = 0.55f;
        g.appendageRigidity = 0.5f;
        g.headPointiness = 0.2f;
        g.tailPointiness = 0.3f;
        g.pudginess = 0.5f;
        g.overeater = 0.5f;
        g.bodyColor = look.body;
        g.eyePupilColor = look.pupilColour;
        all.push_back(g);
        ++n;
    }
    return all;
}

}  // namespace

bool MakeIntroAssets(const AssetSink& write) {
    write("sounds/intro/music.wav", EncodeWav(Render(Music(), 11)));
    write("sounds/intro/explosion.wav", EncodeWav(Render(Explosion(), 29)));
    std::string error;
    const std::vector<uint8_t> sky = Sky().EncodePng(error);
    if (sky.empty()) {
        std::fprintf(stderr, "make_assets: cannot encode the intro's sky: %s\n", error.c_str());
        return false;
    }
    write("sprites/intro/sky.png", sky);
    int n = 0;
    for (const GeneticsValues& genes : Genes())
        write("text/intro/genetics/amoeba_" + std::to_string(++n) + ".txt",
              engine::nrbf::Encode(genes, AmoebaFile::recordLibraryName));
    return true;
}

}  // namespace make_assets
