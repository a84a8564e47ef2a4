#pragma once
// A fish of Vevidi Zaru: a small body pushed along its heading every physics step, turning
// smoothly towards a target heading that changes only when it bumps into something (the heading
// mirrored at the surface). A fish whose centre leaves the platform falls: it shrinks away, its
// shadow fades, and its owner hides it for reuse. Each life draws a body sprite and a colour; the
// side fins flap and two eyes blink.

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace StupidFishGame {

class EyeScript;

class StupidFish : public engine::Component {
public:
    enum class FishState { MoveToTarget = 0, DieAtEdge = 1 };
    using FishCallback = std::function<void(StupidFish*)>;

    std::vector<std::shared_ptr<engine::AudioClip>> hitSounds, dieSounds;
    std::vector<std::shared_ptr<engine::Sprite>> fishSkins;
    std::vector<engine::Color> fishColors;
    float colorSpread = 0.1f;
    engine::Ref<engine::SpriteRenderer> mainBody, leftFin, rightFin, tailFin;
    std::string eyePrefab;
    engine::Ref<engine::Collider2D> playgroundArea;
    float speed = 1;
    float rotateSpeed = 1;
    engine::Ref<engine::SpriteRenderer> shadowSpriteRenderer;
    engine::Ref<engine::Transform> shadow;
    FishCallback fishFinishedDyingCallback, fishDyingCallback;
    float shadowFadeOutDuration = 0.25f;
    engine::Ref<engine::AudioSource> audioSource;
    float deathWorldZ = 0;
    bool adjustZWhenDead = false;
    float initialWorldZ = 0;
    engine::Vector3 shadowOffset{0.0f};
    float shadowFadeOutRemain = 0;
    float initialShadowAlpha = 1;
    engine::Color _bodyColor = engine::Color::white();
    engine::Color _pupilColor{0, 0, 0, 1};
    std::shared_ptr<engine::Sprite> _skinSprite;
    FishState currentState = FishState::MoveToTarget;
    engine::Ref<engine::CircleCollider2D> fishCollider;
    engine::Ref<engine::Rigidbody2D> rb;
    float flapFinAngle = 0;
    float maxFlapFinAngle = 70;
    float flapFinAngleDirection = 1;
    engine::Ref<EyeScript> leftEye, rightEye;
    float pupilRadius = 0.16f;
    engine::Vector3 initialLocalScale{1.0f};
    float targetLocalScale = 1;
    engine::Vector2 targetDirection{1, 0};

    static constexpr float movementForceMultiplier = 30;
    static constexpr float rotateSpeedMultiplier = 20;
    static constexpr float flapFinSpeed = 900;
    static constexpr float finColorMul = 0.9f;
    static constexpr float tailColorMul = 0.8f;
    static constexpr float eyelidDarknessFactor = 0.8f;
    static constexpr float eyeScale = 0.4375f;
    static constexpr float scaleInSpeed = 10;
    static constexpr float scaleOutSpeed = 3;
    static const engine::Vector3 leftEyePosition;

    const engine::Color& bodyColor() const { return _bodyColor; }
    void setBodyColor(const engine::Color& color);
    const engine::Color& pupilColor() const { return _pupilColor; }
    void setPupilColor(const engine::Color& color) { _pupilColor = color; }
    const std::shared_ptr<engine::Sprite>& skinSprite() const { return _skinSprite; }
    void setSkinSprite(std::shared_ptr<engine::Sprite> sprite);

    bool IsInDeathState() const { return currentState == FishState::DieAtEdge; }
    engine::Vector2 CurrentForward() const;

    void Restart(bool scaleIn);
    void StartState(FishState state);
    void StartDying();
    void PauseMovements(bool paused);
    void ChooseRandomFish();
    void UpdateColors();
    void UpdateSkin();
    void CreateEyes();
    void StartBirth();
    void SetWorldZWhenDead(float z);
    void PlayRandomSound(const std::vector<std::shared_ptr<engine::AudioClip>>& clips, bool onlyIfNotPlaying);
    // The mirrored heading for the contact normals of one touch; false when the touch leaves the
    // heading as it is (no contacts, normals that cancel out, or a fish already moving away).
    static bool BounceDirection(engine::Vector2 forward, const std::vector<engine::Vector2>& normals,
                                engine::Vector2& direction);
    // One fin step: the angle and the direction after `seconds`, reflected at ±maxAngle.
    static void FlapStep(float& angle, float& direction, float seconds, float maxAngle);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    bool started_ = false;
};

}  // namespace StupidFishGame
