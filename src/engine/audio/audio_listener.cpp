/*
 * Ties a listener component to the sound module. Enabling adds it to the module's list, disabling
 * or destruction takes it out, and registered_ keeps either step from running twice in a row. The
 * volume and output calls are static and find the module through the engine, so they need no
 * listener object.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <span>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

AudioModule* Module() {
    return Engine::HasInstance() ? Engine::Instance().GetModule<AudioModule>() : nullptr;
}

}  // namespace

AudioListener::~AudioListener() {
    if (registered_)
        if (AudioModule* module = Module()) module->Remove(*this);
}

// With no engine or module this reports full volume, the same value a new module starts with.
float AudioListener::volume() {
    AudioModule* module = Module();
    return module ? module->masterVolume() : 1.0f;
}

void AudioListener::setVolume(float volume) {
    if (!Engine::HasInstance()) return;
    Engine::Instance().RequireModule<AudioModule>().setMasterVolume(volume);
}

bool AudioListener::GetOutputData(float* samples, int count, int channel) {
    if (!samples || count <= 0 || channel < 0 || channel >= AudioMixer::kChannels) {
        Log::Error("Sound output data asked for " + std::to_string(count) + " samples of channel " +
                   std::to_string(channel) + ".");
        return false;
    }
    std::span<float> out(samples, size_t(count));
    // Without a module the caller still gets a fully written buffer of silence and true; false is
    // kept for bad arguments.
    if (AudioModule* module = Module())
        module->mixer().ReadOutput(out, channel);
    else
        std::fill(out.begin(), out.end(), 0.0f);
    return true;
}

void AudioListener::OnEnable() {
    if (registered_) return;
    Engine::Instance().RequireModule<AudioModule>().Add(*this);
    registered_ = true;
}

void AudioListener::OnDisable() {
    if (!registered_) return;
    if (AudioModule* module = Module()) module->Remove(*this);
    registered_ = false;
}

}  // namespace engine
