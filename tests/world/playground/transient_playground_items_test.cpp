// The pools of temporary items: fresh pools, new and reused items, re-adoption after loading and
// the look-ups.

#include <algorithm>

#include "../enclosure/enclosure_scene_fixture.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"

using engine::Guid;
using engine::Vector3;

namespace {

// Fixture for the pool tests, adding helpers to the enclosure scene fixture. A test builds its
// scene first, with Scene for a new enclosure or MakeScene before a load from disk, and works with
// pools, placement and enclosure after that.
class Pools : public EnclosureSceneTest {
protected:
    Enclosure& Scene() {
        Enclosure& home = MakeScene();
        home.CreateInitialEnclosure("enclosure_basic", Guid());
        return home;
    }
    // Passes null through, so a refused NewItem gives a null item instead of a crash in the
    // helper.
    PlaygroundItem* Item(PlaygroundItemContainer* container) {
        return container ? container->playgroundItem.get() : nullptr;
    }
    // Covers the whole inside, so that no random spot is free.
    void Crowd() {
        // The box hangs under the enclosure, so the scene must exist before this runs. It takes
        // the playground items' layer, so that it counts as an item in the way.
        auto& cover = engine::GameObject::Create("Cover", &enclosure->transform());
        cover.setLayer(GlobalLayers::PlaygroundItemLayer());
        cover.AddComponent<engine::BoxCollider2D>().setSize({1000, 1000});
        // Brings the new box into the physics world at once, since no physics step runs before the
        // test asks for a spot.
        engine::Physics2D::SyncTransforms();
    }
};

TEST_F(Pools, AFreshPlaygroundHasFullPoolsButNoPelletsOrShells) {
    Scene();
    struct Case {
        const char* sku;
        size_t parked;
    };
    // Compared with the pools by index, so the order of the rows matters as well as their numbers.
    // A row with 0 is filled on demand.
    const Case cases[] = {{"item_foodcapsule", 0},     {"item_poo", 12},
                          {"item_coin", 12},           {"item_fishfood", 10},
                          {"item_mpomopoplinsect", 5}, {"item_impapopoplinsect", 3},
                          {"item_eggcracked", 0}};
    // Stops the test on a wrong count, because the loop below indexes seven rows.
    ASSERT_EQ(pools->items.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(pools->items[i].sku, cases[i].sku);
        EXPECT_EQ(pools->items[i].inactiveItems.size(), cases[i].parked) << cases[i].sku;
        EXPECT_TRUE(pools->items[i].activeItems.empty());
    }
    // Parked: detached, hidden, far away, not in the enclosure.
    PlaygroundItemContainer* parked = pools->items[1].inactiveItems.front().get();
    ASSERT_TRUE(parked);
    EXPECT_EQ(parked->transform().parent(), nullptr);
    EXPECT_FALSE(parked->gameObject().activeSelf());
    // Exact comparison works here, as -100000 has an exact float value.
    EXPECT_EQ(parked->transform().position().x, -100000.0f);
    EXPECT_EQ(parked->transform().position().y, -100000.0f);
    // Twelve poos are parked at this point, yet none of them counts as being in the enclosure.
    EXPECT_EQ(enclosure->CountItemsInEnclosure("item_poo"), 0);
    // The cap is separate from the filling: pellets start with 0 parked but may reach 15.
    EXPECT_EQ(pools->GetMaxItems<FoodCapsuleItem>(), 15);
}

TEST_F(Pools, TheSixteenthPelletIsRefusedAndAFreedOneIsReused) {
    Scene();
    std::vector<PlaygroundItemContainer*> pellets;
    for (int i = 0; i < 15; ++i) {
        // The first flag asks for a free spot to be searched, so false takes the position as
        // given. The second adds the item to the enclosure's own records.
        pellets.push_back(pools->NewItem<FoodCapsuleItem>(Vector3(float(i), 0, 0), false, true));
        ASSERT_TRUE(pellets.back()) << i;
    }
    EXPECT_EQ(pools->NewItem<FoodCapsuleItem>(Vector3(0, 0, 0), false, true), nullptr);
    EXPECT_TRUE(log.Contains("Reached maximum of 15 for item FoodCapsuleItem. Item was not added."));
    EXPECT_EQ(enclosure->CountItemsInEnclosure("item_foodcapsule"), 15);
    // One from the middle is freed, so that the reuse below can't pass by returning the first or
    // the last pellet made.
    ASSERT_TRUE(pools->InactivateItem(*Item(pellets[4]), false));
    EXPECT_EQ(enclosure->CountItemsInEnclosure("item_foodcapsule"), 14);
    // With 14 active there is room for one more, and the single parked container must be used
    // before a new one is made.
    EXPECT_EQ(pools->NewItem<FoodCapsuleItem>(Vector3(0, 0, 0), false, true), pellets[4]);
    // The reused pellet counts against the cap like a new one: 15 allowed less 15 active leaves 0.
    EXPECT_EQ(pools->AdditionalAllowableActiveItems<FoodCapsuleItem>(), 0);
}

TEST_F(Pools, ParkedItemsAreReusedLastInFirstOut) {
    Scene();
    pools->createFullPool = false;
    std::vector<PlaygroundItemContainer*> made;
    for (int i = 0; i < 3; ++i)
        made.push_back(pools->NewItem<FoodCapsuleItem>(Vector3(0, 0, 0), false, true));
    // Parks them in the order 0, 1, 2, so number 2 lies at the back of the list and must come out
    // first. A queue would hand out number 0.
    for (PlaygroundItemContainer* c : made) pools->InactivateItem(*Item(c), false);
    EXPECT_EQ(pools->NewItem<FoodCapsuleItem>(Vector3(0, 0, 0), false, true), made[2]);
    EXPECT_EQ(pools->NewItem<FoodCapsuleItem>(Vector3(0, 0, 0), false, true), made[1]);
    EXPECT_EQ(pools->NewItem<FoodCapsuleItem>(Vector3(0, 0, 0), false, true), made[0]);
}

// In play an item stands outside its container, and the container is switched off: its trigger box,
// which placement steers around, must not stay behind where the item was put down. A reused item
// (poo, parked at the start) is handled like a new one (the first pellet is made on demand).
TEST_F(Pools, AnItemInPlayLeavesNoSwitchedOnContainerBehind) {
    Scene();
    ASSERT_TRUE(placement->playgroundMode());
    struct Case {
        const char* sku;
        size_t parkedBefore;
    };
    const Case cases[] = {{"item_poo", 12}, {"item_foodcapsule", 0}};
    const int layer = engine::Layers::NameToLayer(GlobalLayers::PlacementItem);
    // An unknown layer name must stop the test here, since shifting by a negative number is
    // undefined.
    ASSERT_GE(layer, 0);
    const unsigned placementLayer = 1u << layer;
    // Raised by 30 before use, so the poo goes to x = -10 and the pellet to x = 20, far enough
    // apart that the small query at one spot doesn't meet the other.
    float x = -40.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sku);
        x += 30.0f;
        const Vector3 spot(x, 10, 0);
        auto row = std::find_if(pools->items.begin(), pools->items.end(),
                                [&](const auto& r) { return r.sku == c.sku; });
        ASSERT_NE(row, pools->items.end());
        ASSERT_EQ(row->inactiveItems.size(), c.parkedBefore);
        // Noted before NewItem, which takes the container out of the parked list. The back is the
        // one that last in, first out picks.
        PlaygroundItemContainer* reused = c.parkedBefore ? row->inactiveItems.back().get() : nullptr;
        PlaygroundItemContainer* container = pools->NewItem(c.sku, spot, false, true);
        ASSERT_TRUE(container);
        if (reused) {
            EXPECT_EQ(container, reused);
        }
        EXPECT_FALSE(container->gameObject().activeSelf());
        PlaygroundItem* item = Item(container);
        ASSERT_TRUE(item);
        // The item can be active while its container is off because it is no longer the
        // container's child; the next check shows that it hangs under placement instead.
        EXPECT_TRUE(item->gameObject().activeInHierarchy());
        EXPECT_EQ(item->transform().parent(), &placement->transform());
        // The item rolls away: nothing is left at the spot for placement to avoid.
        item->transform().setPosition(Vector3(x, -60, 0));
        // Without this the query could still see the item where it was before the move.
        engine::Physics2D::SyncTransforms();
        // Looks on the placement layer alone, in a 4 by 4 box round the old spot. The item is now
        // at y = -60, so a hit would have to be something left behind, such as the container's
        // trigger box.
        EXPECT_EQ(engine::Physics2D::OverlapBox({spot.x, spot.y}, {4, 4}, 0.0f, placementLayer), nullptr);
    }
}

// An item that rolled away in its last life lies, when the pool hands it out again, where it is
// asked for, as a new one does: not off by how far it rolled.
TEST_F(Pools, AReusedItemLiesWhereItIsAskedForWhereverItRolledBefore) {
    Scene();
    ASSERT_TRUE(placement->playgroundMode());
    const char* skus[] = {"item_foodcapsule", "item_fishfood", "item_coin", "item_poo"};
    // Raised by 20 before use, giving x = -25, -5, 15 and 35 for the four kinds.
    float x = -45.0f;
    for (const char* sku : skus) {
        SCOPED_TRACE(sku);
        x += 20.0f;
        PlaygroundItemContainer* first = pools->NewItem(sku, Vector3(x, 20, 0), false, true);
        ASSERT_TRUE(first);
        // Stands in for rolling. The pellet, put at (-25, 20), ends at (10, -40), which is 35 to
        // the right and 60 down.
        Item(first)->transform().setPosition(Vector3(x + 35, -40, 0));
        ASSERT_TRUE(pools->InactivateItem(*Item(first), false));
        const Vector3 spot(x, 5, 0);
        PlaygroundItemContainer* again = pools->NewItem(sku, spot, false, true);
        // The position check below says something about reuse only if this is the very container
        // whose item was moved.
        ASSERT_EQ(again, first);
        const Vector3 at = Item(again)->transform().position();
        // An offset kept from the last life would show as an error of about 35 here, far beyond
        // the tolerance for rounding.
        EXPECT_NEAR(at.x, spot.x, 0.01f);
        EXPECT_NEAR(at.y, spot.y, 0.01f);
    }
}

TEST_F(Pools, NoFreePlaceGivesNothingAndLeavesTheCounts) {
    Scene();
    Crowd();
    EXPECT_EQ(pools->NewItem<PooItem>(Vector3(0, 0, 0), true, true), nullptr);  // a reused one stays parked
    EXPECT_EQ(pools->items[1].inactiveItems.size(), 12u);
    // Forgets earlier uploads, so that the count below belongs to the refused pellet.
    uploads.entries.clear();
    EXPECT_EQ(pools->NewItem<FoodCapsuleItem>(Vector3(0, 0, 0), true, true), nullptr);  // a new one is parked
    // The pellet pool began with 0 parked. The container was made before the search for a spot
    // failed, and it is kept for later use.
    EXPECT_EQ(pools->items[0].inactiveItems.size(), 1u);
    EXPECT_TRUE(log.Contains("Could not inactivate item: item_foodcapsule"));
    AmoebaFile::FlushPendingSaves();
    // Even the refused pellet leads to one save of the enclosure, seen once the pending saves are
    // flushed.
    EXPECT_EQ(CountUploads("enclosure.dat"), 1);
    EXPECT_EQ(pools->NumberOfActiveItems<PooItem>(false), 0);
    EXPECT_EQ(pools->NumberOfActiveItems<FoodCapsuleItem>(false), 0);
}

TEST_F(Pools, FourteenSavedPooLoadAsTwelveAndFishFoodNeverComesBack) {
    Enclosure& first = Scene();
    // Writes the records straight into the enclosure, past the pools and their cap, which is how
    // 14 poos can be saved at all. The x values 0 to 13 mark the record order.
    for (int i = 0; i < 14; ++i) first.AddTransientPlaygroundItem("item_poo", Vector3(float(i), 3, 0), false);
    first.AddTransientPlaygroundItem("item_fishfood", Vector3(0, 0, 0), false);
    first.SaveEnclosureMetaData(false, UploadPriority::Low);
    AmoebaFile::FlushPendingSaves();
    // Copied out before the scene goes, because first refers to an object that is destroyed with
    // it.
    const Guid guid = first.enclosureMetaData.enclosureGUID();
    engine::DestroyImmediate(*root);
    // Clears the pointer to the destroyed root before a second scene is made.
    root = nullptr;

    Enclosure& home = MakeScene();
    home.LoadEnclosureFromDisk(guid);
    EXPECT_EQ(pools->NumberOfActiveItems<PooItem>(false), 12);
    EXPECT_EQ(home.CountItemsInEnclosure("item_poo"), 12);
    // One message for each record over the cap: 14 saved less 12 loaded.
    EXPECT_EQ(CountLogs("Could not load transient playground item with SKU item_poo"), 2);
    EXPECT_EQ(pools->NumberOfActiveItems<FishFoodItem>(false), 0);
    EXPECT_EQ(home.CountItemsInEnclosure("item_fishfood"), 0);
    // The first twelve in record order stay.
    const Vector3 first12 = pools->items[1].activeItems.back().get()->transform().position();
    // The twelfth record has x = 11, so the last active item shows that records 12 and 13 were the
    // ones dropped.
    EXPECT_EQ(first12.x, 11.0f);
}

TEST_F(Pools, InsectsGoWhileSquashingIsOff) {
    Enclosure& home = Scene();
    ASSERT_TRUE(pools->NewItem<TestBeetleItem>(Vector3(0, 0, 0), false, true));
    ASSERT_TRUE(pools->NewItem<TestAntItem>(Vector3(0, 0, 0), false, true));
    ASSERT_TRUE(pools->NewItem<TestAntItem>(Vector3(0, 0, 0), false, true));
    uploads.entries.clear();
    // Clears both insect kinds in one go; the three insects together cost a single upload.
    pools->RemoveAllInsects();
    EXPECT_EQ(pools->NumberOfActiveItems<TestAntItem>(false), 0);
    EXPECT_EQ(pools->NumberOfActiveItems<TestBeetleItem>(false), 0);
    AmoebaFile::FlushPendingSaves();
    EXPECT_EQ(CountUploads("enclosure.dat"), 1);

    // Second half: a beetle is saved while insects are still allowed, so that the load has one to
    // drop.
    pools->NewItem<TestBeetleItem>(Vector3(0, 0, 0), false, true);
    home.SaveEnclosureMetaData(false, UploadPriority::Low);
    AmoebaFile::FlushPendingSaves();
    const Guid guid = home.enclosureMetaData.enclosureGUID();
    engine::DestroyImmediate(*root);
    root = nullptr;
    // Set after the save and before the load, so that loading is the step that meets the switch.
    EnclosureLinks::shouldDisableInsectSquashing = [] { return true; };
    Enclosure& again = MakeScene();
    again.LoadEnclosureFromDisk(guid);
    EXPECT_EQ(again.CountItemsInEnclosure("item_mpomopoplinsect"), 0);
    EXPECT_EQ(pools->NumberOfActiveItems<TestBeetleItem>(false), 0);
}

TEST_F(Pools, IgnoredPooCountsButIsNeverTheClosest) {
    Scene();
    auto* near = dynamic_cast<PooItem*>(Item(pools->NewItem<PooItem>(Vector3(1, 0, 0), false, true)));
    auto* far = dynamic_cast<PooItem*>(Item(pools->NewItem<PooItem>(Vector3(30, 0, 0), false, true)));
    ASSERT_TRUE(near && far);
    near->isIgnored = true;
    // The count takes in the ignored poo, whatever the method's name suggests; the look-up on the
    // next line is what skips it.
    EXPECT_EQ(pools->NumPoosNotIgnored(), 2);
    EXPECT_EQ(pools->GetClosestPooNotIgnored(Vector3(0, 0, 0)), far);
    // The general look-up pays no heed to isIgnored, so the poo at distance 1 wins over the one at
    // 30.
    EXPECT_EQ(pools->GetClosestItem<PooItem>(Vector3(0, 0, 0)), near);
}

TEST_F(Pools, RangeIncludesItsBoundaryAndTiesGoToTheFirstActive) {
    Scene();
    PlaygroundItem* a = Item(pools->NewItem<CoinItem>(Vector3(5, 0, 0), false, true));
    PlaygroundItem* b = Item(pools->NewItem<CoinItem>(Vector3(-5, 0, 0), false, true));
    PlaygroundItem* c = Item(pools->NewItem<CoinItem>(Vector3(0, 0, 0), false, true));
    // Starts with a stale null entry, to show that the search replaces the list's contents instead
    // of adding to them.
    std::vector<CoinItem*> found{nullptr};
    pools->GetAllItemsWithinRange(found, Vector3(0, 0, 0), 0.0f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], c);
    // The coins at x = 5 and x = -5 lie exactly on the edge and are found; at 4.99 below, just the
    // middle one remains.
    pools->GetAllItemsWithinRange(found, Vector3(0, 0, 0), 5.0f);
    EXPECT_EQ(found.size(), 3u);
    pools->GetAllItemsWithinRange(found, Vector3(0, 0, 0), 4.99f);
    EXPECT_EQ(found.size(), 1u);
    // The middle coin is 3 away, the other two about 5.83.
    EXPECT_EQ(pools->GetClosestItem<CoinItem>(Vector3(0, 3, 0)), c);
    pools->InactivateItem(*c, false);
    EXPECT_EQ(pools->GetClosestItem<CoinItem>(Vector3(0, 30, 0)), a);  // a and b tie: a came first
    // One step to the left breaks the tie: about 30.27 to b against 30.59 to a, so the first
    // active item wins on equal distance alone.
    EXPECT_EQ(pools->GetClosestItem<CoinItem>(Vector3(-1, 30, 0)), b);
}

TEST_F(Pools, ZeroCountsSaveNothing) {
    Scene();
    uploads.entries.clear();
    // The flag asks for a save, yet parking nothing must not cause one.
    EXPECT_EQ(pools->InactivateItems<PooItem>(0, true), 0);
    EXPECT_EQ(pools->InactivateAllItems<PooItem>(true), 0);
    AmoebaFile::FlushPendingSaves();
    EXPECT_EQ(CountUploads("enclosure.dat"), 0);
    for (int i = 0; i < 3; ++i) pools->NewItem<PooItem>(Vector3(float(i), 0, 0), false, true);
    uploads.entries.clear();
    // Returns how many were parked. Two items go, but they share one upload.
    EXPECT_EQ(pools->InactivateItems<PooItem>(2, true), 2);
    AmoebaFile::FlushPendingSaves();
    EXPECT_EQ(CountUploads("enclosure.dat"), 1);
    EXPECT_EQ(pools->NumberOfActiveItems<PooItem>(false), 1);
}

TEST_F(Pools, DerivedCountsAddUpTheSubclasses) {
    Scene();
    pools->NewItem<FoodCapsuleItem>(Vector3(0, 0, 0), false, true);
    pools->NewItem<FoodCapsuleItem>(Vector3(0, 0, 0), false, true);
    pools->NewItem<PooItem>(Vector3(0, 0, 0), false, true);
    // Without the derived kinds just the exact type is looked up.
    EXPECT_EQ(pools->NumberOfActiveItems<PlaygroundItem>(false), 0);  // no pool of its own
    EXPECT_EQ(pools->NumberOfActiveItems<FoodCapsuleItem>(true), 2);
    // Two pellets and one poo, summed over the pools whose type derives from PlaygroundItem.
    EXPECT_EQ(pools->NumberOfActiveItems<PlaygroundItem>(true), 3);
    // The type's own cap is part of the sum.
    EXPECT_EQ(pools->GetMaxItemsOfSubclasses<FoodCapsuleItem>(), 15);
    EXPECT_EQ(pools->NumberOfActiveItems<PooItem>(false), 1);
    EXPECT_FALSE(pools->HasActiveItems<CoinItem>());
}

TEST_F(Pools, AnUnpooledKindIsRefused) {
    Scene();
    auto& object = engine::GameObject::Create("Odd");
    // The plain base type, which has no row in the pools.
    auto& item = object.AddComponent<PlaygroundItem>();
    EXPECT_FALSE(pools->InactivateItem(item, true));
    EXPECT_TRUE(log.Contains("No data for transient item of type "));
    EXPECT_EQ(pools->NewItem("item_unknown", Vector3(0, 0, 0), false, true), nullptr);
    // Created without a parent, so it isn't under the scene's root and the test removes it itself.
    engine::DestroyImmediate(object);
}

TEST_F(Pools, WithoutAnInventoryNothingIsMade) {
    Scene();
    // Taken away after the scene is built, when twelve coins are already parked: even reusing one
    // needs the inventory.
    EnclosureLinks::SetInventory(nullptr);
    EXPECT_EQ(pools->NewItem<CoinItem>(Vector3(0, 0, 0), false, true), nullptr);
}

TEST_F(Pools, AnItemMadeWithoutTheEnclosureJoinsItLater) {
    Enclosure& home = Scene();
    // The last flag is false, so the coin is handed out without being entered in the enclosure.
    PlaygroundItemContainer* coin = pools->NewItem<CoinItem>(Vector3(0, 0, 0), false, false);
    ASSERT_TRUE(coin);
    EXPECT_EQ(home.CountItemsInEnclosure("item_coin"), 0);
    coin->gameObject().SetActive(true);
    pools->AddTransientItemToPlayground(*coin);
    EXPECT_EQ(home.CountItemsInEnclosure("item_coin"), 1);
    // Joining late leaves the coin counted once among the active ones.
    EXPECT_EQ(pools->NumberOfActiveItems<CoinItem>(false), 1);
}

}  // namespace
