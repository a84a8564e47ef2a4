#pragma once
// A pet fish: a coloured body sprite with two fins, a tail fin and two eyes, swimming by itself in
// a box of water. It darts towards a target point, hovers, now and then makes a burst of short
// dashes, turns by torque towards where it wants to look (along a curved path to its target),
// flaps its fins all the time and goes for a food pellet when one is offered, eating it once the
// pellet reaches its mouth. The aquarium keeps its fish's looks; others set them directly.

#include <memory>
#include <string_view>

#include "base/geometry/float_range.h"
#include "base/geometry/int_range.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/amoeba/body/eye_script.h"

class FishAquariumItem;
class FishFoodItem;

class PetFish : public AmoebaObject {
public:
    enum class FishState : int { TargetedMovement = 0, Hover = 1, HoverAfterEat = 2 };

    static constexpr float torqueForceMulWhenEating = 3;
    static constexpr float increaseTorqueDistSqr = 25;
    static constexpr float fishMouthRadiusFrac = 0.65f;
    static constexpr float fishMouthDistSqrForEating = 0.5f;
    static constexpr float flapFinSpeed = 900;
    static constexpr float finColorMul = 0.9f;
    static constexpr float tailColorMul = 0.8f;
    static constexpr float eyelidDarknessFactor = 0.8f;
    static constexpr float eyeScale = 0.4375f;
    static constexpr float swimTargetPadding = 2.5f;
    static constexpr float targetMovementForce = 300;
    static constexpr float bezierHontrolStartLength = 0.3f;
    static constexpr float bezierHandleEndLength = 0.3f;
    static constexpr float bezierPathLookT = 0.3f;
    static constexpr engine::Vector3 leftEyePosition{1.35f / 4, 0.6f / 4, -0.1f / 4};

    PetFish() = default;
    PetFish(const PetFish&) = default;

    // Template settings.
    engine::Ref<engine::SpriteRenderer> mainBody, leftFin, rightFin, tailFin;
    std::string eyeTemplate;
    engine::Ref<engine::BoxCollider2D> swimmableCollider;
    engine::Ref<engine::Transform> shadow;
    engine::Vector3 lookPosition{-20, 0, 0};
    float movementForceMultiplier = 1;
    float movementDeccel = 2;
    float torqueForce = 5;
    float minScaleOutComp = 0.01f;
    float maxFlapFinAngle = 70;
    float pupilRadius = 0.16f;
    Range::FloatRange changeTargetPositionDuration{0.5f, 2};
    Range::FloatRange startMovementForce{300, 1200};
    Range::FloatRange movementDuration{0.05f, 4};
    Range::FloatRange hoverDuration{0.05f, 4};
    Range::FloatRange hoverAfterEatDuration{0.5f, 1};
    float burstProbability = 0.15f;
    Range::IntRange numBursts{2, 10};
    Range::FloatRange burstMovementDuration{0.04f, 0.1f};
    Range::FloatRange burstHoverDuration{0.15f, 0.3f};
    float scaleInSpeed = 30;
    float scaleOutSpeed = 30;

    // Found when made.
    engine::Ref<engine::Rigidbody2D> rb;
    engine::Ref<engine::CircleCollider2D> fishCollider;
    float fishRadius = 0;
    engine::Vector3 initialLocalScale{1.0f};
    engine::Vector3 shadowOffset{0.0f};

    // State.
    FishState currentState = FishState::TargetedMovement;
    float currentRemain = 0;
    float changeTargetPositionRemain = 0;
    engine::Ref<FishFoodItem> targetFishFood;
    engine::Vector3 desiredLookDirection{1, 0, 0};
    float currentMovementForce = 0;
    float torqueForceMul = 0;
    int burstsRemain = -1;
    float flapFinAngle = 0;
    float flapFinAngleDirection = 1;
    engine::Ref<EyeScript> leftEye, rightEye;
    engine::Vector3 swimTargetBottomLeft{0.0f}, swimTargetTopRight{0.0f};
    bool pauseLocomotion = false;
    // Whether the fish is held inside swimmableCollider's box. Off, the box only bounds the points
    // it swims to, and other forces may carry it out.
    bool keepInWater = true;

    // ---- Properties
    const engine::Color& bodyColor() const { return bodyColor_; }
    void setBodyColor(const engine::Color& color);
    const engine::Color& pupilColor() const { return pupilColor_; }
    void setPupilColor(const engine::Color& color);
    const std::shared_ptr<engine::Sprite>& skinSprite() const { return skinSprite_; }
    void setSkinSprite(std::shared_ptr<engine::Sprite> sprite);
    const engine::Vector3& targetLocalPosition() const { return targetLocalPosition_; }
    void setTargetLocalPosition(const engine::Vector3& position);
    FishAquariumItem* Aquarium() const { return aquarium_.get(); }
    bool ScalingIn() const { return scalingIn_; }
    bool ScalingOut() const { return scalingOut_; }

    // ---- Operations
    void UpdateColors();
    void UpdateSkin();
    void StartBirth();
    void BeginScalingIn();
    void BeginScalingOut();
    bool SetTargetFoodIfDesired(FishFoodItem& food);
    void ClearTargetFoodIfMatches(const FishFoodItem& food);
    float SqrDistToFood(const FishFoodItem& food) const;
    engine::Vector3 GetMouthPos() const;
    float GetEyeZ() const;
    void StartState(FishState state);
    void FlapFins();
    void CalculateCurrentLookDirection();
    void CalculateTorqueForce();
    void DoScaleUpdate();
    void DoFixedUpdateMovement();
    void DoFixedUpdateTorqueLook();
    void CreateEyes();
    void CalculateSwimTargetBox();
    // The fish never leaves its water box.
    void KeepInWater();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Ref<FishAquariumItem> aquarium_;
    engine::Color bodyColor_ = engine::Color::white();
    engine::Color pupilColor_ = engine::Color::black();
    std::shared_ptr<engine::Sprite> skinSprite_;
    engine::Vector3 targetLocalPosition_{0.0f};
    bool scalingIn_ = false;
    bool scalingOut_ = false;
};
