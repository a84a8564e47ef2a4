// Moving bodies: kinematic moves, teleports, objects moved by hand, freezing and body settings.

#include <ostream>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, KinematicMovePositionReachesTheTargetInOneStep) {
    auto& go = Ball("Platform", {0, 0});
    auto& body = *go.GetComponent<engine::Rigidbody2D>();
    body.setBodyType(engine::RigidbodyType2D::Kinematic);
    body.MovePosition({3, -2});
    body.MoveRotation(90);
    EXPECT_EQ(body.position(), Vector2(0, 0));  // applied by the next step

    Steps(1);

    EXPECT_FLOAT_EQ(body.position().x, 3.0f);
    EXPECT_FLOAT_EQ(body.position().y, -2.0f);
    EXPECT_NEAR(body.rotation(), 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(go.transform().position().x, 3.0f);
    EXPECT_NEAR(go.transform().eulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(body.velocity(), Vector2(0, 0));
    Steps(5);
    EXPECT_FLOAT_EQ(body.position().x, 3.0f);  // it stays there
}

TEST_F(PhysicsTest, KinematicMovePushesADynamicBodyOnItsWay) {
    engine::Physics2D::setGravity({0, 0});
    auto& pusher = Ball("Pusher", {0, 0});
    auto& body = *pusher.GetComponent<engine::Rigidbody2D>();
    body.setBodyType(engine::RigidbodyType2D::Kinematic);
    auto& ball = Ball("Ball", {1.5f, 0});
    for (int i = 1; i <= 20; ++i) {
        body.MovePosition({0.1f * float(i), 0});
        Steps(1);
    }
    EXPECT_GT(ball.transform().position().x, 2.0f);
}

TEST_F(PhysicsTest, AMoveOfADynamicBodyIsNotSlowedByItsDrag) {
    auto& go = Ball("Dragged", {0, 0});
    auto& body = *go.GetComponent<engine::Rigidbody2D>();
    body.setGravityScale(0.0f);
    body.setDrag(1000.0f);
    body.setAngularDrag(1000.0f);
    body.MovePosition({1.5f, 0});
    Steps(1);
    EXPECT_NEAR(body.position().x, 1.5f, 1e-3f);
    EXPECT_EQ(body.drag(), 1000.0f);
    body.setVelocity({3, 0});
    Steps(1);
    EXPECT_LT(body.position().x, 1.6f);  // the drag still acts on the body's own motion
}

TEST_F(PhysicsTest, TeleportMovesBodyAndObjectAtOnce) {
    auto& go = Ball("Ball", {0, 0});
    auto& body = *go.GetComponent<engine::Rigidbody2D>();
    body.setVelocity({1, 0});
    body.Teleport({10, 20}, 45);
    EXPECT_EQ(body.position(), Vector2(10, 20));
    EXPECT_FLOAT_EQ(go.transform().position().x, 10.0f);
    EXPECT_FLOAT_EQ(go.transform().position().y, 20.0f);
    EXPECT_NEAR(go.transform().eulerAngles().z, 45.0f, 1e-3f);
    EXPECT_EQ(body.velocity(), Vector2(1, 0));  // a teleport keeps the motion
    // Queries see it at once.
    EXPECT_EQ(engine::Physics2D::OverlapPoint({10, 20}), go.GetComponent<engine::Collider2D>());
}

// A body under a parent that was moved after the last step lands where it is sent.
TEST_F(PhysicsTest, TeleportUnderAParentMovedSinceTheStepLandsWhereAsked) {
    engine::Physics2D::setGravity({0, 0});
    auto& parent = Object("Root", {0, 0});
    auto& first = Ball("First", {1, 0});
    auto& second = Ball("Second", {-1, 0});
    first.transform().SetParent(&parent.transform());
    second.transform().SetParent(&parent.transform());
    first.GetComponent<engine::Rigidbody2D>()->setVelocity({0, 1});
    second.GetComponent<engine::Rigidbody2D>()->setVelocity({0, 1});
    Steps(2);
    parent.transform().setPosition({10, 0, 0});
    second.GetComponent<engine::Rigidbody2D>()->Teleport({1, 2}, 0);
    EXPECT_NEAR(second.transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(second.transform().position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(second.transform().localPosition().x, -9.0f, 1e-5f);
}

TEST_F(PhysicsTest, ObjectMovedByHandIsSyncedBeforeTheNextStep) {
    engine::Physics2D::setGravity({0, 0});
    auto& parent = Object("Root", {0, 0});
    auto& go = Ball("Ball", {1, 0});
    go.transform().SetParent(&parent.transform());
    Steps(2);
    parent.transform().setPosition({5, 5, 3});  // moving an ancestor moves the body's object too
    EXPECT_EQ(engine::Physics2D::OverlapPoint({6, 5}), nullptr);  // not synced yet
    engine::Physics2D::SyncTransforms();
    EXPECT_EQ(engine::Physics2D::OverlapPoint({6, 5}), go.GetComponent<engine::Collider2D>());

    go.transform().setPosition({-4, 0, 3});
    Steps(1);
    EXPECT_EQ(go.GetComponent<engine::Rigidbody2D>()->position(), Vector2(-4, 0));
    EXPECT_FLOAT_EQ(go.transform().position().z, 3.0f);  // physics keeps the depth
}

// The bodies and colliders moved by hand are found among many, also after most of the others
// were taken away, and a collider on a child object moved on its body is rebuilt there.
TEST_F(PhysicsTest, HandMovesReachTheirBodiesAmongManyAndAfterRemovals) {
    engine::Physics2D::setGravity({0, 0});
    std::vector<engine::GameObject*> balls;
    for (int i = 0; i < 100; ++i) balls.push_back(&Ball("Ball" + std::to_string(i), {2.0f * float(i), 0}));
    auto& carrier = Ball("Carrier", {0, -10});
    auto& part = Object("Part", {0, 0});
    part.transform().SetParent(&carrier.transform(), false);
    part.transform().setLocalPosition({1, 0, 0});
    part.AddComponent<engine::CircleCollider2D>().setRadius(0.25f);
    Steps(1);
    for (int i = 0; i < 90; ++i) engine::DestroyImmediate(*balls[size_t(i)]);
    Steps(1);

    balls[95]->transform().setPosition({0, 20, 0});
    part.transform().setLocalPosition({3, 0, 0});
    Steps(1);
    EXPECT_EQ(balls[95]->GetComponent<engine::Rigidbody2D>()->position(), Vector2(0, 20));
    EXPECT_EQ(balls[94]->GetComponent<engine::Rigidbody2D>()->position(), Vector2(188, 0));  // left alone
    EXPECT_EQ(engine::Physics2D::OverlapPoint({3, -10}), part.GetComponent<engine::Collider2D>());
    EXPECT_EQ(engine::Physics2D::OverlapPoint({1, -10}), nullptr);
}

// A collider keeps the body it found above its object only while no body comes or goes and no
// object changes its parent: after each of those it moves with the body now nearest above it.
TEST_F(PhysicsTest, AColliderMovesWithTheNearestBodyAboveItAfterEachChange) {
    engine::Physics2D::setGravity({0, 0});
    auto& first = Ball("First", {0, 0});
    auto& second = Ball("Second", {-10, 0});
    auto& part = Object("Part", {5, 0});
    auto& collider = part.AddComponent<engine::BoxCollider2D>();
    collider.setSize({0.5f, 0.5f});
    // Sent off at 5 units a second for ten steps: the collider is found where the body took it.
    auto carried = [&](engine::GameObject& carrier, Vector2 direction, Vector2 offset) {
        auto& body = *carrier.GetComponent<engine::Rigidbody2D>();
        const Vector2 start = body.position();
        body.setVelocity(5.0f * direction);
        Steps(10);
        EXPECT_NEAR(glm::length(body.position() - (start + direction)), 0.0f, 1e-3f);
        EXPECT_EQ(engine::Physics2D::OverlapPoint(body.position() + offset), &collider);
        return body.position();
    };
    Steps(1);
    part.transform().setPosition({5, 1, 0});  // a static collider moved by hand, twice
    Steps(1);
    part.transform().setPosition({5, 2, 0});
    Steps(1);
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({5, 2}), &collider);

    // Under the first body: carried along as it moves.
    part.transform().SetParent(&first.transform(), false);
    part.transform().setLocalPosition({2, 0, 0});
    Steps(1);
    EXPECT_EQ(collider.attachedRigidbody(), first.GetComponent<engine::Rigidbody2D>());
    const Vector2 raised = carried(first, {0, 1}, {2, 0});
    EXPECT_NEAR(raised.y, 1.0f, 1e-3f);

    // The first body taken away: static where it stands, and left there.
    engine::DestroyImmediate(*first.GetComponent<engine::Rigidbody2D>());
    Steps(1);
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    EXPECT_EQ(engine::Physics2D::OverlapPoint(raised + Vector2(2, 0)), &collider);

    // A body on the same object again.
    auto& again = first.AddComponent<engine::Rigidbody2D>();
    Steps(1);
    EXPECT_EQ(collider.attachedRigidbody(), &again);

    // Moved under the second body.
    part.transform().SetParent(&second.transform(), false);
    part.transform().setLocalPosition({0, 3, 0});
    Steps(1);
    EXPECT_EQ(collider.attachedRigidbody(), second.GetComponent<engine::Rigidbody2D>());
    EXPECT_NEAR(carried(second, {1, 0}, {0, 3}).x, -9.0f, 1e-3f);
}

TEST_F(PhysicsTest, StaticColliderMovedByHandFollows) {
    auto& wall = Ground("Wall", {0, 0}, {1, 1});
    wall.transform().setPosition({4, 0, 0});
    Steps(1);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({4, 0}), wall.GetComponent<engine::Collider2D>());
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0}), nullptr);
}

TEST_F(PhysicsTest, FrozenAxesDoNotMove) {
    engine::Physics2D::setGravity({0, -10});
    auto& go = Ball("Ball", {0, 0});
    auto& body = *go.GetComponent<engine::Rigidbody2D>();
    body.setConstraints(engine::RigidbodyConstraints2D::FreezePositionY |
                        engine::RigidbodyConstraints2D::FreezeRotation);
    body.setVelocity({2, 0});
    body.AddTorque(50, engine::ForceMode2D::Impulse);
    Steps(50);
    EXPECT_FLOAT_EQ(body.position().y, 0.0f);
    EXPECT_NEAR(body.position().x, 2.0f, 0.05f);
    EXPECT_FLOAT_EQ(body.rotation(), 0.0f);
}

TEST_F(PhysicsTest, ForcesActAsWritten) {
    engine::Physics2D::setGravity({0, 0});
    auto& go = Ball("Ball", {0, 0});
    auto& body = *go.GetComponent<engine::Rigidbody2D>();
    body.setMass(2.0f);
    EXPECT_FLOAT_EQ(body.mass(), 2.0f);
    body.AddForce({4, 0}, engine::ForceMode2D::Impulse);  // 4 N s on 2 kg: 2 units per second
    EXPECT_NEAR(body.velocity().x, 2.0f, 1e-5f);
    body.setVelocity({0, 0});
    for (int i = 0; i < 50; ++i) {
        body.AddForce({2, 0});  // 1 unit per second squared for 1 s
        Steps(1);
    }
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f);
    body.setAngularVelocity(90);
    EXPECT_NEAR(body.angularVelocity(), 90.0f, 1e-4f);
    Steps(50);
    EXPECT_NEAR(body.rotation(), 87.8f, 1.0f);  // 90 degrees per second less the default angular drag 0.05
}

TEST_F(PhysicsTest, BodySettingsSurviveSwitchingOffAndOn) {
    engine::Physics2D::setGravity({0, 0});
    auto& go = Ball("Ball", {0, 0});
    auto& body = *go.GetComponent<engine::Rigidbody2D>();
    body.setVelocity({1, 0});
    body.setEnabled(false);
    EXPECT_EQ(go.GetComponent<engine::Collider2D>()->attachedRigidbody(), nullptr);  // static while off
    body.setGravityScale(0.5f);
    body.setEnabled(true);
    EXPECT_EQ(go.GetComponent<engine::Collider2D>()->attachedRigidbody(), &body);
    EXPECT_EQ(body.velocity(), Vector2(1, 0));
    EXPECT_FLOAT_EQ(body.gravityScale(), 0.5f);
    body.setSimulated(false);
    Steps(10);
    EXPECT_EQ(body.position(), Vector2(0, 0));
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0}), nullptr);  // not simulated: not in queries
    body.setSimulated(true);
    Steps(10);
    EXPECT_NEAR(body.position().x, 0.2f, 1e-4f);
}

// The centre of mass of an off-centre collider is not the object's origin: a turning body keeps
// the velocity it had when it comes back on.
TEST_F(PhysicsTest, ATurningBodyWithAnOffCentreColliderKeepsItsVelocityWhenSwitchedBackOn) {
    engine::Physics2D::setGravity({0, 0});
    auto& go = Object("Ball", {0, 0});
    go.AddComponent<engine::CircleCollider2D>().setOffset({0.5f, 0});
    auto& body = go.AddComponent<engine::Rigidbody2D>();
    body.setVelocity({1, 0});
    body.setAngularVelocity(90);
    body.setEnabled(false);
    body.setEnabled(true);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-6f);
    EXPECT_NEAR(body.velocity().y, 0.0f, 1e-6f);
    EXPECT_NEAR(body.angularVelocity(), 90.0f, 1e-4f);
}

TEST_F(PhysicsTest, AutoMassFollowsTheColliderArea) {
    auto& go = Object("Box", {0, 0});
    go.AddComponent<engine::BoxCollider2D>().setSize({2, 3});
    auto& body = go.AddComponent<engine::Rigidbody2D>();
    body.setUseAutoMass(true);
    EXPECT_NEAR(body.mass(), 6.0f, 1e-3f);
    go.transform().setLocalScale({2, 1, 1});
    engine::Physics2D::SyncTransforms();
    EXPECT_NEAR(body.mass(), 12.0f, 1e-3f);
}

// A body in continuous collision detection is stopped by a thin wall it would cross within one
// step; a discrete one is looked at only where each step leaves it, so it passes through. Once
// the continuous body is gone, the world's steps run without the time-of-impact pass again.
struct DetectionCase {
    const char* name;
    engine::CollisionDetectionMode2D mode;
    bool stopped;
};
void PrintTo(const DetectionCase& c, std::ostream* os) {
    *os << c.name;
}

class DetectionModeTest : public PhysicsTest, public ::testing::WithParamInterface<DetectionCase> {};

TEST_P(DetectionModeTest, AFastBallMeetsAThinWall) {
    engine::Physics2D::setGravity({0, 0});
    Ground("Wall", {0, 0}, {0.2f, 10});
    for (int run = 0; run < 2; ++run) {
        auto& ball = Ball("Ball", {-5, 0}, 0.1f);
        auto& body = *ball.GetComponent<engine::Rigidbody2D>();
        // The second run switches the mode on a body already made.
        if (run == 0) {
            body.setCollisionDetectionMode(GetParam().mode);
        } else {
            body.setCollisionDetectionMode(GetParam().mode == engine::CollisionDetectionMode2D::Continuous
                                               ? engine::CollisionDetectionMode2D::Discrete
                                               : engine::CollisionDetectionMode2D::Continuous);
            Steps(1);
            body.setCollisionDetectionMode(GetParam().mode);
        }
        body.setVelocity({500, 0});  // 10 units a step
        Steps(3);
        EXPECT_EQ(ball.transform().position().x < 0, GetParam().stopped) << "run " << run;
        engine::DestroyImmediate(ball);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DetectionModeTest,
    ::testing::Values(DetectionCase{"Continuous", engine::CollisionDetectionMode2D::Continuous, true},
                      DetectionCase{"Discrete", engine::CollisionDetectionMode2D::Discrete, false}),
    [](const auto& p) { return std::string(p.param.name); });

// A discrete ball beside a continuous one keeps the discrete step: both race at a thin wall,
// flying (no contact touches anywhere) or the discrete one rolling along a floor (a contact
// touches).
struct BesideCase {
    const char* name;
    bool onFloor;
};
void PrintTo(const BesideCase& c, std::ostream* os) {
    *os << c.name;
}

class BesideAContinuousBallTest : public PhysicsTest, public ::testing::WithParamInterface<BesideCase> {};

TEST_P(BesideAContinuousBallTest, TheDiscreteBallPassesTheWallThatStopsTheContinuousOne) {
    const bool onFloor = GetParam().onFloor;
    if (onFloor)
        Ground("Floor", {0, -1}, {40, 0.2f});  // its top at -0.9
    else
        engine::Physics2D::setGravity({0, 0});
    Ground("Wall", {0, 0}, {0.2f, 10});
    auto& continuous = Ball("Continuous", {-5, 3}, 0.1f);
    auto& discrete = Ball("Discrete", {-5, onFloor ? -0.8f : 0.0f}, 0.1f);
    auto& recorder = discrete.AddComponent<Recorder>();
    auto& continuousBody = *continuous.GetComponent<engine::Rigidbody2D>();
    continuousBody.setCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
    Steps(5);                              // on the floor, the discrete ball comes to rest on it
    continuousBody.setVelocity({500, 0});  // as fast as a step may go: 2 units
    discrete.GetComponent<engine::Rigidbody2D>()->setVelocity({500, 0});
    const int entersBefore = recorder.collisionEnter;
    Steps(4);
    EXPECT_LT(continuous.transform().position().x, 0.0f);
    EXPECT_GT(discrete.transform().position().x, 0.0f);
    // Jumped over within a step, the wall was never touched.
    EXPECT_EQ(recorder.collisionEnter, entersBefore);
}

INSTANTIATE_TEST_SUITE_P(Settings, BesideAContinuousBallTest,
                         ::testing::Values(BesideCase{"Flying", false}, BesideCase{"Rolling", true}),
                         [](const auto& p) { return std::string(p.param.name); });

// Beside a continuous ball, a discrete one that lands in a thick wall is told it touches it.
TEST_F(PhysicsTest, ADiscreteBallLandingInAWallBesideAContinuousOneTouchesIt) {
    engine::Physics2D::setGravity({0, 0});
    Ground("Wall", {0, 0}, {2, 10});
    Ball("Continuous", {-20, 3}, 0.1f)
        .GetComponent<engine::Rigidbody2D>()
        ->setCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
    auto& discrete = Ball("Discrete", {-4.5f, 0}, 0.1f);
    auto& recorder = discrete.AddComponent<Recorder>();
    discrete.GetComponent<engine::Rigidbody2D>()->setVelocity({500, 0});  // to -2.5, then -0.5
    Steps(3);
    EXPECT_EQ(recorder.collisionEnter, 1);
}

// Where six balls thrown hard into a box come to lie, beside a ball in `mode` bouncing off a wall
// of its own: a fresh engine each time.
std::vector<Vector2> TumbleBeside(engine::CollisionDetectionMode2D mode) {
    engine_test::HeadlessEngine game;
    auto ground = [](const char* name, Vector2 at, Vector2 size) {
        auto& go = engine::GameObject::Create(name);
        go.transform().setPosition(Vector3(at, 0.0f));
        go.AddComponent<engine::BoxCollider2D>().setSize(size);
    };
    auto ball = [](const char* name, Vector2 at, Vector2 velocity) -> engine::GameObject& {
        auto& go = engine::GameObject::Create(name);
        go.transform().setPosition(Vector3(at, 0.0f));
        go.AddComponent<engine::CircleCollider2D>().setRadius(0.3f);
        go.AddComponent<engine::Rigidbody2D>().setVelocity(velocity);
        return go;
    };
    ground("Floor", {0, -5}, {12, 0.2f});
    ground("Left", {-6, 0}, {0.2f, 10});
    ground("Right", {6, 0}, {0.2f, 10});
    ground("Far wall", {40, 0}, {0.2f, 10});
    std::vector<engine::GameObject*> balls;
    for (int i = 0; i < 6; ++i)
        balls.push_back(&ball("Ball", {-4.0f + 1.5f * float(i), 2.0f + 0.5f * float(i % 2)},
                              {float(i % 3 - 1) * 30.0f, -60.0f}));
    ball("Lone", {30, 0}, {200, 0}).GetComponent<engine::Rigidbody2D>()->setCollisionDetectionMode(mode);
    game.Step(60, kStep);
    std::vector<Vector2> places;
    for (auto* b : balls) places.push_back(Vector2(b->transform().position()));
    return places;
}

// The balls that do not meet the continuous one move exactly as in a world without it.
TEST(ContinuousDetection, BallsBesideAContinuousOneMoveAsWithoutIt) {
    const auto discrete = TumbleBeside(engine::CollisionDetectionMode2D::Discrete);
    const auto continuous = TumbleBeside(engine::CollisionDetectionMode2D::Continuous);
    ASSERT_EQ(continuous.size(), discrete.size());
    for (size_t i = 0; i < discrete.size(); ++i) {
        EXPECT_EQ(continuous[i].x, discrete[i].x) << "ball " << i;
        EXPECT_EQ(continuous[i].y, discrete[i].y) << "ball " << i;
    }
}

TEST_F(PhysicsTest, AFastContinuousBallDoesNotPassADiscreteBall) {
    engine::Physics2D::setGravity({0, 0});
    auto& target = Ball("Target", {0, 0}, 0.5f);
    auto& shot = Ball("Shot", {-5, 0}, 0.1f);
    auto& shotBody = *shot.GetComponent<engine::Rigidbody2D>();
    shotBody.setCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
    shotBody.setVelocity({500, 0});  // 2 units a step: from -1 it would land past the target
    Steps(3);
    EXPECT_LT(shot.transform().position().x, target.transform().position().x);
    EXPECT_GT(target.GetComponent<engine::Rigidbody2D>()->velocity().x, 0.0f);
}

TEST_F(PhysicsTest, AFastContinuousBallIsNotStoppedByATriggerButByTheWallBehindIt) {
    engine::Physics2D::setGravity({0, 0});
    Ground("Gate", {-2, 0}, {0.2f, 10}).GetComponent<engine::BoxCollider2D>()->setIsTrigger(true);
    Ground("Wall", {0, 0}, {0.2f, 10});
    auto& ball = Ball("Ball", {-5, 0}, 0.1f);
    auto& body = *ball.GetComponent<engine::Rigidbody2D>();
    body.setCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
    body.setVelocity({500, 0});  // 2 units a step: from -3 to -1 over the gate
    Steps(2);
    EXPECT_GT(ball.transform().position().x, -1.5f);
    Steps(1);
    EXPECT_GT(ball.transform().position().x, -1.0f);
    EXPECT_LT(ball.transform().position().x, 0.0f);
}

}  // namespace
}  // namespace physics_test
