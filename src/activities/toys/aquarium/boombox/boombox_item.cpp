/*
 * Runs the boombox: a tap starts or stops a track, and while it plays the measured level drives
 * the box's swelling, the two light columns and the random jumps. Update handles what is seen and
 * FixedUpdate the pushes on the body, both from ScaledVolume, which is the meter's level times 5.
 * StartMusic must have the source playing before it calls the amoebas, because their dance ends at
 * once beside a silent boombox. currentMusicIndex links the playing track to the movement range
 * that the dancers read, and StopMusic resets it.
 */
#include "activities/toys/aquarium/boombox/boombox_item.h"

#include <algorithm>
#include <cmath>

#include "activities/toys/aquarium/boombox/dance_behavior.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/scene/amoeba_master.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// An empty randomValue falls back to the engine's generator, so a fixed sequence can be put in to
// make the jumps repeatable.
float BoomboxItem::Draw() {
    return randomValue ? randomValue() : engine::Random::value();
}

// ---- Readings

bool BoomboxItem::IsPlaying() const {
    const engine::AudioSource* source = audioSource.get();
    return source && source->isPlaying();
}

float BoomboxItem::CurrentRMSVolume() const {
    const AudioSourceProcessor* meter = audioProcessor.get();
    return meter ? meter->CurrentRMSVolume() : 0.0f;
}

bool BoomboxItem::IsAfterFinalEmphasis() const {
    const AudioSourceProcessor* meter = audioProcessor.get();
    return meter && meter->IsAfterFinalEmphasis();
}

const BoomboxItem::MusicInfo* BoomboxItem::CurrentMusicInfo() const {
    // The sign is tested before the cast, since -1 as a size_t would be a huge index. The pointer
    // handed out goes stale if musicInfo grows.
    if (currentMusicIndex < 0 || size_t(currentMusicIndex) >= musicInfo.size()) return nullptr;
    return &musicInfo[size_t(currentMusicIndex)];
}

Range::FloatRange BoomboxItem::VolumeForMovementRange() const {
    const MusicInfo* track = CurrentMusicInfo();
    // With no current track, the range comes from a default MusicInfo, 0.19 to 0.2, so callers get
    // a usable range after a stop too.
    return track ? track->volumeForMovementRange : MusicInfo().volumeForMovementRange;
}

Vector2 BoomboxItem::WorldSize() const {
    const engine::BoxCollider2D* box = boxCollider.get();
    if (!box) return Vector2(0.0f);
    // The world scale includes the sound pulse, so the size grows and shrinks with the music. The
    // absolute values keep it positive when the object is mirrored: 30 by 16 at scale (-1.1, 1.1)
    // gives 33 by 17.6.
    const Vector3 scale = box->transform().lossyScale();
    return Vector2(box->size().x * std::abs(scale.x), box->size().y * std::abs(scale.y));
}

float BoomboxItem::HalfHeight() const {
    return WorldSize().y / 2;
}

// ---- Places for the dancers

Vector3 BoomboxItem::BottomCenterPosition() const {
    return transform().position() - transform().up() * HalfHeight();
}

Vector3 BoomboxItem::TopCenterPosition() const {
    return transform().position() + transform().up() * HalfHeight();
}

Vector3 BoomboxItem::LookAtDirection() const {
    return transform().up();
}

Vector3 BoomboxItem::RightDirection() const {
    return transform().right();
}

// ---- Start and frames

void BoomboxItem::Awake() {
    PlaygroundItem::Awake();
    SetDraggable(true, true, false, true);
    // References already set are kept; the lookup on the same object only fills the gaps. Readings
    // treat a part that is still missing as silence or zero size.
    if (!audioSource.get()) audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (engine::AudioSource* source = audioSource.get()) AddResumableAudioSource(*source);
    if (!audioProcessor.get()) audioProcessor = gameObject().GetComponent<AudioSourceProcessor>();
    if (!boxCollider.get()) boxCollider = gameObject().GetComponent<engine::BoxCollider2D>();
}

void BoomboxItem::Start() {
    PlaygroundItem::Start();
    // Update multiplies this stored scale instead of the current one. Scaling the current one
    // would compound the pulse frame after frame.
    startingScale = transform().localScale();
}

void BoomboxItem::Update() {
    PlaygroundItem::Update();
    // The sound pulse: the box swells with the level (not clamped).
    if (IsPlaying())
        transform().setLocalScale(startingScale * scaleRange.ValueInRange(ScaledVolume(), false));
    else
        transform().setLocalScale(startingScale);
    // The division sets the level for full columns: a raw level of 0.26 gives 1.3 scaled and 1
    // here. This runs without music too, so the lights can fade out after a stop.
    const float v = ScaledVolume() / animatedVolumeDivider;
    ColorizeLights(leftLights, v);
    ColorizeLights(rightLights, v);
}

float BoomboxItem::JumpTorque(float scaledVolume) const {
    if (scaledVolume < moveThreshold) return 0;
    // The level's fraction past the threshold as the game has always taken it: 0.8 / 0.2 in
    // single precision, unclamped.
    const float f = scaledVolume - 4.0000005f;
    return torqueRange.ValueInRange(f, false) * forceMultiplier;
}

float BoomboxItem::JumpForce(float scaledVolume) const {
    if (scaledVolume < moveThreshold) return 0;
    const float f = scaledVolume - 4.0000005f;
    return forceRange.ValueInRange(f, false) * forceMultiplier;
}

void BoomboxItem::FixedUpdate() {
    PlaygroundItem::FixedUpdate();
    engine::Rigidbody2D* body = rb.get();
    const float level = ScaledVolume();
    // A dragged boombox is not pushed, so the jumps don't pull against the player's hand. The
    // level is read once, so turn and push use the same value.
    if (!body || !IsPlaying() || IsDragging() || level < moveThreshold) return;
    const float torque = JumpTorque(level);
    body->AddTorque(Draw() < 0.5f ? -torque : torque);
    Vector2 direction(Draw() * 2 - 1, Draw() * 2 - 1);
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Normalising leaves the strength to JumpForce alone. Two draws of exactly 0.5 give no
    // direction, and the fallback avoids a division by zero.
    direction = length > 0 ? direction / length : Vector2(1, 0);
    body->AddForce(direction * JumpForce(level));
}

// ---- Lights

Color BoomboxItem::LightTarget(int index, int count, float volume, Color off, Color on) {
    if (count <= 0) return off;
    const float s = 1.0f / float(count);
    // Each light covers an equal slice of 0..1. With 5 lights and volume 0.5 a slice is 0.2:
    // lights 0 and 1 are full, light 2 gets (0.5 - 0.4) / 0.2 = 0.5, and lights 3 and 4 stay off.
    return Color::Lerp(off, on, std::clamp((volume - s * float(index)) / s, 0.0f, 1.0f));
}

void BoomboxItem::ColorizeLights(std::vector<engine::Ref<engine::SpriteRenderer>>& sprites, float volume) {
    const int n = int(sprites.size());
    // The cap at 1 stops a long frame from overshooting the target colour. A frame of 1/60 s
    // covers a sixth of the remaining way, and one of 0.1 s or more covers all of it. An empty
    // reference still counts in n, so the other lights keep their slices.
    const float t = std::min(1.0f, engine::Time::deltaTime() * lightSpeed);
    for (int j = 0; j < n; ++j)
        if (engine::SpriteRenderer* light = sprites[size_t(j)].get())
            light->color =
                Color::Lerp(light->color, LightTarget(j, n, volume, lightsOffColor, lightsOnColor), t);
}

// ---- Music

void BoomboxItem::StopMusic() {
    if (engine::AudioSource* source = audioSource.get()) source->Stop();
    currentMusicIndex = -1;
}

void BoomboxItem::StartMusic(bool beginAllBehaviors, bool startedByPlayer) {
    if (musicInfo.empty()) {
        engine::Log::Warning("The boombox has no tracks to play");
        return;
    }
    int index = 0;
    if (startedByPlayer) {
        ++userInitiatedPlayCount;
        // The count is raised first, so with three tracks the player's taps give 1, 2, 0, 1 and so
        // on. A start by an amoeba leaves the count alone and plays track 0. The empty check above
        // also protects this modulo.
        index = userInitiatedPlayCount % int(musicInfo.size());
    }
    currentMusicIndex = index;
    const MusicInfo& track = musicInfo[size_t(index)];
    // The closing time is set before playback starts, so the meter doesn't judge the new track by
    // the old one's.
    if (AudioSourceProcessor* meter = audioProcessor.get())
        meter->finalEmphasisTime = track.finalEmphasisTime;
    if (engine::AudioSource* source = audioSource.get()) {
        source->Stop();
        source->setClip(track.audioClip);
        source->setTimeSamples(0);
        source->Play();
    }
    if (!beginAllBehaviors) return;
    AmoebaMaster* master = amoebaMaster();
    if (!master) return;
    // The registry's list may change while amoebas are called: walk a copy of their makers.
    std::vector<engine::Ref<AmoebaMaker>> amoebas;
    for (AmoebaMaster::AmoebaControllerInfo* info : master->allControllers)
        if (info && info->amoebaController)
            if (auto* amoeba = info->amoebaController->RegisteredObject().GetComponent<AmoebaMaker>())
                amoebas.emplace_back(amoeba);
    for (const auto& amoeba : amoebas)
        if (AmoebaMaker* a = amoeba.get()) ActivateBehavior(*a, startedByPlayer);
}

// ---- Player and amoebas

bool BoomboxItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    if (!CanUse(amoeba)) return false;
    BehaviorManager* manager = amoeba.behaviorManager();
    // DanceBehavior looks for a boombox in its session's parameters; finding one, it skips the
    // approach and dances straight away.
    return manager && manager->ReplaceActiveBehaviors<DanceBehavior>(userInitiated, this, false);
}

void BoomboxItem::HandleSingleTap(TouchInfo& info) {
    PlaygroundItem::HandleSingleTap(info);
    if (IsPlaying())
        StopMusic();
    else
        StartMusic(true, true);
}
