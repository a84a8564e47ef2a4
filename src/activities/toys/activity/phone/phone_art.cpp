// The phone's pictures and sounds: the phone, its display, the dial tone, the ring, the hang-up
// click and four pieces of babble.

#include "toy_art.h"

namespace make_assets {

namespace {

const Rgba white{1, 1, 1, 1}, phoneRed{0.85f, 0.18f, 0.16f, 1}, phoneDark{0.55f, 0.10f, 0.10f, 1},
    screen{0.70f, 0.88f, 0.72f, 1}, grey{0.6f, 0.6f, 0.62f, 1};

PixelCanvas Phone() {
    PixelCanvas c(80, 112);
    c.FillRoundedRect(2, 2, 78, 110, 12, phoneDark);
    c.FillRoundedRect(5, 5, 75, 106, 10, phoneRed);
    c.FillRoundedRect(12, 10, 68, 24, 6, phoneDark);  // the receiver
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            c.FillCircle(22 + 18.0f * float(col), 66 + 13.0f * float(row), 5, white);
    return c;
}

PixelCanvas PhoneDisplay() {
    PixelCanvas c(64, 24);
    c.FillRoundedRect(0, 0, 64, 24, 4, grey);
    c.FillRoundedRect(2, 2, 62, 22, 3, screen);
    return c;
}

}  // namespace

void DrawPhoneArt(const ArtSinks& out) {
    const auto& sprite = out.sprite;
    const auto& sound = out.sound;
    sprite("items/phone", Phone());
    sprite("items/phone_display", PhoneDisplay());
    // Dialling: seven short tone pairs; the ring: two bursts of a warbling bell, looped by the phone.
    std::vector<Voice> dial;
    const float digits[7] = {697, 770, 852, 941, 770, 697, 852};
    for (int i = 0; i < 7; ++i) {
        dial.push_back(
            Voice{Voice::Wave::Sine, digits[i], digits[i], 0.12f, 0.2f * float(i), 0.25f, 0.005f, 0.02f});
        dial.push_back(Voice{Voice::Wave::Sine, 1209 + 127.0f * float(i % 3), 1209 + 127.0f * float(i % 3),
                             0.12f, 0.2f * float(i), 0.2f, 0.005f, 0.02f});
    }
    sound("items/phone_dial", dial, 60);
    sound("items/phone_ring",
          {Voice{Voice::Wave::Square, 880, 880, 0.6f, 0, 0.5f, 0.01f, 0.05f, 20, 0.8f},
           Voice{Voice::Wave::Square, 880, 880, 0.6f, 0.8f, 0.5f, 0.01f, 0.05f, 20, 0.8f},
           Voice{Voice::Wave::Sine, 0, 0, 0.6f, 1.4f, 0.0f}},
          61);
    sound("items/phone_hangup",
          {Voice{Voice::Wave::Noise, 600, 600, 0.05f, 0, 0.4f, 0.002f, 0.03f},
           Voice{Voice::Wave::Sine, 480, 480, 0.4f, 0.1f, 0.25f, 0.01f, 0.1f}},
          62);
    // Babble: little runs of syllables, each piece with its own tune.
    const float tunes[4][5] = {{330, 392, 349, 440, 392},
                               {262, 330, 294, 262, 349},
                               {440, 392, 494, 440, 523},
                               {349, 294, 392, 330, 294}};
    for (int piece = 0; piece < 4; ++piece) {
        std::vector<Voice> talk;
        for (int s = 0; s < 5; ++s) {
            const float hz = tunes[piece][s];
            talk.push_back(Voice{Voice::Wave::Triangle, hz, hz * 1.15f, 0.14f, 0.18f * float(s), 0.4f, 0.01f,
                                 0.05f, 0, 0, 7, 0.04f});
        }
        sound("items/phone_talk_" + std::to_string(piece), talk, uint32_t(63 + piece));
    }
}

const ToyArt art(2045, "the phone", DrawPhoneArt);

}  // namespace make_assets
