#pragma once
// A loudness meter beside an audio source: every frame it measures the RMS and decibels of the
// source's last output, taken back to the clip's own loudness (the volume setting divided out),
// so that toys can move with their music.

#include <array>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class AudioSourceProcessor : public engine::Component {
public:
    static constexpr int numberOfSamples = 1024;
    static constexpr float minimumdB = -160.0f;

    float finalEmphasisTime = 0.0f;  // seconds into the clip; 0 or less: none

    bool IsPlaying() const;
    float CurrentRMSVolume() const { return currentRMSVolume; }
    float CurrentdBVolume() const { return currentdBVolume; }
    bool IsAfterFinalEmphasis() const;

    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::AudioSource> audioSource;
    std::array<float, numberOfSamples> samples{};
    float currentRMSVolume = 0.0f;
    float currentdBVolume = 0.0f;
};
