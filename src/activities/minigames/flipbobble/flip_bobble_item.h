#pragma once
// The figure of Veri vad Uveduz: a small jointed assembly whose torso a touch boosts upward and
// spins. It holds the stock of boosts, turns a touch into a push and a spin that replace the
// torso's motion in the next physics step, keeps the assembly's designed pose to restore it at
// every round, and holds it still while the game is paused.

#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"

namespace FlipBobbleGame {

class FlipBobbleController;

class FlipBobbleItem : public engine::Component {
public:
    enum class BobbleType { Tovak = 0, Brenn = 1, Dorvil = 2, Saskor = 3, Felmaro = 4 };

    // The pose of one node of the assembly relative to its parent, as it was made.
    struct StartInfo {
        engine::Ref<engine::Transform> node;
        engine::Vector3 localPosition{0.0f};
        engine::Quaternion localRotation;
        engine::Vector3 localScale{1.0f};
        engine::Ref<engine::Rigidbody2D> rb;
    };

    engine::Ref<engine::Rigidbody2D> torsoRB;
    std::vector<std::shared_ptr<engine::AudioClip>> boostAudio;
    std::shared_ptr<engine::AudioClip> errorAudio;
    std::vector<std::shared_ptr<engine::AudioClip>> talkAudio;
    float boostTorqueMultiplier = 1;
    float boostForceMultiplier = 1;
    BobbleType bobbleType = BobbleType::Tovak;
    int startingBoosts = 5;
    engine::Ref<engine::AudioSource> talkAudioSource;
    engine::Ref<FlipBobbleController> controller;
    engine::Vector2 force{0.0f};
    float torque = 0;
    double lastBoostTime = -std::numeric_limits<double>::infinity();
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
    std::vector<StartInfo> startInfo;
    bool paused = false;
    float timeBetweenBoosts = 0.25f;

    static constexpr int boostParticlesCount = 10;
    // A boost's straight-up push, sideways push along the figure's up and spin.
    static constexpr float upForce = 60000;
    static constexpr float alongUpForce = 50000;
    static constexpr float spinTorque = 2500000;
    // A waiting force acts as a force for one physics step, this many times over.
    static constexpr float forceStepFactor = 50;

    int remainingBoosts() const { return remainingBoosts_; }
    void setRemainingBoosts(int boosts) { remainingBoosts_ = boosts; }

    void Restart();
    void Pause();
    void Unpause();
    engine::Vector2 GetPosition() const;
    void Boost();
    void AddForce(engine::Vector2 added) { force += added; }
    void AddTorque(float added) { torque += added; }
    void ClearForces(bool resetLastBoostTime);
    void RefillBoosts() { remainingBoosts_ = startingBoosts; }
    bool IsBelowY(float y) const;
    void StopParticles();
    void BoostParticles(int count);

    void Awake() override;
    void FixedUpdate() override;

private:
    int remainingBoosts_ = 0;
};

}  // namespace FlipBobbleGame
