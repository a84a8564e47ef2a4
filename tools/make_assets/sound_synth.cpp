/*
 * Mixes voices into one buffer of float samples and packs such a buffer into the bytes of a WAV
 * file. Render adds every voice into the shared buffer at its own delay and clamps only after the
 * last one. EncodeWav then writes a 44-byte header and the samples, low byte first whatever the
 * host's byte order. Render works at kSampleRate, so its output keeps its pitch only if the header
 * carries that same rate.
 */
#include "sound_synth.h"

#include <algorithm>
#include <cmath>

namespace make_assets {

namespace {

constexpr float kTwoPi = 6.28318530718f;

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v & 0xff));
    out.push_back(uint8_t((v >> 8) & 0xff));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

// A small xorshift generator, so the same seed always gives the same noise.
struct Noise {
    uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The 32-bit state over 2^31 lies between 0 and 2, so the result lies between -1 and 1.
        return float(state) / 2147483648.0f - 1.0f;
    }
};

}  // namespace

std::vector<float> Render(const std::vector<Voice>& voices, uint32_t noiseSeed) {
    float total = 0.0f;
    for (const Voice& v : voices) total = std::max(total, v.delay + v.seconds);
    // Rounding up and adding one leaves room for the truncated start and count of each voice. An
    // empty list gives a single silent sample.
    std::vector<float> out(size_t(std::ceil(total * float(kSampleRate))) + 1, 0.0f);
    // Xorshift never leaves a zero state, so seed 0 becomes 1. The noise voices share this
    // generator, so their order in the list affects what each one gets.
    Noise noise{noiseSeed ? noiseSeed : 1u};
    for (const Voice& v : voices) {
        const int start = int(v.delay * float(kSampleRate));
        const int count = int(v.seconds * float(kSampleRate));
        float phase = 0.0f;
        float held = 0.0f;  // noise is held for a pitch-length step, so pitch colours it
        for (int i = 0; i < count; ++i) {
            const float t = float(i) / float(kSampleRate);
            const float along = float(i) / float(std::max(1, count - 1));
            // The glide moves by equal ratios, not equal steps: halfway from 1800 to 700 Hz it is
            // at about 1122, not 1250. Both pitches must be above zero.
            float hz = v.startHz * std::pow(v.endHz / v.startHz, along);
            hz *= 1.0f + v.vibratoDepth * std::sin(kTwoPi * v.vibratoHz * t);
            const float previous = phase;
            // Phase is accumulated rather than worked out from the time, so the wave stays
            // unbroken while the pitch changes.
            phase = std::fmod(phase + hz / float(kSampleRate), 1.0f);
            float sample = 0.0f;
            switch (v.wave) {
                case Voice::Wave::Sine:
                    sample = std::sin(kTwoPi * phase);
                    break;
                case Voice::Wave::Square:
                    sample = phase < 0.5f ? 0.6f : -0.6f;
                    break;
                case Voice::Wave::Triangle:
                    sample = 4.0f * std::abs(phase - 0.5f) - 1.0f;
                    break;
                case Voice::Wave::Noise:
                    // A phase smaller than the one before means a new cycle began. At 440 Hz that
                    // draws a new value about every 50 samples.
                    if (phase < previous || i == 0) held = noise.Next();
                    sample = held;
                    break;
            }
            const float attack = v.attack > 0.0f ? std::min(1.0f, t / v.attack) : 1.0f;
            const float left = v.seconds - t;
            const float release = v.release > 0.0f ? std::clamp(left / v.release, 0.0f, 1.0f) : 1.0f;
            // The gain swings between 1 and 1 - tremoloDepth, so tremolo only ever makes a voice
            // quieter.
            const float tremolo = 1.0f - v.tremoloDepth * 0.5f * (1.0f + std::sin(kTwoPi * v.tremoloHz * t));
            out[size_t(start + i)] += sample * v.volume * attack * release * tremolo;
        }
    }
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
    return out;
}

std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate) {
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, uint32_t(sampleRate));
    Put32(out, uint32_t(sampleRate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    // Samples must already lie within -1 to 1, as Render leaves them, to fit 16 bits after
    // scaling.
    for (float s : samples) Put16(out, uint16_t(int16_t(std::lround(s * 32767.0f))));
    return out;
}

}  // namespace make_assets
