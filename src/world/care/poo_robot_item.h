#pragma once
// The poo robot ("item_poorobot"): on its own it drives along the path finder's route to the
// nearest unclaimed poo, and every poo within 15 units is pulled toward it; a poo that touches it
// shrinks away and counts as collected. A tap hands it to the player, who steers it with the two
// sliders of the remote control while the camera follows it; then each poo it collects cheers
// every amoeba up. Its top spins one way and the other, and its light flashes at each poo.

#include <memory>
#include <string>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/playground/playground_item.h"

class PooItem;
class PooRobotController;

class PooRobotItem : public PlaygroundItem {
public:
    using FloatRange = Range::FloatRange;

    PooRobotItem() = default;
    PooRobotItem(const PooRobotItem&) = default;

    engine::Ref<engine::Transform> robotTop;
    engine::Ref<engine::SpriteRenderer> robotLight;
    std::vector<Clip> suckAudioClips;
    Clip powerUpAudioClip, powerDownAudioClip;
    std::string controllerPrefab = "PooRobotController";
    // Shared by every robot; made again when its scene is gone.
    static inline engine::Ref<PooRobotController> controller;
    static constexpr float probExploreRobot = 0.33f;
    float rotateTopAngle = 0, rotateTopSpeed = 0;
    float rotateTopAcceleration = 100;
    float rotateTopMaxSpeed = 500;
    engine::Ref<PooItem> pooItem;
    std::vector<PooItem*> suckingItems;
    static constexpr float pooDistanceThreshold = 15;
    FloatRange suckForceRange{20, 300};
    engine::Color lightFlashColor{1, 1, 0, 1};
    static constexpr float lightSpeed = 2.5f;
    engine::Color lightRestColor = engine::Color::white();
    float torqueForce = 0;
    engine::Vector2 moveForce{0.0f};
    static constexpr float torqueForceMultiplier = 1000, moveForceMultiplier = 28000;
    FloatRange playerMoveForceRange{0, 50000};
    FloatRange playerTorqueForceRange{0, 60000};
    engine::Ref<engine::AudioSource> audioSource;
    static const AmoebaStateDynamics::StateUnits& awardUnitsWhenPlayerControlled();

    bool playerControlled() const;
    void EndFollowing();
    void GetNewPooItem();
    using PlaygroundItem::PlayAudioClip;
    void PlayAudioClip(const Clip& clip);
    void PlayPowerDown() { PlayAudioClip(powerDownAudioClip); }
    void PlayRandomRobotSound();
    void FlashLight();
    // Takes or ends player control, as a tap does.
    void ToggleControl();
    // Steering and suction, split out of the frame and physics steps.
    void SteerStep();
    void SuckStep();
    void DriveStep();
    void Collect(engine::GameObject* other);

    bool HandleTouchDown(TouchInfo& info) override;
    void HandleSingleTap(TouchInfo& info) override;
    bool ActivateBehavior(AmoebaMaker&, bool) override { return true; }
    void SetupForPlacement() override;
    void SetupForPlayground() override;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    bool hasTarget_ = false;
    void EndPlayerControl();
};
