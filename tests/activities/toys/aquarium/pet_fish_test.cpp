// The pet fish: which pellet it goes for, eating at its mouth, locomotion switched off, and
// growing in at birth and shrinking away.

#include <gtest/gtest.h>

#include <cmath>

#include "aquarium_fixture.h"

namespace aquarium_test {
namespace {

using engine::Vector3;

// The tests set a fish's state fields by hand, run a few frames, then read the same fields back.
// They therefore depend on the field names and on the state machine's timers, not just on what the
// fish looks like.
class PetFishTest : public AquariumTest {
protected:
    // The tank's first fish, held still, the others away.
    PetFish& StillFish(FishAquariumItem& tank) {
        // The loop starts at 1 because fish 0 is the one handed out. With the rest inactive, a
        // pellet that disappears can only have been eaten by the fish under test.
        for (size_t i = 1; i < tank.petFish.size(); ++i) tank.petFish[i].get()->gameObject().SetActive(false);
        PetFish& fish = *tank.petFish[0].get();
        // Pausing locomotion stops new pushes, but speed the body already has would still carry it
        // along, so both velocities are zeroed as well.
        fish.pauseLocomotion = true;
        fish.rb.get()->setVelocity({0, 0});
        fish.rb.get()->setAngularVelocity(0);
        return fish;
    }
};

TEST_F(PetFishTest, OnlyAHoveringFishSwitchesToANearerPellet) {
    FishAquariumItem& tank = MakeAquarium();
    PetFish& fish = StillFish(tank);
    const Vector3 at = fish.transform().position();
    // Both pellets lie on the same side, at 12 and 4 units, so only distance sets them apart.
    FishFoodItem* far = NewPellet(at + Vector3(12, 0, 0));
    FishFoodItem* nearer = NewPellet(at + Vector3(4, 0, 0));
    ASSERT_TRUE(far && nearer);
    struct Case {
        PetFish::FishState state;
        bool takesNearer;
    };
    for (const Case& c :
         {Case{PetFish::FishState::Hover, true}, Case{PetFish::FishState::TargetedMovement, false}}) {
        // Set again on every pass, because the end of the previous pass left the nearer pellet as
        // the target.
        fish.targetFishFood = far;
        fish.currentState = c.state;
        EXPECT_EQ(fish.SetTargetFoodIfDesired(*nearer), c.takesNearer) << int(c.state);
        EXPECT_EQ(fish.targetFishFood.get(), c.takesNearer ? nearer : far) << int(c.state);
        // A farther one is never taken over the current pellet.
        fish.targetFishFood = nearer;
        // Checked in both states: the target is 4 units off and the offer 12, so even a hovering
        // fish, which may switch, refuses.
        EXPECT_FALSE(fish.SetTargetFoodIfDesired(*far));
    }
    // Just after eating it takes none.
    fish.targetFishFood = {};
    // The target was cleared first, so distance to a current pellet can't be the reason for the
    // refusal; the state alone is.
    fish.currentState = PetFish::FishState::HoverAfterEat;
    EXPECT_FALSE(fish.SetTargetFoodIfDesired(*far));
    // The same pellet is accepted here, which shows that a fish in targeted movement refuses only
    // to swap pellets, not to take a first one.
    fish.currentState = PetFish::FishState::TargetedMovement;
    EXPECT_TRUE(fish.SetTargetFoodIfDesired(*far));
}

// The mouth is 0.65 radii ahead of the centre; a pellet within about 0.707 of it is eaten.
TEST_F(PetFishTest, APelletIsEatenWithinAboutSevenTenthsOfTheMouth) {
    struct Case {
        float distance;
        bool eaten;
    };
    // The two distances sit just either side of the limit: 0.69 squared is about 0.476 and 0.73
    // squared about 0.533, with 0.5 between them.
    for (const Case& c : {Case{0.69f, true}, Case{0.73f, false}}) {
        FishAquariumItem& tank = MakeAquarium();
        PetFish& fish = StillFish(tank);
        game.Step();
        const Vector3 mouth = fish.GetMouthPos();
        const Vector3 centre = fish.transform().position();
        EXPECT_NEAR(std::hypot(mouth.x - centre.x, mouth.y - centre.y),
                    0.65f * fish.fishCollider.get()->radius(), 1e-3f);
        // Only the x and y of the facing direction are used, so the pellet stays at the mouth's
        // depth and its distance is measured in the plane.
        const Vector3 ahead = fish.transform().right();
        FishFoodItem* pellet = NewPellet(mouth + Vector3(ahead.x, ahead.y, 0) * c.distance);
        ASSERT_NE(pellet, nullptr);
        // A kinematic body isn't moved by gravity or contacts, so the pellet is still at the
        // chosen distance when the fish checks for it.
        pellet->rb.get()->setBodyType(engine::RigidbodyType2D::Kinematic);
        fish.targetFishFood = pellet;
        fish.currentState = PetFish::FishState::Hover;
        // Far longer than one frame, so the hover can't run out by itself and a change to
        // HoverAfterEat must come from eating.
        fish.currentRemain = 5;
        game.Step();
        // An eaten pellet is switched off rather than destroyed at once, which is why its pointer
        // can still be read here.
        EXPECT_EQ(!pellet->gameObject().activeSelf(), c.eaten) << c.distance;
        EXPECT_EQ(fish.currentState == PetFish::FishState::HoverAfterEat, c.eaten) << c.distance;
        if (c.eaten) {
            EXPECT_EQ(fish.targetFishFood.get(), nullptr);
        }
    }
}

TEST_F(PetFishTest, WithoutLocomotionAFishStillFlapsAndChangesStateButDoesNotMove) {
    FishAquariumItem& tank = MakeAquarium();
    PetFish& fish = StillFish(tank);
    const Vector3 start = fish.transform().position();
    const float angle = fish.flapFinAngle;
    fish.currentState = PetFish::FishState::TargetedMovement;
    // This runs out early in the second that follows, so the fish passes through a state change
    // while it is expected to stay put.
    fish.currentRemain = 0.05f;
    game.Advance(1);
    EXPECT_NEAR(fish.transform().position().x, start.x, 1e-4f);
    EXPECT_NEAR(fish.transform().position().y, start.y, 1e-4f);
    EXPECT_NE(fish.flapFinAngle, angle);
    EXPECT_LE(std::abs(fish.flapFinAngle), 70.0f);
    fish.pauseLocomotion = false;
    // The state is set again because the earlier one timed out. This second half is the control:
    // the same fish moves once the switch is off, so its stillness above came from the switch.
    fish.currentState = PetFish::FishState::TargetedMovement;
    fish.currentRemain = 1;
    fish.currentMovementForce = 600;
    game.Step(10);
    EXPECT_GT(std::hypot(fish.transform().position().x - start.x, fish.transform().position().y - start.y),
              0.05f);
}

// A fish put beyond its water's right wall is set back inside it; with keepInWater off the box only
// bounds where it swims to, and it stays where it was put.
TEST_F(PetFishTest, AFishOutsideItsWaterIsSetBackInsideUnlessItIsNotKeptThere) {
    struct Case {
        bool keep;
        bool inside;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        FishAquariumItem& tank = MakeAquarium();
        PetFish& fish = StillFish(tank);
        fish.keepInWater = c.keep;
        engine::BoxCollider2D* water = fish.swimmableCollider.get();
        ASSERT_NE(water, nullptr);
        game.Step();
        const engine::Bounds2D box = water->bounds();
        // Five units past the right wall but at middle height, so x is the only coordinate out of
        // range.
        const engine::Vector2 outside(box.max.x + 5, box.center().y);
        // Body and transform are moved together, so that neither still holds the old place when
        // the next frame runs.
        fish.rb.get()->setPosition(outside);
        fish.transform().setPosition(Vector3(outside, fish.transform().position().z));
        game.Step(2);
        const float x = fish.transform().position().x;
        // The fish has no speed and no locomotion, so an x back below the wall can only come from
        // the water's own limit.
        EXPECT_EQ(x < box.max.x, c.inside) << c.keep << " at " << x;
    }
}

TEST_F(PetFishTest, ABornFishGrowsFromASpeckAndAShrinkingOneIsHidden) {
    FishAquariumItem& tank = MakeAquarium();
    PetFish& fish = StillFish(tank);
    const Vector3 full = fish.initialLocalScale;
    fish.StartBirth();
    // Growth starts at a hundredth in x and y while z is already 1, so the flat fish is never
    // scaled in depth.
    EXPECT_EQ(fish.transform().localScale(), Vector3(0.01f, 0.01f, 1));
    EXPECT_TRUE(fish.ScalingIn());
    game.Step(10);
    EXPECT_FALSE(fish.ScalingIn());
    EXPECT_EQ(fish.transform().localScale(), full);
    fish.BeginScalingOut();
    // When the shrinking ends the object is hidden and the flag is cleared too, so a hidden fish
    // doesn't count as still shrinking.
    game.Step(30);
    EXPECT_FALSE(fish.gameObject().activeSelf());
    EXPECT_FALSE(fish.ScalingOut());
}

}  // namespace
}  // namespace aquarium_test

namespace aquarium_test {
namespace {

// No fish is held here: the whole path runs, from food entering the tank to a fish choosing it,
// swimming there and eating it.
TEST_F(PetFishTest, TheFishSwimToAPelletInTheWaterAndEatIt) {
    FishAquariumItem& tank = MakeAquarium();
    FishFoodItem* pellet = NewPellet({10, -5, 0});
    ASSERT_NE(pellet, nullptr);
    tank.AddContainedFood(*pellet);
    double waited = 0;
    // Looks every half second and gives up after 20 seconds, or 40 passes; the time waited is
    // printed if the pellet is still there.
    while (pellet->gameObject().activeSelf() && waited < 20) {
        game.Advance(0.5);
        waited += 0.5;
    }
    EXPECT_FALSE(pellet->gameObject().activeSelf()) << waited;
    EXPECT_TRUE(tank.containedFood.empty());
    for (const auto& fish : tank.petFish) {
        // Taken into the water's local space, so the limits of 27.5 and 17.5 either side of its
        // middle hold wherever the tank stands.
        const Vector3 p = tank.swimmableCollider.get()->transform().InverseTransformPoint(
            fish.get()->transform().position());
        EXPECT_LE(std::abs(p.x), 27.5f);
        EXPECT_LE(std::abs(p.y), 17.5f);
    }
}

}  // namespace
}  // namespace aquarium_test
