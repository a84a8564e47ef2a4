// The crowd benchmark compares like with like: the plain Box2D copy of the amoebas' bodies, shapes
// and joints steps as the engine does, every body in nearly the same place after 450 steps.

#include <gtest/gtest.h>

#include <vector>

#include "amoeba_crowd.h"
#include "engine/physics/physics_module.h"

namespace amoeba_crowd {
namespace {

TEST(AmoebaCrowd, ThePlainCopyStepsTheBodiesAsTheEngineDoes) {
    Crowd crowd(2, 6);
    crowd.GameSteps(false);
    crowd.KeepAwake();
    PlainCopy copy(crowd);
    EXPECT_EQ(copy.unsupportedJoints, 0);
    auto& physics = crowd.engine->RequireModule<engine::PhysicsModule>();
    for (int i = 0; i < 450; ++i) {
        physics.FixedStep(0.02f);
        copy.Step(0.02f);
    }
    const std::vector<engine::Vector2> a = crowd.Positions(), b = copy.Positions();
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GE(a.size(), 12u);  // two amoebas of six spheres at least
    // The copy starts without the joints' and contacts' remembered impulses, so the two part by
    // less than the overlap Box2D allows between touching shapes (its linear slop, 0.005).
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, 0.005f) << "body " << i;
        EXPECT_NEAR(a[i].y, b[i].y, 0.005f) << "body " << i;
    }
}

}  // namespace
}  // namespace amoeba_crowd
