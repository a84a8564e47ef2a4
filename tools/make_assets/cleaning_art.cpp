/*
 * Paints four small pictures and describes one sound, handing each to the caller's sink under a
 * name that starts with items/. The painters scale their shapes from the canvas width alone, so
 * they expect a square canvas. Later shapes cover earlier ones, which is why shade comes before
 * body and body before highlight.
 */
#include "cleaning_art.h"

namespace make_assets {
namespace {

constexpr Rgba SoapPink{0.98f, 0.72f, 0.82f, 1};
constexpr Rgba SoapShade{0.86f, 0.55f, 0.68f, 1};
constexpr Rgba Plastic{0.35f, 0.7f, 0.95f, 1};
constexpr Rgba PlasticShade{0.2f, 0.5f, 0.8f, 1};
constexpr Rgba Trigger{0.95f, 0.95f, 0.98f, 1};

void Soap(PixelCanvas& c) {
    const float s = float(c.width());
    // The shade reaches 0.06 of the side lower than the bar, about 8 pixels at 128, and that
    // uncovered strip reads as the bar's lower edge. Painted second, it would hide most of the
    // pink.
    c.FillRoundedRect(s * 0.1f, s * 0.24f, s * 0.9f, s * 0.8f, s * 0.2f, SoapShade);
    c.FillRoundedRect(s * 0.1f, s * 0.2f, s * 0.9f, s * 0.74f, s * 0.2f, SoapPink);
    c.FillRoundedRect(s * 0.22f, s * 0.32f, s * 0.6f, s * 0.42f, s * 0.05f, Rgba{1, 1, 1, 0.55f});
    for (const float x : {0.3f, 0.55f, 0.78f}) c.Ring(s * x, s * 0.14f, s * 0.06f, 2, Rgba{1, 1, 1, 0.8f});
}

// The bottle stands upright; its trigger head sits on top, open to the left.
void Bottle(PixelCanvas& c) {
    const float s = float(c.width());
    c.FillRoundedRect(s * 0.28f, s * 0.3f, s * 0.76f, s * 0.95f, s * 0.12f, PlasticShade);
    c.FillRoundedRect(s * 0.28f, s * 0.3f, s * 0.72f, s * 0.92f, s * 0.12f, Plastic);
    c.FillRoundedRect(s * 0.36f, s * 0.45f, s * 0.44f, s * 0.85f, s * 0.04f, Rgba{1, 1, 1, 0.45f});
    c.FillRoundedRect(s * 0.38f, s * 0.14f, s * 0.66f, s * 0.32f, s * 0.04f, Trigger);
    c.FillRoundedRect(s * 0.18f, s * 0.08f, s * 0.66f, s * 0.18f, s * 0.04f, Trigger);
}

void Nozzle(PixelCanvas& c) {
    const float s = float(c.width());
    c.FillRoundedRect(s * 0.1f, s * 0.35f, s * 0.9f, s * 0.65f, s * 0.1f, Trigger);
    c.FillCircle(s * 0.14f, s * 0.5f, s * 0.1f, PlasticShade);
}

void Drop(PixelCanvas& c) {
    const float s = float(c.width());
    c.FillCircle(s / 2, s / 2, s * 0.42f, Rgba{0.75f, 0.9f, 1, 0.9f}, 3);
    c.FillCircle(s * 0.4f, s * 0.38f, s * 0.12f, Rgba{1, 1, 1, 0.9f});
}

}  // namespace

void DrawCleaningArt(const CareSpriteSink& sprite, const CareSoundSink& sound) {
    auto draw = [&](const std::string& name, int w, int h, const auto& paint) {
        // The canvas lives only for this call, so a sink that needs the picture later must keep
        // its own copy.
        PixelCanvas canvas(w, h);
        paint(canvas);
        sprite(name, canvas);
    };
    draw("items/soap", 128, 128, Soap);
    draw("items/spraybottle", 128, 128, Bottle);
    draw("items/spraybottle_nozzle", 48, 48, Nozzle);
    draw("items/water_drop", 32, 32, Drop);
    // A short hiss of soft noise.
    sound("items/spray", {Voice{Voice::Wave::Noise, 6000, 4000, 0.25f, 0.0f, 0.35f, 0.01f, 0.12f}}, 41);
}

}  // namespace make_assets
