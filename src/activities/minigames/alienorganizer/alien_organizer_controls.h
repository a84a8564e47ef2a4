#pragma once
// The saucer's floating joystick and the camera that follows it. A finger put down anywhere
// outside the UI becomes the joystick's centre; dragging away from it pushes the saucer along the
// drag, harder the longer the drag up to a twelfth-odd of the screen's width, and turns its nose
// towards the drag. A base shows under the finger and a knob follows the drag. The camera glides
// after the saucer, at half speed while the countdown runs.

#include <span>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/input/touch.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

class AlienShipItem;

namespace AlienOrganizerGame {

class AlienOrganizerController;

class AlienOrganizerControls : public engine::Component {
public:
    static constexpr float maxNormalizedLength = 0.078125f;
    static constexpr float moveForceMultiplier = 5120000;
    static constexpr float maxNormalizedLengthForTorque = 0.00390625f;
    static constexpr float torqueForceMultiplier = 25600000;

    engine::Ref<AlienOrganizerController> gameController;
    engine::Ref<AlienShipItem> alienShip;
    engine::Ref<engine::ui::RectTransform> mainControls;
    engine::Ref<engine::ui::RectTransform> controlKnob;
    engine::Ref<engine::Camera> cam;
    bool isControlling = false;
    engine::Vector2 screenTouchDown{0, 0};
    engine::Vector2 currentTouchDelta{0, 0};
    engine::Vector2 currentTouchDeltaNormalized{0, 0};
    float currentTouchDeltaLength = 0;
    int touchFingerId = -1;
    int numSkipCenterCameraFrames = 0;

    // The force and the torque a drag gives, for a ship whose world up is `shipUp`, on a screen
    // `screenWidth` pixels wide; the force only while the round moves the ship.
    static engine::Vector2 ThrustFor(engine::Vector2 deltaNormalized, float deltaLength, float screenWidth);
    static float TorqueFor(engine::Vector2 deltaNormalized, float deltaLength, float screenWidth,
                           engine::Vector2 shipUp);
    // The screen width the drags are measured against, in pixels.
    static float ScreenWidth();

    // One frame's touches: a touch-down off the UI starts steering from its point (a second finger
    // takes it over); the steering finger's end, cancel or disappearance stops it.
    void ReadTouches(std::span<const engine::Touch> touches);

    void ImmediateCenter();
    void SkipCenterCameraFrames() { numSkipCenterCameraFrames = 2; }
    void UpdateControls();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void ReadInput();
    void UpdateDelta(engine::Vector2 current);
    void StopSteering();
};

}  // namespace AlienOrganizerGame
