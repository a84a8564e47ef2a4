#pragma once
// A flagellum: a chain of small segments that grows from one body segment of a microbe, one more
// segment every two growth cycles, and beats and pushes through the motor on its first segment.
// Its shape is kept in the microbe's config string under its own key.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"

class Microbe;
class MicrobeSegment;
class MicrobeLineRenderer;
class FlagellumMotor;

class Flagellum : public engine::Component {
public:
    static constexpr const char* startingSegmentsKey = "ss";
    static constexpr const char* segmentRadiusKey = "sr";
    static constexpr const char* flagellumBaseScaleKey = "fb";
    static constexpr const char* maxTailAngleKey = "ta";
    static constexpr const char* tailAngleSpeedKey = "ts";
    static constexpr const char* forwardForceMultiplierKey = "ff";
    static constexpr float flagellumGrowthFactor = 0.5f;

    // Template values.
    std::string flagellumConfigKey;
    std::string flagellumBasePrefab;
    std::string flagellumSegmentPrefab;
    std::string flagellumRendererPrefab;
    float growthAngle = 180;
    bool allSegmentsCanEat = false;
    int startingSegments = 9;
    float segmentRadius = 1;
    float flagellumBaseScale = 1;
    float maxTailAngle = 45;
    float forwardForceMultiplier = 28000;
    float tailAngleSpeed = 450;
    float motorFractionAtOneLength = 0.6f;
    std::vector<engine::Ref<MicrobeSegment>> segments;

    // Run-time state.
    engine::Ref<engine::Rigidbody2D> bodyRB;
    engine::Ref<engine::CircleCollider2D> bodyCircleCollider;
    engine::Ref<Microbe> microbe;
    float initialBodySegmentRadius = 1;
    engine::Ref<MicrobeLineRenderer> flagellumRenderer;
    engine::Ref<FlagellumMotor> motor;

    float CurrentBodySegmentRadius() const;

    virtual void AppendConfigString(std::string& builder) const;
    virtual bool ParseConfigString(const std::string& key, const std::string& configString);
    void GrowBy(int count);
    MicrobeSegment* AddSegment(const std::string& segmentPrefab, engine::Transform* container);
    void MakeInitialFlagellum();
    void ApplyDrag();
    void UpdateMotorForce();
    void ScaleSegments(float scaleBy, std::optional<engine::Vector3> repositionAround = std::nullopt);
    // The chain length the growth asks for now.
    int DesiredSegmentCount() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

// The beat of a flagellum: turns the chain's first segment to and fro between ±maxTailAngle and
// pushes the body the chain grows from.
class FlagellumMotor : public engine::Component {
public:
    static constexpr float hingeAdditionalLimitAngle = 5;
    static constexpr float pausedGrowthForceFactor = 0.5f;

    engine::Ref<engine::Rigidbody2D> tailBase;
    float maxTailAngle = 45;
    float forwardForceMultiplier = 28000;
    float tailAngleSpeed = 450;
    engine::Vector3 localForceDirection{0, 1, 0};
    float targetTailAngle = 45;
    float currentTailAngle = 0;
    engine::Ref<Microbe> microbe;

    engine::Rigidbody2D* tailAttachment() const { return tailAttachment_.get(); }
    void setTailAttachment(engine::Rigidbody2D* body);
    // One step of the triangle wave between ±maxTailAngle.
    void AdvanceBeat(float step);
    // The push on the attachment in this physics step.
    engine::Vector2 PushForce() const;

    void Start() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::Rigidbody2D> tailAttachment_;
};
