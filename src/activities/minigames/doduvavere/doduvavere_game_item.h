#pragma once
// Something the player shoots at on the Doduvavere board: it grows in when it is made, counts the
// ball hits it can take, scores through the controller when a ball or a laser destroys it, shrinks
// away when it dies and may remove itself after a time. Hidden items wait in their collection's
// inactive list and come back through Regenerate.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"

namespace DoduvavereGame {

class DoduvavereBall;
class DoduvavereController;

class DoduvavereGameItem : public engine::Component {
public:
    static constexpr std::string_view ballTag = "MiniGameBall";
    static constexpr std::string_view laserTag = "DoduvavereLaser";

    engine::Ref<engine::Rigidbody2D> rb;
    std::vector<std::shared_ptr<engine::AudioClip>> collisionAudio, explosionAudio;
    engine::Ref<engine::Transform> shadow;
    int row = -1;
    int column = -1;
    int _health = 0;
    bool diesWhenOffOfPlatform = true;
    bool scaleInWhenGenerated = true;
    int hitsToDestroy = 1;
    int score = 1;
    float autoRemoveAfterDuration = -1;
    engine::Vector2 _worldSize{0.0f};
    bool generateLaserWhenDestroyed = false;
    bool awardCoins = false;
    engine::Ref<engine::AudioSource> audioSource;
    float initialGravityScale = 1;
    engine::Ref<DoduvavereController> gameController;
    engine::Ref<engine::Transform> _scaleTransform;
    bool _playSoundsOnSelf = false;
    float removeRemain = -1;
    bool scalingIn = false;
    bool scalingOut = false;
    float scaleInSpeed = 25;
    float scaleOutSpeed = 10;
    engine::Vector3 shadowOffset{0.0f};
    float minScaleOutComp = 0.01f;
    engine::Vector3 initialLocalScale{1.0f};

    DoduvavereGameItem() = default;
    DoduvavereGameItem(const DoduvavereGameItem&) = default;

    int health() const { return _health; }
    engine::Vector2 worldSize() const { return _worldSize; }
    engine::Transform* scaleTransform() const { return _scaleTransform.get(); }
    void setScaleTransform(engine::Transform* node);
    bool playSoundsOnSelf() const { return _playSoundsOnSelf; }
    void setPlaySoundsOnSelf(bool value);
    bool IsDead() const;
    bool IsAlive() const { return !IsDead() && !scalingOut; }
    bool IsDying() const { return scalingOut; }
    bool ScalingIn() const { return scalingIn; }
    bool ScalingOut() const { return scalingOut; }

    virtual void Regenerate();
    void StartDying();
    void BeginScalingIn();
    void BeginScalingOut();
    void DoScaleUpdate();
    void ClearGravityScale();
    void RestoreGravityScale();
    bool ReduceHealth(DoduvavereBall* ball);
    void SetPositionAndRotation(engine::Vector3 pos, engine::Quaternion rotation);
    void SetRotation(engine::Quaternion rotation);
    void PlayRandomSound(const std::vector<std::shared_ptr<engine::AudioClip>>& audioClips);
    void CreateSelfAudioSourceIfRequired();
    // A ball's hit, as a collision with a ball starts: health down, destroyed at none left.
    void BallHit();
    // A laser's touch destroys the item whatever its health.
    void LaserHit();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
};

// A coin: its model spins about two random axes.
class Doduvavere3DItem : public DoduvavereGameItem {
public:
    static constexpr float angle1Speed = 400;
    static constexpr float angle2Speed = 123;
    static constexpr float minScaleComp = 0.01f;

    engine::Ref<engine::Transform> coinTransform;
    engine::Vector3 axis1{0, 0, 1}, axis2{0, 1, 0};
    float angle1 = 0;
    float angle2 = 0;

    Doduvavere3DItem() = default;
    Doduvavere3DItem(const Doduvavere3DItem&) = default;

    void Regenerate() override;
    void Awake() override;
    void Update() override;
};

}  // namespace DoduvavereGame
