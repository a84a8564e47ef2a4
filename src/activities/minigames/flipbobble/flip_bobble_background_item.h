#pragma once
// A scenery item of Veri vad Uveduz: drawn by the still camera, placed above its view and
// scrolled down as camera A climbs, slower the farther back it stands.

#include <optional>

#include "base/geometry/float_range.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"

namespace FlipBobbleGame {

class FlipBobbleBackgroundItem : public engine::Component {
public:
    Range::FloatRange scaleRange{1, 1};
    Range::FloatRange zRange{0, 0};
    engine::Ref<engine::Transform> followObject;
    engine::Ref<engine::Camera> cam;
    // Gives the item's extent only: it takes part in no contact.
    engine::Ref<engine::BoxCollider2D> collider;
    float camWidth = 0, camHeight = 0;
    engine::Vector3 previousFollowPosition{0.0f};
    float zDistance = 0;

    void Regenerate(std::optional<float> overrideX, std::optional<float> overrideY);
    void UpdateCamDimensions();
    bool IsBelowY(float y) const;
    virtual void Inactivate();

    void LateUpdate() override;

private:
    engine::Vector2 BoxSize() const;
};

// The world size of a camera's view: the distance between its viewport corners.
engine::Vector2 ViewSize(const engine::Camera& camera);

}  // namespace FlipBobbleGame
