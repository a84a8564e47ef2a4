#pragma once
// Drives the orthographic camera of the scenes the player explores with fingers: one finger (or
// the left mouse button) drags the view; two fingers pan and pinch-zoom together and, without a
// fixed visible area, twist it; on the desktop the right button twists and the wheel zooms. The
// position stays inside a limit rectangle and the size between a minimum and a maximum. Objects
// that take a finger for themselves steal it, so the camera does not pan with it.

#include <array>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

class TouchCamera : public engine::Component {
public:
    static constexpr float centerCameraAnimationSpeed = 9.0f;
    static constexpr float orthographicSizeAnimationSpeed = 7.0f;
    static constexpr float scrollZoomPerStep = 5.0f;

    // Template values.
    float cameraXRange = 65.0f;  // half extents of the limits, along the camera's right and up
    float cameraYRange = 50.0f;
    float cameraMinOrthoSize = 35.0f;
    float cameraMaxOrthoSize = 90.0f;
    float defaultOrthoSize = 45.0f;
    // The visible area in world units; set only when min < max on both axes.
    float minVisibleX = 0.0f;
    float minVisibleY = 0.0f;
    float maxVisibleX = 0.0f;
    float maxVisibleY = 0.0f;
    bool fitVisibleLimitsAtMaxOrthoSize = false;
    engine::Vector3 cameraCenterPoint{0.0f};

    // The limit rectangle, as last computed.
    engine::Vector3 limitsTopLeft{0.0f}, limitsTopRight{0.0f}, limitsBottomLeft{0.0f},
        limitsBottomRight{0.0f};
    engine::Vector3 limitsTopEdgeDir{0.0f}, limitsRightEdgeDir{0.0f}, limitsBottomEdgeDir{0.0f},
        limitsLeftEdgeDir{0.0f};

    engine::DateTime lastTouchTime() const { return lastTouchTime_; }
    void ResetLastTouchTime() { lastTouchTime_ = engine::DateTime::MinValue(); }
    void SetLastTouchTimeToNow();

    engine::Camera* cam() const { return cam_.get(); }
    bool HasVisibleExtents() const { return minVisibleX < maxVisibleX && minVisibleY < maxVisibleY; }

    void ResetTouches();
    void StealTouchID(int touchID);
    void ConstrainCameraPosition();
    engine::Vector3 GetLastCumulativeClamp() const { return cumulativeClamp; }
    bool IsAtBottomLimit(float padding) const;
    bool IsAtTopLimit(float padding) const;
    void ResetPosition();
    void CenterOnWorldPosition(engine::Vector3 worldPos, bool animated);
    void AnimateToOrthographicSize(float orthographicSize);
    void SetToMaxOrthoSize();
    void SetToOrthoSizeFrac(float frac);
    void FitHorizontalExtents(float leftExtent, float rightExtent, float y);
    float ScreenToWorldHeight(float screenHeight, float orthoSize) const;

    void CalculateCameraLimits();
    engine::Vector3 ClampPosition(engine::Vector3 position);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool focused) override;

private:
    enum class Edge { None, Top, Right, Bottom, Left };

    // The fingers to use this frame, in the platform's order.
    std::vector<engine::Vector2> GatherFingers(bool& twistMode);
    void FollowTouch(int id);
    void UnfollowTouch(int id);
    bool IsFollowed(int id) const;
    bool IsStolen(int id) const;
    void OneFinger(engine::Vector2 p, bool twistMode);
    void TwoFingers(engine::Vector2 p0, engine::Vector2 p1);
    // The camera's own right and up, applied to a screen offset.
    engine::Vector3 Directions(engine::Vector2 offset) const;
    void Twist(float degrees);
    void MoveTo(engine::Vector3 position);
    static float SignedAngle(engine::Vector2 a, engine::Vector2 b, float lengths);

    engine::Ref<engine::Camera> cam_;
    engine::Ref<engine::Camera> perspectiveCam_;
    engine::DateTime lastTouchTime_ = engine::DateTime::MinValue();
    std::array<int, 2> trackingID{};
    std::vector<int> stolenTouchIDs;
    int limitsForCameraPixelWidth = 0;
    int limitsForCameraPixelHeight = 0;
    std::array<std::optional<engine::Vector2>, 2> oldTouchPositions;
    engine::Vector2 oldTouchVector{0.0f};
    float oldTouchDistance = 0.0f;
    bool skipNextFrameDragRotateAdjustments = false;
    int pixelDimensionsChangedUpdate = 0;
    engine::Vector3 cumulativeClamp{0.0f};
    int64_t cumulativeClampFrame = -1;
};
