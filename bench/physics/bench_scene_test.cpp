// The engine's benchmark scene and the plain Box2D one do the same work: after 450 steps every
// body is in the same place in both, so the benchmark compares like with like.

#include <gtest/gtest.h>

#include "bench_scene.h"

namespace physics_bench {
namespace {

class SameScene : public ::testing::TestWithParam<int> {};

TEST_P(SameScene, BodiesAreInTheSamePlacesAfter450Steps) {
    EngineScene viaEngine(GetParam());
    RawScene raw(GetParam());
    for (int i = 0; i < 450; ++i) {
        viaEngine.Step();
        raw.Step();
    }
    auto a = viaEngine.Positions();
    auto b = raw.Positions();
    ASSERT_EQ(a.size(), size_t(GetParam()) * 63u);  // 3 rings of 11 bodies and 30 items a copy
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, 1e-4f) << "body " << i;
        EXPECT_NEAR(a[i].y, b[i].y, 1e-4f) << "body " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Copies, SameScene, ::testing::Values(1, 2));
}  // namespace
}  // namespace physics_bench
