#pragma once
// Turns its object every frame so that it faces straight away from the main camera.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

class Billboard : public engine::Component {
public:
    engine::Ref<engine::Transform> ownTransform;
    engine::Ref<engine::Transform> cameraTransform;

    void Start() override;
    void Update() override;
};
