#pragma once
// The sound card behind the mixer: an SDL2 audio device whose callback pulls blocks from the
// mixer on SDL's audio thread. Without one (headless runs, or when SDL audio does not open) the
// audio module mixes on the main thread with the engine's clock instead.

#include <cstdint>
#include <string>

namespace engine {

class AudioMixer;

class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default output as stereo float at the mixer's rate (SDL converts when the card
    // wants another format) and starts pulling. False, with the reason logged, when it fails.
    bool Open(AudioMixer& mixer);
    void Close();
    bool isOpen() const { return device_ != 0; }
    const std::string& driverName() const { return driver_; }

private:
    static void Callback(void* userdata, uint8_t* stream, int length);

    uint32_t device_ = 0;
    bool subsystemStarted_ = false;
    std::string driver_;
};

}  // namespace engine
