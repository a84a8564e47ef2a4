/*
 * Turns finger, mouse and wheel input into moves of one camera. Update refreshes the limits when
 * the viewport's pixel size has changed, gathers at most two positions and hands them to OneFinger
 * or TwoFingers, which compare them with the positions remembered from the frame before. Gesture
 * moves pass through MoveTo and ClampPosition, which read the corners last stored by
 * CalculateCameraLimits. Finger ids live in two tracking slots and a list of stolen ids, and the
 * end of a touch clears its id from both. LateUpdate then fits a perspective companion camera to
 * the resulting size.
 */
#include "base/shell/input/touch_camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/shell/constants/global_values.h"
#include "base/shell/input/in_store_display_gate.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/services/services.h"
#include "engine/ui/event_system.h"

namespace {

constexpr float kRadToDeg = 57.29577951308232f;
// Finger distances below this count as two fingers at one point: no pinch ratio can be taken.
constexpr float kMinPinchDistance = 1e-4f;

bool OverUI(engine::Vector2 screenPosition) {
    return engine::ui::EventSystem::current().IsPointerOverUI(screenPosition);
}

// The clamp on t makes a long frame land on the target instead of passing it: a step of 0.2 s at
// speed 9 gives 1.8, which counts as 1.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

engine::Vector3 Cross(engine::Vector3 a, engine::Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(engine::Vector3 a, engine::Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float Length(engine::Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

void TouchCamera::Awake() {
    trackingID = {GlobalValues::emptyTouchID, GlobalValues::emptyTouchID};
    oldTouchPositions = {};
    engine::Camera* camera = GetComponentInParent<engine::Camera>(true);
    if (!camera) camera = engine::Camera::main();
    cam_ = engine::Ref<engine::Camera>(camera);
    perspectiveCam_.reset();
    if (camera) {
        // The first child camera that is not orthographic becomes the companion whose field of
        // view LateUpdate drives. Without one, LateUpdate does nothing.
        for (engine::Camera* c : camera->gameObject().GetComponentsInChildren<engine::Camera>(true)) {
            if (!c->orthographic) {
                perspectiveCam_ = engine::Ref<engine::Camera>(c);
                break;
            }
        }
    }
}

void TouchCamera::Start() {
    CalculateCameraLimits();
}

void TouchCamera::OnEnable() {
    ResetTouches();
}

// The flag is ignored, so touches are dropped both when focus is lost and when it returns. A
// finger still down is not followed again until it reports a new Began.
void TouchCamera::OnApplicationFocus(bool /*focused*/) {
    ResetTouches();
}

void TouchCamera::SetLastTouchTimeToNow() {
    lastTouchTime_ = engine::DateTime::Now();
}

void TouchCamera::ResetTouches() {
    oldTouchPositions = {};
    trackingID = {GlobalValues::emptyTouchID, GlobalValues::emptyTouchID};
    stolenTouchIDs.clear();
}

// Works before or after the camera has picked up the finger: a followed id leaves its slot, and
// the listed id makes FollowTouch refuse it until UnfollowTouch sees the touch end.
void TouchCamera::StealTouchID(int touchID) {
    for (int& slot : trackingID)
        if (slot == touchID) slot = GlobalValues::emptyTouchID;
    if (!IsStolen(touchID)) stolenTouchIDs.push_back(touchID);
}

bool TouchCamera::IsFollowed(int id) const {
    return trackingID[0] == id || trackingID[1] == id;
}

bool TouchCamera::IsStolen(int id) const {
    return std::find(stolenTouchIDs.begin(), stolenTouchIDs.end(), id) != stolenTouchIDs.end();
}

// With fingers 1 and 2 in the slots, a new finger 3 gives 1 and 3. If finger 1 has lifted first,
// finger 3 takes the first slot and finger 2 stays.
void TouchCamera::FollowTouch(int id) {
    if (IsStolen(id) || IsFollowed(id)) return;
    if (trackingID[0] == GlobalValues::emptyTouchID)
        trackingID[0] = id;
    else
        trackingID[1] = id;  // the first empty slot, or the second one replaced
}

void TouchCamera::UnfollowTouch(int id) {
    for (int& slot : trackingID)
        if (slot == id) slot = GlobalValues::emptyTouchID;
    // The theft ends with the touch. Finger ids are reused, so an id left in the list would keep a
    // later, unrelated touch from moving the camera.
    std::erase(stolenTouchIDs, id);
}

// With a visible area set, the centre, both ranges and the maximum size are derived from it and
// overwrite the template values. Otherwise those values stand, and only the corners and edges are
// computed from them.
void TouchCamera::CalculateCameraLimits() {
    engine::Camera* camera = cam_.get();
    if (!camera) return;
    limitsForCameraPixelWidth = camera->pixelWidth();
    limitsForCameraPixelHeight = camera->pixelHeight();
    if (HasVisibleExtents()) {
        cameraCenterPoint = {(minVisibleX + maxVisibleX) * 0.5f, (minVisibleY + maxVisibleY) * 0.5f, 0.0f};
        // The view's world size follows the current orthographic size, so zooming changes the
        // ranges below. An area 100 wide seen through a view 60 wide leaves a range of 20 to each
        // side of the centre; a view wider than the area leaves 0.
        const engine::Vector3 low = camera->ViewportToWorldPoint({0.0f, 0.0f, 0.0f});
        const engine::Vector3 high = camera->ViewportToWorldPoint({1.0f, 1.0f, 0.0f});
        const float viewWidth = std::abs(high.x - low.x);
        const float viewHeight = std::abs(high.y - low.y);
        const float visibleWidth = maxVisibleX - minVisibleX;
        const float visibleHeight = maxVisibleY - minVisibleY;
        cameraXRange = std::max(0.0f, (visibleWidth - viewWidth) * 0.5f);
        cameraYRange = std::max(0.0f, (visibleHeight - viewHeight) * 0.5f);
        const engine::Vector3 half(visibleWidth * 0.5f, visibleHeight * 0.5f, 0.0f);
        const engine::Vector3 a = camera->WorldToScreenPoint(cameraCenterPoint - half);
        const engine::Vector3 b = camera->WorldToScreenPoint(cameraCenterPoint + half);
        if (limitsForCameraPixelWidth > 0 && limitsForCameraPixelHeight > 0) {
            // Each ratio tells how many views the area spans on that axis. At size 40 with ratios
            // 2 and 1.5, the smaller gives a maximum of 60, where the view still stays within the
            // area; the larger gives 80, where the whole area fits.
            const float e = std::abs(b.x - a.x) / float(limitsForCameraPixelWidth);
            const float f = std::abs(b.y - a.y) / float(limitsForCameraPixelHeight);
            cameraMaxOrthoSize =
                camera->orthographicSize * (fitVisibleLimitsAtMaxOrthoSize ? std::max(e, f) : std::min(e, f));
        }
    }
    const engine::Quaternion rotation = camera->transform().localRotation();
    const engine::Vector3 r = rotation * engine::Vector3(1.0f, 0.0f, 0.0f);
    const engine::Vector3 u = rotation * engine::Vector3(0.0f, 1.0f, 0.0f);
    // The corners are laid out along the camera's own axes, so the rectangle turns with the
    // camera. Unrotated around the origin with ranges 65 and 50, the top left is (-65, 50) and the
    // bottom right (65, -50). The edge vectors run clockwise, and the side test in ClampPosition
    // depends on that direction.
    limitsTopLeft = cameraCenterPoint + u * cameraYRange - r * cameraXRange;
    limitsTopRight = limitsTopLeft + r * 2.0f * cameraXRange;
    limitsBottomRight = limitsTopRight - u * 2.0f * cameraYRange;
    limitsBottomLeft = limitsBottomRight - r * 2.0f * cameraXRange;
    limitsTopEdgeDir = limitsTopRight - limitsTopLeft;
    limitsRightEdgeDir = limitsBottomRight - limitsTopRight;
    limitsBottomEdgeDir = limitsBottomLeft - limitsBottomRight;
    limitsLeftEdgeDir = limitsTopLeft - limitsBottomLeft;
}

engine::Vector3 TouchCamera::ClampPosition(engine::Vector3 position) {
    engine::Vector3 result = position;
    if (HasVisibleExtents()) {
        // std::clamp requires a high bound no lower than the low one, which the inner max ensures.
        result.x = std::clamp(position.x, limitsBottomLeft.x, std::max(limitsBottomLeft.x, limitsTopRight.x));
        result.y = std::clamp(position.y, limitsBottomLeft.y, std::max(limitsBottomLeft.y, limitsTopRight.y));
    } else {
        const engine::Vector3 point(position.x, position.y, 0.0f);
        const engine::Vector3 back(0.0f, 0.0f, -1.0f);
        // For a clockwise edge, the cross product points towards -z when the point lies outside.
        // With a top edge from (-65, 50) to (65, 50), the point (0, 60) gives 1300 and is outside,
        // while (0, 0) gives -6500. A point exactly on the edge gives 0 and counts as inside.
        auto outside = [&](engine::Vector3 start, engine::Vector3 edge) {
            return Dot(Cross(point - start, edge), back) > 0.0f;
        };
        auto project = [&](engine::Vector3 start, engine::Vector3 edge) {
            const float length = std::sqrt(Dot(edge, edge));
            if (length <= 0.0f) return start;
            const engine::Vector3 dir = edge / length;
            return start + dir * Dot(point - start, dir);
        };
        const bool top = outside(limitsTopLeft, limitsTopEdgeDir);
        const bool right = outside(limitsTopRight, limitsRightEdgeDir);
        const bool bottom = outside(limitsBottomRight, limitsBottomEdgeDir);
        const bool left = outside(limitsBottomLeft, limitsLeftEdgeDir);
        engine::Vector3 clamped = point;
        // Corners are tested before single edges: a point beyond two neighbouring edges goes to
        // their shared corner, since projecting it on one edge's line would leave it beyond the
        // other.
        if (top && left)
            clamped = limitsTopLeft;
        else if (top && right)
            clamped = limitsTopRight;
        else if (right && bottom)
            clamped = limitsBottomRight;
        else if (bottom && left)
            clamped = limitsBottomLeft;
        else if (left)
            clamped = project(limitsBottomLeft, limitsLeftEdgeDir);
        else if (top)
            clamped = project(limitsTopLeft, limitsTopEdgeDir);
        else if (right)
            clamped = project(limitsTopRight, limitsRightEdgeDir);
        else if (bottom)
            clamped = project(limitsBottomRight, limitsBottomEdgeDir);
        // The side tests work in the z = 0 plane, so the caller's depth is put back here.
        result = {clamped.x, clamped.y, position.z};
    }
    const int64_t frame = engine::Time::frameCount();
    // Corrections add up over the clamps of one frame, and the first clamp in a new frame starts
    // from zero. A request for x = 70 against a limit of 65 adds -5. Update also clears the sum,
    // so it drops what was clamped earlier in the same frame.
    if (cumulativeClampFrame != frame) {
        cumulativeClamp = engine::Vector3(0.0f);
        cumulativeClampFrame = frame;
    }
    cumulativeClamp += result - position;
    return result;
}

void TouchCamera::ConstrainCameraPosition() {
    engine::Camera* camera = cam_.get();
    if (!camera) return;
    // The limits come first because both the position clamp and, with a visible area, the maximum
    // size below are read from them.
    CalculateCameraLimits();
    camera->transform().setPosition(ClampPosition(camera->transform().position()));
    camera->orthographicSize = std::clamp(camera->orthographicSize, cameraMinOrthoSize, cameraMaxOrthoSize);
}

bool TouchCamera::IsAtBottomLimit(float padding) const {
    const engine::Camera* camera = cam_.get();
    if (!camera) return false;
    // A negative padding becomes the smallest positive float, which vanishes when added to an
    // ordinary coordinate, so it acts like zero. A padding of 2 already reports the limit from two
    // units above it.
    if (padding < 0.0f) padding = std::numeric_limits<float>::denorm_min();
    return camera->transform().position().y <= limitsBottomLeft.y + padding;
}

bool TouchCamera::IsAtTopLimit(float padding) const {
    const engine::Camera* camera = cam_.get();
    if (!camera) return false;
    if (padding < 0.0f) padding = std::numeric_limits<float>::denorm_min();
    return camera->transform().position().y >= limitsTopLeft.y - padding;
}

void TouchCamera::ResetPosition() {
    engine::Camera* camera = cam_.get();
    if (!camera) return;
    engine::Transform& t = camera->transform();
    t.setPosition({0.0f, 0.0f, t.position().z});
    t.setLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    camera->orthographicSize = defaultOrthoSize;
    ConstrainCameraPosition();
    // Must follow the constrain call, which stores the real pixel size. The zeros make the next
    // Update see a changed viewport and constrain the camera again.
    limitsForCameraPixelWidth = 0;
    limitsForCameraPixelHeight = 0;
}

void TouchCamera::CenterOnWorldPosition(engine::Vector3 worldPos, bool animated) {
    engine::Camera* camera = cam_.get();
    if (!camera) return;
    const engine::Vector3 from = camera->transform().position();
    engine::Vector3 target(worldPos.x, worldPos.y, from.z);
    // One call makes one step, so the caller repeats it each frame. At 0.02 s per frame the step
    // covers 18% of the remaining distance, which slows the camera as it nears the target.
    if (animated) {
        const float t = engine::Time::deltaTime() * centerCameraAnimationSpeed;
        target = {Lerp(from.x, target.x, t), Lerp(from.y, target.y, t), from.z};
    }
    camera->transform().setPosition(ClampPosition(target));
    // Stops the next gesture pass from dragging or twisting the camera away from this position.
    // Update clears the flag at its end, so it covers a single pass.
    skipNextFrameDragRotateAdjustments = true;
}

void TouchCamera::AnimateToOrthographicSize(float orthographicSize) {
    engine::Camera* camera = cam_.get();
    if (!camera) return;
    // Also a single step per call: from 50 towards 90 at 0.02 s, t is 0.14 and the size becomes
    // 55.6.
    const float t = engine::Time::deltaTime() * orthographicSizeAnimationSpeed;
    camera->orthographicSize = std::clamp(Lerp(camera->orthographicSize, orthographicSize, t),
                                          cameraMinOrthoSize, cameraMaxOrthoSize);
    camera->transform().setPosition(ClampPosition(camera->transform().position()));
}

void TouchCamera::SetToMaxOrthoSize() {
    if (auto* camera = cam_.get()) camera->orthographicSize = cameraMaxOrthoSize;
}

// A frac of 0 gives the minimum and 1 the maximum; with 35 and 90, 0.5 gives 62.5. The value is
// not clamped, so a frac outside 0 to 1 leaves the size range.
void TouchCamera::SetToOrthoSizeFrac(float frac) {
    if (auto* camera = cam_.get())
        camera->orthographicSize = cameraMinOrthoSize + (cameraMaxOrthoSize - cameraMinOrthoSize) * frac;
}

void TouchCamera::FitHorizontalExtents(float leftExtent, float rightExtent, float y) {
    engine::Camera* camera = cam_.get();
    if (!camera) return;
    // An orthographic view is twice its size high, and its width is that times the aspect. Size 45
    // at aspect 2 shows 180 units, so extents 160 apart scale the size to 40. The constrain call
    // at the end may still change both size and position.
    const float viewWidth = 2.0f * camera->orthographicSize * camera->aspect();
    if (viewWidth > 0.0f)
        camera->orthographicSize = camera->orthographicSize * (rightExtent - leftExtent) / viewWidth;
    const float z = camera->transform().position().z;
    camera->transform().setPosition({(leftExtent + rightExtent) * 0.5f, y, z});
    ConstrainCameraPosition();
}

float TouchCamera::ScreenToWorldHeight(float screenHeight, float orthoSize) const {
    const engine::Camera* camera = cam_.get();
    if (!camera || camera->pixelHeight() <= 0 || camera->orthographicSize == 0.0f) return 0.0f;
    // The viewport's pixel height spans twice the orthographic size. At size 50 and 1000 pixels,
    // 100 pixels are 10 units, and an orthoSize of 25 turns that into 5.
    const float worldNow = screenHeight * 2.0f * camera->orthographicSize / float(camera->pixelHeight());
    return worldNow * orthoSize / camera->orthographicSize;
}

// Uses the camera without a check, as MoveTo, Twist and the finger methods do. Update returns
// early when there is no camera, before it reaches them.
engine::Vector3 TouchCamera::Directions(engine::Vector2 offset) const {
    const engine::Transform& t = cam_->transform();
    return t.right() * offset.x + t.up() * offset.y;
}

void TouchCamera::MoveTo(engine::Vector3 position) {
    if (!skipNextFrameDragRotateAdjustments) cam_->transform().setPosition(ClampPosition(position));
}

void TouchCamera::Twist(float degrees) {
    if (skipNextFrameDragRotateAdjustments) return;
    engine::Transform& t = cam_->transform();
    t.setLocalRotation(t.localRotation() *
                       engine::QuaternionAngleAxis(degrees, engine::Vector3(0.0f, 0.0f, 1.0f)));
}

// The argument lengths is the product of both vector lengths, so the quotient is the sine of the
// angle. A counterclockwise quarter turn from (1, 0) to (0, 1) gives -90. The clamp keeps a
// rounding excess over 1 from turning asin into NaN. Since asin reaches only 90 degrees either
// way, larger turns between two frames read as smaller ones.
float TouchCamera::SignedAngle(engine::Vector2 a, engine::Vector2 b, float lengths) {
    if (lengths <= 0.0f) return 0.0f;
    return std::asin(std::clamp((a.y * b.x - a.x * b.y) / lengths, -1.0f, 1.0f)) * kRadToDeg;
}

std::vector<engine::Vector2> TouchCamera::GatherFingers(bool& twistMode) {
    std::vector<engine::Vector2> fingers;
    if (!InStoreDisplayGate::AbsentOrInPlayMode()) return fingers;
    engine::Camera& camera = *cam_;
    if (engine::Services::Get().device().isMobilePlatform()) {
        for (const engine::Touch& touch : engine::Input::touches()) {
            // Began is handled before the followed check, so a new finger counts in its first
            // frame. An ended one is unfollowed before that check and adds no position. A touch
            // that began over the UI is not followed, even if it slides off later.
            if (touch.phase == engine::TouchPhase::Began && !OverUI(touch.position))
                FollowTouch(touch.fingerId);
            if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
                UnfollowTouch(touch.fingerId);
            if (fingers.size() < 2 && IsFollowed(touch.fingerId)) fingers.push_back(touch.position);
        }
        return fingers;
    }
    const int mouse = GlobalValues::mouseButtonID;
    if (engine::Input::GetMouseButtonDown(0) || engine::Input::GetMouseButtonDown(1)) {
        SetLastTouchTimeToNow();
        if (!OverUI(engine::Input::mousePosition())) FollowTouch(mouse);
    }
    // Both buttons share one id, so releasing either one ends the drag even while the other is
    // still held.
    if (engine::Input::GetMouseButtonUp(0) || engine::Input::GetMouseButtonUp(1)) {
        SetLastTouchTimeToNow();
        UnfollowTouch(mouse);
    }
    if (IsFollowed(mouse) && (engine::Input::GetMouseButton(0) || engine::Input::GetMouseButton(1))) {
        fingers.push_back(engine::Input::mousePosition());
        twistMode = engine::Input::GetMouseButton(1);
    }
    // A touch screen on the desktop: the finger that drives the mouse is the mouse above, the
    // others are followed as fingers are on a phone, so that two of them pan and pinch the view.
    const int mouseFinger = engine::Input::mouseFinger();
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (touch.fingerId == mouseFinger) continue;
        if (touch.phase == engine::TouchPhase::Began && !OverUI(touch.position)) FollowTouch(touch.fingerId);
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
            UnfollowTouch(touch.fingerId);
        if (fingers.size() < 2 && IsFollowed(touch.fingerId)) fingers.push_back(touch.position);
    }
    const float wheel = engine::Input::mouseScrollDelta().y;
    if (wheel != 0.0f) {
        SetLastTouchTimeToNow();
        // One step up from size 45 gives 40, which zooms in. The limits depend on the size, so the
        // camera is constrained again afterwards.
        camera.orthographicSize = std::clamp(camera.orthographicSize - scrollZoomPerStep * wheel,
                                             cameraMinOrthoSize, cameraMaxOrthoSize);
        ConstrainCameraPosition();
    }
    return fingers;
}

void TouchCamera::Update() {
    engine::Camera* camera = cam_.get();
    if (!camera) return;
    cumulativeClamp = engine::Vector3(0.0f);
    cumulativeClampFrame = engine::Time::frameCount();

    // A size change constrains the camera in that frame and in the two after it: the counter goes
    // 1, 2, 3, and the next unchanged frame sets it back to 0.
    if (pixelDimensionsChangedUpdate == 1 || pixelDimensionsChangedUpdate == 2 ||
        camera->pixelWidth() != limitsForCameraPixelWidth ||
        camera->pixelHeight() != limitsForCameraPixelHeight) {
        ConstrainCameraPosition();
        ++pixelDimensionsChangedUpdate;
    } else {
        pixelDimensionsChangedUpdate = 0;
    }

    const int fingerCount = InStoreDisplayGate::InDisplayMode() ? 0 : engine::Input::touchCount();
    if (fingerCount >= 1) SetLastTouchTimeToNow();

    bool twistMode = false;
    const std::vector<engine::Vector2> fingers = GatherFingers(twistMode);
    if (fingers.empty())
        oldTouchPositions = {};
    else if (fingers.size() == 1)
        OneFinger(fingers[0], twistMode);
    else
        TwoFingers(fingers[0], fingers[1]);
    skipNextFrameDragRotateAdjustments = false;
}

void TouchCamera::OneFinger(engine::Vector2 p, bool twistMode) {
    engine::Camera& camera = *cam_;
    // Moves only when the frame before also had exactly one finger. When a second finger lifts,
    // the remaining one just stores its position, so the view does not jump.
    if (oldTouchPositions[0] && !oldTouchPositions[1]) {
        const engine::Vector2 remembered = *oldTouchPositions[0];
        if (!twistMode) {
            const float pixelHeight = float(std::max(1, camera.pixelHeight()));
            // Old minus new makes the scene follow the finger. At size 50 and 1000 pixels high, a
            // finger moving 100 pixels right shifts the camera 10 units left.
            const engine::Vector2 offset = (remembered - p) * camera.orthographicSize / pixelHeight * 2.0f;
            MoveTo(camera.transform().position() + Directions(offset));
        } else if (!HasVisibleExtents()) {
            const engine::Vector2 centre(float(camera.pixelWidth()) * 0.5f,
                                         float(camera.pixelHeight()) * 0.5f);
            const engine::Vector2 a = remembered - centre;
            const engine::Vector2 b = p - centre;
            Twist(SignedAngle(a, b, Length(a) * Length(b)));
            ConstrainCameraPosition();
        }
        // Stored even when MoveTo or Twist was skipped, so the skipped distance is not made up in
        // a later frame.
        oldTouchPositions[0] = p;
    } else {
        oldTouchPositions[0] = p;
        oldTouchPositions[1].reset();
    }
}

void TouchCamera::TwoFingers(engine::Vector2 p0, engine::Vector2 p1) {
    engine::Camera& camera = *cam_;
    const engine::Vector2 n = p0 - p1;
    const float distance = Length(n);
    // Two fingers at one point give no ratio to zoom by: the camera stays put until they part.
    const bool continues =
        oldTouchPositions[1] && oldTouchDistance >= kMinPinchDistance && distance >= kMinPinchDistance;
    if (continues) {
        const engine::Vector2 size(float(camera.pixelWidth()), float(std::max(1, camera.pixelHeight())));
        const float s = camera.orthographicSize;
        engine::Vector3 position = camera.transform().position();
        // Pans and zooms around the fingers' midpoint: the camera first moves to the world point
        // under the old midpoint, then steps back by the new midpoint's offset at the new size and
        // rotation. The sum of both positions minus the viewport size is twice the midpoint's
        // offset from the centre, which matches a view height of twice the size.
        position += Directions((*oldTouchPositions[0] + *oldTouchPositions[1] - size) * s / size.y);
        if (!HasVisibleExtents()) Twist(SignedAngle(oldTouchVector, n, oldTouchDistance * distance));
        camera.orthographicSize =
            std::clamp(s * oldTouchDistance / distance, cameraMinOrthoSize, cameraMaxOrthoSize);
        position -= Directions((p0 + p1 - size) * camera.orthographicSize / size.y);
        // The twist and the new size have both changed the limit rectangle, so it is recomputed
        // before MoveTo clamps against it.
        CalculateCameraLimits();
        MoveTo(position);
    }
    oldTouchPositions[0] = p0;
    oldTouchPositions[1] = p1;
    oldTouchVector = n;
    oldTouchDistance = distance;
}

void TouchCamera::LateUpdate() {
    engine::Camera* companion = perspectiveCam_.get();
    engine::Camera* camera = cam_.get();
    if (!companion || !camera || !companion->isActiveAndEnabled()) return;
    const float z = std::abs(camera->transform().position().z);
    // Gives the companion the same view height at distance z as the orthographic camera has: size
    // 50 at a distance of 50 gives 90 degrees. At z = 0 there is no such angle, and the last value
    // stays.
    if (z > 0.0f) companion->fieldOfView = 2.0f * std::atan(camera->orthographicSize / z) * kRadToDeg;
}
