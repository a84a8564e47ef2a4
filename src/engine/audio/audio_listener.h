#pragma once
// The ears of the scene: positional sources are heard from this component's object (the game
// puts it on the main camera). It also holds the master volume and reads the mixed output.

#include "engine/core/component.h"

namespace engine {

class AudioListener : public Component {
public:
    AudioListener() = default;
    AudioListener(const AudioListener& other) : Component(other) {}
    ~AudioListener() override;

    // Master volume of all sound, 0 to 1.
    static float volume();
    static void setVolume(float volume);

    // The last `count` samples of one channel of the mixed output (after the master volume and
    // the final clipping), oldest first. False for a bad channel or count.
    static bool GetOutputData(float* samples, int count, int channel);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool registered_ = false;
};

}  // namespace engine
