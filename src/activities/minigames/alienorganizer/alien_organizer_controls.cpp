/*
 * Turns touches or the mouse into one stored drag, then turns that drag into forces on the ship
 * and a place for the on-screen stick. Update reads the input and redraws the stick, FixedUpdate
 * pushes the ship with the last drag stored, and LateUpdate lets the camera catch up. The drag
 * fields and isControlling are the state these steps share: StopSteering zeroes the drag and
 * UpdateDelta refreshes it only while steering, so no old drag outlives a release.
 */
#include "activities/minigames/alienorganizer/alien_organizer_controls.h"

#include <algorithm>
#include <cmath>

#include "activities/minigames/alienorganizer/alien_organizer_controller.h"
#include "activities/minigames/mini_game_manager.h"
#include "activities/toys/wildlife/alien_ship_item.h"
#include "base/shell/input/camera_manager.h"
#include "base/ui/layout/rect_transform_calculations.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/services/device/device_info.h"
#include "engine/services/services.h"
#include "engine/ui/event_system.h"

namespace AlienOrganizerGame {

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float degreesPerRadian = 57.29577951f;

// Signed angle in degrees between two unit vectors, used as the turn the ship still has to make. A
// drag to the right (1, 0) with the nose up (0, 1) has dot 0 and a cross part of 1, which gives
// -90, a clockwise turn. The clamp matters because rounding can push the dot just past 1, where
// acos returns NaN.
float AngleToUp(Vector2 direction, Vector2 up) {
    const float dot = std::clamp(direction.x * up.x + direction.y * up.y, -1.0f, 1.0f);
    float angle = std::acos(dot) * degreesPerRadian;
    // The z part of direction × up: above 0 when up lies clockwise of the direction.
    if (direction.x * up.y - direction.y * up.x > 0) angle = -angle;
    return angle;
}

}  // namespace

float AlienOrganizerControls::ScreenWidth() {
    const int width = CameraManager::screenWidth();
    return float(width > 0 ? width : engine::Screen::width());
}

Vector2 AlienOrganizerControls::ThrustFor(Vector2 deltaNormalized, float deltaLength, float screenWidth) {
    // The negated test also turns away a NaN length.
    if (screenWidth <= 0 || !(deltaLength > 0)) return Vector2(0, 0);
    // Grows with the drag until the cap: on a screen 1280 wide, 50 pixels give 200000, and 100
    // pixels or more give 400000.
    return deltaNormalized * (std::min(deltaLength / screenWidth, maxNormalizedLength) * moveForceMultiplier);
}

float AlienOrganizerControls::TorqueFor(Vector2 deltaNormalized, float deltaLength, float screenWidth,
                                        Vector2 shipUp) {
    if (screenWidth <= 0 || !(deltaLength > 0)) return 0;
    // The torque reaches its cap far sooner than the thrust, after 5 pixels on a screen 1280 wide.
    // From there it depends on the angle alone, at 100000 per degree.
    const float fraction =
        std::clamp(deltaLength / screenWidth, -maxNormalizedLengthForTorque, maxNormalizedLengthForTorque);
    return AngleToUp(deltaNormalized, shipUp) * torqueForceMultiplier * fraction;
}

void AlienOrganizerControls::Start() {
    for (engine::ui::RectTransform* rt : {mainControls.get(), controlKnob.get()}) {
        if (!rt) continue;
        // The size has to be measured before the anchors move, because sizeDelta is relative to
        // them. With both anchors on the parent's lower left corner it becomes the plain size, and
        // anchored positions count from that corner as screen points do.
        const engine::Rect inParent = RectTransformCalculations::RectTransformInParent(*rt, false);
        rt->setAnchorMin(Vector2(0, 0));
        rt->setAnchorMax(Vector2(0, 0));
        rt->setSizeDelta(Vector2(inParent.width, inParent.height));
    }
    UpdateControls();
}

void AlienOrganizerControls::StopSteering() {
    isControlling = false;
    currentTouchDelta = Vector2(0, 0);
    currentTouchDeltaNormalized = Vector2(0, 0);
    currentTouchDeltaLength = 0;
}

void AlienOrganizerControls::ReadTouches(std::span<const engine::Touch> touches) {
    const engine::ui::EventSystem& events = engine::ui::EventSystem::current();
    Vector2 current(0, 0);
    bool steeringSeen = false;
    for (const engine::Touch& touch : touches) {
        // The new finger's own position becomes both the centre and the current point, so a
        // takeover starts with a zero drag rather than a jump.
        if (touch.phase == engine::TouchPhase::Began && !events.IsPointerOverUI(touch.position)) {
            isControlling = true;
            screenTouchDown = touch.position;
            current = touch.position;
            touchFingerId = touch.fingerId;
            steeringSeen = true;
            continue;
        }
        if (!isControlling || touch.fingerId != touchFingerId) continue;
        steeringSeen = true;
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
            StopSteering();
        else
            current = touch.position;
    }
    // A steering finger that vanished without ending stops the steering too, instead of pushing
    // towards the screen's corner.
    if (isControlling && !steeringSeen) StopSteering();
    UpdateDelta(current);
}

void AlienOrganizerControls::UpdateDelta(Vector2 current) {
    if (!isControlling) return;
    currentTouchDelta = current - screenTouchDown;
    currentTouchDeltaLength =
        std::sqrt(currentTouchDelta.x * currentTouchDelta.x + currentTouchDelta.y * currentTouchDelta.y);
    currentTouchDeltaNormalized =
        currentTouchDeltaLength > 0 ? currentTouchDelta / currentTouchDeltaLength : currentTouchDelta;
}

void AlienOrganizerControls::ReadInput() {
    const bool mobile = engine::Services::Get().device().isMobilePlatform();
    const auto touches = engine::Input::touches();
    // Any touch takes precedence over the mouse. A mobile device goes this way even with no
    // touches, so that ReadTouches can notice a steering finger that is gone.
    if (mobile || !touches.empty()) {
        ReadTouches(touches);
        return;
    }
    const Vector2 mouse = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0) && !engine::ui::EventSystem::current().IsPointerOverUI(mouse)) {
        isControlling = true;
        touchFingerId = -1;
        screenTouchDown = mouse;
    }
    // The release is checked before UpdateDelta, which then leaves the zeroed drag alone.
    if (isControlling && !engine::Input::GetMouseButton(0)) StopSteering();
    UpdateDelta(mouse);
}

void AlienOrganizerControls::Update() {
    ReadInput();
    UpdateControls();
}

void AlienOrganizerControls::UpdateControls() {
    engine::ui::RectTransform* base = mainControls.get();
    engine::ui::RectTransform* knob = controlKnob.get();
    if (base) base->gameObject().SetActive(isControlling);
    if (knob) knob->gameObject().SetActive(isControlling);
    if (!isControlling) return;
    if (base) base->setAnchoredPosition(screenTouchDown);
    if (knob) {
        knob->setAnchoredPosition(screenTouchDown + currentTouchDelta);
        float angle = 0;
        // A zero drag has no direction and keeps the knob upright. Otherwise a drag straight up
        // gives 0, one to the right -90 and one to the left 90.
        if (currentTouchDeltaLength > 0) {
            angle = std::acos(std::clamp(currentTouchDeltaNormalized.y, -1.0f, 1.0f)) * degreesPerRadian;
            if (currentTouchDeltaNormalized.x > 0) angle = -angle;
        }
        knob->transform().setLocalEulerAngles(Vector3(0, 0, angle));
    }
}

void AlienOrganizerControls::FixedUpdate() {
    if (!isControlling || !(currentTouchDeltaLength > 0)) return;
    AlienShipItem* ship = alienShip.get();
    engine::Rigidbody2D* body = ship ? ship->rb() : nullptr;
    if (!body) return;
    const float width = ScreenWidth();
    // Only the push depends on the state of the round; the torque below is applied in every state,
    // so the ship can already be turned while it may not yet be moved.
    if (AlienOrganizerController* controller = gameController.get();
        controller && controller->IsPlayingOrTutorial())
        body->AddForce(ThrustFor(currentTouchDeltaNormalized, currentTouchDeltaLength, width));
    const Vector3 up = ship->transform().up();
    body->AddTorque(
        TorqueFor(currentTouchDeltaNormalized, currentTouchDeltaLength, width, Vector2(up.x, up.y)));
}

void AlienOrganizerControls::ImmediateCenter() {
    engine::Camera* camera = cam.get();
    AlienShipItem* ship = alienShip.get();
    if (!camera || !ship) return;
    const Vector3 p = ship->transform().position();
    camera->transform().setPosition(Vector3(p.x, p.y, camera->transform().position().z));
}

void AlienOrganizerControls::LateUpdate() {
    // While the counter runs, the camera stays where it was last put, for instance by
    // ImmediateCenter.
    if (numSkipCenterCameraFrames > 0) {
        --numSkipCenterCameraFrames;
        return;
    }
    engine::Camera* camera = cam.get();
    AlienShipItem* ship = alienShip.get();
    if (!camera || !ship) return;
    AlienOrganizerController* controller = gameController.get();
    const float speed = controller && controller->IsPlayingOrTutorial() ? 10.0f : 5.0f;
    // The share of the gap closed this frame: at 60 frames a second and speed 10 about a sixth.
    // The clamp makes a very long frame land on the ship instead of overshooting it.
    const float t = std::clamp(engine::Time::deltaTime() * speed, 0.0f, 1.0f);
    const Vector3 from = camera->transform().position();
    const Vector3 to = ship->transform().position();
    camera->transform().setPosition(
        Vector3(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z));
}

}  // namespace AlienOrganizerGame
