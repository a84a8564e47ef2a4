// The visitors' minimal forms: one crossing per switch-on.

#include "world/playground/flying_visitors.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine_test/headless_engine.h"

namespace {

class VisitorsTest : public engine_test::EngineTest {
protected:
    template <class T>
    T& Make() {
        return engine::GameObject::Create("Visitor").AddComponent<T>();
    }
};

TEST_F(VisitorsTest, AVisitorCrossesOnceAndSwitchesItselfOff) {
    auto& butterfly = Make<ButterflyItem>();
    EXPECT_TRUE(butterfly.IsRunning());
    // Brackets the length of a crossing: still under way after 19 s, over by 20.5 s.
    game.Advance(19.0, 0.1f);
    EXPECT_TRUE(butterfly.gameObject().activeSelf());
    game.Advance(1.5, 0.1f);
    EXPECT_FALSE(butterfly.gameObject().activeSelf());
    EXPECT_FALSE(butterfly.IsRunning());
    // Switching the object on again starts a new crossing from an edge. The side is left open, so
    // only the distance from the middle is compared.
    butterfly.gameObject().SetActive(true);
    EXPECT_TRUE(butterfly.IsRunning());
    EXPECT_NEAR(std::abs(butterfly.transform().localPosition().x), butterfly.crossingHalfWidth, 1e-3f);
}

}  // namespace
