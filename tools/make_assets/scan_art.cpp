/*
 * Paints three sprites on pixel canvases, describes four clips as lists of voices, and hands each
 * to the caller's sink under its asset name. The pictures go out first, then the sounds. Each
 * canvas is local to its helper, so a sink that wants the picture after the call has to copy it.
 * The number passed with a clip is its noise seed, which matters only for the firework, the one
 * clip with a noise voice.
 */
#include "scan_art.h"

namespace make_assets {

namespace {

constexpr Rgba kWhite{1, 1, 1, 1};

void DrawFrame(const ScanSpriteSink& sprite) {
    // A dark window with the camera's corner marks.
    PixelCanvas c(256, 160);
    c.FillRoundedRect(0, 0, 256, 160, 18, {0.12f, 0.14f, 0.17f, 0.92f});
    const Rgba mark{0.45f, 0.85f, 0.5f, 1};
    // Inset from the edge, arm length and stroke width: the first corner's arms run from (12, 12)
    // to (46, 12) and to (12, 46), and the other corners mirror them.
    const float m = 12, l = 34, t = 5;
    c.Line(m, m, m + l, m, t, mark);
    c.Line(m, m, m, m + l, t, mark);
    c.Line(256 - m, m, 256 - m - l, m, t, mark);
    c.Line(256 - m, m, 256 - m, m + l, t, mark);
    c.Line(m, 160 - m, m + l, 160 - m, t, mark);
    c.Line(m, 160 - m, m, 160 - m - l, t, mark);
    c.Line(256 - m, 160 - m, 256 - m - l, 160 - m, t, mark);
    c.Line(256 - m, 160 - m, 256 - m, 160 - m - l, t, mark);
    sprite("ui/scan_frame", c);
}

void DrawRow(const ScanSpriteSink& sprite) {
    PixelCanvas c(256, 64);
    // The darker shape reaches down to 64 but the face drawn over it stops at 60, which leaves a
    // 4-pixel edge along the bottom.
    c.FillRoundedRect(0, 2, 256, 64, 14, {0.7f, 0.78f, 0.76f, 0.9f});
    c.FillVerticalGradientRoundedRect(0, 0, 256, 60, 14, kWhite, {0.93f, 0.97f, 0.95f, 1});
    sprite("ui/scan_result_row", c);
}

void DrawSpark(const ScanSpriteSink& sprite) {
    PixelCanvas c(32, 32);
    c.FillCircle(16, 16, 14, {1, 1, 1, 0.35f}, 6);
    c.FillCircle(16, 16, 7, kWhite, 3);
    sprite("effects/firework_spark", c);
}

}  // namespace

void DrawScanArt(const ScanSpriteSink& sprite, const ScanSoundSink& sound) {
    DrawFrame(sprite);
    DrawRow(sprite);
    DrawSpark(sprite);

    Voice beep;
    beep.wave = Voice::Wave::Square;
    beep.startHz = beep.endHz = 1760;
    beep.seconds = 0.12f;
    beep.volume = 0.25f;
    beep.release = 0.04f;
    sound("ui/scan", {beep}, 1);

    // The count-up loops: a tick every tenth of a second.
    std::vector<Voice> ticks;
    for (int i = 0; i < 5; ++i) {
        Voice tick;
        tick.wave = Voice::Wave::Triangle;
        tick.startHz = tick.endHz = 2093;
        tick.seconds = 0.035f;
        tick.delay = 0.1f * float(i);
        tick.volume = 0.3f;
        tick.release = 0.02f;
        ticks.push_back(tick);
    }
    sound("ui/count_up", ticks, 2);

    std::vector<Voice> fanfare;
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) {
        Voice note;
        note.wave = Voice::Wave::Triangle;
        note.startHz = note.endHz = notes[i];
        // Notes start 0.12 s apart but the first three last 0.14 s, so each runs 0.02 s into the
        // next. The last one holds from 0.36 s to 0.86 s, with vibrato.
        note.seconds = i == 3 ? 0.5f : 0.14f;
        note.delay = 0.12f * float(i);
        note.volume = 0.35f;
        note.vibratoHz = i == 3 ? 6.0f : 0.0f;
        note.vibratoDepth = i == 3 ? 0.01f : 0.0f;
        fanfare.push_back(note);
    }
    sound("ui/award_won", fanfare, 3);

    Voice bang;
    bang.wave = Voice::Wave::Noise;
    // No pitch is set, so the noise steps at the default 440 Hz. The release covers the last 0.35
    // s, so the fade begins 0.1 s in.
    bang.seconds = 0.45f;
    bang.volume = 0.3f;
    bang.attack = 0.005f;
    bang.release = 0.35f;
    Voice whistle;
    whistle.wave = Voice::Wave::Sine;
    whistle.startHz = 1800;
    whistle.endHz = 700;
    whistle.seconds = 0.25f;
    whistle.volume = 0.12f;
    sound("ui/firework", {whistle, bang}, 4);
}

}  // namespace make_assets
