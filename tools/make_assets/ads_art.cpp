#include "ads_art.h"

namespace make_assets {

namespace {

const Rgba pond{0.23f, 0.6f, 0.45f, 1}, deep{0.12f, 0.38f, 0.3f, 1}, amoeba{0.62f, 0.85f, 0.45f, 1},
    eye{1, 1, 1, 1}, pupil{0.1f, 0.1f, 0.12f, 1}, sun{1.0f, 0.84f, 0.3f, 1}, white{1, 1, 1, 1};

// An amoeba with two eyes, centred at (x, y).
void Amoeba(PixelCanvas& c, float x, float y, float r) {
    c.FillCircle(x, y, r, amoeba);
    c.FillCircle(x - r * 0.8f, y - r * 0.2f, r * 0.45f, amoeba);
    c.FillCircle(x + r * 0.75f, y + r * 0.3f, r * 0.4f, amoeba);
    for (float dx : {-0.35f, 0.35f}) {
        c.FillCircle(x + dx * r, y + r * 0.2f, r * 0.22f, eye);
        c.FillCircle(x + dx * r, y + r * 0.2f, r * 0.1f, pupil);
    }
}

// The banner's fallback: a strip of pond with three small amoebas.
PixelCanvas BannerFallback() {
    PixelCanvas c(320, 32);
    c.FillRoundedRect(0, 0, 320, 32, 4, deep);
    c.FillRoundedRect(2, 2, 318, 30, 3, pond);
    Amoeba(c, 40, 16, 9);
    Amoeba(c, 160, 16, 9);
    Amoeba(c, 280, 16, 9);
    return c;
}

// The still page after the own ad's video: a pond under a sun with an amoeba family.
PixelCanvas StillPage() {
    PixelCanvas c(480, 270);
    c.FillVerticalGradientRoundedRect(0, 0, 480, 270, 16, pond, deep);
    c.FillCircle(400, 210, 36, sun);
    Amoeba(c, 170, 120, 56);
    Amoeba(c, 300, 90, 34);
    Amoeba(c, 360, 140, 22);
    return c;
}

// The sound toggle: a speaker, with waves when on and a cross when off.
PixelCanvas Speaker(bool on) {
    PixelCanvas c(48, 48);
    c.FillRoundedRect(8, 18, 18, 30, 2, white);
    c.FillTriangle(14, 24, 28, 8, 28, 40, white);
    if (on) {
        c.Ring(28, 24, 10, 2, white);
        c.Ring(28, 24, 16, 2, white);
    } else {
        c.FillTriangle(32, 16, 35, 14, 45, 32, white);
        c.FillTriangle(32, 32, 42, 14, 45, 16, white);
    }
    return c;
}

}  // namespace

void DrawAdsArt(const AdsSpriteSink& sprite) {
    sprite("ads/banner_fallback", BannerFallback());
    sprite("ads/own_ad_page", StillPage());
    sprite("ads/sound_on", Speaker(true));
    sprite("ads/sound_off", Speaker(false));
}

}  // namespace make_assets
