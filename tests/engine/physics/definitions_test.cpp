// A body, a collider or a joint made from one definition value behaves exactly as one made with
// the setters: the same scene built both ways lands every body in the same place.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/relative_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/spring_joint2d.h"
#include "engine/physics/target_joint2d.h"
#include "engine_test/headless_engine.h"

namespace physics_test {
namespace {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vector2;
using engine::Vector3;

// The position is set before the caller adds a collider or body, so those components join an
// object that is already in place. The z coordinate is 0.
GameObject& At(const std::string& name, Vector2 position) {
    auto& go = GameObject::Create(name);
    go.transform().setPosition(Vector3(position, 0.0f));
    return go;
}

// A ball with a plain body, made the same way in both builds.
Rigidbody2D& Ball(const std::string& name, Vector2 position) {
    // The collider goes on before the body, the same order the other scenes use. The returned body
    // reaches its object through gameObject(), which is how the joint scenes attach their joints.
    auto& go = At(name, position);
    go.AddComponent<engine::CircleCollider2D>().setRadius(0.3f);
    return go.AddComponent<Rigidbody2D>();
}

// Builds one scene with definitions (true) or with setters (false).
using Scene = std::function<void(bool)>;

// The two branches must match value for value: a number changed in one and not the other makes the
// test fail. Ground, wall and ramp have no Rigidbody2D, so they are not in the compared list and
// count only through what the ball and the pill do when they hit them.
void BodiesAndColliders(bool defs) {
    auto& ground = At("Ground", {0, -3});
    auto& wall = At("Wall", {4, 0});
    auto& ramp = At("Ramp", {-3, -2});
    auto& ball = At("Ball", {0, 2});
    auto& pill = At("Pill", {1.5f, 1});
    // The path and the material are declared once and used by both branches, so neither can drift
    // from the other.
    const std::vector<Vector2> rampPath = {{-1, 0}, {2, 0}, {-1, 1.5f}};
    const engine::PhysicsMaterial2D rubber{0.8f, 0.4f};
    if (defs) {
        // A field left out of the braces keeps the definition's default. The setter branch
        // therefore leaves the same property untouched, which also compares that default with the
        // component's own. Designated initializers must follow the order in which the fields are
        // declared.
        ground.AddComponent<engine::BoxCollider2D>(
            engine::BoxCollider2DDef{.size = {12, 1}, .material = rubber});
        wall.AddComponent<engine::EdgeCollider2D>(engine::EdgeCollider2DDef{.points = {{0, -3}, {0, 4}}});
        ramp.AddComponent<engine::PolygonCollider2D>(engine::PolygonCollider2DDef{.paths = {rampPath}});
        ball.AddComponent<engine::CircleCollider2D>(engine::CircleCollider2DDef{
            .radius = 0.4f, .offset = {0.1f, 0}, .material = rubber, .density = 2});
        // The collider, with its density, is already on the ball when the body with useAutoMass
        // arrives. The setter branch keeps that order.
        ball.AddComponent<Rigidbody2D>(engine::Rigidbody2DDef{
            .useAutoMass = true,
            .drag = 0.3f,
            .angularDrag = 0.2f,
            .gravityScale = 0.7f,
            .velocity = {2, 1},
            .angularVelocity = 45,
            .collisionDetectionMode = engine::CollisionDetectionMode2D::Continuous,
            .sleepMode = engine::RigidbodySleepMode2D::NeverSleep,
        });
        pill.AddComponent<engine::CapsuleCollider2D>(engine::CapsuleCollider2DDef{
            .size = {0.6f, 0.3f}, .direction = engine::CapsuleDirection2D::Horizontal});
        // The starting velocity points along the axis that the constraint freezes, so the
        // definition has to settle that conflict just as setVelocity followed by setConstraints
        // does.
        pill.AddComponent<Rigidbody2D>(engine::Rigidbody2DDef{
            .mass = 3, .velocity = {-1, 0}, .constraints = engine::RigidbodyConstraints2D::FreezePositionX});
    } else {
        // Here the component is added with its defaults first, and each setter then changes one
        // that is already on the object.
        auto& g = ground.AddComponent<engine::BoxCollider2D>();
        g.setSize({12, 1});
        g.setSharedMaterial(rubber);
        wall.AddComponent<engine::EdgeCollider2D>().setPoints({{0, -3}, {0, 4}});
        ramp.AddComponent<engine::PolygonCollider2D>().setPoints(rampPath);
        auto& c = ball.AddComponent<engine::CircleCollider2D>();
        c.setRadius(0.4f);
        c.setOffset({0.1f, 0});
        c.setSharedMaterial(rubber);
        c.setDensity(2);
        auto& b = ball.AddComponent<Rigidbody2D>();
        b.setUseAutoMass(true);
        b.setDrag(0.3f);
        b.setAngularDrag(0.2f);
        b.setGravityScale(0.7f);
        b.setVelocity({2, 1});
        b.setAngularVelocity(45);
        b.setCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
        b.setSleepMode(engine::RigidbodySleepMode2D::NeverSleep);
        auto& p = pill.AddComponent<engine::CapsuleCollider2D>();
        p.setSize({0.6f, 0.3f});
        p.setDirection(engine::CapsuleDirection2D::Horizontal);
        auto& pb = pill.AddComponent<Rigidbody2D>();
        pb.setMass(3);
        pb.setVelocity({-1, 0});
        pb.setConstraints(engine::RigidbodyConstraints2D::FreezePositionX);
    }
}

// A static body A holds B by a rope. With the anchors applied, B's end starts at (2.2, 0.5) and
// A's at (-0.1, 0.1), about 2.33 apart. That is more than the distance of 1.5, so the joint has to
// act from the first step.
void Distance(bool defs) {
    auto& a = Ball("A", {0, 0});
    auto& b = Ball("B", {2, 0.5f});
    a.setBodyType(engine::RigidbodyType2D::Static);
    if (defs) {
        // Both autoConfigure flags are off so that the written anchor and distance are used and
        // not ones measured from where the bodies stand.
        b.gameObject().AddComponent<engine::DistanceJoint2D>(engine::DistanceJoint2DDef{
            .connectedBody = &a,
            .anchor = {0.2f, 0},
            .connectedAnchor = {-0.1f, 0.1f},
            .autoConfigureConnectedAnchor = false,
            .distance = 1.5f,
            .autoConfigureDistance = false,
            .maxDistanceOnly = true,
            .enableCollision = true,
        });
    } else {
        auto& j = b.gameObject().AddComponent<engine::DistanceJoint2D>();
        j.setConnectedBody(&a);
        j.setAnchor({0.2f, 0});
        j.setConnectedAnchor({-0.1f, 0.1f});
        // The flag is cleared after the anchor was set, so the builds agree only if the anchor
        // given earlier survives this call. The same holds for the distance below.
        j.setAutoConfigureConnectedAnchor(false);
        j.setDistance(1.5f);
        j.setAutoConfigureDistance(false);
        j.setMaxDistanceOnly(true);
        j.setEnableCollision(true);
    }
}

// The joint sits on A and pulls B. The anchors start at (0.1, 0.1) and (1.3, 1), which is (1.2,
// 0.9) or 1.5 apart, against a rest length of 0.8, so the spring starts stretched by 0.7. A has no
// gravity while B falls, so both bodies move and both places are compared.
void Spring(bool defs) {
    auto& a = Ball("A", {0, 0});
    auto& b = Ball("B", {1.5f, 1});
    a.setGravityScale(0);
    if (defs) {
        a.gameObject().AddComponent<engine::SpringJoint2D>(engine::SpringJoint2DDef{
            .connectedBody = &b,
            .anchor = {0.1f, 0.1f},
            .connectedAnchor = {-0.2f, 0},
            .autoConfigureConnectedAnchor = false,
            .distance = 0.8f,
            .autoConfigureDistance = false,
            .frequency = 4,
            .dampingRatio = 0.5f,
        });
    } else {
        auto& j = a.gameObject().AddComponent<engine::SpringJoint2D>();
        j.setConnectedBody(&b);
        j.setAnchor({0.1f, 0.1f});
        j.setConnectedAnchor({-0.2f, 0});
        j.setAutoConfigureConnectedAnchor(false);
        j.setDistance(0.8f);
        j.setAutoConfigureDistance(false);
        j.setFrequency(4);
        j.setDampingRatio(0.5f);
    }
}

// No connected body is given, so the bar hangs from the world. Its centre is at (1, 0) and the
// anchor is 1 to the left, which puts the pivot at the bar's left end, on the origin. Limits and
// motor are on together, so an error in either can show up in the final rotation.
void Hinge(bool defs) {
    auto& bar = At("Bar", {1, 0});
    bar.AddComponent<engine::BoxCollider2D>().setSize({2, 0.2f});
    bar.AddComponent<Rigidbody2D>();
    if (defs) {
        bar.AddComponent<engine::HingeJoint2D>(engine::HingeJoint2DDef{
            .anchor = {-1, 0},
            .useLimits = true,
            .limits = {-30, 60},
            .useMotor = true,
            .motor = {20, 50},
        });
    } else {
        auto& j = bar.AddComponent<engine::HingeJoint2D>();
        j.setAnchor({-1, 0});
        j.setUseLimits(true);
        j.setLimits({-30, 60});
        j.setUseMotor(true);
        j.setMotor({20, 50});
    }
}

// B is already spinning when the joint is added, so the joint has a rotation to work against as
// well as a weight. Without the spin, frequency and dampingRatio would have less to show in the
// result.
void Fixed(bool defs) {
    auto& a = Ball("A", {0, 0});
    auto& b = Ball("B", {1, 0.5f});
    b.setAngularVelocity(90);
    if (defs) {
        a.gameObject().AddComponent<engine::FixedJoint2D>(
            engine::FixedJoint2DDef{.connectedBody = &b, .frequency = 2, .dampingRatio = 0.3f});
    } else {
        auto& j = a.gameObject().AddComponent<engine::FixedJoint2D>();
        j.setConnectedBody(&b);
        j.setFrequency(2);
        j.setDampingRatio(0.3f);
    }
}

// A is static, so any movement is B's. B starts at (3, 3) and is to be held at (1, -1) from A,
// about 4.5 units away, which leaves the force, torque and correction settings plenty to act on.
void Relative(bool defs) {
    auto& a = Ball("A", {0, 0});
    auto& b = Ball("B", {3, 3});
    a.setBodyType(engine::RigidbodyType2D::Static);
    if (defs) {
        a.gameObject().AddComponent<engine::RelativeJoint2D>(engine::RelativeJoint2DDef{
            .connectedBody = &b,
            .linearOffset = {1, -1},
            .angularOffset = 30,
            .autoConfigureOffset = false,
            .maxForce = 20,
            .maxTorque = 5,
            .correctionScale = 0.5f,
        });
    } else {
        auto& j = a.gameObject().AddComponent<engine::RelativeJoint2D>();
        j.setConnectedBody(&b);
        j.setLinearOffset({1, -1});
        j.setAngularOffset(30);
        j.setAutoConfigureOffset(false);
        j.setMaxForce(20);
        j.setMaxTorque(5);
        j.setCorrectionScale(0.5f);
    }
}

// The joint has one body and a point in the world. The anchor starts at (0.2, 0) and the target is
// (2, 1), so the ball is pulled from the first step, and the off-centre anchor makes it turn too.
void Target(bool defs) {
    auto& ball = Ball("Ball", {0, 0});
    if (defs) {
        ball.gameObject().AddComponent<engine::TargetJoint2D>(engine::TargetJoint2DDef{
            .anchor = {0.2f, 0},
            .target = {2, 1},
            .autoConfigureTarget = false,
            .maxForce = 30,
            .frequency = 3,
            .dampingRatio = 0.6f,
        });
    } else {
        auto& j = ball.gameObject().AddComponent<engine::TargetJoint2D>();
        j.setAnchor({0.2f, 0});
        j.setTarget({2, 1});
        j.setAutoConfigureTarget(false);
        j.setMaxForce(30);
        j.setFrequency(3);
        j.setDampingRatio(0.6f);
    }
}

// Plain copies of the numbers, because the bodies themselves are gone once the engine that held
// them is destroyed.
struct Placed {
    Vector2 position;
    float rotation;
};

// Every body's place after 60 physics steps of the scene.
std::vector<Placed> PlacesAfterSteps(const Scene& scene, bool defs) {
    // A new engine for each call keeps the two builds apart: nothing made by the first is left to
    // collide with the second. It has to outlive the loop below, which still reads the bodies.
    engine_test::HeadlessEngine game;
    scene(defs);
    // 60 steps of 0.02 s are 1.2 s of simulated time.
    game.Step(60, 0.02f);
    std::vector<Placed> placed;
    // The test pairs the results by index, so both branches of a scene must create their bodies in
    // the same order.
    for (Rigidbody2D* body : GameObject::FindObjectsOfType<Rigidbody2D>())
        placed.push_back({Vector2(body->transform().position()), body->rotation()});
    return placed;
}

// The name ends up in the test's name, where GoogleTest accepts only letters, digits and
// underscores, and it must be unique within the suite.
struct Case {
    const char* name;
    Scene scene;
};

class DefinitionTest : public ::testing::TestWithParam<Case> {};

// The same scene function runs twice, with nothing but the flag changed.
TEST_P(DefinitionTest, BuildsWhatTheSettersBuild) {
    std::vector<Placed> fromDefs = PlacesAfterSteps(GetParam().scene, true);
    std::vector<Placed> fromSetters = PlacesAfterSteps(GetParam().scene, false);
    // A fatal check, because the loop indexes both lists by the size of the first.
    ASSERT_EQ(fromDefs.size(), fromSetters.size());
    for (size_t i = 0; i < fromDefs.size(); ++i) {
        // Exact equality with no tolerance is deliberate: two equal starting states stepped alike
        // give the same floats, so even a tiny difference means that some property was not carried
        // over.
        EXPECT_EQ(fromDefs[i].position.x, fromSetters[i].position.x) << "body " << i;
        EXPECT_EQ(fromDefs[i].position.y, fromSetters[i].position.y) << "body " << i;
        EXPECT_EQ(fromDefs[i].rotation, fromSetters[i].rotation) << "body " << i;
    }
}

// A scene runs only if it is listed here. The name function gives tests such as
// Kinds/DefinitionTest.BuildsWhatTheSettersBuild/Hinge.
INSTANTIATE_TEST_SUITE_P(Kinds, DefinitionTest,
                         ::testing::Values(Case{"BodiesAndColliders", BodiesAndColliders},
                                           Case{"Distance", Distance}, Case{"Spring", Spring},
                                           Case{"Hinge", Hinge}, Case{"Fixed", Fixed},
                                           Case{"Relative", Relative}, Case{"Target", Target}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace physics_test
