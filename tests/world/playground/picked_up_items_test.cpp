/*
 * Checks how PickedUpItems holds a body by a joint and lets it go again, and that an item hears of
 * as many drops as pick-ups. HoldTest sets up a sphere that carries the holds and an item beside
 * it. HeldItem counts the calls and passes them on, so the counts can be compared with the item's
 * own state. A hold without easing is finished when PickupItem returns, while an eased one reports
 * its pick-up only frames later. Dropping gives the item back the depth and layer it had before.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/spring_joint2d.h"
#include "engine_test/headless_engine.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/playground/picked_up_items.h"
#include "world/playground/playground_item.h"

using engine::Vector2;
using engine::Vector3;

namespace {

class HeldItem : public PlaygroundItem {
public:
    int pickedUp = 0;
    int dropped = 0;
    void ItemPickedUp(AmoebaSphere* s, PlaygroundItem* i, engine::Rigidbody2D* b) override {
        ++pickedUp;
        // The base has to run as well: pickedUpCount and IsPickedUp, which the tests read, belong
        // to PlaygroundItem.
        PlaygroundItem::ItemPickedUp(s, i, b);
    }
    void ItemDropped(AmoebaSphere* s, PlaygroundItem* i, engine::Rigidbody2D* b) override {
        ++dropped;
        PlaygroundItem::ItemDropped(s, i, b);
    }
};

class HoldTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        auto& sphereObject = engine::GameObject::Create("AmoebaSphere");
        sphereObject.transform().setPosition({0, 0, -2});
        // Neither body has gravity, so only the holds pull on them.
        sphereObject.AddComponent<engine::Rigidbody2D>().setGravityScale(0.0f);
        sphereObject.AddComponent<AmoebaSphere>();
        holds = &sphereObject.AddComponent<PickedUpItems>();
        auto& itemObject = engine::GameObject::Create("Item");
        // Depth 7 and layer 4 differ from anything a hold sets here, so the tests can tell that
        // both were restored.
        itemObject.transform().setPosition({3, 0, 7});
        itemObject.setLayer(4);
        itemObject.AddComponent<engine::Rigidbody2D>().setGravityScale(0.0f);
        itemObject.AddComponent<engine::CircleCollider2D>();
        item = &itemObject.AddComponent<HeldItem>();
        game.Step();
    }
    PickedUpItems* holds = nullptr;
    HeldItem* item = nullptr;
};

}  // namespace

TEST_F(HoldTest, AnUnanimatedHoldCompletesAtOnceAndLiftsTheItem) {
    // A body that nobody holds counts as finished too. Only IsPickedUp tells whether there is a
    // hold.
    EXPECT_TRUE(holds->HasFinishedPickup(item->rb.get()));  // not held at all
    EXPECT_FALSE(holds->IsPickedUp(item->rb.get()));
    PickedUpItem* hold = holds->PickupItem(item, nullptr, {1, 0}, {0, 0}, false, 9, -1, false, true);
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(item->pickedUp, 1);
    EXPECT_TRUE(item->IsPickedUp());
    EXPECT_TRUE(holds->HasFinishedPickup(item->rb.get()));
    // A held item lies 5 behind the sphere's depth: -2 + 5 = 3, in place of its own 7.
    EXPECT_EQ(item->transform().position().z, -2.0f + 5.0f);
    EXPECT_EQ(item->gameObject().layer(), 9);
    holds->DropItem(*item);
    EXPECT_EQ(item->dropped, 1);
    EXPECT_EQ(item->transform().position().z, 7.0f);
    EXPECT_EQ(item->gameObject().layer(), 4);
    EXPECT_FALSE(item->IsPickedUp());
}

TEST_F(HoldTest, RepeatedHoldsAreDroppedTogetherAndTellTheItemTwice) {
    holds->PickupItem(item, nullptr, {1, 0}, {0, 0}, false, -1, -1, true, true);
    holds->PickupItem(item, nullptr, {1, 0}, {0, 0}, false, -1, -1, true, true);
    EXPECT_EQ(holds->pickedUpItems.size(), 2u);
    // One call ends every hold on this body, and the item hears of each of them.
    holds->DropItem(item->rb.get());
    EXPECT_EQ(item->dropped, 2);
    EXPECT_TRUE(holds->pickedUpItems.empty());
    // Without repeats a second pick-up retargets the hold and reports again.
    holds->PickupItem(item, nullptr, {1, 0}, {0, 0}, false, -1, -1, false, true);
    holds->PickupItem(item, nullptr, {2, 0}, {0, 0}, false, -1, -1, false, true);
    EXPECT_EQ(holds->pickedUpItems.size(), 1u);
    // Two reports came from the repeated holds and two from here, although the second pick-up here
    // made no new hold.
    EXPECT_EQ(item->pickedUp, 4);
}

TEST_F(HoldTest, ABrokenJointIsLetGoInTheNextFrame) {
    PickedUpItem* hold = holds->PickupItem(item, nullptr, {1, 0}, {0, 0}, false, 9, 10.0f, false, true);
    engine::DestroyImmediate(*hold->fixedJoint());  // as the physics does when the break force is reached
    // The loss of the joint is noticed when the frame runs, and the hold then ends like an
    // ordinary drop, with depth and layer restored.
    game.Step();
    EXPECT_TRUE(holds->pickedUpItems.empty());
    EXPECT_EQ(item->dropped, 1);
    EXPECT_EQ(item->transform().position().z, 7.0f);
    EXPECT_EQ(item->gameObject().layer(), 4);
}

// The soft tie to the amoeba is made on the amoeba's root, where there is a body to hang it on;
// an amoeba's root has none, and there the hold keeps to its rigid joint without a joint that
// cannot be built (nor its warning), breaking only when that joint goes.
TEST_F(HoldTest, TheSoftTieHangsOnARootWithABodyAndARootWithoutOneKeepsTheRigidJointAlone) {
    for (bool rootHasBody : {true, false}) {
        SCOPED_TRACE(rootHasBody ? "root with a body" : "root without a body");
        auto& root = engine::GameObject::Create("AmoebaRoot");
        if (rootHasBody) root.AddComponent<engine::Rigidbody2D>().setGravityScale(0.0f);
        engine::LogCapture log;
        // This hold is built directly and is not in the list of PickedUpItems, so the test has to
        // drop it itself before the root goes and the next round begins.
        PickedUpItem hold(item, *item->rb.get(), {1, 0}, {0, 0}, false, -1, -1, true, holds->gameObject(),
                          &root, nullptr);
        game.Step();
        game.Step();
        EXPECT_FALSE(hold.IsBroken());
        EXPECT_EQ(root.GetComponent<engine::SpringJoint2D>() != nullptr, rootHasBody);
        EXPECT_FALSE(log.Contains("needs a rigid body"));
        if (rootHasBody) {
            // The tie gone breaks the hold.
            engine::DestroyImmediate(*root.GetComponent<engine::SpringJoint2D>());
            EXPECT_TRUE(hold.IsBroken());
        } else {
            engine::DestroyImmediate(*hold.fixedJoint());
            EXPECT_TRUE(hold.IsBroken());
        }
        hold.DropItem();
        engine::DestroyImmediate(root);
        game.Step();
    }
}

TEST_F(HoldTest, ARelativeHoldTurnsTheShortWay) {
    item->rb->setRotation(350.0f);
    game.Step();
    PickedUpItem* hold = holds->PickupItemRelative(item, nullptr, {1, 0}, 10.0f, true, -1, 5.0f, false, true);
    ASSERT_NE(hold->relativeJoint(), nullptr);
    // From 350 to 10 degrees the short way is 20 forward, so the target is written as 370. A
    // target of 10 would turn the item back by 340.
    EXPECT_NEAR(hold->angularOffsetTarget, 370.0f, 1e-3f);
    EXPECT_GE(hold->relativeJoint()->maxForce(), 6.0f);
    // The hold is eased, so the item is told only when it arrives, which must happen within 120
    // frames.
    EXPECT_EQ(item->pickedUp, 0);
    for (int i = 0; i < 120 && item->pickedUp == 0; ++i) game.Step();
    EXPECT_EQ(item->pickedUp, 1);
}

TEST_F(HoldTest, DroppingAllLetsGoEvenWhenAHeldBodyIsGone) {
    auto& other = engine::GameObject::Create("Other");
    auto& otherBody = other.AddComponent<engine::Rigidbody2D>();
    // A bare body can be held without an item. It is taken first, so that dropping all has to get
    // past the destroyed body to reach the real item.
    holds->PickupItem(nullptr, &otherBody, {0, 0}, {0, 0}, false, -1, -1, false, false);
    holds->PickupItem(item, nullptr, {1, 0}, {0, 0}, false, -1, -1, false, true);
    engine::DestroyImmediate(other);
    holds->DropAllItems();
    EXPECT_TRUE(holds->pickedUpItems.empty());
    EXPECT_EQ(item->dropped, 1);
}

// However a hold ends, the item's count of holds comes back to zero without the error, and the
// player can drag the item again.
TEST_F(HoldTest, ReleasingAHoldUndoesExactlyThePickUpsTheItemWasToldOf) {
    struct Case {
        const char* what;
        int pickUps;     // pick-ups of the same body without repeats (the later ones retarget)
        bool animate;    // eased from where the body lies, so not finished at once
        int framesHeld;  // frames before the release
        int toldPickedUp;
    };
    const Case cases[] = {
        {"let go before it finished", 1, true, 0, 0}, {"let go one frame into the easing", 1, true, 1, 0},
        {"finished at once", 1, false, 0, 1},         {"retargeted twice", 3, false, 0, 3},
        {"eased to its end", 1, true, 120, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one item, so its counters and position are put back before each.
        item->pickedUp = item->dropped = 0;
        item->transform().setPosition({3, 0, 7});
        game.Step();
        engine::LogCapture log;
        // Three pick-ups aim at x 1, 2 and 3. They share one hold but report three times, so its
        // single release must report three drops.
        for (int i = 0; i < c.pickUps; ++i)
            holds->PickupItem(item, nullptr, {1.0f + i, 0}, {0, 0}, c.animate, -1, -1, false, true);
        for (int i = 0; i < c.framesHeld; ++i) game.Step();
        EXPECT_EQ(item->pickedUp, c.toldPickedUp);
        holds->DropItem(*item);
        // A hold let go before it finished told the item nothing, so it must stay silent on
        // release. A drop without its pick-up would take the count to -1 and log the error.
        EXPECT_EQ(item->dropped, c.toldPickedUp);
        EXPECT_EQ(item->pickedUpCount, 0);
        EXPECT_FALSE(log.Contains("Picked up count is negative!"));
    }
}
