/*
 * Keeps its object's camera registered with CameraManager from Awake to OnDestroy; without a
 * camera, both steps do nothing.
 */
#include "base/ui/layout/auto_camera.h"

#include "base/shell/input/camera_manager.h"
#include "engine/core/game_object.h"

void AutoCamera::Awake() {
    cam = gameObject().GetComponent<engine::Camera>();
    if (engine::Camera* camera = cam.get()) CameraManager::AddCamera(*camera);
}

void AutoCamera::OnDestroy() {
    if (engine::Camera* camera = cam.get()) CameraManager::RemoveCamera(*camera);
}
