/*
 * Holds what a source should play as plain main-thread state, without calling the mixer to start
 * or stop anything. Playing means having a nonzero voice id: Play and Seek take a new one from the
 * module, and Stop sets it to zero. AddVoices writes that state into each frame's snapshot, and
 * Refresh clears the voices that the mixer reports as finished. One paused_ flag covers the clip
 * and its one-shots together.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

AudioModule* Module() {
    return Engine::HasInstance() ? Engine::Instance().GetModule<AudioModule>() : nullptr;
}

AudioModule& RequireModule() {
    return Engine::Instance().RequireModule<AudioModule>();
}

}  // namespace

AudioSource::AudioSource() {
    tapId_ = id().Packed();
}

// The playing state and registered_ keep their defaults, and the tap id comes from the copy's own
// id, so its output is recorded apart from the original's.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_),
      spatialBlend_(other.spatialBlend_),
      minDistance_(other.minDistance_),
      maxDistance_(other.maxDistance_) {
    tapId_ = id().Packed();
}

AudioSource::~AudioSource() {
    if (registered_)
        if (AudioModule* module = Module()) module->Remove(*this);
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again is no change and does not interrupt it.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    voiceId_ = 0;
    stoppedFrame_ = 0;
    // One-shots still waiting in a pause keep the flag; without them it would have nothing left to
    // hold.
    if (oneShots_.empty()) paused_ = false;
}

// A value that is not a number would silence the whole mix, so it counts as the lowest.
void AudioSource::setVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}
// Pitch 0 freezes the play position, and there is no backwards play.
void AudioSource::setPitch(float pitch) {
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 3.0f) : 0.0f;
}
void AudioSource::setSpatialBlend(float blend) {
    spatialBlend_ = std::isfinite(blend) ? std::clamp(blend, 0.0f, 1.0f) : 0.0f;
}
void AudioSource::setMinDistance(float distance) {
    minDistance_ = std::isfinite(distance) ? std::max(distance, 0.0f) : 0.0f;
}
void AudioSource::setMaxDistance(float distance) {
    maxDistance_ = std::isfinite(distance) ? std::max(distance, 0.0f) : 0.0f;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Audio source " + name() + " is switched off and cannot play.");
        return;
    }
    if (!clip_) return;
    // Read before the flag is cleared. Only a paused clip resumes; if just one-shots were paused,
    // they go on and the clip starts as well.
    bool resume = paused_ && voiceId_ != 0;
    paused_ = false;
    if (resume) return;
    // A source that plays starts again from the beginning.
    startFrame_ = voiceId_ != 0 ? 0.0 : stoppedFrame_;
    voiceId_ = RequireModule().NewVoiceId();
    stoppedFrame_ = 0;
}

void AudioSource::Pause() {
    // Ignored when there is nothing to pause, so a stopped source does not carry the flag into a
    // later one-shot.
    if (voiceId_ != 0 || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::Stop() {
    voiceId_ = 0;
    oneShots_.clear();
    paused_ = false;
    stoppedFrame_ = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("Audio source " + name() + " is switched off and cannot play.");
        return;
    }
    // The shot holds the sample data itself, so a later setClip does not affect it. If the source
    // is paused, the shot waits too. A scale above 1 is allowed.
    oneShots_.push_back(OneShot{RequireModule().NewVoiceId(), clip->data(), std::max(volumeScale, 0.0f)});
}

bool AudioSource::isPlaying() const {
    return !paused_ && (voiceId_ != 0 || !oneShots_.empty());
}

// While a voice is new and has no report yet, its start frame stands in, so a position set during
// play reads back at once.
double AudioSource::PlayPosition() const {
    if (voiceId_ == 0) return stoppedFrame_;
    if (AudioModule* module = Module())
        if (const VoiceFeedback* played = module->Feedback(voiceId_)) return played->position;
    return startFrame_;
}

float AudioSource::time() const {
    if (!clip_) return 0;
    return float(PlayPosition() / double(clip_->frequency()));
}

void AudioSource::setTime(float seconds) {
    if (clip_) Seek(double(seconds) * double(clip_->frequency()));
}

int AudioSource::timeSamples() const {
    return int(PlayPosition());
}

void AudioSource::setTimeSamples(int samples) {
    Seek(double(samples));
}

// Takes clip frames: setTime(2.5) on a 44100 Hz clip arrives as 110250. A value that is not finite
// goes to the start. The pause flag is left alone, so a paused clip stays paused at its new place.
void AudioSource::Seek(double frame) {
    if (!clip_) return;
    frame = std::isfinite(frame) ? std::clamp(frame, 0.0, double(clip_->samples())) : 0.0;
    if (voiceId_ == 0) {
        stoppedFrame_ = frame;
        return;
    }
    // A new voice starts at the new place; the mixer drops the old one.
    voiceId_ = RequireModule().NewVoiceId();
    startFrame_ = frame;
}

bool AudioSource::GetOutputData(float* samples, int count, int channel) const {
    if (!samples || count <= 0 || channel < 0 || channel >= AudioMixer::kChannels) {
        Log::Error("Audio source " + name() + ": output data asked for " + std::to_string(count) +
                   " samples of channel " + std::to_string(channel) + ".");
        return false;
    }
    std::span<float> out(samples, size_t(count));
    if (AudioModule* module = Module())
        module->mixer().ReadTap(tapId_, out, channel);
    else
        std::fill(out.begin(), out.end(), 0.0f);
    return true;
}

void AudioSource::OnEnable() {
    if (!registered_) {
        RequireModule().Add(*this);
        registered_ = true;
    }
    // Runs on every enable, not just the first, so switching a source off and on starts its clip
    // again.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    // Clears the voices as well as leaving the list; otherwise they would return to the snapshot
    // on the next enable.
    Stop();
    if (registered_) {
        if (AudioModule* module = Module()) module->Remove(*this);
        registered_ = false;
    }
}

void AudioSource::Refresh(const AudioModule& module) {
    if (voiceId_ != 0) {
        const VoiceFeedback* played = module.Feedback(voiceId_);
        // A missing report means the mixer has not met the voice yet. Taking that for an ending
        // would cut off sounds that have only just been asked for.
        if (played && played->finished) {
            voiceId_ = 0;
            stoppedFrame_ = 0;
        }
    }
    std::erase_if(oneShots_, [&](const OneShot& shot) {
        const VoiceFeedback* played = module.Feedback(shot.voiceId);
        return played && played->finished;
    });
    // Without this, a pause could outlive the sounds it was meant for and hold back the next
    // one-shot.
    if (voiceId_ == 0 && oneShots_.empty()) paused_ = false;
}

// With distances 10 and 110, a listener 60 away gives a roll-off of 0.5, and a blend of 0.5 turns
// that into a gain of 0.75.
float AudioSource::SpatialGain(bool hasListener, const Vector3& listener) const {
    if (!hasListener || spatialBlend_ <= 0) return 1;
    float distance = glm::length(transform().position() - listener);
    float rolloff = 0;  // also for a distance that is not a number
    // Testing the minimum first also protects the division: the last branch is reached only when
    // the maximum is greater than the minimum, even if the two were set the wrong way round.
    if (distance <= minDistance_)
        rolloff = 1;
    else if (distance < maxDistance_)
        rolloff = (maxDistance_ - distance) / (maxDistance_ - minDistance_);
    return 1 + (rolloff - 1) * spatialBlend_;
}

void AudioSource::AddVoices(MixSnapshot& snapshot, float spatialGain) const {
    // A muted source still sends its voices, at gain 0, so they keep moving and unmuting picks
    // them up further on.
    float gain = mute_ ? 0.0f : volume_;
    if (voiceId_ != 0 && clip_) {
        snapshot.voices.push_back(MixVoice{voiceId_, tapId_, clip_->data(), startFrame_, gain, spatialGain,
                                           pitch_, loop_, paused_});
    }
    for (const OneShot& shot : oneShots_) {
        // One-shots share the source's pitch, mute and pause but start at frame 0 and never loop,
        // so each can finish and be removed by Refresh.
        snapshot.voices.push_back(MixVoice{shot.voiceId, tapId_, shot.clip, 0.0, gain * shot.volumeScale,
                                           spatialGain, pitch_, false, paused_});
    }
}

}  // namespace engine
