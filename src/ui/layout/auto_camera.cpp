/*
 * Registers the object's camera with CameraManager on Awake and takes the same one out on
 * OnDestroy, skipping both without a camera.
 */
#include "ui/layout/auto_camera.h"

#include "engine/core/game_object.h"
#include "shell/input/camera_manager.h"

void AutoCamera::Awake() {
    cam = gameObject().GetComponent<engine::Camera>();
    if (engine::Camera* camera = cam.get()) CameraManager::AddCamera(*camera);
}

void AutoCamera::OnDestroy() {
    if (engine::Camera* camera = cam.get()) CameraManager::RemoveCamera(*camera);
}
