/*
 * Runs the exchange between the sources and the mixer once per frame. FrameEnd publishes a
 * snapshot of every registered source, mixes the frame's time itself when no device is open, and
 * then reads positions back into feedback_. Sources look their voices up there to learn where they
 * are and whether they ended.
 */
#include "engine/audio/audio_module.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

AudioModule::AudioModule() = default;

AudioModule::~AudioModule() {
    // Closed in the body, while the mixer that was handed to the device still exists.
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
    // The finite test comes first because clamp would let a NaN through.
    masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

AudioListener* AudioModule::listener() const {
    for (auto& ref : listeners_)
        if (AudioListener* l = ref.get()) return l;
    return nullptr;
}

void AudioModule::Add(AudioSource& source) {
    Ref<AudioSource> ref(source);
    // A source listed twice would add its voices to the snapshot twice.
    if (std::find(sources_.begin(), sources_.end(), ref) == sources_.end()) sources_.push_back(ref);
}

void AudioModule::Remove(AudioSource& source) {
    Ref<AudioSource> ref(source);
    std::erase_if(sources_, [&](const Ref<AudioSource>& r) { return r == ref || !r; });
}

void AudioModule::Add(AudioListener& listener) {
    Ref<AudioListener> ref(listener);
    if (std::find(listeners_.begin(), listeners_.end(), ref) == listeners_.end()) listeners_.push_back(ref);
}

void AudioModule::Remove(AudioListener& listener) {
    Ref<AudioListener> ref(listener);
    std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return r == ref || !r; });
}

// Null means the mixer has not reported this voice. The pointer leads into feedback_, so do not
// keep it past the next ReadBack.
const VoiceFeedback* AudioModule::Feedback(uint64_t voiceId) const {
    auto found = feedback_.find(voiceId);
    return found == feedback_.end() ? nullptr : &found->second;
}

// An open device may have mixed since the last frame; the null device mixes only in FrameEnd, so
// there is nothing new to read.
void AudioModule::FrameBegin() {
    if (device_.isOpen()) ReadBack();
}

void AudioModule::FrameEnd() {
    // Publishing comes before mixing so that the null device plays this frame's changes in this
    // frame.
    Publish();
    if (!device_.isOpen()) MixNull(double(Time::unscaledDeltaTime()));
    ReadBack();
}

void AudioModule::Publish() {
    std::shared_ptr<MixSnapshot> snapshot;
    // The mixer can hold one snapshot as published and another as current, which leaves the third
    // free to refill. A snapshot still held elsewhere must not be written to, as the mixer may be
    // reading it.
    for (auto& kept : snapshots_) {
        if (!kept) {
            kept = std::make_shared<MixSnapshot>();
        } else if (kept.use_count() != 1) {
            continue;
        } else {
            // The mixer's last reads of it happen before we write to it again.
            std::atomic_thread_fence(std::memory_order_acquire);
        }
        snapshot = kept;
        break;
    }
    if (!snapshot) snapshot = std::make_shared<MixSnapshot>();  // all kept ones still in use
    snapshot->voices.clear();
    snapshot->masterGain = masterVolume_;
    AudioListener* ears = listener();
    Vector3 listenerPosition = ears ? ears->transform().position() : Vector3(0);
    for (auto& ref : sources_)
        if (AudioSource* source = ref.get())
            source->AddVoices(*snapshot, source->SpatialGain(ears != nullptr, listenerPosition));
    mixer_.Publish(std::move(snapshot));
}

void AudioModule::ReadBack() {
    mixer_.ReadFeedback(feedback_);
    for (auto& ref : sources_)
        if (AudioSource* source = ref.get()) source->Refresh(*this);
}

void AudioModule::MixNull(double seconds) {
    // Whole frames only; the remainder carries over, so the mixed total follows the clock.
    pendingFrames_ += std::max(seconds, 0.0) * double(kSampleRate);
    // The small allowance makes a sum such as 799.99999 count as 800. At 333 and a third frames
    // per call, the calls mix 333, 333 and 334.
    int frames = int(std::floor(pendingFrames_ + 1e-4));
    if (frames <= 0) return;
    pendingFrames_ -= double(frames);
    nullBuffer_.resize(size_t(frames) * AudioMixer::kChannels);
    mixer_.Mix(nullBuffer_.data(), frames);
}

}  // namespace engine
