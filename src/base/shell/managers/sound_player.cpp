/*
 * PlayAudio picks a pool entry through ChooseSource, sets up its source and stamps the entry with
 * a fresh play id. The other calls find the entry again by that id through FindEntry, so a stale
 * id simply finds nothing. Fades run as routines that hold the entry weakly and compare the id
 * every frame, because the pool can shrink or the source can be given to another sound while they
 * wait.
 */
#include "base/shell/managers/sound_player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

bool SoundPlayer::GeneralAudioSource::IsPlaying() const {
    const engine::AudioSource* source = audioSource.get();
    return source && source->isPlaying();
}

void SoundPlayer::Awake() {
    BuildPool();
}

void SoundPlayer::setNumAudioSources(int count) {
    numAudioSources_ = std::max(0, count);
    BuildPool();
}

// Only the difference to the wanted size is made up, so surviving sources keep playing: going from
// 4 to 2 drops the last two entries and leaves the first two alone. The 3D settings are then
// applied to all that remain.
void SoundPlayer::BuildPool() {
    while (int(audioSources_.size()) > numAudioSources_) {
        if (engine::AudioSource* source = audioSources_.back()->audioSource.get()) {
            source->Stop();
            engine::Destroy(*source);
        }
        audioSources_.pop_back();
    }
    while (int(audioSources_.size()) < numAudioSources_) {
        auto& source = gameObject().AddComponent<engine::AudioSource>();
        source.setPlayOnAwake(false);
        auto entry = std::make_shared<GeneralAudioSource>();
        entry->audioSource = engine::Ref<engine::AudioSource>(source);
        audioSources_.push_back(entry);
    }
    for (const auto& entry : audioSources_)
        if (engine::AudioSource* source = entry->audioSource.get()) Apply3DSettings(*source);
}

// Changing the public sound3D fields directly reaches the sources only at the next BuildPool or
// SetAs3DSound call. Without 3D only the blend is set, and the distances keep their old values.
void SoundPlayer::Apply3DSettings(engine::AudioSource& source) const {
    if (sound3D) {
        // The engine rolls off linearly between the two distances and has no Doppler shift.
        source.setSpatialBlend(sound3DSpatialBlend);
        source.setMinDistance(sound3DMinDistance);
        source.setMaxDistance(sound3DMaxDistance);
    } else {
        source.setSpatialBlend(0.0f);
    }
}

void SoundPlayer::SetAs3DSound(float minDistance, float maxDistance, float spatialBlend) {
    sound3D = true;
    sound3DMinDistance = minDistance;
    sound3DMaxDistance = maxDistance;
    sound3DSpatialBlend = spatialBlend;
    for (const auto& entry : audioSources_)
        if (engine::AudioSource* source = entry->audioSource.get()) Apply3DSettings(*source);
}

std::shared_ptr<SoundPlayer::GeneralAudioSource> SoundPlayer::ChooseSource() const {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    std::shared_ptr<GeneralAudioSource> best;
    // Starting at -1 lets a sound at time 0 win while a looping one, scored minus infinity,
    // cannot. With sources at 2.0 s, 7.5 s and one looping, the 7.5 s one is taken; if all of them
    // loop, the result is null and nothing is played.
    float bestScore = -1.0f;
    for (const auto& entry : audioSources_) {
        const engine::AudioSource* source = entry->audioSource.get();
        if (!source) continue;
        float score;
        if (!source->isPlaying())
            score = infinity;
        else if (source->loop())
            score = -infinity;
        else
            score = source->time();
        // An idle source cannot be beaten, so the first one in pool order is used at once.
        if (score == infinity) return entry;
        if (score > bestScore) {
            bestScore = score;
            best = entry;
        }
    }
    return best;
}

int64_t SoundPlayer::PlayAudio(std::span<const Clip> clips, float volume, bool looping) {
    if (clips.empty()) return -1;
    // The index is valid only because the integer Range leaves out its upper bound, unlike the
    // float one used for random positions.
    const int index = engine::Random::Range(0, int(clips.size()));
    return PlayAudio(clips[size_t(index)], volume, looping);
}

int64_t SoundPlayer::PlayAudio(const Clip& clip, float volume, bool looping) {
    if (!clip) return -1;
    const std::shared_ptr<GeneralAudioSource> entry = ChooseSource();
    if (!entry) return -1;
    engine::AudioSource& source = *entry->audioSource;
    // Every property is set again because a reused source keeps those of its last sound; one that
    // was faded out, for example, still has volume 0.
    source.setClip(clip);
    source.setTime(0.0f);
    source.setLoop(looping);
    // Only negative values select the default, so a volume of 0 plays silently.
    source.setVolume(volume < 0.0f ? GeneralAudioSource::defaultAudioVolume : volume);
    source.Play();
    // The new id replaces the old one, which cuts off the previous sound's callers and ends a fade
    // still running for it. Ids count up from 0 and are not reused.
    entry->playId = GeneralAudioSource::nextPlayId++;
    return entry->playId;
}

int64_t SoundPlayer::PlayAudioAtRandomPosition(std::span<const Clip> clips, float volume, bool looping) {
    const int64_t id = PlayAudio(clips, volume, looping);
    if (GeneralAudioSource* entry = GetGeneralAudioSource(id)) {
        engine::AudioSource& source = *entry->audioSource;
        // A missing or zero-length clip has no position to draw, so it stays at the start.
        const float length = source.clip() ? source.clip()->length() : 0.0f;
        if (length > 0.0f) {
            // Range includes its upper end; a draw of the very end would restart, so it is nudged back.
            float at = engine::Random::Range(0.0f, length);
            if (at >= length) at = std::nextafter(length, 0.0f);
            source.setTime(at);
        }
    }
    return id;
}

int64_t SoundPlayer::PlayAudioAtRandomPositionWithAutoFadeOut(std::span<const Clip> clips, float duration,
                                                              float volume, bool looping) {
    const int64_t id = PlayAudioAtRandomPosition(clips, volume, looping);
    if (const auto entry = FindEntry(id)) StartRoutine(FadeOutAfter(entry, id, duration));
    return id;
}

std::shared_ptr<SoundPlayer::GeneralAudioSource> SoundPlayer::FindEntry(int64_t playId) const {
    // Entries that have not played yet carry -1, so without this check the "nothing was played" id
    // would match one of them.
    if (playId < 0) return nullptr;
    for (const auto& entry : audioSources_)
        if (entry->playId == playId) return entry;
    return nullptr;
}

SoundPlayer::GeneralAudioSource* SoundPlayer::GetGeneralAudioSource(int64_t playId) const {
    return FindEntry(playId).get();
}

void SoundPlayer::StopAudio(int64_t playId) {
    if (GeneralAudioSource* entry = GetGeneralAudioSource(playId); entry && entry->IsPlaying())
        entry->audioSource->Stop();
}

void SoundPlayer::StopLooping(int64_t playId) {
    // The current pass plays to its end. From here on the source also counts as non-looping in
    // ChooseSource and can be taken over.
    if (GeneralAudioSource* entry = GetGeneralAudioSource(playId))
        if (engine::AudioSource* source = entry->audioSource.get()) source->setLoop(false);
}

void SoundPlayer::FadeOutClip(int64_t playId) {
    if (const auto entry = FindEntry(playId)) StartRoutine(FadeOut(entry, playId));
}

engine::Routine SoundPlayer::FadeOut(std::weak_ptr<GeneralAudioSource> weak, int64_t playId) {
    for (;;) {
        const auto entry = weak.lock();
        engine::AudioSource* source = entry ? entry->audioSource.get() : nullptr;
        if (!source) co_return;
        // A changed id leaves the loop as well, and the check after it then keeps the new sound
        // from being stopped.
        if (entry->playId != playId || !source->isPlaying() || source->volume() <= 0.0f) break;
        // At fadeOutSpeed 5, a sound at volume 1 reaches 0 after 0.2 s of game time; the next pass
        // then stops it.
        source->setVolume(std::max(0.0f, source->volume() - engine::Time::deltaTime() * fadeOutSpeed));
        co_await engine::NextFrame{};
    }
    const auto entry = weak.lock();
    engine::AudioSource* source = entry ? entry->audioSource.get() : nullptr;
    if (source && entry->playId == playId) source->Stop();
}

engine::Routine SoundPlayer::FadeOutAfter(std::weak_ptr<GeneralAudioSource> entry, int64_t playId,
                                          float duration) {
    co_await engine::WaitSeconds{duration};
    // The sound may have ended or been replaced during the wait; FadeOut checks the id before it
    // touches the volume.
    co_await FadeOut(entry, playId);
}
