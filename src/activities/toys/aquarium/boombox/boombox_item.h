#pragma once
// The boombox: a tap starts or stops a track; its two columns of lights rise and fall with the
// music's level, it swells with the sound and, when the music is loud, jumps about. Starting the
// music calls every amoeba of the playground to dance (DanceBehavior), and the head's dance
// movement reads the music's level from it every frame.

#include <functional>
#include <vector>

#include "base/geometry/float_range.h"
#include "base/shell/managers/audio_source_processor.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/color.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/playground/playground_item.h"

class BoomboxItem : public PlaygroundItem, public DanceMusicSource {
public:
    // One track of the template.
    struct MusicInfo {
        Clip audioClip;
        float finalEmphasisTime = 0;  // seconds into the track; 0 or less: no closing flourish
        Range::FloatRange volumeForMovementRange{0.19f, 0.2f};
    };

    static constexpr float moveThreshold = 0.8f;
    static constexpr float volumeMultiplier = 5;
    static constexpr float forceMultiplier = 0.02f;
    static constexpr float lightSpeed = 10;
    static constexpr float animatedVolumeDivider = 1.3f;

    // Template settings.
    std::vector<MusicInfo> musicInfo;
    std::vector<engine::Ref<engine::SpriteRenderer>> leftLights, rightLights;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<AudioSourceProcessor> audioProcessor;
    engine::Ref<engine::BoxCollider2D> boxCollider;

    // The track last started; -1 after a stop.
    int currentMusicIndex = -1;
    engine::Vector3 startingScale{1.0f};
    Range::FloatRange scaleRange{1.0f, 1.1f};
    Range::FloatRange torqueRange{10000.0f, 100000.0f};
    Range::FloatRange forceRange{20000.0f, 50000.0f};
    int userInitiatedPlayCount = 0;
    engine::Color lightsOffColor{0.39215687f, 0.40392157f, 0.42352942f, 1};
    engine::Color lightsOnColor{1, 1, 0, 1};
    // The uniform draw in 0..1 of the jumps (the engine's by default).
    std::function<float()> randomValue;

    bool IsPlaying() const;
    float CurrentRMSVolume() const override;
    float ScaledVolume() const { return CurrentRMSVolume() * volumeMultiplier; }
    bool IsAfterFinalEmphasis() const override;
    const MusicInfo* CurrentMusicInfo() const;
    Range::FloatRange VolumeForMovementRange() const override;
    engine::Vector2 WorldSize() const;

    void StartMusic(bool beginAllBehaviors, bool startedByPlayer);
    void StopMusic();
    // Eases each light towards its share of `volume`: light j of n is fully lit from (j + 1) / n.
    void ColorizeLights(std::vector<engine::Ref<engine::SpriteRenderer>>& sprites, float volume);
    static engine::Color LightTarget(int index, int count, float volume, engine::Color off, engine::Color on);
    // The jump's turn and push before their random signs and direction, for a scaled level; the
    // boombox jumps only from `moveThreshold` on.
    float JumpTorque(float scaledVolume) const;
    float JumpForce(float scaledVolume) const;

    // Places for the dancers, in the world.
    engine::Vector3 BottomCenterPosition() const;
    engine::Vector3 TopCenterPosition() const;
    engine::Vector3 LookAtDirection() const;
    engine::Vector3 RightDirection() const;

    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    void HandleSingleTap(TouchInfo& info) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    float Draw();
    float HalfHeight() const;
};
