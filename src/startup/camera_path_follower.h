#pragma once
// Moves its object along a path of control points placed in the scene: each point is reached at
// its own time, passed at the speed that its two neighbours give (a Catmull-Rom curve over time,
// at rest at both ends), and the rotation turns from one point's to the next. Past the last point
// the object rests there. The intro's camera flight is one; the opening sequence keeps every
// follower switched off until its fade-in begins.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

class CameraPathFollower : public engine::Component {
public:
    struct ControlPoint {
        engine::Vector3 position{0.0f};
        engine::Vector3 eulerAngles{0.0f};  // degrees
        float time = 0;                     // seconds after the start of the path, rising
    };
    struct Pose {
        engine::Vector3 position{0.0f};
        engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    std::vector<ControlPoint> controlPoints;
    // Seconds of scaled time along the path so far; runs only while the follower is switched on.
    float elapsed = 0;

    // The pose on the path at `time`; the first point's before it starts, the last one's after it
    // ends, and the identity pose on an empty path.
    static Pose PoseAt(const std::vector<ControlPoint>& points, float time);

    // Puts the object on its current point of the path.
    void ApplyPose();

    void Awake() override;
    void Update() override;
};
