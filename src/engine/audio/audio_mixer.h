#pragma once
// The mixer: adds every playing voice into a stereo float block, smooths gain changes so they do
// not click, and clips once at the output. It runs on the device's thread (or on the main thread
// for the null device) and learns what to play only from immutable snapshots that the main thread
// publishes; the only lock it shares with the main thread guards a pointer swap and the copy of
// a few read-outs (play positions, the last output samples), never the mixing itself.

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// One voice as the main thread wants it now. A voice id names one playing of a clip: a new
// start or a seek gets a new id, so the mixer starts that voice at `start`.
struct MixVoice {
    uint64_t id = 0;
    uint64_t tapId = 0;  // the source whose own output this voice adds to (0: none)
    std::shared_ptr<const AudioClipData> clip;
    double start = 0;       // clip frame to start from
    float sourceGain = 1;   // volume and mute: what the source's own output tap hears
    float spatialGain = 1;  // distance roll-off, applied after the source tap
    float pitch = 1;
    bool loop = false;
    bool paused = false;
};

struct MixSnapshot {
    std::vector<MixVoice> voices;
    float masterGain = 1;
};

// What the mixer reports back about a voice after its latest block.
struct VoiceFeedback {
    double position = 0;  // clip frame
    bool finished = false;
};

class AudioMixer {
public:
    static constexpr int kChannels = 2;
    static constexpr int kTapLength = 4096;  // output frames kept for the output taps

    explicit AudioMixer(int sampleRate);

    int sampleRate() const { return sampleRate_; }

    // Main thread: what to play from the next block on.
    void Publish(std::shared_ptr<const MixSnapshot> snapshot);

    // Mixing thread: `frames` stereo frames of interleaved float output.
    void Mix(float* output, int frames);

    // Main thread read-outs of the latest blocks.
    void ReadFeedback(std::unordered_map<uint64_t, VoiceFeedback>& out) const;
    // The last `out.size()` frames of one channel, oldest first: of the whole output, or of one
    // source (volume applied, before roll-off and master volume). Zeros where nothing played.
    void ReadOutput(std::span<float> out, int channel) const;
    void ReadTap(uint64_t tapId, std::span<float> out, int channel) const;

private:
    struct Voice {
        uint64_t id = 0;
        uint64_t tapId = 0;
        std::shared_ptr<const AudioClipData> clip;
        double position = 0;
        float sourceGain = 1;  // current, smoothed towards the snapshot's
        float outGain = 1;     // spatial × master, smoothed
        bool finished = false;
        uint64_t seen = 0;  // the last snapshot that wanted it
    };
    struct Ring {
        std::vector<float> samples = std::vector<float>(size_t(kTapLength) * kChannels, 0.0f);
        int write = 0;  // next frame to write
        void Append(const float* interleaved, int frames);
        void Read(std::span<float> out, int channel) const;
    };

    void MixChunk(float* output, int frames);
    void Reconcile(const MixSnapshot& snapshot);
    void MixVoiceInto(Voice& voice, const MixVoice& wanted, float* mix, float* tap, int frames);

    const int sampleRate_;
    const float smoothing_;  // per-frame step of the gain smoothing (about 5 ms)

    mutable std::mutex snapshotMutex_;
    std::shared_ptr<const MixSnapshot> published_;

    // Mixing thread only.
    std::shared_ptr<const MixSnapshot> current_;
    std::unordered_map<uint64_t, Voice> voices_;
    std::unordered_map<uint64_t, std::vector<float>> tapScratch_;
    std::vector<float> mixScratch_;
    uint64_t reconciled_ = 0;           // snapshots taken in
    std::vector<uint64_t> tapsWanted_;  // by the snapshot being taken in

    // Shared read-outs, guarded by readMutex_.
    mutable std::mutex readMutex_;
    std::unordered_map<uint64_t, VoiceFeedback> feedback_;
    std::unordered_map<uint64_t, Ring> taps_;
    Ring output_;
};

}  // namespace engine
