/*
 * Records the springs to body spheres and gradually grows the fixed joint to the next anchor.
 * BeginScalingFixedJointToDesiredPositions drops the scale to its start value, and Update then
 * raises it every frame until it reaches 1, with ApplyFixedJointScale writing the joint's points
 * each time.
 */
#include "amoeba/body/amoeba_anchor.h"

#include <algorithm>

#include "amoeba/body/amoeba_controller.h"
#include "amoeba/body/amoeba_sphere.h"
#include "engine/core/time.h"

AmoebaSphere* AmoebaAnchor::sphere() const {
    return GetComponent<AmoebaSphere>();
}

void AmoebaAnchor::AddConnectedAmoebaSphere(AmoebaSphere& sphereToHold, engine::SpringJoint2D& springJoint) {
    connectedSpheres.push_back({&sphereToHold, &springJoint});
}

void AmoebaAnchor::BeginScalingFixedJointToDesiredPositions() {
    fixedJointScale = fixedJointStartScale;
    ApplyFixedJointScale();
}

void AmoebaAnchor::ApplyFixedJointScale() {
    if (engine::FixedJoint2D* joint = fixedJointToNextAnchor.get()) {
        // Scaled from the full desired points, never from the joint's current ones, so repeated
        // calls do not compound.
        joint->setAnchor(desiredFixedJointSelfAnchorPosition * fixedJointScale);
        joint->setConnectedAnchor(desiredFixedJointConnectedAnchorPosition * fixedJointScale);
    }
}

void AmoebaAnchor::ClearVelocities() {
    if (engine::Rigidbody2D* body = rb()) {
        body->setVelocity(engine::Vector2(0.0f));
        body->setAngularVelocity(0);
    }
}

void AmoebaAnchor::Start() {
    SetToSkeletalLayer();
    if (AmoebaController* controller = amoebaController()) controller->RegisterAnchor(*this);
}

void AmoebaAnchor::Update() {
    if (!IsScalingFixedJoint()) return;
    // The clamp lands exactly on 1, which ends the scaling. From 0.1, at 1 per second, that takes
    // about 0.9 seconds.
    fixedJointScale = std::min(1.0f, fixedJointScale + engine::Time::deltaTime() / fixedJointScalingDuration);
    ApplyFixedJointScale();
}
