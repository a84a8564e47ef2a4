// The punching bag and the amoeba's punching: the bag held within 40 units of where it hangs, the
// small amoeba that never chooses it but answers a tap, a strike's pull-back and next strike, the
// awards from the first strike on and the end that waits for the player's finger.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "../../activity/activity_fixture.h"
#include "activities/toys/aquarium/punchingbag/punching_bag_behavior.h"
#include "activities/toys/aquarium/punchingbag/punching_bag_item.h"
#include "activities/toys/aquarium/punchingbag/punching_bag_templates.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Every test starts with one bag and makes its own amoeba. The number of spheres matters: four are
// too few to choose the bag unprompted, while five may.
class PunchingBagTest : public activity_test::ActivityTest {
protected:
    void RegisterTemplates() override { PunchingBagTemplates::Register(); }
    void SetUp() override {
        activity_test::ActivityTest::SetUp();
        bag = &MakeItem<PunchingBagItem>(PunchingBagTemplates::ItemTemplate, {10, 5, 0});
        // This place becomes the spring's anchor, and the expected positions in the drag test are
        // worked out from it.
        bag->SetPlaygroundPosition({10, 5, 0}, true);
    }
    AmoebaMaker& Amoeba(int spheres) {
        AmoebaMaker& amoeba = MakeAmoebaAt({-30, 0, 0}, spheres);
        // Growth is blocked because a sphere gained during a test could change whether the amoeba
        // may choose the bag.
        amoeba.cannotGrow = true;
        return amoeba;
    }
    void Begin(AmoebaMaker& amoeba) {
        auto& behavior = Get<PunchingBagBehavior>(amoeba);
        // The session carries the bag's object, so the run starts with its target given and
        // nothing depends on a random choice.
        RunAlone(Manager(amoeba), behavior, std::make_shared<BehaviorSessionInfo>(false, &bag->gameObject()));
        ASSERT_TRUE(behavior.IsRunning());
    }
    // Hands the behaviour a made-up contact between the head and the bag's circle instead of
    // waiting for physics to produce one, so a test decides exactly when a strike lands.
    static void HeadHits(AmoebaMaker& amoeba, PunchingBagItem& bag) {
        engine::Collision2D contact;
        contact.otherColliderRef = bag.gameObject().GetComponent<engine::CircleCollider2D>();
        Get<PunchingBagBehavior>(amoeba).HandleSphereCollision(*amoeba.amoebaController()->head.get(),
                                                               contact, true, true);
    }
    PunchingBagItem* bag = nullptr;
};

TEST_F(PunchingBagTest, TheBagHangsFromWhereItWasPlacedAndADragStaysWithinFortyUnits) {
    const Vector2 anchor = bag->springJoint.get()->connectedAnchor();
    EXPECT_EQ(anchor, Vector2(10, 5));
    struct Case {
        Vector2 drag, expected;
    };
    // Each drag is measured from the anchor (10, 5). In the last case the offset is 24 across and
    // 32 up, and 576 + 1024 = 1600 is 40 squared, so it lies on the limit and is left alone.
    const std::vector<Case> cases = {
        {{110, 5}, {50, 5}},     // 100 to the right: held at 40
        {{10, -95}, {10, -35}},  // 100 down
        {{30, 5}, {30, 5}},      // 20: as dragged
        {{34, 37}, {34, 37}},    // exactly 40
    };
    for (const Case& c : cases) {
        const Vector2 at = bag->LimitedDragPosition(c.drag);
        EXPECT_NEAR(at.x, c.expected.x, 1e-3f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(at.y, c.expected.y, 1e-3f) << c.drag.x << "," << c.drag.y;
    }
    // Let go 40 units away, the spring swings it back towards where it hangs.
    bag->rb.get()->setPosition({50, 5});
    bag->transform().setPosition({50, 5, 0});
    game.Step(90);
    // After 90 frames the bag may still be swinging, so the test asks only that it has come well
    // in from 40 units, not that it has settled.
    EXPECT_LT(glm::length(Vector2(bag->transform().position()) - anchor), 30.0f);
}

TEST_F(PunchingBagTest, AnAmoebaOfFourSpheresNeverChoosesTheBagButATapStartsIt) {
    AmoebaMaker& small = Amoeba(4);
    auto& behavior = Get<PunchingBagBehavior>(small);
    EXPECT_EQ(behavior.BehaviorName(), "Punching Bag");
    // The behaviour does know of the bag, so the zero weight below is due to the amoeba's size and
    // not to a lack of bags.
    ASSERT_EQ(behavior.pokeItems.size(), 1u);
    EXPECT_FLOAT_EQ(behavior.GetSelectionWeight(), 0.0f);
    // The touch goes down and up with no movement between, which makes it a tap and not a drag.
    TouchHandler::TouchInfo touch(1, Screen(bag->transform().position()), engine::TouchPhase::Began,
                                  &bag->gameObject(), TouchHandler::TouchType::PlaygroundItem, nullptr);
    EXPECT_TRUE(bag->HandleTouchDown(touch));
    bag->HandleTouchUp(touch);
    game.Step(2);
    EXPECT_TRUE(behavior.IsRunning());
    EXPECT_EQ(behavior.currentItem.get(), bag);
}

TEST_F(PunchingBagTest, FiveSpheresMayChooseItAndOnlyWhileABagStands) {
    AmoebaMaker& big = Amoeba(5);
    auto& behavior = Get<PunchingBagBehavior>(big);
    EXPECT_FLOAT_EQ(behavior.GetSelectionWeight(), behavior.CalculateCurrentSelectionWeight());
    // Only the behaviour is told of the removal; the bag itself still stands. The weight must
    // therefore follow the behaviour's own list of bags.
    behavior.EnclosureChanged(Enclosure::ChangeListenerType::ItemRemoved, bag);
    EXPECT_FLOAT_EQ(behavior.GetSelectionWeight(), 0.0f);
    // The session names the behaviour itself in place of a bag, so the run has no target to fall
    // back on.
    RunAlone(Manager(big), behavior, std::make_shared<BehaviorSessionInfo>(false, &behavior));
    EXPECT_FALSE(behavior.IsRunning()) << "no bag: the run ends at its start";
}

TEST_F(PunchingBagTest, AStrikePullsBackAndStrikesAgainAndASecondContactMeanwhileDoesNothing) {
    AmoebaMaker& amoeba = Amoeba(3);
    auto& behavior = Get<PunchingBagBehavior>(amoeba);
    Begin(amoeba);
    // A negative value holds the awards back; the first strike lifts it to zero or more.
    EXPECT_LT(behavior.timeSinceLastAwardUnits, 0.0f) << "no awards before the first strike";
    HeadHits(amoeba, *bag);
    EXPECT_TRUE(behavior.hasFirstHit);
    EXPECT_GE(behavior.timeSinceLastAwardUnits, 0.0f) << "awards from the first strike on";
    EXPECT_GE(behavior.stopSeekingRemain, 0.01f);
    EXPECT_LE(behavior.stopSeekingRemain, 0.02f);
    const float next = behavior.nextPokeTime;
    // The next strike is due 0.21 to 0.72 after the current time; the small slack covers rounding
    // in the subtraction.
    EXPECT_GE(next - behavior.CurrentBehaviorElapsed(), 0.21f - 1e-4f);
    EXPECT_LE(next - behavior.CurrentBehaviorElapsed(), 0.72f + 1e-4f);
    const float pullBack = behavior.stopSeekingRemain;
    HeadHits(amoeba, *bag);
    // Both values must be those of the first strike: if each contact set them anew, a head resting
    // on the bag could put off its next strike again and again.
    EXPECT_FLOAT_EQ(behavior.nextPokeTime, next);
    EXPECT_FLOAT_EQ(behavior.stopSeekingRemain, pullBack);
    // The pull-back moves the head away from the bag, then the next strike goes for it again.
    game.Step(3);
    AmoebaSphere& head = *amoeba.amoebaController()->head.get();
    EXPECT_EQ(head.movementTargetMode, AmoebaSphere::MovementTargetMode::TargetDirection);
    // With the three frames before, 53 frames at 60 a second make about 0.88 seconds, past the
    // longest wait of 0.72. The strike has then begun, and the time is back at -1, meaning none is
    // pending.
    game.Step(50);
    EXPECT_EQ(behavior.nextPokeTime, -1.0f);
    EXPECT_EQ(head.movementTargetMode, AmoebaSphere::MovementTargetMode::TargetObject);
}

TEST_F(PunchingBagTest, TheEndWaitsForThePlayerToLetGoOfTheBag) {
    AmoebaMaker& amoeba = Amoeba(3);
    auto& behavior = Get<PunchingBagBehavior>(amoeba);
    Begin(amoeba);
    TouchHandler* handler = bag->touchHandler();
    ASSERT_NE(handler, nullptr);
    handler->HandleTouchDown(3, Screen(bag->transform().position()), nullptr);
    ASSERT_TRUE(bag->IsTouchTracking());
    EXPECT_TRUE(behavior.IsHighPriority());
    // The end is already a second overdue, so from here on only the finger on the bag keeps the
    // behaviour running.
    behavior.endTime = engine::DateTime::Now().AddSeconds(-1);
    game.Step(5);
    EXPECT_TRUE(behavior.IsRunning());
    // Once no touch is tracked, a single frame is enough for the overdue end to take effect.
    handler->CancelAllTouches();
    game.Step();
    EXPECT_FALSE(behavior.IsRunning());
}

}  // namespace
