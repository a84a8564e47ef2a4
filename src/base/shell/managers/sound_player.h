#pragma once
// A small pool of audio sources on one scene object. Callers play a clip (or a random clip of a
// set) and get back a play id naming that one playing; stop, un-loop and fade act by that id and
// do nothing once the source has been given to another sound. When every source is busy, the one
// that has played longest is taken over; looping sounds are never taken over.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class SoundPlayer : public engine::Component {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    // One pooled source and the id of the sound it was last given.
    class GeneralAudioSource {
    public:
        static constexpr float defaultAudioVolume = 1.0f;
        static inline int64_t nextPlayId = 0;

        engine::Ref<engine::AudioSource> audioSource;
        int64_t playId = -1;

        bool IsPlaying() const;
    };

    static constexpr float fadeOutSpeed = 5.0f;  // volume per second of game time

    bool sound3D = false;
    float sound3DMinDistance = 0.0f;
    float sound3DMaxDistance = 500.0f;
    float sound3DSpatialBlend = 1.0f;

    int numAudioSources() const { return numAudioSources_; }
    // Stores the size and rebuilds the pool (sources beyond it go, even while they play).
    void setNumAudioSources(int count);
    const std::vector<std::shared_ptr<GeneralAudioSource>>& audioSources() const { return audioSources_; }

    void SetAs3DSound(float minDistance, float maxDistance, float spatialBlend);

    // -1 when nothing was played. A negative volume is full volume.
    int64_t PlayAudio(std::span<const Clip> clips, float volume = -1.0f, bool looping = false);
    int64_t PlayAudio(const Clip& clip, float volume = -1.0f, bool looping = false);
    int64_t PlayAudioAtRandomPosition(std::span<const Clip> clips, float volume = -1.0f,
                                      bool looping = false);
    int64_t PlayAudioAtRandomPositionWithAutoFadeOut(std::span<const Clip> clips, float duration,
                                                     float volume = -1.0f, bool looping = false);

    GeneralAudioSource* GetGeneralAudioSource(int64_t playId) const;
    void StopAudio(int64_t playId);
    void StopLooping(int64_t playId);
    void FadeOutClip(int64_t playId);

    void Awake() override;

private:
    void BuildPool();
    void Apply3DSettings(engine::AudioSource& source) const;
    std::shared_ptr<GeneralAudioSource> ChooseSource() const;
    std::shared_ptr<GeneralAudioSource> FindEntry(int64_t playId) const;
    engine::Routine FadeOut(std::weak_ptr<GeneralAudioSource> entry, int64_t playId);
    engine::Routine FadeOutAfter(std::weak_ptr<GeneralAudioSource> entry, int64_t playId, float duration);

    int numAudioSources_ = 1;
    std::vector<std::shared_ptr<GeneralAudioSource>> audioSources_;
};
