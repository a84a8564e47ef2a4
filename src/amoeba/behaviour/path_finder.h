#pragma once
// The obstacle-avoiding path finder of an amoeba. This is the minimal form the body needs: its
// origin, target and clearance, with the direct path as the answer; the behaviour engine
// replaces it in place.

#include "amoeba/body/amoeba_object.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

class PathFinder : public AmoebaObject {
public:
    float padding = 0;

    engine::GameObject* OriginObject() const { return originObject.get(); }
    void setOriginObject(engine::GameObject* origin) { originObject = origin; }
    void setTarget(engine::Vector3 target) {
        targetPoint = target;
        targetObject.reset();
    }
    void setTargetObject(engine::GameObject* target) { targetObject = target; }
    // With a direct path, the target itself.
    engine::Vector3 CalculatedPathPoint() const {
        if (engine::GameObject* target = targetObject.get()) return target->transform().position();
        return targetPoint;
    }

private:
    engine::Ref<engine::GameObject> originObject;
    engine::Ref<engine::GameObject> targetObject;
    engine::Vector3 targetPoint{0.0f};
};
