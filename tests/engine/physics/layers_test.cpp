// The collision matrix and per-pair ignoring decide whether a falling ball lands or passes through.

#include "physics_fixture.h"

namespace physics_test {
namespace {

// What is done to the collision rules before the main run of steps. LayerMatrixTest's switch
// handles one value per case.
enum class Setup {
    Nothing,
    IgnoreLayers,
    IgnoreOtherLayerPair,
    IgnorePair,
    IgnorePairThenClear,
    MaskWithoutGround,
    IgnoreLayersThenMoveBall
};

struct LayerCase {
    const char* name;
    Setup setup;
    bool lands;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayerCase. Failures then show the case's name and not its raw bytes.
void PrintTo(const LayerCase& c, std::ostream* os) {
    *os << c.name;
}

// PhysicsTest already brings in the GoogleTest base class, so only the parameter interface is
// added. TestWithParam would bring in that base a second time.
class LayerMatrixTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

// The ground's top is at 0.5 and the ball's radius is 0.5, so a ball that lands rests at y = 1. It
// starts at 2 and has 1 unit to fall.
TEST_P(LayerMatrixTest, BallLandsOrPassesThrough) {
    const int ballLayer = 8, groundLayer = 9;
    auto& ground = Ground("Ground", {0, 0}, {10, 1}, groundLayer);
    auto& ball = Ball("Ball", {0, 2}, 0.5f, ballLayer);
    auto& ballCollider = *ball.GetComponent<engine::Collider2D>();
    auto& groundCollider = *ground.GetComponent<engine::Collider2D>();

    switch (GetParam().setup) {
        case Setup::Nothing:
            break;
        case Setup::IgnoreLayers:
            engine::Physics2D::IgnoreLayerCollision(ballLayer, groundLayer);
            break;
        case Setup::IgnoreOtherLayerPair:
            // The ground is on layer 9, so ignoring layer 10 must not affect this ball.
            engine::Physics2D::IgnoreLayerCollision(ballLayer, 10);
            break;
        case Setup::IgnorePair:
            engine::Physics2D::IgnoreCollision(ballCollider, groundCollider);
            break;
        case Setup::IgnorePairThenClear:
            engine::Physics2D::IgnoreCollision(ballCollider, groundCollider);
            // 10 steps are 0.2 s, in which the ball falls about 0.2 units. Its lowest point is
            // then near 1.3, still above the ground's top, so the pair is cleared before they
            // could touch.
            Steps(10);  // ignored while it falls towards the ground
            engine::Physics2D::IgnoreCollision(ballCollider, groundCollider, false);
            break;
        case Setup::MaskWithoutGround:
            // All bits set except bit 9: the ball's layer collides with everything but the
            // ground's layer.
            engine::Physics2D::SetLayerCollisionMask(ballLayer, ~(1u << groundLayer));
            break;
        case Setup::IgnoreLayersThenMoveBall:
            engine::Physics2D::IgnoreLayerCollision(ballLayer, groundLayer);
            // Layers 8 and 9 still ignore each other. The ball lands because its current layer
            // counts and not the one it was created with.
            ball.setLayer(0);  // a layer that still collides with the ground
            break;
    }
    // 100 steps are 2 s, enough for a free fall of nearly 20 units, so a ball that passes through
    // ends far below the -5 checked here.
    Steps(100);

    float y = ball.transform().position().y;
    if (GetParam().lands) {
        EXPECT_NEAR(y, 1.0f, 0.05f);
        EXPECT_TRUE(engine::Physics2D::IsTouching(ballCollider, groundCollider));
    } else {
        EXPECT_LT(y, -5.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerMatrixTest,
                         ::testing::Values(LayerCase{"Default", Setup::Nothing, true},
                                           LayerCase{"IgnoredLayers", Setup::IgnoreLayers, false},
                                           LayerCase{"OtherLayersIgnored", Setup::IgnoreOtherLayerPair, true},
                                           LayerCase{"IgnoredPair", Setup::IgnorePair, false},
                                           LayerCase{"ClearedPair", Setup::IgnorePairThenClear, true},
                                           LayerCase{"MaskWithoutGround", Setup::MaskWithoutGround, false},
                                           LayerCase{"LayerChangedAtRunTime", Setup::IgnoreLayersThenMoveBall,
                                                     true}),
                         [](const auto& p) { return std::string(p.param.name); });

// The pair is ignored as (3, 7), read as (7, 3) and cleared as (7, 3), so the order of the layers
// must not matter. The last check expects a full mask, so layer 3 may have no other ignored
// partner.
TEST_F(PhysicsTest, LayerMatrixIsSymmetricAndClears) {
    engine::Physics2D::IgnoreLayerCollision(3, 7);
    EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(7, 3));
    EXPECT_EQ(engine::Physics2D::GetLayerCollisionMask(3) & (1u << 7), 0u);
    engine::Physics2D::IgnoreLayerCollision(7, 3, false);
    EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(3, 7));
    EXPECT_EQ(engine::Physics2D::GetLayerCollisionMask(3), ~0u);
}

TEST_F(PhysicsTest, IgnoringARestingPairDropsTheBallAndReportsExit) {
    auto& ground = Ground("Ground", {0, 0}, {10, 1});
    auto& ball = Ball("Ball", {0, 1});
    auto& recorder = ball.AddComponent<Recorder>();
    Steps(30);
    // The ball must have landed exactly once first, or the exit counted below would prove nothing.
    ASSERT_EQ(recorder.collisionEnter, 1);
    // Ignoring has to end a contact that already exists, and not just prevent new ones. The query
    // below names the colliders the other way round.
    engine::Physics2D::IgnoreCollision(*ball.GetComponent<engine::Collider2D>(),
                                       *ground.GetComponent<engine::Collider2D>());
    EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(*ground.GetComponent<engine::Collider2D>(),
                                                      *ball.GetComponent<engine::Collider2D>()));
    Steps(60);
    EXPECT_EQ(recorder.collisionExit, 1);
    EXPECT_LT(ball.transform().position().y, -1.0f);
}

// An ignored pair holds however its colliders came into the world, went out and came back, and
// however many other pairs name them.
enum class PairHistory {
    IgnoredBeforeTheBallIsInTheWorld,
    IgnoredThenBallSwitchedOffAndOn,
    BothIgnoreManyAndEachOther,
    // The control for the crowded cases: having many ignored partners must not make the ball and
    // the ground ignore each other.
    BothIgnoreManyButNotEachOther,
    BothIgnoreManyThenClearEachOther,
    IgnoredGroundReplacedByANewOne,
    AnotherIgnoringPairGoneBeforehand,
    IgnoredThenBallMovedToAnotherLayer,
};

struct PairCase {
    const char* name;
    PairHistory history;
    bool lands;
};
void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class IgnoredPairTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(IgnoredPairTest, BallLandsOrPassesThrough) {
    // A pointer and not a reference, because one history destroys this ground and puts another in
    // its place.
    auto* ground = &Ground("Ground", {0, 0}, {10, 1});
    auto& ball = Object("Ball", {0, 2});
    const PairHistory history = GetParam().history;
    // Done before the components are added, so the collider and the body are created on an
    // inactive object and the pair is ignored before they take part in the simulation.
    if (history == PairHistory::IgnoredBeforeTheBallIsInTheWorld) ball.SetActive(false);
    auto& ballCollider = ball.AddComponent<engine::CircleCollider2D>();
    ballCollider.setRadius(0.5f);
    ball.AddComponent<engine::Rigidbody2D>();
    // Captures the pointer by reference and looks the collider up on each call, so after a
    // replacement it returns the new ground's collider.
    auto groundCollider = [&ground]() -> engine::Collider2D& {
        return *ground->GetComponent<engine::Collider2D>();
    };
    // Boxes far to the side, each in a pair of their own with the ground or the ball.
    int made = 0;
    // Adds 40 ignored partners to one collider. The counter runs on between calls, so names and
    // places do not repeat: the first call fills x = 100 to 217, the second 220 to 337. The boxes
    // are 1 wide and 3 apart, so they touch neither each other nor the ball.
    auto others = [&made](engine::Collider2D& with) {
        for (int i = 0; i < 40; ++i, ++made) {
            auto& box = Ground("Other" + std::to_string(made), {100.0f + 3.0f * float(made), 0}, {1, 1});
            engine::Physics2D::IgnoreCollision(*box.GetComponent<engine::Collider2D>(), with);
        }
    };

    switch (history) {
        case PairHistory::IgnoredBeforeTheBallIsInTheWorld:
            engine::Physics2D::IgnoreCollision(ballCollider, groundCollider());
            ball.SetActive(true);
            break;
        case PairHistory::IgnoredThenBallSwitchedOffAndOn:
            engine::Physics2D::IgnoreCollision(ballCollider, groundCollider());
            Steps(5);
            // The collider leaves for 5 steps and comes back. The pair was ignored once, before
            // that, and must still hold.
            ballCollider.setEnabled(false);
            Steps(5);
            ballCollider.setEnabled(true);
            break;
        case PairHistory::BothIgnoreManyAndEachOther:
            others(groundCollider());
            others(ballCollider);
            // The shared pair is added last, when both colliders already have 40 partners of their
            // own.
            engine::Physics2D::IgnoreCollision(groundCollider(), ballCollider);
            break;
        case PairHistory::BothIgnoreManyButNotEachOther:
            others(groundCollider());
            others(ballCollider);
            break;
        case PairHistory::BothIgnoreManyThenClearEachOther:
            others(groundCollider());
            others(ballCollider);
            engine::Physics2D::IgnoreCollision(groundCollider(), ballCollider);
            Steps(5);
            // Cleared with the arguments in the opposite order from the call that set it. After 5
            // steps the ball has hardly moved, so it still has time to land.
            engine::Physics2D::IgnoreCollision(ballCollider, groundCollider(), false);
            break;
        case PairHistory::IgnoredGroundReplacedByANewOne:
            engine::Physics2D::IgnoreCollision(ballCollider, groundCollider());
            // The old ground must be gone at once, because the new one takes the same place before
            // any step runs. The new collider must not inherit the ignored pair.
            engine::DestroyImmediate(*ground);
            ground = &Ground("NewGround", {0, 0}, {10, 1});
            break;
        case PairHistory::AnotherIgnoringPairGoneBeforehand: {
            auto& first = Ground("First", {50, 0}, {1, 1});
            auto& second = Ground("Second", {60, 0}, {1, 1});
            engine::Physics2D::IgnoreCollision(*first.GetComponent<engine::Collider2D>(),
                                               *second.GetComponent<engine::Collider2D>());
            // Both members of an unrelated pair are destroyed before the ball's pair is made.
            // Whatever they leave behind must not disturb the new pair.
            engine::DestroyImmediate(first);
            engine::DestroyImmediate(second);
            engine::Physics2D::IgnoreCollision(ballCollider, groundCollider());
            break;
        }
        case PairHistory::IgnoredThenBallMovedToAnotherLayer:
            engine::Physics2D::IgnoreCollision(ballCollider, groundCollider());
            Steps(5);
            // Changing the layer must leave the pair ignored, since the pair belongs to the
            // colliders and not to their layers.
            ball.setLayer(3);
            break;
    }
    Steps(100);

    const float y = ball.transform().position().y;
    if (GetParam().lands) {
        EXPECT_NEAR(y, 1.0f, 0.05f);
        EXPECT_TRUE(engine::Physics2D::IsTouching(ballCollider, groundCollider()));
    } else {
        EXPECT_LT(y, -5.0f);
    }
    // The stored flag must agree with what the ball did: ignored exactly when it fell through. For
    // the replaced ground this asks about the new collider, so the answer is false.
    EXPECT_EQ(engine::Physics2D::GetIgnoreCollision(groundCollider(), ballCollider), !GetParam().lands);
}

// A new history needs an entry here as well as a branch in the switch. The last value of each
// entry says whether the ball is expected to land.
INSTANTIATE_TEST_SUITE_P(
    Cases, IgnoredPairTest,
    ::testing::Values(
        PairCase{"IgnoredBeforeTheBallIsInTheWorld", PairHistory::IgnoredBeforeTheBallIsInTheWorld, false},
        PairCase{"IgnoredThenBallSwitchedOffAndOn", PairHistory::IgnoredThenBallSwitchedOffAndOn, false},
        PairCase{"BothIgnoreManyAndEachOther", PairHistory::BothIgnoreManyAndEachOther, false},
        PairCase{"BothIgnoreManyButNotEachOther", PairHistory::BothIgnoreManyButNotEachOther, true},
        PairCase{"BothIgnoreManyThenClearEachOther", PairHistory::BothIgnoreManyThenClearEachOther, true},
        PairCase{"IgnoredGroundReplacedByANewOne", PairHistory::IgnoredGroundReplacedByANewOne, true},
        PairCase{"AnotherIgnoringPairGoneBeforehand", PairHistory::AnotherIgnoringPairGoneBeforehand, false},
        PairCase{"IgnoredThenBallMovedToAnotherLayer", PairHistory::IgnoredThenBallMovedToAnotherLayer,
                 false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace physics_test
