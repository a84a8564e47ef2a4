/*
 * Each frame, Update turns the source's latest samples into the loudness readings, and the other
 * queries ask the source directly. Awake must find the source first; without one the readings stay
 * 0 and the queries answer false.
 */
#include "base/shell/managers/audio_source_processor.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

void AudioSourceProcessor::Awake() {
    audioSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
}

bool AudioSourceProcessor::IsPlaying() const {
    const engine::AudioSource* source = audioSource.get();
    return source && source->isPlaying();
}

bool AudioSourceProcessor::IsAfterFinalEmphasis() const {
    const engine::AudioSource* source = audioSource.get();
    return finalEmphasisTime > 0.0f && source && source->time() >= finalEmphasisTime;
}

void AudioSourceProcessor::Update() {
    currentRMSVolume = 0.0f;
    currentdBVolume = 0.0f;
    const engine::AudioSource* source = audioSource.get();
    if (!source || !source->isPlaying()) return;
    if (!source->GetOutputData(samples.data(), numberOfSamples, 0)) return;
    const float volume = source->volume();
    if (volume <= 0.0f) return;
    float sum = 0.0f;
    for (float s : samples) sum += s * s;
    const float rms = std::sqrt(sum / float(numberOfSamples));
    // At volume 0.5, a measured RMS of 0.1 becomes 0.2, about -14 dB. Silence takes the floor
    // directly, since its logarithm has no finite value.
    currentRMSVolume = rms / volume;
    currentdBVolume =
        currentRMSVolume > 0.0f ? std::max(minimumdB, 20.0f * std::log10(currentRMSVolume)) : minimumdB;
}
