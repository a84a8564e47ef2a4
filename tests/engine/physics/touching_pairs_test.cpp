// When notices come for a pair of touching colliders: the enter in the step the two start
// touching, a stay in each step after, the exit in the step they part, and what a destroyed body,
// a disabled collider, a collider turned into a trigger or a second touching shape does to that.

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/chain_collider2d.h"
#include "engine/physics/physics_module.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

long long PhysicsSteps() {
    return engine::Engine::Instance().RequireModule<engine::PhysicsModule>().stepCount();
}

// Writes each notice as its letter (upper case for collisions, lower case for triggers) and the
// number of physics steps made when it came, e.g. "E1 S2 X3".
class StepJournal : public engine::Component {
public:
    std::string heard;
    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        EXPECT_GE(c.contactCount, 1);
        Note('E');
    }
    void OnCollisionStay2D(const engine::Collision2D& c) override {
        EXPECT_GE(c.contactCount, 1);
        Note('S');
    }
    void OnCollisionExit2D(const engine::Collision2D&) override { Note('X'); }
    void OnTriggerEnter2D(engine::Collider2D&) override { Note('e'); }
    void OnTriggerStay2D(engine::Collider2D&) override { Note('s'); }
    void OnTriggerExit2D(engine::Collider2D&) override { Note('x'); }

private:
    void Note(char kind) {
        if (!heard.empty()) heard += ' ';
        heard += kind + std::to_string(PhysicsSteps());
    }
};

class TouchingPairsTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        engine::Physics2D::setGravity({0, 0});
    }

    // A ball of radius 0.5 placed by hand before each step, so the steps it touches are known.
    engine::GameObject& HeldBall(Vector2 at) {
        auto& ball = Ball("Ball", at);
        ball.GetComponent<engine::Rigidbody2D>()->setSleepMode(engine::RigidbodySleepMode2D::NeverSleep);
        return ball;
    }
    void StepAt(engine::GameObject& ball, Vector2 at) {
        auto* body = ball.GetComponent<engine::Rigidbody2D>();
        body->Teleport(at, 0);
        body->setVelocity({0, 0});
        body->setAngularVelocity(0);
        Steps(1);
    }

    // A 2 x 2 box at the origin and a ball held against it for two steps, both listening.
    struct Touching {
        engine::GameObject& box;
        StepJournal& boxJournal;
        engine::GameObject& ball;
        StepJournal& ballJournal;
    };
    Touching TouchingForTwoSteps();
};

constexpr Vector2 kApart{5, 0};
constexpr Vector2 kTouching{1.4f, 0};  // 0.1 into the 2 x 2 box at the origin

TouchingPairsTest::Touching TouchingPairsTest::TouchingForTwoSteps() {
    auto& box = Ground("Box", {0, 0}, {2, 2});
    auto& boxJournal = box.AddComponent<StepJournal>();
    auto& ball = HeldBall(kTouching);
    auto& ballJournal = ball.AddComponent<StepJournal>();
    StepAt(ball, kTouching);
    StepAt(ball, kTouching);
    return {box, boxJournal, ball, ballJournal};
}

struct PairCase {
    const char* name;
    bool trigger;
    bool ballListens, boxListens;
    const char* ballHears;
    const char* boxHears;
};

class PairCaseTest : public TouchingPairsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairCaseTest, EnterStaysAndExitComeInTheirSteps) {
    const PairCase& c = GetParam();
    auto& box = Ground("Box", {0, 0}, {2, 2});
    box.GetComponent<engine::Collider2D>()->setIsTrigger(c.trigger);
    auto& ball = HeldBall(kApart);
    StepJournal* ballJournal = c.ballListens ? &ball.AddComponent<StepJournal>() : nullptr;
    StepJournal* boxJournal = c.boxListens ? &box.AddComponent<StepJournal>() : nullptr;
    const std::vector<Vector2> places = {kApart, kTouching, kTouching, kTouching, kApart, kApart};
    std::string touching;
    for (Vector2 at : places) {
        StepAt(ball, at);
        touching += engine::Physics2D::IsTouching(*ball.GetComponent<engine::Collider2D>(),
                                                  *box.GetComponent<engine::Collider2D>())
                        ? '1'
                        : '0';
    }
    EXPECT_EQ(touching, "011100");
    if (ballJournal) {
        EXPECT_EQ(ballJournal->heard, c.ballHears);
    }
    if (boxJournal) {
        EXPECT_EQ(boxJournal->heard, c.boxHears);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PairCaseTest,
    ::testing::Values(PairCase{"Solid", false, true, true, "E2 S3 S4 X5", "E2 S3 S4 X5"},
                      PairCase{"Sensor", true, true, true, "e2 s3 s4 x5", "e2 s3 s4 x5"},
                      PairCase{"OnlyTheBallListens", false, true, false, "E2 S3 S4 X5", ""},
                      PairCase{"OnlyTheBoxListens", false, false, true, "", "E2 S3 S4 X5"},
                      PairCase{"SensorOnlyTheBoxListens", true, false, true, "", "e2 s3 s4 x5"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TouchingPairsTest, DestroyingTheBodyWhileTouchingEndsThePairAtTheNextStep) {
    auto [box, boxJournal, ball, ballJournal] = TouchingForTwoSteps();
    // The ball's collider stays, now without a body: against the static box it touches nothing.
    engine::DestroyImmediate(*ball.GetComponent<engine::Rigidbody2D>());
    EXPECT_EQ(boxJournal.heard, "E1 S2");
    Steps(1);
    EXPECT_EQ(boxJournal.heard, "E1 S2 X3");
    EXPECT_EQ(ballJournal.heard, "E1 S2 X3");
    Steps(1);
    EXPECT_EQ(boxJournal.heard, "E1 S2 X3");
}

TEST_F(TouchingPairsTest, DisablingAColliderWhileTouchingEndsThePairAtOnceAndEnablingBeginsItAgain) {
    auto [box, boxJournal, ball, ballJournal] = TouchingForTwoSteps();
    ball.GetComponent<engine::Collider2D>()->setEnabled(false);
    EXPECT_EQ(boxJournal.heard, "E1 S2 X2");
    EXPECT_EQ(ballJournal.heard, "E1 S2 X2");
    StepAt(ball, kTouching);
    EXPECT_EQ(boxJournal.heard, "E1 S2 X2");
    ball.GetComponent<engine::Collider2D>()->setEnabled(true);
    StepAt(ball, kTouching);
    StepAt(ball, kTouching);
    EXPECT_EQ(boxJournal.heard, "E1 S2 X2 E4 S5");
    EXPECT_EQ(ballJournal.heard, "E1 S2 X2 E4 S5");
}

TEST_F(TouchingPairsTest, TurningTheBoxIntoATriggerWhileTouchingEndsTheCollisionAndBeginsTheTrigger) {
    auto [box, boxJournal, ball, ballJournal] = TouchingForTwoSteps();
    box.GetComponent<engine::Collider2D>()->setIsTrigger(true);
    StepAt(ball, kTouching);
    StepAt(ball, kTouching);
    box.GetComponent<engine::Collider2D>()->setIsTrigger(false);
    StepAt(ball, kTouching);
    StepAt(ball, kApart);
    EXPECT_EQ(boxJournal.heard, "E1 S2 X3 e3 s4 x5 E5 X6");
}

// The ball inside a hollow square touches one or two of its edges: one collider, so one pair.
TEST_F(TouchingPairsTest, TwoTouchingShapesOfOneColliderMakeOnePair) {
    auto& square = engine::GameObject::Create("Square");
    engine::ChainCollider2DDef square4;
    square4.points = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    square.AddComponent<engine::ChainCollider2D>(square4);
    auto& squareJournal = square.AddComponent<StepJournal>();
    const Vector2 corner{-1.6f, -1.6f}, leftEdge{-1.6f, 0}, middle{0, 0};
    auto& ball = HeldBall(middle);
    for (Vector2 at : {corner, corner, leftEdge, corner, middle}) StepAt(ball, at);
    EXPECT_EQ(squareJournal.heard, "E1 S2 S3 S4 X5");
}

TEST_F(TouchingPairsTest, ARestingPairGetsNoStaysOnceAsleepButStillTouches) {
    engine::Physics2D::setGravity({0, -9.81f});
    auto& ground = Ground("Ground", {0, 0}, {10, 1});
    auto& ball = Ball("Ball", {0, 1.2f});
    auto& recorder = ball.AddComponent<Recorder>();
    Steps(300);
    ASSERT_TRUE(ball.GetComponent<engine::Rigidbody2D>()->IsSleeping());
    const int stays = recorder.collisionStay;
    Steps(20);
    EXPECT_EQ(recorder.collisionStay, stays);
    EXPECT_EQ(recorder.collisionEnter, 1);
    EXPECT_EQ(recorder.collisionExit, 0);
    EXPECT_TRUE(engine::Physics2D::IsTouching(*ball.GetComponent<engine::Collider2D>(),
                                              *ground.GetComponent<engine::Collider2D>()));
    ball.GetComponent<engine::Rigidbody2D>()->WakeUp();
    Steps(1);
    EXPECT_EQ(recorder.collisionStay, stays + 1);
}

}  // namespace
}  // namespace physics_test
