// Cost of mixing one second of output with 32 playing sources, in device-sized blocks. Half the
// clips are stereo and half play at another rate than the output, so the resampling path counts.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.h"

namespace {

std::shared_ptr<const engine::AudioClipData> Tone(int index) {
    auto clip = std::make_shared<engine::AudioClipData>();
    clip->channels = index % 2 == 0 ? 1 : 2;
    clip->frequency = index % 4 < 2 ? 48000 : 44100;
    clip->frames = clip->frequency;  // one second, looped
    clip->samples.resize(size_t(clip->frames) * size_t(clip->channels));
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = 0.05f * std::sin(0.01f * float(i) * float(index + 1));
    return clip;
}

void MixThirtyTwoSourcesForOneSecond(benchmark::State& state) {
    constexpr int kRate = 48000;
    constexpr int kBlock = 1024;
    engine::AudioMixer mixer(kRate);
    auto snapshot = std::make_shared<engine::MixSnapshot>();
    for (int i = 0; i < 32; ++i) {
        engine::MixVoice voice;
        voice.id = uint64_t(i + 1);
        voice.tapId = uint64_t(i / 2 + 1);  // two voices per source, as with one-shots
        voice.clip = Tone(i);
        voice.sourceGain = 0.8f;
        voice.spatialGain = 0.5f + 0.01f * float(i);
        voice.pitch = 1.0f + 0.01f * float(i % 5);
        voice.loop = true;
        snapshot->voices.push_back(voice);
    }
    mixer.Publish(snapshot);
    std::vector<float> block(size_t(kBlock) * engine::AudioMixer::kChannels);
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += kBlock) mixer.Mix(block.data(), kBlock);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetLabel("one second of stereo output at 48 kHz per iteration");
}

BENCHMARK(MixThirtyTwoSourcesForOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
