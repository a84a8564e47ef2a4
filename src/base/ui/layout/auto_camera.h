#pragma once
// Registers the camera on its object with the camera manager, which gives it the main camera's
// viewport, for as long as the component lives.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"

class AutoCamera : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;

    void Awake() override;
    void OnDestroy() override;
};
