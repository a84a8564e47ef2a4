// The aquarium behaviour and the feeding geometry: a free pellet fetched before the feeder, the
// wait at an empty feeder, the side of the tank chosen from where the head is, the spots along the
// top side, the time a carried pellet spends in the water, and an end in any state that leaves
// nothing behind.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "aquarium_fixture.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/spring_joint2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/playground/picked_up_items.h"

namespace aquarium_test {
namespace {

using engine::Vector3;
using Side = FishAquariumItem::Side;
using State = AquariumBehavior::AquariumState;

class AquariumBehaviorTest : public AquariumTest {
protected:
    static AmoebaSphere& Head(AmoebaMaker& amoeba) { return *amoeba.amoebaController()->head.get(); }
    static void PutHead(AmoebaMaker& amoeba, Vector3 at) { Head(amoeba).transform().setPosition(at); }
    AquariumBehavior& Feeding(AmoebaMaker& amoeba, FishAquariumItem& tank) {
        EXPECT_TRUE(tank.ActivateBehavior(amoeba, false));
        game.Step(2);
        auto* running = Manager(amoeba).GetActiveBehavior<AquariumBehavior>();
        EXPECT_NE(running, nullptr);
        return *running;
    }
};

TEST_F(AquariumBehaviorTest, ThereIsNothingToChooseWithoutAnAquarium) {
    AmoebaMaker& amoeba = MakeAmoebaAt({-40, -30, 0});
    auto& behavior = Get<AquariumBehavior>(amoeba);
    EXPECT_EQ(behavior.GetSelectionWeight(), 0);
    FishAquariumItem& tank = MakeAquarium();
    ASSERT_EQ(behavior.allAquariums.size(), 1u);
    EXPECT_EQ(behavior.allAquariums[0].get(), &tank);
}

TEST_F(AquariumBehaviorTest, AFreePelletIsFetchedBeforeTheFeederButNotOneInTheWater) {
    FishAquariumItem& tank = MakeAquarium();
    for (const auto& fish : tank.petFish) fish.get()->gameObject().SetActive(false);
    AmoebaMaker& amoeba = MakeAmoebaAt({-45, -35, 0});
    FishFoodItem* inWater = NewPellet({-25, -15, 0});
    FishFoodItem* lying = NewPellet({40, -35, 0});
    ASSERT_TRUE(inWater && lying);
    game.Step();
    tank.AddContainedFood(*inWater);
    AquariumBehavior& behavior = Feeding(amoeba, tank);
    EXPECT_EQ(behavior.currentState, State::PickUpFood);
    EXPECT_TRUE(behavior.foodAlreadyInPlayground);
    EXPECT_EQ(behavior.pickupFood.get(), lying);
    EXPECT_TRUE(tank.IsFeedingAmoeba(amoeba));
    // Once both are gone there is nothing lying about: to the feeder.
    tank.EatFood(*inWater, nullptr);
    coins->InactivateItem(*lying, false);
    game.Step(2);
    EXPECT_EQ(behavior.currentState, State::PrepareFeeder);
}

TEST_F(AquariumBehaviorTest, AnEmptyFeederIsWaitedForThenPokedAgainOrGivenUp) {
    FishAquariumItem& tank = MakeAquarium();
    for (const auto& fish : tank.petFish) fish.get()->gameObject().SetActive(false);
    // Ten pellets in the water: the pool has none for the feeder.
    for (int i = 0; i < 10; ++i) {
        FishFoodItem* pellet = NewPellet({float(i * 4 - 18), 0, 0});
        ASSERT_NE(pellet, nullptr);
        game.Step();
        tank.AddContainedFood(*pellet);
    }
    AmoebaMaker& amoeba = MakeAmoebaAt({-45, -35, 0});
    AquariumBehavior& behavior = Feeding(amoeba, tank);
    ASSERT_EQ(behavior.currentState, State::PrepareFeeder);
    behavior.StartState(State::BackupAfterPokeFeeder);
    for (int i = 0; i < 60 && behavior.currentState != State::WaitForFeeder; ++i) game.Step();
    ASSERT_EQ(behavior.currentState, State::WaitForFeeder);
    // The feeder's pellet would come a second after the poke; the wait is 1.5 to 2 s.
    game.Advance(1.45);
    EXPECT_EQ(behavior.currentState, State::WaitForFeeder);
    EXPECT_EQ(tank.LastDispensedFood(), nullptr);
    game.Advance(0.6);
    // Poked again (and perhaps already backing off from the feeder), or given up.
    EXPECT_TRUE(!behavior.IsRunning() || behavior.currentState == State::PokeFeeder ||
                behavior.currentState == State::BackupAfterPokeFeeder)
        << int(behavior.currentState);
}

// The head beyond a corner feeds from the side whose edge line is nearer; equal gaps give the
// left or right side; a head inside the tank is taken as at the left.
TEST_F(AquariumBehaviorTest, TheClosestSideComesFromTheHeadsGapsToTheEdgeLines) {
    FishAquariumItem& tank = MakeAquarium();
    AmoebaMaker& amoeba = MakeAmoebaAt({-45, -35, 0});
    const float left = -30, right = 30, bottom = -20, top = 20;
    struct Case {
        const char* name;
        Vector3 head;
        Side side;
    };
    const std::vector<Case> cases{
        {"3 left, 2 below", {left - 3, bottom - 2, 0}, Side::Bottom},
        {"2 left, 3 below", {left - 2, bottom - 3, 0}, Side::Left},
        {"2 left, 2 below", {left - 2, bottom - 2, 0}, Side::Left},
        {"4 right, 1 above", {right + 4, top + 1, 0}, Side::Top},
        {"1 right, 1 above", {right + 1, top + 1, 0}, Side::Right},
        {"right", {right + 5, 0, 0}, Side::Right},
        {"above", {0, top + 5, 0}, Side::Top},
        {"below", {0, bottom - 5, 0}, Side::Bottom},
        {"inside", {1, 1, 0}, Side::Left},
    };
    for (const Case& c : cases) {
        PutHead(amoeba, c.head);
        EXPECT_EQ(tank.GetClosestSide(amoeba), c.side) << c.name;
    }
}

TEST_F(AquariumBehaviorTest, AtTheMiddleOfTheTopTheSpotsAreThreeRadiiAboveAndTenBelow) {
    FishAquariumItem& tank = MakeAquarium("", {5, -5, 0});
    AmoebaMaker& amoeba = MakeAmoebaAt({-45, -35, 0});
    PutHead(amoeba, {10, 25, 0});
    tank.AddFeedingAmoeba(amoeba);
    tank.AddFeedingAmoeba(amoeba);
    ASSERT_EQ(tank.feedingAmoebas.size(), 1u);
    EXPECT_EQ(tank.feedingAmoebas[0].side, Side::Top);
    EXPECT_GE(tank.feedingAmoebas[0].locationFrac, 0.3f);
    EXPECT_LE(tank.feedingAmoebas[0].locationFrac, 0.7f);
    tank.feedingAmoebas[0].locationFrac = 0.5f;
    const float r = Head(amoeba).Radius();
    Vector3 outward;
    const Vector3 edge = tank.GetPointOnEdge(amoeba, outward);
    EXPECT_NEAR(edge.x, 5, 1e-3f);
    EXPECT_NEAR(edge.y, 15, 1e-3f);
    EXPECT_EQ(outward, Vector3(0, 1, 0));
    const Vector3 stand = tank.GetPrepareToFeedPosition(amoeba);
    const Vector3 push = tank.GetFeedFishPosition(amoeba);
    EXPECT_NEAR(stand.y, 15 + 3 * r, 1e-3f);
    EXPECT_NEAR(push.y, 15 - 10 * r, 1e-3f);
    EXPECT_NEAR(push.x, 5, 1e-3f);
    EXPECT_EQ(tank.GetOutwardDirectionForFeedingAmoeba(amoeba), Vector3(0, 1, 0));
    // Adding again keeps the place along the side and takes the side anew.
    PutHead(amoeba, {-40, -5, 0});
    tank.ResetFeedingAmoeba(amoeba);
    EXPECT_EQ(tank.feedingAmoebas[0].side, Side::Left);
    EXPECT_FLOAT_EQ(tank.feedingAmoebas[0].locationFrac, 0.5f);
    // Without a record: the left side's middle, logged.
    tank.RemoveFeedingAmoeba(amoeba);
    const Vector3 fallback = tank.GetPointOnEdge(amoeba, outward);
    EXPECT_NEAR(fallback.x, -25, 1e-3f);
    EXPECT_NEAR(fallback.y, -5, 1e-3f);
    EXPECT_EQ(outward, Vector3(-1, 0, 0));
}

TEST_F(AquariumBehaviorTest, APelletInTheWaterForAQuarterSecondCountsAsDelivered) {
    FishAquariumItem& tank = MakeAquarium();
    AmoebaMaker& amoeba = MakeAmoebaAt({-45, -35, 0});
    EXPECT_TRUE(tank.HasReachedFeedingPosition(amoeba, nullptr));  // no record: logged, true
    PutHead(amoeba, {-40, 0, 0});
    tank.AddFeedingAmoeba(amoeba);
    FishFoodItem* pellet = NewPellet({-20, 0, 0});
    ASSERT_NE(pellet, nullptr);
    pellet->rb.get()->setBodyType(engine::RigidbodyType2D::Kinematic);
    int frames = 0;
    bool reached = false;
    while (!reached && frames < 60) {
        game.Step();
        ++frames;
        PutHead(amoeba, {-40, 0, 0});
        reached = tank.HasReachedFeedingPosition(amoeba, pellet);
    }
    EXPECT_TRUE(reached);
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 16);
    // The head over the left edge line reaches it at once, whatever the pellet.
    tank.ResetFeedingAmoeba(amoeba);
    PutHead(amoeba, {-29.5f, 0, 0});
    EXPECT_TRUE(tank.HasReachedFeedingPosition(amoeba, nullptr));
    PutHead(amoeba, {-30.5f, 0, 0});
    EXPECT_FALSE(tank.HasReachedFeedingPosition(amoeba, nullptr));
}

TEST_F(AquariumBehaviorTest, EndingInAnyStateLeavesNoJointNoHeldPelletAndNormalPaths) {
    FishAquariumItem& tank = MakeAquarium();
    for (const auto& fish : tank.petFish) fish.get()->gameObject().SetActive(false);
    AmoebaMaker& amoeba = MakeAmoebaAt({-45, -35, 0});
    for (int s = 0; s <= int(State::WatchFeed); ++s) {
        FishFoodItem* pellet = NewPellet(Head(amoeba).transform().position() + Vector3(3, 0, 0));
        ASSERT_NE(pellet, nullptr);
        AquariumBehavior& behavior = Feeding(amoeba, tank);
        behavior.pickupFood = pellet;
        pellet->SetIsPickedUp(true);
        behavior.StartState(State::FeedFish);
        // The head's and one for each other sphere of the body.
        EXPECT_EQ(behavior.collisionJoints.size(), amoeba.amoebaController()->spheres().size());
        EXPECT_TRUE(amoeba.pathFinder()->useDirectPath);
        behavior.StartState(State(s));
        game.Step();
        FishFoodItem* held = behavior.pickupFood.get();
        Manager(amoeba).EndActiveBehaviors();
        EXPECT_TRUE(behavior.collisionJoints.empty()) << s;
        if (held) {
            EXPECT_FALSE(held->IsPickedUp()) << s;
        }
        if (auto* holds = Head(amoeba).gameObject().GetComponent<PickedUpItems>()) {
            EXPECT_TRUE(holds->pickedUpItems.empty()) << s;
        }
        EXPECT_EQ(behavior.pickupFood.get(), nullptr) << s;
        EXPECT_FALSE(amoeba.pathFinder()->useDirectPath) << s;
        EXPECT_FALSE(tank.IsInUseByAmoeba(amoeba)) << s;
        EXPECT_FALSE(tank.IsFeedingAmoeba(amoeba)) << s;
        coins->InactivateItem(*pellet, false);
        game.Step();
        // The joints go with the end of the frame.
        EXPECT_EQ(Head(amoeba).gameObject().GetComponent<engine::SpringJoint2D>(), nullptr) << s;
        Manager(amoeba).StartBlankBehavior(false, 1000);
    }
}

// The pellet rides on the rim of the head, inside the outline of the amoeba's body: it passes that
// outline while carried, so that it does not push its carrier about, and meets it again once let go
// in the water or when the feeding ends.
TEST_F(AquariumBehaviorTest, ACarriedPelletPassesItsCarriersOutlineUntilLetGo) {
    FishAquariumItem& tank = MakeAquarium();
    for (const auto& fish : tank.petFish) fish.get()->gameObject().SetActive(false);
    for (const auto& [letGoInWater, at] :
         {std::pair{true, Vector3(-45, -35, 0)}, {false, Vector3(45, -35, 0)}}) {
        AmoebaMaker& amoeba = MakeAmoebaAt(at);
        std::vector<engine::Collider2D*> outline;
        for (engine::Collider2D* c :
             amoeba.amoebaController()->gameObject().GetComponents<engine::Collider2D>())
            if (!c->isTrigger()) outline.push_back(c);
        ASSERT_FALSE(outline.empty());
        FishFoodItem* pellet = NewPellet(Head(amoeba).transform().position() + Vector3(0, 12, 0));
        ASSERT_NE(pellet, nullptr);
        engine::Collider2D& food = *pellet->collider.get();
        game.Step();
        AquariumBehavior& behavior = Feeding(amoeba, tank);
        ASSERT_EQ(behavior.pickupFood.get(), pellet) << letGoInWater;
        for (engine::Collider2D* c : outline) EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(food, *c));
        for (int frame = 0; frame < 600 && !pellet->IsPickedUp(); ++frame) game.Step();
        ASSERT_TRUE(pellet->IsPickedUp()) << letGoInWater;
        for (engine::Collider2D* c : outline)
            EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(food, *c)) << letGoInWater;
        if (letGoInWater)
            behavior.DropFood();
        else
            Manager(amoeba).EndActiveBehaviors();
        EXPECT_FALSE(pellet->IsPickedUp()) << letGoInWater;
        for (engine::Collider2D* c : outline)
            EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(food, *c)) << letGoInWater;
        Manager(amoeba).EndActiveBehaviors();
        Manager(amoeba).StartBlankBehavior(false, 1000);
    }
}

}  // namespace
}  // namespace aquarium_test
