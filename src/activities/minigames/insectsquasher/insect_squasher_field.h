#pragma once
// A Dovora Rarezava level's field: a node whose children are ordinary playground items (toys,
// snails) as the designer arranged them, a boundary box that the camera fits to, and fallback spots
// for when no free spot is found. Between rounds the items shrink away, and the field is rebuilt in
// its designed arrangement and grows back in.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/rect_transform.h"

class PlaygroundItem;

namespace MiniGame {
class MiniGameManager;
}

namespace InsectSquasherGame {

class InsectSquasherField : public engine::Component {
public:
    // One field item as designed.
    struct FieldItem {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::Rigidbody2D> rb;
        engine::Quaternion initialRotation{1, 0, 0, 0};
        engine::Vector3 initialPosition{0.0f};
        engine::Ref<PlaygroundItem> playgroundItem;

        // Back to its designed place, active, growing in.
        void ResetItem(engine::Transform& field);
        // Its body stops being simulated and its item shrinks; a child without an item stays.
        void ScaleOutItem();
        bool FinishedScalingOut() const;
    };

    std::vector<engine::Ref<engine::Transform>> fallbackPositions;
    engine::Ref<engine::BoxCollider2D> boundaries;
    std::string miniGameMarkerTag = "MiniGameMarker";
    engine::Ref<MiniGame::MiniGameManager> gameManager;
    bool fitWidthForScaling = true;
    std::vector<FieldItem> fieldItems;
    int lastUsedFallbackPosition = -1;

    void StartField();
    void EndField();
    bool FinishedScalingOut() const;
    engine::Vector3 GetFallbackPosition();
    // Zooms the game camera so that the boundary box fills the rectangle and centres the field on it.
    void SetupCamera(const engine::ui::RectTransform& targetTransform);
    void StopWaitingRoutine();

    void Awake() override;

private:
    engine::Routine WaitForScaleOut();
    engine::RoutineHandle waitRoutine_;
};

}  // namespace InsectSquasherGame
