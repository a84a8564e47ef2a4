// Eating: the food a session takes, its selection weight, the stop chance when full, the pull-back
// directions, the three-frame fail and the bite through a head contact.

#include <gtest/gtest.h>

#include "food_fixture.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace care_test {
namespace {

using engine::Vector3;
using EatState = EatFoodBehavior::EatState;

class EatFoodTest : public FoodTest {
protected:
    // An amoeba eating the food, away from it so that nothing touches by itself.
    EatFoodBehavior& StartEating(AmoebaMaker& amoeba, FoodItem& food) {
        EatFoodBehavior& eat = Get<EatFoodBehavior>(amoeba);
        RunAlone(Manager(amoeba), eat, std::make_shared<BehaviorSessionInfo>(false, &food));
        EXPECT_TRUE(eat.IsRunning());
        return eat;
    }
    // A food turned so that it is eaten from its left, facing the amoeba made to its left.
    FoodItem& FoodFacingLeft() {
        FoodItem& food = MakeFood(FoodTemplates::AppleTemplate, Vector3(30, 0, 0));
        food.container.get()->transform().setEulerAngles(Vector3(0, 0, -90));
        return food;
    }
    // The head's contact with the front of the food, where the next bite goes.
    static engine::Collision2D ContactWithFront(FoodItem& food) {
        Vector3 at;
        EXPECT_TRUE(food.slicer.get()->GetRandomBitePosition(at));
        engine::GameObject* slice = food.GetSliceForPosition(at);
        engine::Collision2D contact;
        contact.otherColliderRef = slice->GetComponent<engine::Collider2D>();
        contact.contactCount = 1;
        contact.contacts[0].point = engine::Vector2(at.x, at.y);
        return contact;
    }
    static AmoebaSphere& Head(AmoebaMaker& amoeba) { return *amoeba.amoebaController()->head.get(); }
};

TEST_F(EatFoodTest, WithoutFoodTheWeightIsZero) {
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(-30, 0, 0), 1, {{"hun", 1}});
    EatFoodBehavior& eat = Get<EatFoodBehavior>(amoeba);
    EXPECT_FALSE(eat.HasItems());
    EXPECT_EQ(eat.GetSelectionWeight(), 0);
    MakeFood(FoodTemplates::AppleTemplate, Vector3(30, 0, 0));
    EXPECT_TRUE(eat.HasItems());
}

TEST_F(EatFoodTest, TheStopChanceWhenFullFollowsTheOvereaterGene) {
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(-30, 0, 0));
    EatFoodBehavior& eat = Get<EatFoodBehavior>(amoeba);
    const std::pair<float, float> cases[] = {{0, 0.95f}, {1, 0.15f}, {0.5f, 0.55f}, {-1, 0.95f}, {2, 0.15f}};
    for (auto [gene, chance] : cases) EXPECT_NEAR(eat.StopChanceWhenFull(gene), chance, 1e-5f) << gene;
}

TEST_F(EatFoodTest, AFailedPushPullsBackAgainstTheEatDirectionThenApproachesAfterThreeFrames) {
    FoodItem& food = FoodFacingLeft();
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(-30, 0, 0));
    EatFoodBehavior& eat = StartEating(amoeba, food);
    eat.StartState(EatState::EatSlice);
    eat.currentRemain = 0.001f;
    game.Step();
    ASSERT_EQ(eat.currentState, EatState::FixPullBack);
    // Against the eat direction, which now points right.
    EXPECT_NEAR(eat.pullBackDirection.x, -1, 1e-4f);
    EXPECT_NEAR(eat.pullBackDirection.y, 0, 1e-4f);
    eat.currentRemain = 10;
    for (int frame = 1; frame <= 2; ++frame) {
        game.Step();
        EXPECT_EQ(eat.currentState, EatState::FixPullBack);
        EXPECT_EQ(eat.consecutiveEatFails, frame);
    }
    game.Step();
    EXPECT_EQ(eat.currentState, EatState::MoveToFood);
    EXPECT_NEAR(eat.currentRemain, 2.0f, 1e-5f);
}

TEST_F(EatFoodTest, ABitePullsBackOppositeTheHeadAndAwards) {
    FoodItem& food = FoodFacingLeft();
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(-30, 0, 0), 1, {{"hun", 1}});
    EatFoodBehavior& eat = StartEating(amoeba, food);
    const float hunger = amoeba.stateDynamics->GetStateValue("hun", false);
    // A contact outside the push takes no bite.
    eat.HandleSphereCollision(Head(amoeba), ContactWithFront(food), true, true);
    EXPECT_EQ(eat.currentState, EatState::MoveToFood);
    eat.StartState(EatState::EatSlice);
    eat.HandleSphereCollision(Head(amoeba), ContactWithFront(food), true, true);
    EXPECT_EQ(eat.currentState, EatState::PullBack);
    const Vector3 forward = amoeba.amoebaController()->HeadUnitForward();
    EXPECT_NEAR(eat.pullBackDirection.x, -forward.x, 1e-5f);
    EXPECT_NEAR(eat.pullBackDirection.y, -forward.y, 1e-5f);
    EXPECT_LT(amoeba.stateDynamics->GetStateValue("hun", false), hunger);
    EXPECT_TRUE(eat.IsRunning());
}

TEST_F(EatFoodTest, AFullAmoebaStopsAfterItsNextBite) {
    FoodItem& food = FoodFacingLeft();
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(-30, 0, 0), 1, {{"hun", -0.3f}});
    EatFoodBehavior& eat = StartEating(amoeba, food);
    eat.StartState(EatState::EatSlice);
    eat.HandleSphereCollision(Head(amoeba), ContactWithFront(food), true, true);
    EXPECT_FALSE(eat.IsRunning());
}

// Once the front is bitten into, what is left of it lies inside the food's whole outline, which
// the food keeps for touches until two strips are gone: the amoeba's head gets past that outline
// to the slices and eats its way through the first two strips.
TEST_F(EatFoodTest, AnAmoebaEatsPastTheWholeOutlineThroughTheFirstTwoStrips) {
    FoodItem& food = FoodFacingLeft();
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(10, 0, 0), 1, {{"hun", 1}});
    EatFoodBehavior& eat = StartEating(amoeba, food);
    // Half a minute: some ten times what the two strips take.
    for (int frame = 0; frame < 60 * 30 && Slicer(food).PrimaryGroupNumber() < 2 && eat.IsRunning(); ++frame)
        game.Step();
    EXPECT_GE(Slicer(food).PrimaryGroupNumber(), 2) << "the eater is in step " << int(eat.currentState);
    EXPECT_LT(amoeba.stateDynamics->GetStateValue("hun", false), 1.0f);
}

TEST_F(EatFoodTest, ATapAsksTheClosestAmoebaToEatThatFood) {
    FoodItem& food = MakeFood(FoodTemplates::AppleTemplate, Vector3(30, 0, 0));
    TouchHandler::TouchInfo tap(0, engine::Vector2(0.0f), engine::TouchPhase::Began, nullptr,
                                TouchHandler::TouchType::PlaygroundItem, nullptr);
    food.HandleSingleTap(tap);
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(-30, 0, 0), 1, {{"hun", -1}});
    food.HandleSingleTap(tap);
    game.Step();
    EXPECT_TRUE(Manager(amoeba).IsActiveBehaviorOfType<EatFoodBehavior>());
    EXPECT_EQ(Get<EatFoodBehavior>(amoeba).currentItem.get(), &food);
}

}  // namespace
}  // namespace care_test
