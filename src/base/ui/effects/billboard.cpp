/*
 * Builds a rotation from the camera-to-object direction and world up. Start caches both
 * transforms, and Update does nothing while either is absent.
 */
#include "base/ui/effects/billboard.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

void Billboard::Start() {
    ownTransform = &transform();
    if (engine::Camera* camera = engine::Camera::main()) cameraTransform = &camera->transform();
}

void Billboard::Update() {
    engine::Transform* own = ownTransform.get();
    engine::Transform* cam = cameraTransform.get();
    if (!own || !cam) return;
    engine::Vector3 forward = own->position() - cam->position();
    if (glm::length(forward) < 1e-6f) return;
    forward = glm::normalize(forward);
    const engine::Vector3 worldUp(0, 1, 0);
    engine::Vector3 right = glm::cross(worldUp, forward);
    // With the camera straight above or below, the cross product vanishes and cannot be
    // normalized, so the last rotation stays.
    if (glm::length(right) < 1e-6f) return;
    right = glm::normalize(right);
    engine::Vector3 up = glm::cross(forward, right);
    own->setRotation(glm::quat_cast(glm::mat3(right, up, forward)));
}
