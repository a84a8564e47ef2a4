/*
 * Plays an amoeba's voice through the sound player that the amoeba supplies, with one sound object
 * per kind. Awake finds the amoeba and builds these objects from the asset manager's clips; start
 * and stop requests then look up the kind and pass the call on. Each object remembers the id of
 * its last playback, which keeps a kind from overlapping itself. Start, which comes after Awake,
 * sets the player's distances from the camera and the enclosure's size.
 */
#include "world/amoeba/life/scene/amoeba_sounds.h"

#include <cmath>

#include "base/shell/managers/asset_manager.h"
#include "base/shell/managers/sound_player.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "world/amoeba/life/amoeba_life_link.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/amoeba/life/scene/amoeba_playground_link.h"

using Sounds = AmoebaSounds::Sounds;

// ---- One kind

AmoebaSounds::AmoebaSound::AmoebaSound(Sounds type, AmoebaLifeLink* maker, std::vector<Clip> clipSet)
    : amoebaMaker(maker), clips(std::move(clipSet)), soundType_(type) {}

// Asked for afresh on each use and not cached; null without an amoeba, in which case the callers
// do nothing.
SoundPlayer* AmoebaSounds::AmoebaSound::Player() const {
    return amoebaMaker ? amoebaMaker->AmoebaSoundPlayer() : nullptr;
}

// Checks the remembered id against the player, so a clip that ended by itself reads as -1 and the
// kind can be played again without a Stop.
int64_t AmoebaSounds::AmoebaSound::playId() const {
    if (playId_ < 0) return -1;
    SoundPlayer* player = Player();
    if (!player) return -1;
    SoundPlayer::GeneralAudioSource* source = player->GetGeneralAudioSource(playId_);
    return source && source->IsPlaying() ? playId_ : -1;
}

// A request while this kind is still sounding is dropped: it neither restarts the clip nor queues
// another.
void AmoebaSounds::AmoebaSound::Play() {
    if (playId() >= 0) return;
    if (SoundPlayer* player = Player()) playId_ = player->PlayAudioAtRandomPosition(clips, -1, true);
}

// Shares the remembered id with Play, so either one blocks the other while its clip sounds, and a
// running clip keeps the ending it was started with.
void AmoebaSounds::AmoebaSound::PlayWithAutoFadeOut(float duration) {
    if (playId() >= 0) return;
    if (SoundPlayer* player = Player())
        playId_ = player->PlayAudioAtRandomPositionWithAutoFadeOut(clips, duration, -1, true);
}

void AmoebaSounds::AmoebaSound::Stop() {
    const int64_t id = playId();
    if (id < 0) return;
    if (SoundPlayer* player = Player()) player->FadeOutClip(id);
    // Forgotten at once and not when the fade ends, so a new Play may start while the old clip is
    // still fading out.
    playId_ = -1;
}

// ---- The component

AmoebaSounds::AmoebaSounds(const AmoebaSounds& other)
    : AmoebaObject(other),
      disableStartSounds(other.disableStartSounds),
      effortSoundDuration(other.effortSoundDuration) {}

std::string_view AmoebaSounds::ToString(Sounds sound) {
    switch (sound) {
        case Sounds::None:
            return "None";
        case Sounds::Purr:
            return "Purr";
        case Sounds::Excited:
            return "Excited";
        case Sounds::Angry:
            return "Angry";
        case Sounds::Happy:
            return "Happy";
        case Sounds::Curious:
            return "Curious";
        case Sounds::Effort:
            return "Effort";
        case Sounds::Eating:
            return "Eating";
    }
    return "Unknown";
}

// Returns a pointer owned by amoebaSounds, which is good only until CreateSounds rebuilds the
// list. Null means the kind has no entry, and the callers then skip the request.
AmoebaSounds::AmoebaSound* AmoebaSounds::GetAmoebaSound(Sounds soundType) const {
    for (const auto& [type, sound] : amoebaSounds)
        if (type == soundType) return sound.get();
    // None made for want of an asset manager: the amoeba is silent on purpose, told once a kind.
    if (silent_ && amoebaSounds.empty()) {
        // One bit per kind, so each is reported once; the kinds' values must stay below 32 to fit
        // the mask.
        const uint32_t bit = 1u << static_cast<uint32_t>(soundType);
        if (!(toldSilent_ & bit))
            engine::Log::Warning("No AmoebaSound for sound type " + std::string(ToString(soundType)) +
                                 ": this scene has no AssetManager, on purpose, so the amoeba stays silent");
        toldSilent_ |= bit;
        return nullptr;
    }
    engine::Log::Error("No AmoebaSound for sound type " + std::string(ToString(soundType)));
    return nullptr;
}

// The switch is tested before the lookup, so a disabled amoeba logs nothing about missing kinds.
// Stopping ignores the switch, which lets sounds already running be ended.
void AmoebaSounds::StartAmoebaSound(Sounds soundType) {
    if (disableStartSounds) return;
    if (AmoebaSound* sound = GetAmoebaSound(soundType)) sound->Play();
}

void AmoebaSounds::StartAmoebaSoundWithAutoFadeOut(Sounds soundType, float duration) {
    if (disableStartSounds) return;
    if (AmoebaSound* sound = GetAmoebaSound(soundType)) sound->PlayWithAutoFadeOut(duration);
}

void AmoebaSounds::StopAmoebaSound(Sounds soundType) {
    if (AmoebaSound* sound = GetAmoebaSound(soundType)) sound->Stop();
}

void AmoebaSounds::StopAllSounds() {
    for (const auto& entry : amoebaSounds) entry.second->Stop();
}

// The roll decides only whether to ask: if an effort sound is still running, the request has no
// effect and that sound's duration is unchanged.
void AmoebaSounds::PlayShortEffortSound() {
    if (engine::Random::value() < effortSoundProbability)
        StartAmoebaSoundWithAutoFadeOut(Sounds::Effort, effortSoundDuration.RandomValueInRange());
}

void AmoebaSounds::CreateSounds() {
    AssetManager* assets = AssetManager::Manager();
    // Set before the early return so that GetAmoebaSound can tell a scene without assets from a
    // kind that was left out.
    silent_ = !assets;
    if (!assets) return;
    // Emptied before refilling because the lookup takes the first match: leftover entries would
    // hide the new ones.
    amoebaSounds.clear();
    auto clipsOf = [assets](Sounds type) -> const AssetManager::ClipSet& {
        switch (type) {
            case Sounds::Angry:
                return assets->amoebaClipAngry;
            case Sounds::Excited:
                return assets->amoebaClipExcited;
            case Sounds::Purr:
                return assets->amoebaClipPurr;
            case Sounds::Happy:
                return assets->amoebaClipHappy;
            case Sounds::Curious:
                return assets->amoebaClipCurious;
            case Sounds::Effort:
                return assets->amoebaClipEffort;
            // Any kind without its own case gets the eating clips, so a kind added to
            // creationOrder needs a case here to sound different.
            default:
                return assets->amoebaClipEating;
        }
    };
    for (Sounds type : creationOrder)
        amoebaSounds.emplace_back(type, std::make_unique<AmoebaSound>(type, amoeba, clipsOf(type)));
}

// Works out the distances once per call, so a later change of the camera's depth or the
// enclosure's size needs another call. Without an enclosure, an amoeba or a player the sound
// settings stay as they are.
void AmoebaSounds::SetUpPositionalSound() {
    AmoebaPlaygroundLink* playground = GetComponentInParent<AmoebaPlaygroundLink>(true);
    if (!playground || !playground->HasEnclosure() || !amoeba) return;
    SoundPlayer* player = amoeba->AmoebaSoundPlayer();
    if (!player) return;
    // The object's own depth is only the fallback; an amoeba on the registry's active list uses
    // the depth assigned to it there.
    float z = transform().position().z;
    AmoebaMaster* master = GetComponentInParent<AmoebaMaster>(true);
    if (master)
        for (auto* info : master->allControllers)
            if (info->amoebaMaker == amoeba) z = info->zOffset;
    const engine::Camera* camera = engine::Camera::main();
    const float cameraZ = camera ? camera->transform().position().z : 0.0f;
    const float minDistance = std::abs(cameraZ - z);
    const engine::Vector2 inner = playground->EnclosureInnerSize();
    // The far distance is that from the camera to a point 0.4 of the width and height off its
    // axis. With the camera 12 away in depth and an inner size of 10 by 7.5, w = 4 and h = 3,
    // giving 12 near and sqrt(144 + 16 + 9) = 13 far.
    const float w = 0.4f * inner.x, h = 0.4f * inner.y;
    player->SetAs3DSound(minDistance, std::sqrt(minDistance * minDistance + w * w + h * h), 0.8f);
}

// The amoeba must be found first, because each sound object stores the pointer when it is created
// and would otherwise keep null and stay silent.
void AmoebaSounds::Awake() {
    if (!amoeba) amoeba = GetComponentInParent<AmoebaLifeLink>(true);
    CreateSounds();
}

void AmoebaSounds::Start() {
    SetUpPositionalSound();
}
