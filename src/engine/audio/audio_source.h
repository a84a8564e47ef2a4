#pragma once
// A scene component that plays a clip: play, pause, stop, loop, volume, pitch, a play position in
// seconds and in samples, one-shots that overlap on the same source, and a blend between flat
// (2-D) sound and positional (3-D) sound that fades linearly from the minimum to the maximum
// distance from the listener. There is no Doppler shift and no panning by direction.
//
// The main thread keeps the wanted state here; the audio module hands it to the mixer once per
// frame and reads play positions back, so `time` moves on as the mixer plays.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class AudioModule;
struct MixSnapshot;

class AudioSource : public Component {
public:
    AudioSource();
    AudioSource(const AudioSource& other);  // copies the settings, not the playing
    ~AudioSource() override;

    // A new clip stops what the source plays (its one-shots go on) and rewinds it.
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void setClip(std::shared_ptr<AudioClip> clip);

    float volume() const { return volume_; }
    void setVolume(float volume);  // 0 to 1
    float pitch() const { return pitch_; }
    void setPitch(float pitch);  // 0 to 3; 1 plays at the clip's own speed
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void setMute(bool mute) { mute_ = mute; }
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float blend);  // 0 = flat, 1 = fully positional
    float minDistance() const { return minDistance_; }
    void setMinDistance(float distance);
    float maxDistance() const { return maxDistance_; }
    void setMaxDistance(float distance);

    // Play starts from the play position (0 unless it was set while stopped), resumes a paused
    // source and restarts one that plays. A source that is switched off does not play.
    void Play();
    void Pause();
    void UnPause();
    // Stops the clip and the one-shots and rewinds to the first sample.
    void Stop();
    // Plays a clip once over whatever the source plays, with the source's settings.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

    // The clip or a one-shot is playing (not paused).
    bool isPlaying() const;

    // Play position of the clip; setting it while playing jumps there at once.
    float time() const;
    void setTime(float seconds);
    int timeSamples() const;
    void setTimeSamples(int samples);

    // The last `count` samples of one channel of this source's own output (volume applied,
    // before roll-off and master volume), oldest first. False for a bad channel or count.
    bool GetOutputData(float* samples, int count, int channel) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioModule;

    struct OneShot {
        uint64_t voiceId;
        std::shared_ptr<const AudioClipData> clip;
        float volumeScale;
    };

    double PlayPosition() const;
    void Seek(double frame);
    // Called by the module after the mixer's read-outs were taken.
    void Refresh(const AudioModule& module);
    void AddVoices(MixSnapshot& snapshot, float spatialGain) const;
    float SpatialGain(bool hasListener, const Vector3& listener) const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0;
    float minDistance_ = 1;
    float maxDistance_ = 500;

    // Playing state (not copied).
    uint64_t tapId_ = 0;
    uint64_t voiceId_ = 0;     // 0: the clip is not playing or paused
    double startFrame_ = 0;    // where the current voice started
    double stoppedFrame_ = 0;  // position while no voice plays
    bool paused_ = false;
    std::vector<OneShot> oneShots_;
    bool registered_ = false;
};

}  // namespace engine
