/*
 * Connects the mixer to SDL's sound output: Open starts the audio subsystem and a device, SDL then
 * calls Callback, and that has the mixer fill the block. The mixer is passed as a bare pointer, so
 * it must stay alive until Close has returned. Close undoes only what was started, which lets Open
 * and the destructor call it in any state.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"

namespace engine {

AudioDevice::~AudioDevice() {
    Close();
}

bool AudioDevice::Open(AudioMixer& mixer) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("SDL audio did not start: ") + SDL_GetError());
        return false;
    }
    subsystemStarted_ = true;
    SDL_AudioSpec want{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = 1024;
    want.callback = &AudioDevice::Callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::Warning(std::string("No sound output could be opened: ") + SDL_GetError());
        Close();
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "";
    // A new device starts paused, so no block is pulled before this call.
    SDL_PauseAudioDevice(device_, 0);
    Log::Info("Sound output opened (" + driver_ + ", " + std::to_string(mixer.sampleRate()) + " Hz).");
    return true;
}

void AudioDevice::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback to return
        device_ = 0;
    }
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
    driver_.clear();
}

void AudioDevice::Callback(void* userdata, uint8_t* stream, int length) {
    auto* mixer = static_cast<AudioMixer*>(userdata);
    // The length is in bytes: 8192 bytes of stereo floats are 1024 frames.
    int frames = length / int(sizeof(float) * AudioMixer::kChannels);
    mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
