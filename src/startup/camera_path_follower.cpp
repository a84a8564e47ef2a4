/*
 * Adds each frame's time to a clock and works out the pose afresh from that clock and the points,
 * so nothing carries over from the previous pose. Awake places the object once before Update first
 * moves the clock, and both go through the same static calculation.
 */
#include "startup/camera_path_follower.h"

#include <algorithm>

#include "engine/core/time.h"

namespace {

// The speed of the path at point i, from its neighbours; at rest at either end.
engine::Vector3 VelocityAt(const std::vector<CameraPathFollower::ControlPoint>& points, size_t i) {
    if (i == 0 || i + 1 >= points.size()) return engine::Vector3(0.0f);
    const float span = points[i + 1].time - points[i - 1].time;
    if (span <= 0) return engine::Vector3(0.0f);
    // Neighbours two seconds apart, at x 1 and x 5, give the point between them 2 units a second.
    return (points[i + 1].position - points[i - 1].position) / span;
}

}  // namespace

CameraPathFollower::Pose CameraPathFollower::PoseAt(const std::vector<ControlPoint>& points, float time) {
    Pose pose;
    if (points.empty()) return pose;
    if (time <= points.front().time || points.size() == 1) {
        pose.position = points.front().position;
        pose.rotation = engine::QuaternionFromEuler(points.front().eulerAngles);
        return pose;
    }
    if (time >= points.back().time) {
        pose.position = points.back().position;
        pose.rotation = engine::QuaternionFromEuler(points.back().eulerAngles);
        return pose;
    }
    // The search stops at the last segment at the latest, so i + 1 stays in range. With points at
    // 0, 2 and 5 seconds, time 2 picks the segment from 2 to 5 with u = 0.
    size_t i = 0;
    while (i + 2 < points.size() && time >= points[i + 1].time) ++i;
    const ControlPoint& a = points[i];
    const ControlPoint& b = points[i + 1];
    const float span = b.time - a.time;
    const float u = span > 0 ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 1.0f;
    // A cubic Hermite segment: it passes each point at its time with the speed its neighbours give.
    const float u2 = u * u, u3 = u2 * u;
    const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    // The speeds are per second while u runs from 0 to 1, so span scales them to the segment.
    pose.position = h00 * a.position + h10 * span * VelocityAt(points, i) + h01 * b.position +
                    h11 * span * VelocityAt(points, i + 1);
    pose.rotation =
        glm::slerp(engine::QuaternionFromEuler(a.eulerAngles), engine::QuaternionFromEuler(b.eulerAngles), u);
    return pose;
}

void CameraPathFollower::ApplyPose() {
    if (controlPoints.empty()) return;
    const Pose pose = PoseAt(controlPoints, elapsed);
    transform().SetPositionAndRotation(pose.position, pose.rotation);
}

void CameraPathFollower::Awake() {
    ApplyPose();
}

void CameraPathFollower::Update() {
    elapsed += engine::Time::deltaTime();
    ApplyPose();
}
