#pragma once
// An inner anchor of an amoeba: a sphere inside the ring that holds the springs to the body
// spheres and the fixed joint to the next anchor. This is the minimal form the body's layout and
// growth need (its record, dates, joints, fixing and the gradual growth of a new fixed joint);
// the anchors' own behaviour (swelling, breathing, being pulled back inside) replaces it in place.

#include <memory>
#include <vector>

#include "amoeba/body/amoeba_object.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/spring_joint2d.h"

class AmoebaSphere;
struct AmoebaAnchorInfo;

class AmoebaAnchor : public AmoebaObject {
public:
    // Seconds a new fixed joint takes to grow from a tenth of its points to the full points.
    static constexpr float fixedJointScalingDuration = 1.0f;
    static constexpr float fixedJointStartScale = 0.1f;

    struct ConnectedSphere {
        engine::Ref<AmoebaSphere> sphere;
        engine::Ref<engine::SpringJoint2D> springJoint;
    };

    std::shared_ptr<AmoebaAnchorInfo> amoebaAnchorCreationInfo;
    engine::DateTime creationDate;
    engine::Vector2 desiredFixedJointSelfAnchorPosition{0.0f};
    engine::Vector2 desiredFixedJointConnectedAnchorPosition{0.0f};
    engine::Ref<engine::FixedJoint2D> fixedJointToNextAnchor;
    std::vector<ConnectedSphere> connectedSpheres;
    bool fixed = false;
    float fixedJointScale = 1;  // below 1 while a new fixed joint grows to its points

    engine::Rigidbody2D* rb() const { return GetComponent<engine::Rigidbody2D>(); }
    AmoebaSphere* sphere() const;

    void ClearSpringJoints() { connectedSpheres.clear(); }
    void AddConnectedAmoebaSphere(AmoebaSphere& sphere, engine::SpringJoint2D& springJoint);
    void BeginScalingFixedJointToDesiredPositions();
    bool IsScalingFixedJoint() const { return fixedJointScale < 1; }
    // A fixed anchor does not move on its own.
    void FixAnchor(bool fix) { fixed = fix; }
    void ClearVelocities();

    void Start() override;
    void Update() override;

private:
    void ApplyFixedJointScale();
};
