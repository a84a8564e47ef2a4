/*
 * Turns the latest published snapshot into clipped stereo output. Publish swaps a pointer, Mix
 * picks it up, Reconcile matches the lasting voice state to it, and MixChunk sums the voices in
 * scratch buffers through MixVoiceInto. Each chunk ends by copying output, taps and play positions
 * under readMutex_, which is where the Read calls find them. The voice table and scratch buffers
 * have no lock, so Mix must not run on two threads at once.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Sizes the scratch buffers, so Mix can take a block of any length: 1200 frames run as 512, 512
// and 176.
constexpr int kChunkFrames = 512;
constexpr float kSmoothingSeconds = 0.005f;
// Below this a smoothed gain jumps to its target; the step is far too small to hear.
constexpr float kSnap = 1e-4f;

// Exponential smoothing only creeps towards its target; the jump lets a muted voice reach exactly
// 0.
float Approach(float current, float target) {
    return std::fabs(target - current) < kSnap ? target : current;
}

}  // namespace

void AudioMixer::Ring::Append(const float* interleaved, int frames) {
    for (int f = 0; f < frames; ++f) {
        samples[size_t(write) * kChannels] = interleaved[size_t(f) * kChannels];
        samples[size_t(write) * kChannels + 1] = interleaved[size_t(f) * kChannels + 1];
        write = (write + 1) % kTapLength;
    }
}

void AudioMixer::Ring::Read(std::span<float> out, int channel) const {
    // A request longer than the ring is padded in front: for 5000 frames, 904 zeros come before
    // the 4096 kept ones.
    size_t kept = std::min(out.size(), size_t(kTapLength));
    size_t lead = out.size() - kept;
    std::fill(out.begin(), out.begin() + ptrdiff_t(lead), 0.0f);
    for (size_t k = 0; k < kept; ++k) {
        // The ring length is added before kept is subtracted because the unsigned sum would
        // otherwise wrap below zero. With write at 10 and 100 frames kept, reading runs from frame
        // 4006 round to frame 9, the newest.
        size_t frame = (size_t(write) + size_t(kTapLength) - kept + k) % size_t(kTapLength);
        out[lead + k] = samples[frame * kChannels + size_t(channel)];
    }
}

AudioMixer::AudioMixer(int sampleRate)
    : sampleRate_(sampleRate),
      smoothing_(float(1.0 - std::exp(-1.0 / (double(kSmoothingSeconds) * double(sampleRate))))) {
    mixScratch_.resize(size_t(kChunkFrames) * kChannels);
}

// Only the newest snapshot counts: one replaced before the next Mix call is never played.
void AudioMixer::Publish(std::shared_ptr<const MixSnapshot> snapshot) {
    std::shared_ptr<const MixSnapshot> old;
    {
        std::lock_guard lock(snapshotMutex_);
        old = std::exchange(published_, std::move(snapshot));
    }
    // `old` is freed here, outside the lock.
}

void AudioMixer::Mix(float* output, int frames) {
    std::shared_ptr<const MixSnapshot> latest;
    {
        std::lock_guard lock(snapshotMutex_);
        latest = published_;
    }
    // Comparing pointers is enough, since current_ keeps the old snapshot alive and its address
    // cannot be reused meanwhile.
    if (latest != current_) {
        current_ = std::move(latest);
        if (current_) Reconcile(*current_);
    }
    for (int done = 0; done < frames;) {
        int n = std::min(kChunkFrames, frames - done);
        MixChunk(output + size_t(done) * kChannels, n);
        done += n;
    }
}

// Marks and sweeps: each voice the snapshot lists is stamped with this pass's number, and those
// left with an older stamp are erased. A voice is therefore stopped simply by leaving it out of
// the next snapshot.
void AudioMixer::Reconcile(const MixSnapshot& snapshot) {
    // The voice and tap tables change in place: only a voice or tap that starts now costs an
    // entry, so a steady frame's snapshot is taken in without allocating.
    const uint64_t now = ++reconciled_;
    for (const MixVoice& wanted : snapshot.voices) {
        if (!wanted.clip) continue;
        auto [found, started] = voices_.try_emplace(wanted.id);
        Voice& voice = found->second;
        if (voice.seen == now) continue;  // the same voice listed twice: the first counts
        voice.seen = now;
        if (!started) {
            voice.clip = wanted.clip;  // a clip whose samples were replaced plays on from the same frame
            continue;
        }
        voice.id = wanted.id;
        voice.tapId = wanted.tapId;
        voice.clip = wanted.clip;
        voice.position = std::clamp(wanted.start, 0.0, double(wanted.clip->frames));
        // A new voice begins at its target gains, so its attack is not faded in; only later
        // changes are smoothed.
        voice.sourceGain = wanted.sourceGain;
        voice.outGain = wanted.spatialGain * snapshot.masterGain;
        voice.finished = wanted.clip->frames == 0;
    }
    std::erase_if(voices_, [&](const auto& entry) { return entry.second.seen != now; });

    tapsWanted_.clear();
    for (const MixVoice& wanted : snapshot.voices) {
        if (wanted.tapId == 0 ||
            std::find(tapsWanted_.begin(), tapsWanted_.end(), wanted.tapId) != tapsWanted_.end())
            continue;
        tapsWanted_.push_back(wanted.tapId);
        auto [found, added] = tapScratch_.try_emplace(wanted.tapId);
        if (added) found->second.resize(size_t(kChunkFrames) * kChannels);
    }
    std::erase_if(tapScratch_, [&](const auto& entry) {
        return std::find(tapsWanted_.begin(), tapsWanted_.end(), entry.first) == tapsWanted_.end();
    });

    // Pruned last, because both filters test against the voice and tap tables settled above. A
    // source with no voices left loses its ring, and ReadTap then gives zeros.
    std::lock_guard lock(readMutex_);
    std::erase_if(feedback_, [&](const auto& entry) { return !voices_.contains(entry.first); });
    std::erase_if(taps_, [&](const auto& entry) { return !tapScratch_.contains(entry.first); });
}

// Needs frames to be at most kChunkFrames, the size of the scratch buffers.
void AudioMixer::MixChunk(float* output, int frames) {
    size_t count = size_t(frames) * kChannels;
    std::fill(mixScratch_.begin(), mixScratch_.begin() + ptrdiff_t(count), 0.0f);
    // Every tap is cleared, even one whose voices are all paused, so its ring records silence and
    // stays in step with the output.
    for (auto& [id, tap] : tapScratch_) std::fill(tap.begin(), tap.begin() + ptrdiff_t(count), 0.0f);

    if (current_) {
        for (const MixVoice& wanted : current_->voices) {
            auto found = voices_.find(wanted.id);
            if (found == voices_.end()) continue;
            Voice& voice = found->second;
            if (wanted.paused || voice.finished) continue;
            float* tap = nullptr;
            // Reconcile has already made and sized this entry, so the lookup does not create an
            // empty buffer.
            if (wanted.tapId != 0) tap = tapScratch_[wanted.tapId].data();
            MixVoiceInto(voice, wanted, mixScratch_.data(), tap, frames);
        }
    }
    // The sum may pass 1 in the scratch buffer and is limited only here: voices at 0.8 and 0.7
    // give 1.5, written as 1.
    for (size_t i = 0; i < count; ++i) output[i] = std::clamp(mixScratch_[i], -1.0f, 1.0f);

    std::lock_guard lock(readMutex_);
    output_.Append(output, frames);
    for (auto& [id, tap] : tapScratch_) taps_[id].Append(tap.data(), frames);
    for (auto& [id, voice] : voices_) feedback_[id] = VoiceFeedback{voice.position, voice.finished};
}

void AudioMixer::MixVoiceInto(Voice& voice, const MixVoice& wanted, float* mix, float* tap, int frames) {
    const AudioClipData& clip = *voice.clip;
    const float* samples = clip.samples.data();
    const int64_t length = clip.frames;
    const double lengthF = double(length);
    // Clip frames per output frame: pitch 1.5 on a 44100 Hz clip at a 48000 Hz output gives
    // 1.378125.
    const double step = double(std::max(wanted.pitch, 0.0f)) * double(clip.frequency) / double(sampleRate_);
    const float sourceTarget = wanted.sourceGain;
    const float outTarget = wanted.spatialGain * (current_ ? current_->masterGain : 1.0f);
    const bool stereo = clip.channels == 2;
    float sourceGain = voice.sourceGain;
    float outGain = voice.outGain;
    double position = voice.position;

    for (int f = 0; f < frames; ++f) {
        int64_t i = int64_t(position);
        float frac = float(position - double(i));
        // The neighbour to blend with. At position 99.5 of a 100-frame clip, a loop blends frames
        // 99 and 0, while a single play holds frame 99 rather than read past the end.
        int64_t j = i + 1 < length ? i + 1 : (wanted.loop ? 0 : i);
        float left, right;
        if (stereo) {
            left = samples[2 * i] + (samples[2 * j] - samples[2 * i]) * frac;
            right = samples[2 * i + 1] + (samples[2 * j + 1] - samples[2 * i + 1]) * frac;
        } else {
            left = right = samples[i] + (samples[j] - samples[i]) * frac;
        }
        sourceGain += (sourceTarget - sourceGain) * smoothing_;
        outGain += (outTarget - outGain) * smoothing_;
        left *= sourceGain;
        right *= sourceGain;
        // The tap is fed between the two gains, which is why they are smoothed separately.
        if (tap) {
            tap[2 * f] += left;
            tap[2 * f + 1] += right;
        }
        mix[2 * f] += left * outGain;
        mix[2 * f + 1] += right * outGain;

        position += step;
        if (position >= lengthF) {
            if (!wanted.loop) {
                voice.finished = true;
                // The position rests on the clip's length, and the rest of the chunk gets nothing
                // from this voice.
                position = lengthF;
                break;
            }
            // The overshoot is kept so a loop stays in time: 101.1 in a 100-frame clip becomes
            // 1.1. The remainder also covers a step longer than the whole clip.
            position = std::fmod(position, lengthF);
        }
    }
    voice.position = position;
    voice.sourceGain = Approach(sourceGain, sourceTarget);
    voice.outGain = Approach(outGain, outTarget);
}

void AudioMixer::ReadFeedback(std::unordered_map<uint64_t, VoiceFeedback>& out) const {
    std::lock_guard lock(readMutex_);
    out = feedback_;
}

void AudioMixer::ReadOutput(std::span<float> out, int channel) const {
    if (channel < 0 || channel >= kChannels) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    std::lock_guard lock(readMutex_);
    output_.Read(out, channel);
}

void AudioMixer::ReadTap(uint64_t tapId, std::span<float> out, int channel) const {
    std::lock_guard lock(readMutex_);
    auto found = taps_.find(tapId);
    if (found == taps_.end() || channel < 0 || channel >= kChannels) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    found->second.Read(out, channel);
}

}  // namespace engine
