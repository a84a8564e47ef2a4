#include "engine/audio/audio_module.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

AudioModule::AudioModule() = default;

AudioModule::~AudioModule() {
    device_.Close();
}

bool AudioModule::OpenSystemDevice() {
    if (device_.isOpen()) return true;
    if (device_.Open(mixer_)) return true;
    Log::Warning("Sound plays on the silent null device.");
    return false;
}

void AudioModule::UseNullDevice() {
    device_.Close();
    pendingFrames_ = 0;
}

void AudioModule::setMasterVolume(float volume) {
    masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void AudioModule::Add(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioModule::Remove(AudioSource& source) {
    std::erase(sources_, &source);
}

void AudioModule::Add(AudioListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void AudioModule::Remove(AudioListener& listener) {
    std::erase(listeners_, &listener);
}

const VoiceFeedback* AudioModule::Feedback(uint64_t voiceId) const {
    auto found = feedback_.find(voiceId);
    return found == feedback_.end() ? nullptr : &found->second;
}

void AudioModule::FrameBegin() {
    if (device_.isOpen()) ReadBack();
}

void AudioModule::FrameEnd() {
    Publish();
    if (!device_.isOpen()) MixNull(double(Time::unscaledDeltaTime()));
    ReadBack();
}

void AudioModule::Publish() {
    auto snapshot = std::make_shared<MixSnapshot>();
    snapshot->masterGain = masterVolume_;
    AudioListener* ears = listener();
    Vector3 listenerPosition = ears ? ears->transform().position() : Vector3(0);
    for (AudioSource* source : sources_)
        source->AddVoices(*snapshot, source->SpatialGain(ears != nullptr, listenerPosition));
    mixer_.Publish(std::move(snapshot));
}

void AudioModule::ReadBack() {
    mixer_.ReadFeedback(feedback_);
    for (AudioSource* source : sources_) source->Refresh(*this);
}

void AudioModule::MixNull(double seconds) {
    // Whole frames only; the remainder carries over, so the mixed total follows the clock.
    pendingFrames_ += std::max(seconds, 0.0) * double(kSampleRate);
    int frames = int(std::floor(pendingFrames_ + 1e-4));
    if (frames <= 0) return;
    pendingFrames_ -= double(frames);
    nullBuffer_.resize(size_t(frames) * AudioMixer::kChannels);
    mixer_.Mix(nullBuffer_.data(), frames);
}

}  // namespace engine
