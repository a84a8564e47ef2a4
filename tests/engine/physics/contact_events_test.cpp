// Collision and trigger notices: enter, stay and exit, their contents, and handlers that destroy.

#include <string>

#include "physics_fixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, BodyPassingThroughATriggerGetsEnterStayExitOnce) {
    engine::Physics2D::setGravity({0, 0});
    auto& zone = Ground("Zone", {5, 0}, {2, 2});
    zone.GetComponent<engine::Collider2D>()->setIsTrigger(true);
    auto& zoneRecorder = zone.AddComponent<Recorder>();
    auto& ball = Ball("Ball", {0, 0}, 0.25f);
    auto& ballRecorder = ball.AddComponent<Recorder>();
    ball.GetComponent<engine::Rigidbody2D>()->setVelocity({5, 0});

    Steps(100);  // 10 units: in, through and out

    for (Recorder* r : {&zoneRecorder, &ballRecorder}) {
        EXPECT_EQ(r->triggerEnter, 1);
        EXPECT_EQ(r->triggerExit, 1);
        // Inside for (2 + 2 * 0.25) / 5 = 0.5 s: about 25 steps, the first of which is the enter.
        EXPECT_NEAR(r->triggerStay, 24, 2);
        EXPECT_EQ(r->collisionEnter, 0);
    }
    EXPECT_NEAR(ball.transform().position().x, 10.0f, 0.01f);  // a trigger does not slow it
}

TEST_F(PhysicsTest, CollisionTellsContactsNormalAndRelativeVelocity) {
    auto& ground = Ground("Ground", {0, 0}, {10, 1});
    auto& groundRecorder = ground.AddComponent<Recorder>();
    auto& ball = Ball("Ball", {0, 3});
    auto& recorder = ball.AddComponent<Recorder>();

    Steps(100);

    EXPECT_EQ(recorder.collisionEnter, 1);
    EXPECT_EQ(groundRecorder.collisionEnter, 1);
    EXPECT_GT(recorder.collisionStay, 0);
    const engine::Collision2D& hit = recorder.lastEnter;
    EXPECT_EQ(hit.gameObject(), &ground);
    EXPECT_EQ(hit.ownCollider(), ball.GetComponent<engine::Collider2D>());
    EXPECT_EQ(hit.otherRigidbody(), nullptr);
    ASSERT_GE(hit.contactCount, 1);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-4f);  // away from the ground, towards the ball
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.5f, 0.05f);
    EXPECT_GT(hit.relativeVelocity.y, 5.0f);  // the ground "comes up" at the falling ball
    const engine::Collision2D& seen = groundRecorder.lastEnter;
    EXPECT_NEAR(seen.GetContact(0).normal.y, -1.0f, 1e-4f);

    ball.GetComponent<engine::Rigidbody2D>()->Teleport({0, 5}, 0);
    Steps(1);
    EXPECT_EQ(recorder.collisionExit, 1);
    EXPECT_EQ(groundRecorder.collisionExit, 1);
}

// Writes down what it hears, in order.
class Journal : public engine::Component {
public:
    std::string heard;
    void OnCollisionEnter2D(const engine::Collision2D& c) override { Note('E', c); }
    void OnCollisionStay2D(const engine::Collision2D& c) override { Note('S', c); }
    void OnCollisionExit2D(const engine::Collision2D& c) override { Note('X', c); }

private:
    void Note(char kind, const engine::Collision2D& c) {
        if (heard.empty() || heard.back() != kind || kind != 'S') heard += kind;
        if (kind == 'E') {
            EXPECT_GE(c.contactCount, 1);
        }
        EXPECT_NE(c.gameObject(), nullptr);
    }
};

// Notices are made only for objects with a handler: the side without one gets none, the other
// gets its enter, stays and exit in order, and a handler added while the two touch starts
// hearing at the next step.
TEST_F(PhysicsTest, OnlyTheListeningOneOfTwoTouchingObjectsHearsAndInOrder) {
    auto& ground = Ground("Ground", {0, 0}, {10, 1});
    auto& ball = Ball("Ball", {0, 2});
    ball.GetComponent<engine::Rigidbody2D>()->setSleepMode(engine::RigidbodySleepMode2D::NeverSleep);
    auto& journal = ball.AddComponent<Journal>();
    engine::DestroyImmediate(ground.AddComponent<Journal>());  // the ground listens no more
    Steps(100);
    EXPECT_EQ(journal.heard, "ES");
    auto& late = ground.AddComponent<Recorder>();
    Steps(5);
    EXPECT_EQ(late.collisionEnter, 0);
    EXPECT_EQ(late.collisionStay, 5);
    ball.GetComponent<engine::Rigidbody2D>()->Teleport({0, 5}, 0);
    Steps(1);
    EXPECT_EQ(journal.heard, "ESX");
    EXPECT_EQ(late.collisionExit, 1);
}

// Destroys the other object of its first collision, at once or at the end of the frame.
class Destroyer : public engine::Component {
public:
    bool immediately = false;
    int enters = 0;
    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        ++enters;
        if (engine::GameObject* other = c.gameObject()) {
            if (immediately)
                engine::DestroyImmediate(*other);
            else
                engine::Destroy(*other);
        }
    }
};

class DestroyInHandlerTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DestroyInHandlerTest, HandlerDestroysTheOtherObject) {
    auto& ground = Ground("Ground", {0, 0}, {10, 1});
    auto& groundRecorder = ground.AddComponent<Recorder>();
    engine::Ref<engine::GameObject> groundRef(ground);
    // Two receivers on the ball: the second must not see a dead object.
    auto& ball = Ball("Ball", {0, 2});
    auto& destroyer = ball.AddComponent<Destroyer>();
    destroyer.immediately = GetParam();
    auto& recorder = ball.AddComponent<Recorder>();

    Steps(80);
    EXPECT_EQ(destroyer.enters, 1);
    EXPECT_FALSE(groundRef);
    // Destroyed at once, the ground is gone before the second receiver's turn; its exit still comes.
    EXPECT_EQ(recorder.collisionEnter, GetParam() ? 0 : 1);
    EXPECT_EQ(recorder.collisionExit, 1);
    EXPECT_LT(ball.transform().position().y, 0.0f);  // nothing holds the ball any more
    (void)groundRecorder;
}

INSTANTIATE_TEST_SUITE_P(Modes, DestroyInHandlerTest, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Immediate" : "EndOfFrame"; });

TEST_F(PhysicsTest, DisablingAColliderEndsItsContactsAtOnce) {
    engine::Physics2D::setGravity({0, 0});
    auto& zone = Ground("Zone", {0, 0}, {2, 2});
    zone.GetComponent<engine::Collider2D>()->setIsTrigger(true);
    auto& zoneRecorder = zone.AddComponent<Recorder>();
    auto& ball = Ball("Ball", {0, 0});
    Steps(2);
    ASSERT_EQ(zoneRecorder.triggerEnter, 1);
    ball.GetComponent<engine::Collider2D>()->setEnabled(false);
    EXPECT_EQ(zoneRecorder.triggerExit, 1);
    ball.GetComponent<engine::Collider2D>()->setEnabled(true);
    Steps(1);
    EXPECT_EQ(zoneRecorder.triggerEnter, 2);
    engine::Destroy(ball);
    Steps(1);
    EXPECT_EQ(zoneRecorder.triggerExit, 2);
}

TEST_F(PhysicsTest, NoticesGoToTheBodyObjectOfAChildCollider) {
    auto& ground = Ground("Ground", {0, 0}, {10, 1});
    (void)ground;
    auto& parent = Object("Parent", {0, 2});
    parent.AddComponent<engine::Rigidbody2D>();
    auto& parentRecorder = parent.AddComponent<Recorder>();
    auto& child = engine::GameObject::Create("Child", &parent.transform());
    child.AddComponent<engine::CircleCollider2D>();
    auto& childRecorder = child.AddComponent<Recorder>();
    Steps(60);
    EXPECT_EQ(parentRecorder.collisionEnter, 1);
    EXPECT_EQ(childRecorder.collisionEnter, 1);
    EXPECT_EQ(child.GetComponent<engine::Collider2D>()->attachedRigidbody(),
              parent.GetComponent<engine::Rigidbody2D>());
}

}  // namespace
}  // namespace physics_test
