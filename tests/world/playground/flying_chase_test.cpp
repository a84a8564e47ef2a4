// Touches on a flying visitor send the amoebas after it, nearest first, one more per touch.

#include <gtest/gtest.h>

#include "../amoeba/behaviour/behaviour_fixture.h"
#include "world/playground/flying_playground_item.h"
#include "world/playground/item_behaviors.h"

namespace {

class Moth : public FlyingPlaygroundItem {};

// The helpers work straight on the objects: Touch builds the begun touch that a tap on the flyer
// would give, and Chases reads the answer back from the amoeba's active behaviours.
class FlyingChase : public behaviour_test::BehaviourTest {
protected:
    TouchHandler::TouchInfo Touch(FlyingPlaygroundItem& flyer) {
        return TouchHandler::TouchInfo(1, {0.0f, 0.0f}, engine::TouchPhase::Began, &flyer.gameObject(),
                                       TouchHandler::TouchType::PlaygroundItem, nullptr);
    }
    static bool Chases(AmoebaMaker& amoeba, const FlyingPlaygroundItem& flyer) {
        auto* chase = Manager(amoeba).GetActiveBehavior<ChaseFlyingBehavior>();
        return chase && chase->IsChasingItem(&flyer);
    }
};

TEST_F(FlyingChase, ThreeTouchesStartThreeChasesNearestFirstAndAFourthNone) {
    AmoebaMaker& far = MakeAmoebaAt({40, 0, 0});
    AmoebaMaker& near = MakeAmoebaAt({-10, 0, 0});
    AmoebaMaker& middle = MakeAmoebaAt({0, 25, 0});
    auto& object = engine::GameObject::Create("Moth", &enclosure->transform());
    Moth& moth = object.AddComponent<Moth>();
    game.Step();
    // Ends whatever the first step started, so a chase seen later can only come from a touch.
    for (AmoebaMaker* amoeba : {&far, &near, &middle}) Manager(*amoeba).EndActiveBehaviors();

    // From the origin the amoebas lie 10, 25 and 40 units away. They were made as far, near,
    // middle, so picking them in order of creation would fail here.
    AmoebaMaker* order[] = {&near, &middle, &far};
    for (int touch = 0; touch < 3; ++touch) {
        TouchHandler::TouchInfo info = Touch(moth);
        EXPECT_TRUE(moth.HandleTouchDown(info)) << "touch " << touch;
        game.Step();
        // After touch 0 only the nearest chases, after touch 1 the nearest two: chases already
        // begun must go on.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Chases(*order[i], moth), i <= touch) << "touch " << touch << ", amoeba " << i;
    }
    TouchHandler::TouchInfo fourth = Touch(moth);
    EXPECT_FALSE(moth.HandleTouchDown(fourth));
}

}  // namespace
