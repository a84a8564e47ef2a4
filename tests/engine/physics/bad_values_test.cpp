// Values a game might hand over by mistake (not finite, negative, unlimited) are refused or
// clamped with a log; the physics keeps running instead of stopping on an assertion.

#include <functional>
#include <limits>

#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/relative_joint2d.h"
#include "engine/physics/target_joint2d.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

// Feeds one kind of bad input at a time to a small scene of two balls and checks that both still
// have finite positions and velocities at the end. A table at the bottom pairs a name with a
// callable, and the single test body runs that callable between stretches of stepping. The first
// ball's body is then switched off and on, so a bad value that was stored and not refused gets a
// second chance to show. A new case needs only a new table entry.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct BadValueCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores. The bare pointer is enough because the entries use string
    // literals.
    const char* name;
    // The first ball is the one later switched off and on; the second is there for joints that
    // need a partner.
    std::function<void(engine::GameObject& ball, engine::GameObject& other)> apply;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadValueCase& c, std::ostream* os) {
    *os << c.name;
}

// The component pointer is dereferenced unchecked, so the object must carry a Rigidbody2D.
engine::Rigidbody2D& BodyOf(engine::GameObject& go) {
    return *go.GetComponent<engine::Rigidbody2D>();
}

// The fixture is already a GoogleTest class, so only the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
class BadValueTest : public PhysicsTest, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(BadValueTest, WorldKeepsStepping) {
    auto& ball = Ball("Ball", {0, 0});
    auto& other = Ball("Other", {2, 0});
    // Stepping first means the bad value reaches bodies already running in the world, not ones
    // still being set up.
    Steps(2);

    GetParam().apply(ball, other);
    // Forces and moves wait for a step to act, so a bad one that was accepted would do its harm
    // here and not in the call above.
    Steps(5);
    // Switching the body off and on makes it anew from its kept settings.
    BodyOf(ball).setEnabled(false);
    BodyOf(ball).setEnabled(true);
    // A setter that guarded the running body but kept the bad value would pass the first five
    // steps and fail in these.
    Steps(5);

    // Both balls are checked because a joint can carry a NaN from one body to the other.
    for (engine::GameObject* go : {&ball, &other}) {
        Vector2 p(go->transform().position());
        // Only finiteness is asked for, since a refused value and a clamped one leave the ball in
        // different places.
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << go->name();
        Vector2 v = BodyOf(*go).velocity();
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << go->name();
    }
}

// The lambda at the end takes the name from the entry, giving for example
// Cases/BadValueTest.WorldKeepsStepping/NegativeDrag.
INSTANTIATE_TEST_SUITE_P(Cases, BadValueTest,
                         ::testing::Values(BadValueCase{"NegativeDrag",
                                                        [](engine::GameObject& b, engine::GameObject&) {
                                                            // A finite number can be bad too: negative drag
                                                            // would add speed instead of taking it away.
                                                            BodyOf(b).setDrag(-1.0f);
                                                        }},
                                           BadValueCase{"NaNAngularDrag",
                                                        [](engine::GameObject& b, engine::GameObject&) {
                                                            // NaN makes every ordered comparison false, so a
                                                            // check such as "less than zero" lets it through.
                                                            BodyOf(b).setAngularDrag(kNaN);
                                                        }},
                                           BadValueCase{"NaNVelocity",
                                                        [](engine::GameObject& b, engine::GameObject&) {
                                                            BodyOf(b).setVelocity({kNaN, 0});
                                                        }},
                                           BadValueCase{"InfiniteSpin",
                                                        [](engine::GameObject& b, engine::GameObject&) {
                                                            BodyOf(b).setAngularVelocity(kInf);
                                                        }},
                                           BadValueCase{"NaNGravityScale",
                                                        [](engine::GameObject& b, engine::GameObject&) {
                                                            BodyOf(b).setGravityScale(kNaN);
                                                        }},
                                           BadValueCase{"NaNForce",
                                                        [](engine::GameObject& b, engine::GameObject&) {
                                                            BodyOf(b).AddForce({0, kNaN});
                                                        }},
                                           BadValueCase{"NaNForceAtPoint",
                                                        [](engine::GameObject& b, engine::GameObject&) {
                                                            // The force is valid and only the point is bad; the
                                                            // lever arm from the centre of mass, and with it the
                                                            // torque, would become NaN.
                                                            BodyOf(b).AddForceAtPosition({1, 0}, {kNaN, 0});
                                                        }},
                                           BadValueCase{"InfiniteTorque",
                                                        [](engine::GameObject& b, engine::GameObject&) {
                                                            BodyOf(b).AddTorque(kInf);
                                                        }},
                                           BadValueCase{"NaNTeleport",
                                                        [](engine::GameObject& b, engine::GameObject&) {
                                                            // Unlike the two moves below, a teleport acts within
                                                            // the call, before any step.
                                                            BodyOf(b).Teleport({kNaN, 0}, 0);
                                                        }},
                                           BadValueCase{"NaNMove",
                                                        [](engine::GameObject& b, engine::GameObject&) {
                                                            BodyOf(b).MovePosition({0, kNaN});
                                                        }},
                                           BadValueCase{"NaNTurn",
                                                        [](engine::GameObject& b, engine::GameObject&) {
                                                            BodyOf(b).MoveRotation(kNaN);
                                                        }},
                                           BadValueCase{"NaNHingeLimits",
                                                        [](engine::GameObject& b, engine::GameObject& o) {
                                                            auto& hinge =
                                                                b.AddComponent<engine::HingeJoint2D>();
                                                            hinge.setConnectedBody(&BodyOf(o));
                                                            hinge.setUseLimits(true);
                                                            // Comparing the two limits cannot catch this, as NaN
                                                            // is neither above nor below 30. Limits are switched
                                                            // on first so that the pair matters.
                                                            hinge.setLimits({kNaN, 30.0f});
                                                        }},
                                           BadValueCase{"UnlimitedRelativeJoint",
                                                        [](engine::GameObject& b, engine::GameObject& o) {
                                                            auto& joint =
                                                                b.AddComponent<engine::RelativeJoint2D>();
                                                            joint.setConnectedBody(&BodyOf(o));
                                                            // Infinity is a natural way to ask for a joint
                                                            // without a limit, so a game may well pass it on
                                                            // purpose.
                                                            joint.setMaxForce(kInf);
                                                            joint.setMaxTorque(kNaN);
                                                        }},
                                           BadValueCase{"NegativeTargetForce",
                                                        [](engine::GameObject& b, engine::GameObject&) {
                                                            auto& joint =
                                                                b.AddComponent<engine::TargetJoint2D>();
                                                            joint.setMaxForce(-5.0f);
                                                            joint.setFrequency(kNaN);
                                                            joint.setTarget({kNaN, 1.0f});
                                                        }},
                                           BadValueCase{
                                               "NaNPolygonOffset",
                                               [](engine::GameObject& b, engine::GameObject&) {
                                                   b.AddComponent<engine::PolygonCollider2D>().setOffset(
                                                       {kNaN, 0});
                                               }},
                                           BadValueCase{
                                               "NaNEdgePoint",
                                               [](engine::GameObject& b, engine::GameObject&) {
                                                   // The bad point is the middle one, so both segments,
                                                   // from (0, 0) and to (2, 2), would touch it.
                                                   b.AddComponent<engine::EdgeCollider2D>().setPoints(
                                                       {{0, 0}, {kNaN, 1}, {2, 2}});
                                               }},
                                           BadValueCase{"NaNCapsule",
                                                        [](engine::GameObject& b, engine::GameObject&) {
                                                            b.AddComponent<engine::CapsuleCollider2D>()
                                                                .setSize({kNaN, 2});
                                                        }},
                                           BadValueCase{"ZeroScale",
                                                        [](engine::GameObject& b, engine::GameObject&) {
                                                            b.AddComponent<engine::PolygonCollider2D>();
                                                            // Scaling by zero in x and y puts every corner of
                                                            // the polygon at one point, leaving a shape without
                                                            // area.
                                                            b.transform().setLocalScale({0, 0, 1});
                                                        }},
                                           BadValueCase{"NaNScale",
                                                        [](engine::GameObject& b, engine::GameObject&) {
                                                            b.AddComponent<engine::PolygonCollider2D>();
                                                            b.transform().setLocalScale({kNaN, 1, 1});
                                                        }},
                                           BadValueCase{"NaNPlace",
                                                        [](engine::GameObject& b, engine::GameObject&) {
                                                            // The value enters through the transform, not a
                                                            // physics setter, and the final check reads that
                                                            // same transform, so its position must be finite
                                                            // again by then.
                                                            b.transform().setPosition({kNaN, 0, 0});
                                                        }},
                                           BadValueCase{
                                               "UnlimitedTargetForce",
                                               [](engine::GameObject& b, engine::GameObject&) {
                                                   // Here the unlimited force stands alone, with no
                                                   // other bad setting on the joint that could hide its
                                                   // effect.
                                                   b.AddComponent<engine::TargetJoint2D>().setMaxForce(kInf);
                                               }}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace physics_test
