// The camera-path follower: each control point reached at its time, at rest at both ends, and
// only moving while it is switched on.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine_test/headless_engine.h"
#include "startup/camera_path_follower.h"

namespace {

using Point = CameraPathFollower::ControlPoint;

// The legs last 2 s and 1 s, and the whole turn to 90 degrees falls in the first one. During the
// second leg the position changes while the rotation stays the same, so the two can be checked
// apart.
const std::vector<Point> path = {
    {{0, 0, 0}, {0, 0, 0}, 0.0f}, {{10, 0, 0}, {0, 0, 90}, 2.0f}, {{10, 20, 0}, {0, 0, 90}, 3.0f}};

TEST(CameraPathFollowerPose, EachPointAtItsTimeAndTheEndsHeldBeyondThePath) {
    struct Case {
        float time;
        engine::Vector3 position;
    };
    // The times -1 and 7 lie outside the path's 0 to 3 s and must give the first and last point.
    for (const Case c : {Case{-1.0f, {0, 0, 0}}, Case{0.0f, {0, 0, 0}}, Case{2.0f, {10, 0, 0}},
                         Case{3.0f, {10, 20, 0}}, Case{7.0f, {10, 20, 0}}}) {
        const CameraPathFollower::Pose pose = CameraPathFollower::PoseAt(path, c.time);
        EXPECT_NEAR(pose.position.x, c.position.x, 1e-4f) << c.time;
        EXPECT_NEAR(pose.position.y, c.position.y, 1e-4f) << c.time;
    }
    // At 1 s the first leg is half over, so easing in and out must still give half of the 90
    // degree turn.
    EXPECT_NEAR(engine::EulerFromQuaternion(CameraPathFollower::PoseAt(path, 1.0f).rotation).z, 45.0f, 0.1f);
    EXPECT_NEAR(engine::EulerFromQuaternion(CameraPathFollower::PoseAt(path, 2.5f).rotation).z, 90.0f, 0.1f);
}

TEST(CameraPathFollowerPose, StartsAndStopsAtRest) {
    // Over the first and last hundredth of a second the camera barely moves.
    const float startStep = glm::length(CameraPathFollower::PoseAt(path, 0.01f).position - path[0].position);
    // At an even pace a hundredth of a second would cover 0.05 units on the first leg (10 / 2 s)
    // and 0.2 on the last (20 / 1 s). Both exceed the limit of 0.01, so only an eased start and
    // stop pass.
    const float endStep = glm::length(CameraPathFollower::PoseAt(path, 2.99f).position - path[2].position);
    EXPECT_LT(startStep, 0.01f);
    EXPECT_LT(endStep, 0.01f);
    // An empty path has no first point to hold, so the pose falls back to the origin.
    EXPECT_EQ(CameraPathFollower::PoseAt({}, 1.0f).position, engine::Vector3(0.0f));
}

TEST(CameraPathFollower, MovesOnlyWhileSwitchedOn) {
    engine_test::HeadlessEngine game;
    auto& object = engine::GameObject::Create("Camera");
    auto& follower = object.AddComponent<CameraPathFollower>();
    follower.controlPoints = path;
    follower.ApplyPose();
    follower.setEnabled(false);
    game.Advance(1.0);
    EXPECT_EQ(object.transform().position(), engine::Vector3(0.0f));
    follower.setEnabled(true);
    game.Step(120);  // 2 s
    EXPECT_NEAR(object.transform().position().x, 10.0f, 0.2f);
}

}  // namespace
