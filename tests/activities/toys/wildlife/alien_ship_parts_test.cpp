// The alien ship's lights and tentacles: the line a tentacle draws, a child drawn in its parent's
// line, the capped time step, the alternating swings, the flashing lights, the ship's template
// carrying them, and the wobble driver on the joint bodies of a physical tentacle.

#include "activities/toys/wildlife/alien_ship_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <glm/glm.hpp>

#include "alien_ship_fixture.h"
#include "engine/core/game_object.h"

namespace alien_test {
namespace {

using engine::Vector3;

class TentacleTest : public engine_test::EngineTest {
protected:
    engine::GameObject& frame = engine::GameObject::Create("Frame");

    AlienTentacle& Tentacle(int joints, bool drawn = true, float turn = 90) {
        auto& object = engine::GameObject::Create("Tentacle", &frame.transform());
        object.SetActive(false);
        object.transform().setLocalEulerAngles(Vector3(0, 0, turn));
        if (drawn) object.AddComponent<engine::LineRenderer>();
        auto& tentacle = object.AddComponent<AlienTentacle>();
        tentacle.numJoints = joints;
        tentacle.frameOfReference = &frame.transform();
        return tentacle;
    }
    static float DistanceToLine(Vector3 p, Vector3 a, Vector3 b) {
        const Vector3 d = glm::normalize(b - a);
        const Vector3 off = p - a;
        return glm::length(off - d * glm::dot(off, d));
    }
};

TEST_F(TentacleTest, TwoJointsDrawOneStraightCurveOfThreePoints) {
    AlienTentacle& tentacle = Tentacle(2);
    tentacle.gameObject().SetActive(true);
    game.Step(5);
    const auto& points = tentacle.LinePoints();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(tentacle.TotalBezierPoints(), 3);
    EXPECT_LT(DistanceToLine(points[1], points[0], points[2]), 1e-4f);
    EXPECT_NEAR(glm::length(points[1] - points[0]), glm::length(points[2] - points[1]), 1e-4f);
    // The line is handed to the renderer as it stands.
    EXPECT_EQ(tentacle.GetComponent<engine::LineRenderer>()->positionCount(), 3);
}

TEST_F(TentacleTest, AParentDrawsItsChildReversedBeforeItself) {
    AlienTentacle& child = Tentacle(3, false, -90);
    AlienTentacle& parent = Tentacle(3, true, 90);
    parent.attachedChildTentacle = &child;
    child.gameObject().SetActive(true);
    parent.gameObject().SetActive(true);
    game.Step(3);
    EXPECT_EQ(child.parentTentacle(), &parent);
    const auto& points = parent.LinePoints();
    ASSERT_EQ(points.size(), 10u);
    EXPECT_EQ(parent.GetComponent<engine::LineRenderer>()->positionCount(), 10);
    // The child's tip first, its root fifth; the parent's root next to it, its tip last.
    const auto& childJoints = child.Joints();
    const auto& ownJoints = parent.Joints();
    EXPECT_LT(glm::length(points[0] - childJoints.back().positionInSelf), 1e-4f);
    EXPECT_LT(glm::length(points[4] - childJoints.front().positionInSelf), 1e-4f);
    EXPECT_LT(glm::length(points[5] - ownJoints.front().positionInSelf), 1e-4f);
    EXPECT_LT(glm::length(points[9] - ownJoints.back().positionInSelf), 1e-4f);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(points[size_t(i)], child.LinePoints()[size_t(i)]);
}

TEST_F(TentacleTest, ALongFrameMovesTheJointsByAtMostATimeStepOfMotion) {
    AlienTentacle& tentacle = Tentacle(3);
    tentacle.gameObject().SetActive(true);
    game.Step(1);
    // Pulled far from their targets, the joints would fly at full speed for the whole frame.
    frame.transform().setPosition(Vector3(40, 0, 0));
    tentacle.transform().SetParent(nullptr, true);
    tentacle.transform().setPosition(Vector3(-40, 0, 0));
    std::vector<Vector3> before;
    for (const auto& joint : tentacle.Joints()) before.push_back(joint.position);
    game.Step(1, 1.0f);
    for (size_t n = 1; n < before.size(); ++n)
        EXPECT_LE(glm::length(tentacle.Joints()[n].position - before[n]), 20 * 0.0334f + 1e-4f) << n;
}

TEST_F(TentacleTest, ConsecutiveSwingsPointToOppositeSides) {
    AlienTentacle& tentacle = Tentacle(3);
    tentacle.gameObject().SetActive(true);
    game.Step(1);
    float previous = tentacle.FirstJointTargetAngle();
    for (int swing = 0; swing < 40; ++swing) {
        tentacle.NewFirstJointTarget();
        const float angle = tentacle.FirstJointTargetAngle();
        EXPECT_NE(angle > 0, previous > 0);
        EXPECT_GE(std::abs(angle), 30.0f);
        EXPECT_LE(std::abs(angle), 60.0f);
        EXPECT_GE(tentacle.FirstJointChangeRemain(), 0.4f);
        EXPECT_LE(tentacle.FirstJointChangeRemain(), 0.8f);
        EXPECT_NEAR(glm::length(tentacle.FirstJointTarget()), 1.5f, 1e-4f);
        previous = angle;
    }
}

TEST_F(TentacleTest, ALightFlashesPaletteColoursAndFadesBack) {
    auto& object = engine::GameObject::Create("Light");
    auto& look = object.AddComponent<engine::SpriteRenderer>();
    look.color = engine::Color(0.2f, 0.3f, 0.4f, 1);
    auto& light = object.AddComponent<AlienShipLight>();
    auto distance = [](engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    const engine::Color resting(0.2f, 0.3f, 0.4f, 1);
    std::set<int> seen;
    engine::Color previous = look.color;
    for (int step = 0; step < 3000; ++step) {
        game.Step(1, 0.01f);
        bool flashed = false;
        for (int k = 0; k < 7; ++k)
            if (look.color == AlienShipLight::flashColors[size_t(k)]) {
                seen.insert(k);
                flashed = true;
            }
        // Between flashes the colour only fades back towards its resting one.
        if (!flashed) {
            EXPECT_LE(distance(look.color, resting), distance(previous, resting) + 1e-5f);
        }
        EXPECT_LE(light.TimeToNextFlash(), 0.5f);
        previous = look.color;
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(light.OriginalColor(), resting);
}

TEST_F(AlienShipTest, TheShipBlinksAndTrailsItsTentacles) {
    AlienShipItem& ship = MakeShip();
    ship.RestartAlien();
    Play(0.5);
    const auto lights = ship.gameObject().GetComponentsInChildren<AlienShipLight>(true);
    const auto tentacles = ship.gameObject().GetComponentsInChildren<AlienTentacle>(true);
    EXPECT_GE(lights.size(), 4u);
    int drawn = 0;
    for (AlienTentacle* tentacle : tentacles) {
        auto* line = tentacle->GetComponent<engine::LineRenderer>();
        if (!line || !line->enabled()) continue;
        ++drawn;
        EXPECT_EQ(line->positionCount(), 10);
    }
    EXPECT_GE(drawn, 1);
    int flashing = 0;
    for (AlienShipLight* light : lights) {
        const engine::Color now = light->GetComponent<engine::SpriteRenderer>()->color;
        if (!(now == light->OriginalColor())) ++flashing;
    }
    EXPECT_GE(flashing, 1);
}

// A physical tentacle: its base body and a joint body 3 units below it, under the pilot's head
// body turned by 90 degrees and scaled by 2, all three still (no gravity).
struct PhysicalTentacle {
    engine::Rigidbody2D* head = nullptr;
    engine::Rigidbody2D* base = nullptr;
    engine::Rigidbody2D* joint = nullptr;
    AlienTentacleJoint* driver = nullptr;
};

PhysicalTentacle MakePhysicalTentacle(engine::Transform& parent) {
    PhysicalTentacle made;
    const engine::Rigidbody2DDef still{.gravityScale = 0};
    auto& headObject = engine::GameObject::Create("Head", &parent);
    headObject.transform().setPosition(Vector3(10, 5, 0));
    headObject.transform().setLocalEulerAngles(Vector3(0, 0, 90));
    headObject.transform().setLocalScale(Vector3(2, 2, 1));
    made.head = &headObject.AddComponent<engine::Rigidbody2D>(still);
    auto& tentacle = engine::GameObject::Create("Tentacle", &parent);
    auto& baseObject = engine::GameObject::Create("Base", &tentacle.transform());
    baseObject.transform().setPosition(Vector3(20, 5, 0));
    made.base = &baseObject.AddComponent<engine::Rigidbody2D>(still);
    auto& jointObject = engine::GameObject::Create("Joint", &tentacle.transform());
    jointObject.SetActive(false);
    jointObject.transform().setPosition(Vector3(20, 2, 0));
    made.joint = &jointObject.AddComponent<engine::Rigidbody2D>(still);
    made.driver = &jointObject.AddComponent<AlienTentacleJoint>();
    made.driver->baseJoint = made.base;
    made.driver->alienHead = made.head;
    made.driver->yForceMultiplier = 0.5f;
    jointObject.SetActive(true);
    return made;
}

TEST_F(AlienShipTest, AJointDriverReadsItsBodiesInTheHeadsSpaceAndSwaysWithoutPushing) {
    PhysicalTentacle tentacle = MakePhysicalTentacle(enclosure->transform());
    AlienTentacleJoint& driver = *tentacle.driver;
    game.Step();
    EXPECT_EQ(driver.Body(), tentacle.joint);
    // 3 units below the base is, in the head's space turned by 90 degrees, 1.5 units along its
    // negative x; times the head's x scale of 2.
    EXPECT_NEAR(driver.CurrentXOffset(), -3, 1e-4f);
    EXPECT_NEAR(driver.CurrentYOffset(), 0, 1e-4f);
    EXPECT_GE(std::abs(driver.LocalAcceleration().y), 300);
    EXPECT_LE(std::abs(driver.LocalAcceleration().y), 600);
    EXPECT_EQ(driver.PreviousParentPosition(), tentacle.joint->transform().parent()->position());

    // Moved 1 unit further down, the joint is pulled back along the head's x by 20 per unit.
    tentacle.joint->Teleport(engine::Vector2(20, 1), 0);
    Play(0.5);
    EXPECT_NEAR(driver.CurrentXOffset(), -4, 1e-3f);
    EXPECT_NEAR(driver.LocalForce().x, 20, 1e-2f);
    EXPECT_LE(std::abs(driver.LocalForce().y), 100);
    // The world force is the head's direction of (x, y × 0.5).
    const Vector3 force = driver.WorldForce();
    EXPECT_NEAR(force.x, -driver.LocalForce().y * 0.5f, 1e-2f);
    EXPECT_NEAR(force.y, driver.LocalForce().x, 1e-2f);
    // The force is worked out only: the joint's body is not pushed by it.
    EXPECT_LT(glm::length(tentacle.joint->velocity()), 1e-4f);
    EXPECT_LT(glm::length(tentacle.joint->position() - engine::Vector2(20, 1)), 1e-4f);
}

TEST_F(AlienShipTest, AJointDriversSwayTurnsBackPastATenthOfAUnitEitherSide) {
    PhysicalTentacle tentacle = MakePhysicalTentacle(enclosure->transform());
    AlienTentacleJoint& driver = *tentacle.driver;
    game.Step();
    // Off to the head's positive y (the world's negative x here) by more than 0.1: the sway turns
    // towards the negative side, and back again past -0.1.
    for (float y : {0.15f, -0.15f, 0.15f}) {
        tentacle.joint->Teleport(engine::Vector2(20 - y, 2), 0);
        game.Step();
        EXPECT_NEAR(driver.CurrentYOffset(), y, 1e-3f);
        const float accel = driver.LocalAcceleration().y;
        EXPECT_EQ(accel<0, y> 0) << y;
        EXPECT_GE(std::abs(accel), 300);
        EXPECT_LE(std::abs(accel), 600);
    }
    // Within 0.1 it keeps its direction.
    const float before = driver.LocalAcceleration().y;
    tentacle.joint->Teleport(engine::Vector2(20 - 0.05f, 2), 0);
    game.Step();
    EXPECT_EQ(driver.LocalAcceleration().y, before);
}

}  // namespace
}  // namespace alien_test
