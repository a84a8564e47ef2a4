#pragma once
// Sound making for the asset maker: a few voices built from sine, square and noise oscillators
// with pitch glides, tremolo and attack/release envelopes, written as 16-bit mono WAV.

#include <cstdint>
#include <string>
#include <vector>

namespace make_assets {

constexpr int kSampleRate = 22050;

struct Voice {
    enum class Wave { Sine, Square, Noise, Triangle };
    Wave wave = Wave::Sine;
    float startHz = 440.0f;
    float endHz = 440.0f;  // the pitch glides from start to end over the voice
    float seconds = 0.5f;
    float delay = 0.0f;  // seconds of silence before the voice starts
    float volume = 0.5f;
    float attack = 0.01f;  // seconds
    float release = 0.1f;
    float tremoloHz = 0.0f;  // amplitude wobble
    float tremoloDepth = 0.0f;
    float vibratoHz = 0.0f;  // pitch wobble, in fractions of the pitch
    float vibratoDepth = 0.0f;
};

// Mixes the voices into one clip (samples -1..1), long enough for the last one.
std::vector<float> Render(const std::vector<Voice>& voices, uint32_t noiseSeed);

// WAV file bytes (RIFF, PCM 16-bit, mono).
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate = kSampleRate);

}  // namespace make_assets
