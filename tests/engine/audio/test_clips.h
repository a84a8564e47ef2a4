#pragma once
// Clips made by code for the sound tests, and the level measures the tests read.

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"

namespace audio_test {

constexpr int kRate = 48000;
// One frame of the engine that mixes exactly 1024 output samples.
constexpr float kTapFrame = 1024.0f / float(kRate);

inline std::shared_ptr<engine::AudioClip> Sine(float hertz, float seconds, int rate = kRate,
                                               int channels = 1) {
    int frames = int(seconds * float(rate));
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) {
        float value = float(std::sin(2.0 * std::numbers::pi * double(hertz) * double(i) / double(rate)));
        for (int c = 0; c < channels; ++c) samples.push_back(value);
    }
    return engine::AudioClip::FromSamples("sine", std::move(samples), channels, rate);
}

inline std::shared_ptr<engine::AudioClip> Constant(float value, int frames) {
    return engine::AudioClip::FromSamples("constant", std::vector<float>(size_t(frames), value), 1, kRate);
}

// Sample i holds i / frames, so a sample tells where in the clip it came from.
inline std::shared_ptr<engine::AudioClip> Ramp(int frames) {
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) samples[size_t(i)] = float(i) / float(frames);
    return engine::AudioClip::FromSamples("ramp", std::move(samples), 1, kRate);
}

inline float Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += double(s) * double(s);
    return float(std::sqrt(sum / double(samples.size())));
}

inline std::vector<float> Output(int count = 1024, int channel = 0) {
    std::vector<float> out(static_cast<size_t>(count));
    engine::AudioListener::GetOutputData(out.data(), count, channel);
    return out;
}

inline std::vector<float> SourceOutput(const engine::AudioSource& source, int count = 1024, int channel = 0) {
    std::vector<float> out(static_cast<size_t>(count));
    source.GetOutputData(out.data(), count, channel);
    return out;
}

}  // namespace audio_test
