#pragma once
// One circle of a microbe's body or of one of its flagella: it registers with its microbe, keeps
// the joints of other segments that hold on to it in step with its size, scales, eats food it
// touches and, as the head, steers the microbe towards its aim.

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/rigidbody2d.h"

class Microbe;
class Flagellum;
namespace engine {
class FixedJoint2D;
class HingeJoint2D;
class DistanceJoint2D;
class SpringJoint2D;
}  // namespace engine

class MicrobeSegment : public engine::Component {
public:
    static constexpr float headRotateToTargetSpeed = 10;
    static constexpr float headPushForce = 1500;
    static constexpr float headPushMaxAngle = 45;

    // A joint of another segment that holds on to this one; its anchor on this segment follows
    // this segment's size.
    struct IncomingJoint {
        engine::Ref<engine::Joint2D> joint;
        engine::Ref<engine::FixedJoint2D> fixedJoint;
        engine::Ref<engine::HingeJoint2D> hingeJoint;
        engine::Ref<engine::DistanceJoint2D> distanceJoint;
        engine::Ref<engine::SpringJoint2D> springJoint;
        float previousSelfScale = 0;
        float initialSelfScale = 0;
        engine::Ref<MicrobeSegment> originSegment;
        engine::Ref<MicrobeSegment> selfSegment;
        engine::Vector2 initialConnectedAnchor{0.0f};

        IncomingJoint(MicrobeSegment& self, MicrobeSegment& origin, engine::Joint2D& joint);
        // True when the anchor was adjusted.
        bool Update();
    };

    bool isHead = false;
    bool headHasDirection = true;
    bool canEat = false;
    std::vector<engine::Ref<Flagellum>> flagella;
    std::vector<IncomingJoint> incomingJoints;

    engine::CircleCollider2D* circleCollider() const;
    engine::Rigidbody2D* rb() const;
    Microbe* microbe() const { return microbe_.get(); }
    float CurrentWorldRadius() const;
    void ScaleSegments(float scaleBy, std::optional<engine::Vector3> repositionAround = std::nullopt);
    void AddIncomingJoints(MicrobeSegment& segment);
    // The segment's own joints, found once.
    const std::vector<engine::Ref<engine::Joint2D>>& joints() const;

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    // The head's steering in one physics step.
    void SteerHead();

private:
    engine::Ref<Microbe> microbe_;
    mutable engine::Ref<engine::CircleCollider2D> circleCollider_;
    mutable engine::Ref<engine::Rigidbody2D> rb_;
    mutable std::vector<engine::Ref<engine::Joint2D>> joints_;
    mutable bool jointsFound_ = false;
};
