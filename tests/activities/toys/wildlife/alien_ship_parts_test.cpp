// The alien ship's lights and tentacles: the line a tentacle draws, a child drawn in its parent's
// line, the capped time step, the alternating swings, the flashing lights, and the ship's template
// carrying them.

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
    for (int frame = 0; frame < 3000; ++frame) {
        game.Step(1, 0.01f);
        bool flashed = false;
        for (int k = 0; k < 7; ++k)
            if (look.color == AlienShipLight::flashColors[size_t(k)]) {
                seen.insert(k);
                flashed = true;
            }
        // Between flashes the colour only fades back towards its resting one.
        if (!flashed) EXPECT_LE(distance(look.color, resting), distance(previous, resting) + 1e-5f);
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

}  // namespace
}  // namespace alien_test
