#pragma once
// The microscope: two eyepieces, a body, a power lamp and a foot. An amoeba crawls under its
// foot, lifts it to its eyes and looks through it (MicroscopeBehavior); while it lifts and looks
// the eyepieces spread to the amoeba's eyes, the lamp fades on and a smaller outline takes over
// from the full one. A tap while an amoeba looks opens the microscope screen on this placed
// microscope's colony (keyed by the owned instance's GUID); a tap while nobody looks sends an
// amoeba to look. The microscope keeps no state of its own.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/color.h"
#include "engine/render/sprite_renderer.h"
#include "world/playground/playground_item.h"

class AmoebaMaker;

class MicroscopeItem : public PlaygroundItem {
public:
    static constexpr float eyeMovementSpeed = 10.0f;
    static constexpr float powerLightColorSpeed = 10.0f;
    static constexpr float additionalLocalEyePaddingWhenLooking = 0.5f;

    // Template settings.
    engine::Ref<engine::SpriteRenderer> leftEye;
    engine::Ref<engine::SpriteRenderer> rightEye;
    engine::Ref<engine::SpriteRenderer> body;
    engine::Ref<engine::SpriteRenderer> powerLight;
    engine::Ref<engine::BoxCollider2D> baseBounds;
    Clip startEyePieceClip;
    Clip endEyePieceClip;

    // Found or taken when the microscope is made.
    engine::Ref<engine::AudioSource> audioSource;
    float targetEyeSeparation = -1.0f;
    engine::Ref<engine::PolygonCollider2D> fullCollider;
    engine::Ref<engine::PolygonCollider2D> lookCollider;
    float initialEyeSeparation = 0.0f;
    float initialEyePieceZ = 0.0f;
    float initialBodyZ = 0.0f;
    engine::Color powerOnColor{1.0f, 0.9215686f, 0.0156863f, 1.0f};
    engine::Color powerOffColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool poweredOn = false;

    // ---- For the behaviour
    void PositionEyePieces(AmoebaMaker& amoeba);
    void EndedLook(AmoebaMaker& amoeba);
    void MoveEyePiecesAboveAmoeba(AmoebaMaker& amoeba);
    void RestoreZPositions();
    void UseFullCollider(bool full);
    // The foot's bottom centre in the world; `down` is the foot's down direction there.
    engine::Vector3 BottomCenterPosition(engine::Vector3& down) const;
    engine::Vector3 LookPosition(AmoebaMaker& amoeba) const;
    engine::Vector3 ApproachPosition(AmoebaMaker& amoeba) const;
    float LookOffsetFromCenters(AmoebaMaker& amoeba) const;
    engine::Vector3 LookPickupLocalPosition(AmoebaMaker& amoeba) const;
    // Strictly inside the wedge from the foot's centre through its two bottom corners.
    bool IsOnBottomBase(engine::Vector3 pos) const;
    float EyeSeparation() const;

    void PlayAudioClip(const Clip& audioClip);
    static bool ColorsClose(const engine::Color& col1, const engine::Color& col2);

    // Starts the microscope behaviour on the closest amoeba that may use it, else on the first
    // of the registry that may.
    bool ActivateBehavior(bool userInitiated);
    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    void HandleSingleTap(TouchInfo& info) override;
    void RemoveInUse(AmoebaMaker& amoeba) override;
    void SetupForPlacement() override;
    void SetupForPlayground() override;

    void Awake() override;
    void Update() override;

private:
    void TakeColliders();
};
