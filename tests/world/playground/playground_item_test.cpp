/*
 * Drives playground items through scaling, touch drags, in-use counting and collision layers on a
 * headless engine. Fixture helpers build a game object with its item and components. Tests then
 * call the item's methods directly, step the game where a result needs updates, and read fields
 * and rigidbody state back. The first fixture puts each item inside a container; the second builds
 * bare items and amoebas, and registers the project layers first because its results are compared
 * with named layers.
 */
#include <gtest/gtest.h>

#include "base/shell/constants/global_layers.h"
#include "base/shell/input/touch_handler.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine_test/headless_engine.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/playground/playground_item.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// An item kind that counts its hooks and can be made draggable.
class CountingItem : public PlaygroundItem {
public:
    int ownedInstanceCalls = 0;
    int scaledOut = 0;
    int scaledIn = 0;
    // With zeroOffset false a grab keeps the distance between finger and centre; with true the
    // centre is pulled to the finger. The other three arguments are the same for every test here.
    void MakeDraggable(bool zeroOffset) { SetDraggable(true, true, zeroOffset, true); }

protected:
    void OwnedInstanceInitialized() override { ++ownedInstanceCalls; }
    void ScalingOutComplete() override { ++scaledOut; }
    // Counts first and then runs the base hook, so the base's own work at the end of growing still
    // happens. The other two overrides do not call their base.
    void ScalingInComplete() override {
        ++scaledIn;
        PlaygroundItem::ScalingInComplete();
    }
};

class ItemTest : public engine_test::EngineTest {
protected:
    // A container with the item as its only child.
    CountingItem& NewItem(bool withBody, Vector3 containerScale = Vector3(1.0f)) {
        // The "(Clone)" suffix is deliberate: the container has to strip it to get the sku. The
        // root stays inactive until the scale, the child and all components are in place, so the
        // container finds its item when it wakes.
        auto& root = engine::GameObject::Create("item_ball(Clone)");
        root.SetActive(false);
        root.transform().setLocalScale(containerScale);
        auto& child = engine::GameObject::Create("Item", &root.transform());
        if (withBody) {
            auto& body = child.AddComponent<engine::Rigidbody2D>();
            // Without gravity the item stays at the origin unless a drag moves it, so the drag
            // tests can compare exact positions.
            body.setGravityScale(0.0f);
            child.AddComponent<engine::CircleCollider2D>().setRadius(2.0f);
        }
        auto& item = child.AddComponent<CountingItem>();
        root.AddComponent<PlaygroundItemContainer>();
        root.SetActive(true);
        return item;
    }
    // Builds a touch that has just begun on a playground item. The id matters: lifting a finger
    // finds its tracker by it, so two fingers in one test need different ids.
    TouchHandler::TouchInfo Touch(int id, Vector2 screen) {
        TouchHandler::TouchInfo info(id, screen, engine::TouchPhase::Began, nullptr,
                                     TouchHandler::TouchType::PlaygroundItem, nullptr);
        info.touchPosition = screen;
        return info;
    }
};

}  // namespace

TEST_F(ItemTest, ContainerFindsItsItemAndNamesItsSku) {
    auto& item = NewItem(false);
    PlaygroundItemContainer* container = item.container.get();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->playgroundItem.get(), &item);
    // "item_ball(Clone)" becomes "item_ball".
    EXPECT_EQ(container->sku(), "item_ball");
    // This item was built without a body and collider, so there is nothing to measure and the
    // bounds have no size.
    EXPECT_EQ(container->ContainerBounds().size(), Vector3(0.0f));
}

// The item sits between two plain children, so a search that looked only at the first or the last
// child would miss it. The two others are collected as non-items, yet all three count as standing
// at the container's root.
TEST_F(ItemTest, ContainerFindsAnItemThatIsNotTheFirstChild) {
    auto& root = engine::GameObject::Create("box");
    root.SetActive(false);
    auto& before = engine::GameObject::Create("Decoration", &root.transform());
    auto& child = engine::GameObject::Create("Item", &root.transform());
    auto& after = engine::GameObject::Create("Shadow", &root.transform());
    auto& item = child.AddComponent<CountingItem>();
    auto& container = root.AddComponent<PlaygroundItemContainer>();
    root.SetActive(true);
    EXPECT_EQ(container.playgroundItem.get(), &item);
    ASSERT_EQ(container.nonPlaygroundItems.size(), 2u);
    EXPECT_TRUE(container.IsAtRootOfContainer(before));
    EXPECT_TRUE(container.IsAtRootOfContainer(after));
    EXPECT_TRUE(container.IsAtRootOfContainer(child));
}

TEST_F(ItemTest, ShrinkingEndsOnceAtOneHundredthWithOneSound) {
    auto& item = NewItem(false);
    item.BeginScalingOut(true);
    // Asking again while the item already shrinks must not start a second run, or the completion
    // hook would be counted twice.
    item.BeginScalingOut(true);
    // The limit of 200 steps turns a shrink that never ends into a failed expectation instead of
    // an endless loop.
    for (int i = 0; i < 200 && item.ScalingOut(); ++i) game.Step();
    EXPECT_FALSE(item.ScalingOut());
    EXPECT_EQ(item.scaledOut, 1);
    EXPECT_GT(item.transform().localScale().x, 0.01f);  // the scale is left as it was
    // Further steps after the end must not fire the hook again.
    game.Step(5);
    EXPECT_EQ(item.scaledOut, 1);
}

TEST_F(ItemTest, GrowingEndsExactlyAtTheNaturalTimesRelativeScale) {
    auto& item = NewItem(false, Vector3(2.0f, 2.0f, 2.0f));
    // Leaving the container keeps the world scale, so the container's 2 moves into the item's own
    // local scale. That 2 is the natural scale; times the relative 1.5 it gives the final 3.
    item.transform().SetParent(nullptr, true);  // standing in the playground
    item.SetRelativeScale({1.5f, 1.5f, 1.5f});
    item.BeginScalingIn(false);
    // Growth starts from one hundredth on x and y. z is 1 at the start and at the end, whatever
    // the container's or the relative scale says.
    EXPECT_EQ(item.transform().localScale(), Vector3(0.01f, 0.01f, 1.0f));
    for (int i = 0; i < 200 && item.ScalingIn(); ++i) game.Step();
    EXPECT_EQ(item.scaledIn, 1);
    EXPECT_EQ(item.transform().localScale(), Vector3(3.0f, 3.0f, 1.0f));
}

TEST_F(ItemTest, AnItemWithOnlyItsTouchExpansionColliderHasRadiusZero) {
    auto& root = engine::GameObject::Create("small");
    root.SetActive(false);
    auto& child = engine::GameObject::Create("Item", &root.transform());
    auto& expand = child.AddComponent<engine::CircleCollider2D>();
    auto& item = child.AddComponent<CountingItem>();
    // Marked before the root is activated, so the item already knows that this collider only
    // widens the touch area when it measures its radius. The circle is its sole collider, which
    // leaves a containing radius of 0.
    item.touchExpandCollider = &expand;
    root.AddComponent<PlaygroundItemContainer>();
    root.SetActive(true);
    game.Step();
    EXPECT_EQ(item.initialContainingRadius(), 0.0f);
    // The expansion collider is sized in world units: diameter times lossy scale must give 8,
    // which is a radius of 4 at scale 1.
    item.SetupForPlayground();
    // Resized so that its world size is 8 units.
    EXPECT_NEAR(expand.radius() * 2.0f * expand.transform().lossyScale().x, 8.0f, 1e-4f);
}

TEST_F(ItemTest, SettingTheSameOwnedInstanceTwiceCallsTheHookOnce) {
    auto& item = NewItem(false);
    auto instance = std::make_shared<SingleOwnedItemInstance>();
    item.container->setOwnedInstance(instance);
    // The same pointer again is no change, so the item is not told a second time. The hook on the
    // item is reached through the container's setter.
    item.container->setOwnedInstance(instance);
    EXPECT_EQ(item.ownedInstanceCalls, 1);
    EXPECT_EQ(item.ownedInstance, instance);
}

// One full turn is added or taken off when the angle lies outside the range: 190 - 360 = -170 and
// -190 + 360 = 170. Both ends belong to the range, so 180 and -180 stay as they are and are not
// folded into one another.
TEST_F(ItemTest, FixEulerAngleBringsAnglesIntoHalfATurn) {
    EXPECT_EQ(PlaygroundItem::FixEulerAngle(190.0f), -170.0f);
    EXPECT_EQ(PlaygroundItem::FixEulerAngle(-190.0f), 170.0f);
    EXPECT_EQ(PlaygroundItem::FixEulerAngle(180.0f), 180.0f);
    EXPECT_EQ(PlaygroundItem::FixEulerAngle(-180.0f), -180.0f);
}

TEST_F(ItemTest, DoubledRelativeScaleSurvivesEditMode) {
    auto& item = NewItem(false);
    PlaygroundItemContainer& container = *item.container;
    auto& playground = engine::GameObject::Create("Playground");
    container.SetupForPlayground(&playground.transform(), {0, 0, 0});
    item.SetRelativeScale({2.0f, 2.0f, 2.0f});
    EXPECT_EQ(item.transform().lossyScale(), Vector3(2.0f));
    // Entering placement moves the factor 2 from the item to the container and sets the item back
    // to 1. The product stays 2, so the item looks the same size in both modes.
    container.SetupForPlacement(&container.transform(), {0, 0, 0}, false);
    EXPECT_EQ(container.transform().localScale(), Vector3(2.0f));
    EXPECT_EQ(item.transform().localScale(), Vector3(1.0f));
    EXPECT_EQ(item.transform().lossyScale(), Vector3(2.0f));
}

TEST_F(ItemTest, InUseLimits) {
    auto& item = NewItem(false);
    auto& a = engine::GameObject::Create("A").AddComponent<AmoebaMaker>();
    auto& b = engine::GameObject::Create("B").AddComponent<AmoebaMaker>();
    item.maxAmoebasAtOnce = 1;
    EXPECT_TRUE(item.CanUse(a));
    item.AddInUse(a);
    // Adding an amoeba that is already listed changes nothing, so one RemoveInUse is enough to
    // free its place.
    item.AddInUse(a);
    EXPECT_EQ(item.NumberInUse(), 1);
    EXPECT_FALSE(item.CanUse(a));
    EXPECT_FALSE(item.CanUse(b));
    // -1 lifts the limit, so b may join while a is there. a is still refused, because it is in use
    // already and not because the item is full.
    item.maxAmoebasAtOnce = -1;
    EXPECT_TRUE(item.CanUse(b));
    EXPECT_FALSE(item.CanUse(a));
    // b was never added; removing it must leave a's entry alone.
    item.RemoveInUse(b);
    EXPECT_EQ(item.NumberInUse(), 1);
    engine::DestroyImmediate(a.gameObject());
    EXPECT_TRUE(item.CanUse(b));  // a destroyed amoeba no longer counts
}

// The layer is switched only for items that list colliders for ignoring amoebas. This one lists
// none, so asking it to ignore an amoeba leaves the layer untouched.
TEST_F(ItemTest, AnItemWithoutIgnoringCollidersNeverChangesLayer) {
    auto& item = NewItem(false);
    auto& a = engine::GameObject::Create("A").AddComponent<AmoebaMaker>();
    int layer = item.gameObject().layer();
    item.AddIgnoreAmoebaCollisionsUntilExited(a, true);
    EXPECT_EQ(item.gameObject().layer(), layer);
}

TEST_F(ItemTest, AHoldEndsEveryDragAndANegativeCountIsRepaired) {
    auto& item = NewItem(true);
    item.MakeDraggable(false);
    auto first = Touch(1, {0, 0}), second = Touch(2, {1, 1});
    item.HandleTouchDown(first);
    item.HandleTouchDown(second);
    EXPECT_EQ(item.numberOfTouches, 2);
    EXPECT_EQ(item.rb->mass(), 1.0f);
    // A dragged body gets a drag of 1000, while its mass stays 1.
    EXPECT_EQ(item.rb->drag(), 1000.0f);
    // Being picked up by an amoeba ends both finger drags at once and puts the drag back to 0.
    item.ItemPickedUp(nullptr, &item, item.rb.get());
    EXPECT_EQ(item.numberOfTouches, 0);
    EXPECT_EQ(item.rb->drag(), 0.0f);
    // The touch is still reported as handled while the item is held, although no tracker is made
    // for it.
    EXPECT_TRUE(item.HandleTouchDown(first));
    EXPECT_EQ(item.numberOfTouches, 0);  // held by an amoeba: no drag
    engine::LogCapture log;
    item.ItemDropped(nullptr, &item, item.rb.get());
    // One pickup followed by two drops takes the count from 1 to 0 and then below it. The second
    // drop logs the message and sets the count back to 0.
    item.ItemDropped(nullptr, &item, item.rb.get());
    EXPECT_EQ(item.pickedUpCount, 0);
    EXPECT_TRUE(log.Contains("Picked up count is negative!"));
}

// The item has a body, so it is the missing draggable setting alone that keeps the touch from
// being tracked. The touch still counts as handled and as user interaction.
TEST_F(ItemTest, ANonDraggableItemOnlyResetsItsIdleTimer) {
    auto& item = NewItem(true);
    auto touch = Touch(1, {0, 0});
    EXPECT_TRUE(item.HandleTouchDown(touch));
    EXPECT_EQ(item.numberOfTouches, 0);
    EXPECT_EQ(item.TimeSinceLastUserInteraction(), 0.0f);
}

TEST_F(ItemTest, LiftingTheFirstOfTwoFingersKeepsTheSecond) {
    auto& item = NewItem(true);
    item.MakeDraggable(false);
    auto first = Touch(1, {0, 0}), second = Touch(2, {3, 0});
    item.HandleTouchDown(first);
    item.HandleTouchDown(second);
    // The remaining tracker moves down to slot 0, so the index of a tracker does not identify a
    // finger; pointerID does. The high drag is removed only when the last finger is lifted.
    item.HandleTouchUp(first);
    ASSERT_EQ(item.numberOfTouches, 1);
    EXPECT_EQ(item.touchTrackers[0].pointerID, 2);
    EXPECT_EQ(item.rb->drag(), 1000.0f);  // still dragged
    item.HandleTouchUp(second);
    EXPECT_EQ(item.rb->drag(), 0.0f);
}

TEST_F(ItemTest, RestingFingersKeepAFractionOfTheThrowEachStep) {
    auto& item = NewItem(true);
    item.MakeDraggable(true);
    auto touch = Touch(1, {0, 0});
    item.HandleTouchDown(touch);
    // The finger rests on the item's centre, so the step adds no new throw and only shrinks the
    // stored one, from 10 to about 4 for a step of 0.02 seconds.
    item.dragReleaseForce = {10.0f, 0.0f};
    game.Step(1, 0.02f);
    EXPECT_FLOAT_EQ(item.dragReleaseForce.x, 10.0f * 0.39999998f);
}

TEST_F(ItemTest, AFastFlickIsCappedAtMassPlusDragTimesOneHundred) {
    auto& item = NewItem(true);
    item.MakeDraggable(true);
    // Mass 1 and drag 0 give (1 + 0) x 100 = 100. The value is read before the touch, while the
    // body's drag is not yet raised to 1000.
    EXPECT_EQ(item.maxDragReleaseForce, 100.0f);
    auto touch = Touch(1, {0, 0});
    item.HandleTouchDown(touch);
    // Writing the tracker directly moves the finger 500 units within one step, far more than the
    // cap allows, without sending a move event.
    item.touchTrackers[0].touchPosition = {500, 0};
    game.Step(1, 0.02f);
    EXPECT_NEAR(glm::length(item.dragReleaseForce), 100.0f, 1e-3f);
    // The item moves toward the finger at no more than 400 units per second: 8 per step.
    EXPECT_LE(item.transform().position().x, 8.0f + 1e-3f);
    EXPECT_GT(item.transform().position().x, 0.0f);
}

TEST_F(ItemTest, AKinematicItemIsNeverThrown) {
    auto& item = NewItem(true);
    item.MakeDraggable(true);
    // The flick is the same as the capped one above, but a kinematic body must gather no throw
    // while dragged and get no velocity on release.
    item.rb->setBodyType(engine::RigidbodyType2D::Kinematic);
    auto touch = Touch(1, {0, 0});
    item.HandleTouchDown(touch);
    item.touchTrackers[0].touchPosition = {500, 0};
    game.Step(1, 0.02f);
    item.HandleTouchUp(touch);
    EXPECT_EQ(item.dragReleaseForce, Vector2(0.0f));
    EXPECT_EQ(item.rb->velocity(), Vector2(0.0f));
}

namespace {

// An item that ignores the amoebas a test lists, as a kind does from its own state.
class IgnoringItem : public PlaygroundItem {
public:
    std::vector<engine::Ref<AmoebaMaker>> populate;

protected:
    // Appends to the list and keeps what is already in it. The same amoeba can therefore appear
    // twice, and removing duplicates is left to the item.
    void PopulateIgnoreAmoebaCollisions(std::vector<engine::Ref<AmoebaMaker>>& list) override {
        list.insert(list.end(), populate.begin(), populate.end());
    }
};

class IgnoreTest : public engine_test::EngineTest {
protected:
    // The cache is cleared after the layers are registered, so later lookups see this setup and
    // not numbers kept from an earlier test.
    void SetUp() override {
        GlobalLayers::SetUpProjectLayers();
        GlobalLayers::ResetCache();
    }
    // The layer number decides which digit the amoeba adds to the name of the item's layer. Two
    // amoebas may share a number. They have no body, so they overlap nothing.
    AmoebaMaker& Amoeba(int layerNumber, Vector3 at = Vector3(0.0f)) {
        auto& object = engine::GameObject::Create("Amoeba");
        object.transform().setPosition(at);
        object.AddComponent<AmoebaController>().amoebaLayerNumber = layerNumber;
        return object.AddComponent<AmoebaMaker>();
    }
    IgnoringItem& Item() {
        auto& object = engine::GameObject::Create("Item");
        auto& collider = object.AddComponent<engine::CircleCollider2D>();
        auto& item = object.AddComponent<IgnoringItem>();
        // Without this entry the item would never change its layer, and the layer tests would pass
        // or fail for the wrong reason.
        item.collidersForIgnoringAmoebas.emplace_back(&collider);
        return item;
    }
};

}  // namespace

TEST_F(IgnoreTest, OnlyTheFirstThreeDistinctAmoebasAreIgnored) {
    AmoebaMaker &a = Amoeba(0), &b = Amoeba(1), &c = Amoeba(2), &d = Amoeba(2);
    // The distinct amoebas in order are a, b, c and d. The first three have the numbers 0, 1 and
    // 2, which together select the layer that ignores all amoebas. The fourth stays in the list
    // but adds nothing to the choice.
    std::vector<engine::Ref<AmoebaMaker>> four = {&a, &b, &a, &c, &d};
    EXPECT_EQ(PlaygroundItem::LayerToIgnoreCollisionsWithAmoebas(four),
              engine::Layers::NameToLayer("PlaygroundItemNotAllAmoebas"));
    EXPECT_EQ(four.size(), 4u);  // the duplicate is dropped from the list itself
    // b comes first here, yet the layer is "Not01": the digits do not follow the order of the
    // list.
    std::vector<engine::Ref<AmoebaMaker>> two = {&b, &a};
    EXPECT_EQ(PlaygroundItem::LayerToIgnoreCollisionsWithAmoebas(two),
              engine::Layers::NameToLayer("PlaygroundItemNot01"));
    std::vector<engine::Ref<AmoebaMaker>> none;
    EXPECT_EQ(PlaygroundItem::LayerToIgnoreCollisionsWithAmoebas(none),
              engine::Layers::NameToLayer("PlaygroundItem"));
}

TEST_F(IgnoreTest, AnAmoebaOnBothListsCountsOnceAndLeavesWhenItNoLongerOverlaps) {
    AmoebaMaker& a = Amoeba(1, {500, 500, 0});
    IgnoringItem& item = Item();
    item.populate = {&a};
    // With false the amoeba is ignored although it overlaps nothing. It is also in populate, but
    // the combined list holds it once, and its number 1 gives the layer "Not1".
    item.AddIgnoreAmoebaCollisionsUntilExited(a, false);
    EXPECT_EQ(item.ignoreAmoebaCollisions.size(), 1u);
    EXPECT_EQ(item.gameObject().layer(), engine::Layers::NameToLayer("PlaygroundItemNot1"));
    // Far away and without a body it overlaps nothing: dropped at once, and with nothing else
    // ignored the item goes back to the plain layer in the same call.
    item.populate.clear();
    item.AddIgnoreAmoebaCollisionsUntilExited(a, true);
    EXPECT_FALSE(item.IsIgnoringAmoebaCollisionsUntilExited(a));
    EXPECT_EQ(item.gameObject().layer(), engine::Layers::NameToLayer("PlaygroundItem"));
}

// Distances from the item at the origin are 10, 10 and 50. The farthest amoeba is added first, so
// distance has to beat list order, and list order only settles the tie. The amoeba passed as
// argument is skipped, which yields the second of the tied pair.
TEST_F(IgnoreTest, TheNearestInUseAmoebaWinsTiesByListOrder) {
    AmoebaMaker& first = Amoeba(0, {10, 0, 0});
    AmoebaMaker& second = Amoeba(1, {-10, 0, 0});
    AmoebaMaker& far = Amoeba(2, {50, 0, 0});
    IgnoringItem& item = Item();
    EXPECT_EQ(item.GetClosestInUseAmoeba(nullptr), nullptr);
    item.AddInUse(far);
    item.AddInUse(first);
    item.AddInUse(second);
    EXPECT_EQ(item.GetClosestInUseAmoeba(nullptr), &first);
    EXPECT_EQ(item.GetClosestInUseAmoeba(&first), &second);
    EXPECT_EQ(item.GetClosestAmoeba(nullptr, nullptr, false), nullptr);  // no registry above the item
    EXPECT_FALSE(item.StartExploratoryBehavior(true));
}

TEST_F(IgnoreTest, UnuseThenRegenerateGrowsTheItemInAgain) {
    IgnoringItem& item = Item();
    item.scaleInWhenCreated = true;
    item.AddInUse(Amoeba(0));
    // Unuse both empties the in-use list and marks the item for regeneration. Regenerate clears
    // the mark, and with scaleInWhenCreated set it restarts growth from the smallest scale.
    item.Unuse();
    EXPECT_TRUE(item.requiresRegenerate());
    EXPECT_FALSE(item.IsInUse());
    item.Regenerate();
    EXPECT_FALSE(item.requiresRegenerate());
    EXPECT_TRUE(item.ScalingIn());
    EXPECT_EQ(item.transform().localScale(), Vector3(0.01f, 0.01f, 1.0f));
}

TEST_F(ItemTest, AGrabKeepsItsPointUnderTheFingerUnlessTheOffsetIsZero) {
    auto& held = NewItem(true);
    held.MakeDraggable(false);
    auto touch = Touch(1, {5, 0});  // without a main camera screen points are world points
    held.HandleTouchDown(touch);
    EXPECT_EQ(held.touchTrackers[0].touchOffset, Vector2(5, 0));

    // The first item has to go before the second is made: both would stand at the origin with
    // colliders of radius 2, and physics would push them apart.
    engine::DestroyImmediate(held.container->gameObject());
    auto& centred = NewItem(true);
    centred.MakeDraggable(true);
    auto other = Touch(2, {1.5f, 0});
    centred.HandleTouchDown(other);
    EXPECT_EQ(centred.touchTrackers[0].touchOffset, Vector2(0, 0));
    // 1.5 units in 0.02 seconds is 75 units per second, below the limit of 400, so one step is
    // enough to reach the finger.
    game.Step(1, 0.02f);
    // The centre is pulled to the finger, 1.5 units away.
    EXPECT_NEAR(centred.transform().position().x, 1.5f, 1e-3f);
}
