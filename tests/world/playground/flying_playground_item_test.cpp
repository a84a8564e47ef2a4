// The flying visitors' base and their registry.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine_test/headless_engine.h"
#include "world/playground/flying_playground_item.h"

namespace {

class Butterfly : public FlyingPlaygroundItem {
public:
    // Both overrides only note the call, so the list shows how often and in which order the
    // manager switched this flyer.
    void SetPlaygroundMode() override { modes.push_back("play"); }
    void SetPlacementMode() override { modes.push_back("edit"); }
    std::vector<std::string> modes;
};
class Hummingbird : public FlyingPlaygroundItem {};

class Recorder final : public FlyingPlaygroundItemManager::FlyingChangeListener {
public:
    void FlyingItemAdded(FlyingPlaygroundItem* item) override { added.push_back(item); }
    void FlyingItemRemoved(FlyingPlaygroundItem* item) override {
        removed.push_back(item);
        // Read inside the callback, so it tells whether the registry has already let the item go
        // when its listeners hear of it.
        countWhenRemoved = int(manager->GetAllFlyingItems().size());
    }
    FlyingPlaygroundItemManager* manager = nullptr;
    std::vector<FlyingPlaygroundItem*> added, removed;
    int countWhenRemoved = -1;
};

class Flyers : public ::testing::Test {
protected:
    template <class T>
    T& Flyer() {
        // The flyer is a child of the object that carries the manager, and it is registered by
        // hand, so no frame has to run first.
        auto& object = engine::GameObject::Create("Flyer", &root.transform());
        T& flyer = object.AddComponent<T>();
        flyer.AddToFlyingManager();
        return flyer;
    }
    // The order of these members matters: they are initialised as declared, so the engine runs
    // before root is created, and root exists before the manager is added to it.
    engine_test::HeadlessEngine game;
    engine::GameObject& root = engine::GameObject::Create("Playground");
    FlyingPlaygroundItemManager& manager = root.AddComponent<FlyingPlaygroundItemManager>();
};

TEST_F(Flyers, FixEulerAngleRemovesOneTurn) {
    struct Case {
        float in, out;
    };
    // One turn at most is taken off: 190 - 360 = -170, but 600 - 360 = 240 stays outside the half
    // turn. Both 180 and -180 are left as they are.
    for (const Case& c : {Case{190, -170}, Case{-190, 170}, Case{180, 180}, Case{-180, -180}, Case{600, 240}})
        EXPECT_EQ(FlyingPlaygroundItem::FixEulerAngle(c.in), c.out) << c.in;
}

TEST_F(Flyers, TheRegistryTellsItsListenersOnceAndInOrder) {
    Recorder recorder;
    recorder.manager = &manager;
    manager.AddChangeListener(recorder);
    // Adding the same listener again must not double its calls, or each flyer would stand twice in
    // added.
    manager.AddChangeListener(recorder);
    Butterfly& butterfly = Flyer<Butterfly>();
    butterfly.AddToFlyingManager();  // twice changes nothing
    Hummingbird& bird = Flyer<Hummingbird>();
    EXPECT_EQ(recorder.added, (std::vector<FlyingPlaygroundItem*>{&butterfly, &bird}));
    EXPECT_TRUE(manager.HasItems());
    bird.RemoveFromFlyingManager();
    bird.RemoveFromFlyingManager();
    EXPECT_EQ(recorder.removed.size(), 1u);
    // Two flyers were registered, so a count of 1 means the bird was out of the list before the
    // listeners were told.
    EXPECT_EQ(recorder.countWhenRemoved, 1);
    // The manager outlives this local recorder, so the recorder is taken off before it goes out of
    // scope.
    manager.RemoveChangeListener(recorder);
}

TEST_F(Flyers, TypedLookUpsAppendAndFindSubclasses) {
    Butterfly& butterfly = Flyer<Butterfly>();
    Hummingbird& bird = Flyer<Hummingbird>();
    Hummingbird& second = Flyer<Hummingbird>();
    // The vector already holds the bird. Finding it twice afterwards shows that the look-up
    // appends without clearing or removing duplicates.
    std::vector<Hummingbird*> birds{&bird};
    manager.GetAllFlyingItems(birds);
    EXPECT_EQ(birds, (std::vector<Hummingbird*>{&bird, &bird, &second}));
    // Asking for the base type gives the first flyer registered, whatever its subclass.
    EXPECT_EQ(manager.GetSingleFlyingItem<FlyingPlaygroundItem>(), &butterfly);
    EXPECT_EQ(manager.GetSingleFlyingItem<Hummingbird>(), &bird);
}

TEST_F(Flyers, ModesReachEveryFlyerOnce) {
    Butterfly& a = Flyer<Butterfly>();
    Butterfly& b = Flyer<Butterfly>();
    manager.SetPlacementMode();
    manager.SetPlaygroundMode();
    for (Butterfly* flyer : {&a, &b}) EXPECT_EQ(flyer->modes, (std::vector<std::string>{"edit", "play"}));
}

TEST_F(Flyers, ADestroyedFlyerLeavesTheRegistry) {
    Recorder recorder;
    recorder.manager = &manager;
    manager.AddChangeListener(recorder);
    Butterfly& butterfly = Flyer<Butterfly>();
    // Nobody calls RemoveFromFlyingManager here; destroying the object has to take it out and tell
    // the listeners once.
    engine::DestroyImmediate(butterfly.gameObject());
    EXPECT_FALSE(manager.HasItems());
    EXPECT_EQ(recorder.removed.size(), 1u);
    manager.RemoveChangeListener(recorder);
}

TEST_F(Flyers, WithoutAmoebasATouchStartsNothing) {
    Butterfly& butterfly = Flyer<Butterfly>();
    FlyingPlaygroundItem::TouchInfo touch(0, {0.0f, 0.0f}, engine::TouchPhase::Began, &butterfly.gameObject(),
                                          TouchHandler::TouchType::PlaygroundItem, nullptr);
    EXPECT_FALSE(butterfly.HandleTouchDown(touch));
}

}  // namespace
