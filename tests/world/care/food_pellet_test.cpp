// Food pellets, the food maker, the pellet chase and fish food: the pools' limits, the suck to
// where the head was, refills at most every half second, the hand-over to eating, and the grain.

#include <gtest/gtest.h>

#include "food_fixture.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/fish_food_item.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/transient_playground_items.h"

namespace care_test {
namespace {

using engine::Vector3;

// Pellets and grains in these tests are asked from the pools through coins, so SetUp must first
// give the enclosure its walls, its inventory and a model object.
class PelletTest : public FoodTest {
protected:
    void SetUp() override {
        FoodTest::SetUp();
        GiveEnclosureWallsAndInventory();
        // The model under the enclosure, where the pools' items stand.
        enclosure->enclosureObject = &engine::GameObject::Create("Model", &enclosure->transform());
    }
    // Gives null when the pool refuses a new pellet, which the limit test relies on; other tests
    // must check the result before using it.
    FoodCapsuleItem* NewPellet(Vector3 at) {
        PlaygroundItemContainer* box = coins->NewItem<FoodCapsuleItem>(at, false, true);
        return box ? dynamic_cast<FoodCapsuleItem*>(box->playgroundItem.get()) : nullptr;
    }
    // An amoeba whose behaviour manager holds only the pellet chase.
    AmoebaMaker& Seeker(Vector3 at, float hunger = 1) {
        // The behaviour is registered before the amoeba is made, and hunger is set once MakeAmoeba
        // has returned, so the hunger asked for is the one the test starts with.
        BehaviorCatalogue::Register<SeekPelletBehavior>("Seek Pellet");
        AmoebaMaker& amoeba = MakeAmoeba([&](AmoebaMaker& m) {
            GeneticsValues genes = body_test::FixedGenes();
            m.Inherit(&genes, nullptr);
            m.transform().setPosition(at);
            m.behaviorManager()->feedingOnly = true;
        });
        amoeba.stateDynamics->SetStateValue("hun", hunger);
        return amoeba;
    }
    // Neither the controller nor the head is checked here, so the amoeba must already have both.
    static AmoebaSphere& Head(AmoebaMaker& amoeba) { return *amoeba.amoebaController()->head.get(); }
    int ActivePellets() { return coins->NumberOfActiveItems<FoodCapsuleItem>(false); }
};

TEST_F(PelletTest, TheSixteenthPelletIsRefused) {
    // The pellets stand 3 apart, from x = -20 for the first to x = 22 for the fifteenth, so no two
    // are made on the same spot.
    for (int i = 0; i < 15; ++i) ASSERT_NE(NewPellet(Vector3(float(i * 3 - 20), 20, 0)), nullptr) << i;
    EXPECT_EQ(NewPellet(Vector3(0, -20, 0)), nullptr);
    EXPECT_EQ(ActivePellets(), 15);
}

TEST_F(PelletTest, OnlyASeekingHeadSucksThePelletInToWhereTheHeadWas) {
    FoodCapsuleItem* pellet = NewPellet(Vector3(0, 0, 0));
    ASSERT_NE(pellet, nullptr);
    game.Step();
    AmoebaMaker& idle = MakeAmoebaAt(Vector3(-30, 0, 0));
    // The same collision is reported here as for the seeker below, but this amoeba is not running
    // the chase, so the pellet takes no target.
    pellet->HandleSphereCollision(idle, Head(idle), engine::Collision2D{}, true, true);
    EXPECT_EQ(pellet->suckTargetAmoeba.get(), nullptr);

    AmoebaMaker& seeker = Seeker(Vector3(6, 0, 0));
    RunAlone(Manager(seeker), Get<SeekPelletBehavior>(seeker));
    ASSERT_TRUE(Manager(seeker).IsActiveBehaviorOfType<SeekPelletBehavior>());
    // Head position, hunger and pellet ID are read before the collision, because being sucked in
    // and eaten changes the last two and the test itself moves the head.
    const Vector3 head = Head(seeker).transform().position();
    const float hunger = seeker.stateDynamics->GetStateValue("hun", false);
    const int64_t id = pellet->foodID();
    pellet->HandleSphereCollision(seeker, Head(seeker), engine::Collision2D{}, true, true);
    EXPECT_EQ(pellet->suckTargetAmoeba.get(), &seeker);
    EXPECT_FALSE(pellet->collider.get()->enabled());
    EXPECT_NEAR(pellet->suckTargetPosition.x, head.x, 1e-4f);
    EXPECT_NEAR(pellet->suckTargetPosition.y, head.y, 1e-4f);
    // The head moves on; the target does not follow it.
    Head(seeker).transform().setPosition(head + Vector3(0, 10, 0));
    game.Step();
    EXPECT_NEAR(pellet->suckTargetPosition.y, head.y, 1e-4f);
    game.Advance(1);
    EXPECT_EQ(ActivePellets(), 0);
    // The pellet pointer is still read after the pellet has left the active count: the pool keeps
    // the object. A new ID tells its next life from the one that was eaten.
    EXPECT_NE(pellet->foodID(), id);
    EXPECT_LT(seeker.stateDynamics->GetStateValue("hun", false), hunger);
}

TEST_F(PelletTest, APelletWithoutColoursKeepsItsOwn) {
    FoodCapsuleItem* pellet = NewPellet(Vector3(0, 0, 0));
    ASSERT_NE(pellet, nullptr);
    game.Step();
    pellet->spriteRenderer.get()->color = engine::Color(0.5f, 0.5f, 0.5f, 1);
    // With an empty colour list Regenerate has nothing to choose from, so the grey set by hand
    // must survive it.
    pellet->colors.clear();
    pellet->Regenerate();
    EXPECT_FLOAT_EQ(pellet->spriteRenderer.get()->color.r, 0.5f);
}

TEST_F(PelletTest, TheMakerRefillsWhatWasEatenAtMostEveryHalfSecond) {
    auto& makerObject = engine::GameObject::Create("FoodMaker", &enclosure->transform());
    FoodMaker& maker = makerObject.AddComponent<FoodMaker>();
    game.Step(2);
    EXPECT_EQ(ActivePellets(), 10);
    for (int i = 0; i < 3; ++i) {
        // The closest pellet is looked up again in each turn, because the one found before has
        // just been taken out of the active items.
        auto* pellet = coins->GetClosestItem<FoodCapsuleItem>(Vector3(0.0f));
        ASSERT_NE(pellet, nullptr);
        coins->InactivateItem(*pellet, false);
    }
    EXPECT_EQ(ActivePellets(), 7);
    // 0.6 seconds is longer than the half-second wait, and one such wait brings back all three
    // missing pellets, from 7 to 10.
    game.Advance(0.6);
    EXPECT_EQ(ActivePellets(), 10);
    coins->InactivateItem(*coins->GetClosestItem<FoodCapsuleItem>(Vector3(0.0f)), false);
    // One step after the loss the wait from the last refill is still running, so the count stays
    // at 9 until more time has passed.
    game.Step();
    EXPECT_EQ(ActivePellets(), 9);
    EXPECT_GT(maker.timeUntilNextCreation, 0);
    game.Advance(0.6);
    EXPECT_EQ(ActivePellets(), 10);
    // Five units inside the walls.
    const float halfWidth = enclosure->enclosureMaker()->InnerWidth() / 2 - 5;
    // An inner height of 60, for example, would give 60 / 2 - 5 = 25, so pellets would lie between
    // -25 and 25.
    const float halfHeight = enclosure->enclosureMaker()->InnerHeight() / 2 - 5;
    EXPECT_FLOAT_EQ(maker.foodMaxX, halfWidth);
    EXPECT_FLOAT_EQ(maker.foodMinY, -halfHeight);
    for (auto& box : *coins->GetAllActiveItems<FoodCapsuleItem>()) {
        const Vector3 at = box.get()->playgroundItem.get()->transform().position();
        // The small slack allows for float rounding at the very edge of the area.
        EXPECT_LE(std::fabs(at.x), halfWidth + 0.001f);
        EXPECT_LE(std::fabs(at.y), halfHeight + 0.001f);
    }
}

TEST_F(PelletTest, WithNoPelletLeftTheChaseEnds) {
    // The apple shows that other food does not count for the chase: its weight is still zero.
    MakeFood(FoodTemplates::AppleTemplate, Vector3(30, 0, 0));
    AmoebaMaker& seeker = Seeker(Vector3(-30, 0, 0));
    SeekPelletBehavior& seek = Get<SeekPelletBehavior>(seeker);
    EXPECT_EQ(seek.GetSelectionWeight(), 0);
    // RunAlone starts the chase in spite of its zero weight, so that the next step can show it
    // ending by itself.
    RunAlone(Manager(seeker), seek);
    game.Step();
    EXPECT_FALSE(Manager(seeker).IsActiveBehaviorOfType<SeekPelletBehavior>());
}

TEST_F(PelletTest, FishFoodIsFreshOutsideTheAquariumAndTheEleventhIsRefused) {
    std::vector<FishFoodItem*> grains;
    for (int i = 0; i < 10; ++i) {
        PlaygroundItemContainer* box =
            coins->NewItem<FishFoodItem>(Vector3(float(i * 3 - 15), -20, 0), false, true);
        ASSERT_NE(box, nullptr);
        grains.push_back(dynamic_cast<FishFoodItem*>(box->playgroundItem.get()));
    }
    EXPECT_EQ(coins->NewItem<FishFoodItem>(Vector3(0.0f), false, true), nullptr);
    game.Step();
    FishFoodItem& grain = *grains[0];
    EXPECT_FALSE(grain.IsContainedInAquarium());
    EXPECT_FALSE(grain.collider.get()->isTrigger());
    EXPECT_FALSE(grain.IsPickedUp());
    EXPECT_TRUE(grain.doNotSerialize);
    // The collider follows this flag: solid while the grain is outside, a trigger once it is in
    // the aquarium.
    grain.SetIsContainedInAquarium(true);
    EXPECT_TRUE(grain.collider.get()->isTrigger());
    // Finishing the scaling out hands the grain back to its pool, which takes the active count
    // from 10 to 9.
    grain.ScalingOutComplete();
    EXPECT_EQ(coins->NumberOfActiveItems<FishFoodItem>(false), 9);
}

}  // namespace
}  // namespace care_test
