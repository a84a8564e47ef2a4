#pragma once
// The sound module of the frame loop. Once per frame (at the frame's end) it turns the wanted
// state of every audio source into a snapshot for the mixer and reads play positions back.
//
// Output goes either to the system's sound device (SDL2, mixing on SDL's thread) or to the null
// device, where the mixer advances with the engine's clock: each frame mixes the frame's
// unscaled time worth of samples, so headless runs and tests hear exactly the same samples
// every time. The program picks the device; the module starts on the null device.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"

namespace engine {

class AudioListener;
class AudioSource;

class AudioModule : public EngineModule {
public:
    static constexpr int kSampleRate = 48000;

    AudioModule();
    ~AudioModule() override;

    int Order() const override { return 50; }
    void FrameBegin() override;
    void FrameEnd() override;

    // Tries the system's sound output; on failure logs why and stays on the null device.
    bool OpenSystemDevice();
    void UseNullDevice();
    bool usingSystemDevice() const { return device_.isOpen(); }

    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float volume);

    const AudioMixer& mixer() const { return mixer_; }

    // The listener that positional sound is heard from: the first switched-on one, or none.
    AudioListener* listener() const;

private:
    friend class AudioSource;
    friend class AudioListener;

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);
    uint64_t NewVoiceId() { return nextVoiceId_++; }
    const VoiceFeedback* Feedback(uint64_t voiceId) const;

    void Publish();
    void ReadBack();
    void MixNull(double seconds);

    AudioMixer mixer_{kSampleRate};
    // The snapshots handed to the mixer, reused once it has let go of one (only this list holds
    // it then), so publishing a frame's voices allocates nothing once their lists have grown.
    std::array<std::shared_ptr<MixSnapshot>, 3> snapshots_;
    AudioDevice device_;
    // Sources and listeners add themselves when switched on and leave when switched off or
    // destroyed; the handles read empty should one go without leaving.
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    std::unordered_map<uint64_t, VoiceFeedback> feedback_;
    std::vector<float> nullBuffer_;
    double pendingFrames_ = 0;
    float masterVolume_ = 1;
    uint64_t nextVoiceId_ = 1;
};

}  // namespace engine
