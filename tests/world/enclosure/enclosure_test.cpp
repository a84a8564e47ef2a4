// The enclosure: creating and loading it, its items and listeners, saving, and free spots.

#include <algorithm>
#include <cmath>

#include "enclosure_scene_fixture.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "world/care/bed_item.h"

using engine::Guid;
using engine::Vector3;

namespace {

// Counts what it hears; may run an action while it is told.
class RecordingListener final : public Enclosure::ChangeListener {
public:
    // The notice is stored before the action runs, so a listener that unregisters itself in its
    // action still has that notice counted.
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override {
        heard.push_back({type, item});
        if (onHeard) onHeard();
    }
    // The items are kept as raw pointers and the tests only look at how many there are. Don't
    // dereference one after its item has been removed.
    std::vector<std::pair<Enclosure::ChangeListenerType, PlaygroundItem*>> heard;
    // Empty unless a test sets it. The check before the call is needed because calling an empty
    // std::function throws.
    std::function<void()> onHeard;
};

class EnclosureRecord : public EnclosureSceneTest {};

// An empty GUID asks for a new instance. The record, the owned instance and the containing GUID of
// each item must then all carry the same value, because the inventory finds an enclosure's items
// through it.
TEST_F(EnclosureRecord, ANewEnclosureWithoutGUIDMakesItsOwnInstanceAndOwnedItems) {
    Enclosure& home = MakeScene();
    home.CreateInitialEnclosure("enclosure_basic", Guid());
    const Guid guid = home.enclosureMetaData.enclosureGUID();
    ASSERT_FALSE(guid.IsEmpty());
    // An ASSERT and not an EXPECT, since the next line dereferences the instance.
    ASSERT_TRUE(home.enclosureMetaData.ownedInstance);
    EXPECT_EQ(home.enclosureMetaData.ownedInstance->guid, guid);
    EXPECT_EQ(home.enclosureMetaData.enclosureCustomName, "Custom Name");
    EXPECT_TRUE(home.enclosureMetaData.isPopulated);
    // The model's three containers, each with a new owned instance contained in the enclosure.
    ASSERT_EQ(home.enclosureMetaData.items.size(), 3u);
    std::vector<std::string> skus;
    for (const auto& entry : home.enclosureMetaData.items) {
        skus.push_back(entry.itemSKU);
        ASSERT_TRUE(entry.ownedInstance);
        EXPECT_EQ(entry.ownedInstance->ContainedInEnclosureGUID(), guid);
        EXPECT_EQ(entry.itemGUID, entry.ownedInstance->guid);
        EXPECT_EQ(entry.position.z, 0.0f);
    }
    // The vectors are compared element by element, so the order counts as well: both beds first,
    // the ball last. Tests further down rely on this when they take items.front() as a bed and
    // items.back() as the ball.
    EXPECT_EQ(skus, (std::vector<std::string>{"item_amoebabed", "item_amoebabed", "item_ball"}));
    // The enclosure is an owned item too: 1 enclosure + 3 items = 4.
    EXPECT_EQ(inventory.ownedItems.size(), 4u);
    EXPECT_EQ(home.GetAllItemsInEnclosure().size(), 3u);
    // Only the two beds give start positions; the ball does not.
    EXPECT_EQ(placement->GetStartPositions().size(), 2u);
    EXPECT_EQ(home.GetEnclosureObject()->transform().position().z, 20.0f);
    // Saving the new enclosure is the caller's.
    EXPECT_EQ(CountUploads("enclosure.dat"), 0);
}

// The owned items of a new enclosure are written to disk as standing in it, so that after a
// restart the inventory and the enclosure's record still agree: ending edit mode keeps them all
// and none of them waits on the objects bar.
TEST_F(EnclosureRecord, ANewEnclosuresItemsAreSavedAsStandingInItAndStayAfterARestart) {
    Enclosure& first = MakeScene();
    first.CreateInitialEnclosure("enclosure_basic", Guid());
    const Guid guid = first.enclosureMetaData.enclosureGUID();
    first.SaveEnclosure(true, UploadPriority::Low);
    // The pending saves are written out before the scene goes, so that the loads below read a
    // finished state from disk.
    AmoebaFile::FlushPendingSaves();
    // From here on the reference to the first enclosure is dangling, which is why the GUID was
    // copied out earlier. Clearing root keeps the fixture from holding on to the destroyed object.
    engine::DestroyImmediate(*root);
    root = nullptr;

    // The inventory is read before the enclosure, because the entries loaded below must be matched
    // with their owned instances. The result is the number of items read, again 1 + 3 = 4.
    ASSERT_EQ(inventory.LoadFromDisk(), 4);
    EXPECT_EQ(inventory.GetOwnedItemsInContainingEnclosure(guid).size(), 3u);
    EXPECT_TRUE(inventory.GetOwnedItemsNotInEnclosure().empty());
    Enclosure& home = MakeScene();
    home.LoadEnclosureFromDisk(guid);
    // This step takes out items that are not recorded as contained in the enclosure. If the two
    // saved records disagreed, the number of entries would drop below three here.
    home.RemoveAllNonContainedPlaygroundItems(false);
    ASSERT_EQ(home.enclosureMetaData.items.size(), 3u);
    for (const auto& entry : home.enclosureMetaData.items) {
        ASSERT_TRUE(entry.ownedInstance) << entry.itemSKU;
        EXPECT_EQ(entry.ownedInstance->ContainedInEnclosureGUID(), guid) << entry.itemSKU;
    }
    EXPECT_EQ(home.GetAllItemsInEnclosure().size(), 3u);
    EXPECT_FALSE(log.Contains("Inconsistent containing enclosure"));
}

// The instance exists before the enclosure does and only its GUID is handed over. Comparing the
// instances themselves, and not just their GUIDs, shows that the enclosure took the existing one.
TEST_F(EnclosureRecord, ANewEnclosureWithAGUIDReusesItsInstance) {
    EnclosureInventory::Instance existing;
    ASSERT_EQ(inventory.AddItem("enclosure_meadow", Guid::NewGuid(), existing), InventoryError::None);
    // Taken after the enclosure instance was added, so the difference covers only what the
    // creation adds. A second enclosure instance would give before + 3 and not before + 2.
    const size_t before = inventory.ownedItems.size();
    Enclosure& home = MakeScene();
    home.CreateInitialEnclosure("enclosure_meadow", existing->guid);
    EXPECT_EQ(home.enclosureMetaData.ownedInstance, existing);
    // Only the two beds of the second model are new.
    EXPECT_EQ(inventory.ownedItems.size(), before + 2);
    EXPECT_EQ(home.GetEnclosureObject()->name(), "enclosure_meadow");
}

// An unknown SKU does not stop the creation. It is logged, and the enclosure is built from the
// first model in the manager's list.
TEST_F(EnclosureRecord, AnUnknownModelFallsBackToTheFirst) {
    Enclosure& home = MakeScene();
    home.CreateInitialEnclosure("enclosure_missing", Guid());
    EXPECT_TRUE(
        log.Contains("ERROR: Enclosure with SKU enclosure_missing does not exist, using default enclosure."));
    EXPECT_EQ(home.GetEnclosureObject()->name(), "enclosure_basic");
}

// The model list is emptied before the scene is made. Asking for the first model must then give an
// empty result and not read past the end of the list, and instantiating must log the problem and
// leave the enclosure object null.
TEST_F(EnclosureRecord, WithoutModelsNothingIsMadeAndTheFirstSKUIsEmpty) {
    manager->enclosurePrefabs.clear();
    EXPECT_EQ(manager->GetFirstEnclosureSKU(), "");
    EXPECT_FALSE(manager->GetModelSKUAtIndex(0));
    Enclosure& home = MakeScene();
    home.InstantiateEnclosure();
    EXPECT_EQ(home.GetEnclosureObject(), nullptr);
    EXPECT_TRUE(log.Contains("No enclosure models"));
}

// The record is built by hand with gaps that loading has to fill: a zero last active date, no
// event list, an item without an added date, and a scale with a zero in it. The name with an
// ampersand also checks that special characters survive the file format.
TEST_F(EnclosureRecord, ARecordRoundTripsAndItsFixUpsRunOnLoad) {
    EnclosureMetaData record;
    record.setEnclosureGUID(Guid::NewGuid());
    record.enclosureSKU = "enclosure_basic";
    record.enclosureCustomName = "Blob & Blip";
    record.creationDate = engine::DateTime::Now();
    record.lastActiveDate = engine::DateTime();  // the zero date
    record.enclosureEvents.reset();              // an old file without the list
    EnclosureItem scaled;
    scaled.itemSKU = "item_ball";
    scaled.position = Float3(1, 2, 3);
    // One zero component makes loading reset the scale as a whole. The stored (0, 2, 1) comes back
    // with x = 1 and also y = 1, so the valid 2 is not kept.
    scaled.relativeScale = Float3(0.0f, 2.0f, 1.0f);
    record.items.push_back(scaled);
    ASSERT_TRUE(AmoebaFile::SaveEnclosureMetaData(record, false, UploadPriority::Low));
    AmoebaFile::FlushPendingSaves();

    auto loaded = AmoebaFile::LoadEnclosureMetaData<EnclosureMetaData>(record.enclosureGUID());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->enclosureCustomName, "Blob & Blip");
    EXPECT_EQ(loaded->creationDate, record.creationDate);
    // A missing list must come back as an empty one, so that code using a loaded record can
    // dereference it.
    ASSERT_TRUE(loaded->enclosureEvents);
    EXPECT_TRUE(loaded->enclosureEvents->empty());
    // The exact replacement date is left open; it only has to be later than the zero date.
    EXPECT_GT(loaded->lastActiveDate, engine::DateTime());
    // The copy has to be taken after the date was repaired, or it would still hold the zero date.
    EXPECT_EQ(loaded->lastActiveDateWhenLoaded, loaded->lastActiveDate);
    ASSERT_EQ(loaded->items.size(), 1u);
    EXPECT_GT(loaded->items[0].addedDate, engine::DateTime());
    EXPECT_EQ(loaded->items[0].relativeScale.x, 1.0f);
    EXPECT_EQ(loaded->items[0].relativeScale.y, 1.0f);
    EXPECT_EQ(loaded->items[0].position.y, 2.0f);
}

// A transient item has no owned instance, so after a restart only the enclosure's own record can
// bring it back. Its x and y are kept while z is dropped: (5, 6, 7) is loaded as (5, 6, 0).
TEST_F(EnclosureRecord, ASavedEnclosureLoadsWithItsItemsAndATransientOneAtZ0) {
    Enclosure& first = MakeScene();
    first.CreateInitialEnclosure("enclosure_basic", Guid());
    PlaygroundItemContainer* poo = first.AddTransientPlaygroundItem("item_poo", Vector3(5, 6, 7), true);
    ASSERT_TRUE(poo);
    const Guid guid = first.enclosureMetaData.enclosureGUID();
    first.SaveEnclosure(true, UploadPriority::Medium);
    AmoebaFile::FlushPendingSaves();
    engine::DestroyImmediate(*root);
    root = nullptr;

    Enclosure& home = MakeScene();
    home.LoadEnclosureFromDisk(guid);
    // Three items of the model plus the transient one: 3 + 1 = 4.
    ASSERT_EQ(home.enclosureMetaData.items.size(), 4u);
    EXPECT_EQ(home.CountItemsInEnclosure("item_amoebabed"), 2);
    // The poo must be back as an active pooled object and not merely as an entry in the record.
    EXPECT_EQ(pools->NumberOfActiveItems<PooItem>(false), 1);
    // It was added last and the saved order is kept, so the last entry is the poo.
    const EnclosureItem& entry = home.enclosureMetaData.items.back();
    EXPECT_EQ(entry.itemSKU, "item_poo");
    EXPECT_FALSE(entry.ownedInstance);
    EXPECT_TRUE(entry.itemGUID.IsEmpty());
    PlaygroundItemContainer* container = Enclosure::ItemContainer(entry);
    ASSERT_TRUE(container);
    EXPECT_EQ(container->transform().position(), Vector3(5, 6, 0));
}

// No file exists for a fresh GUID. The failed load must be logged and must leave no half-built
// state behind: no enclosure object and no entries.
TEST_F(EnclosureRecord, AnUnreadableRecordLeavesTheEnclosureAsItWas) {
    Enclosure& home = MakeScene();
    home.LoadEnclosureFromDisk(Guid::NewGuid());
    EXPECT_TRUE(log.Contains("ERROR: Could not load enclosure data with GUID "));
    EXPECT_EQ(home.GetEnclosureObject(), nullptr);
    EXPECT_TRUE(home.enclosureMetaData.items.empty());
}

TEST_F(EnclosureRecord, CleanUpFreesItemsWithoutEntryAndSavesOnce) {
    Enclosure& home = MakeScene();
    home.CreateInitialEnclosure("enclosure_basic", Guid());
    const Guid guid = home.enclosureMetaData.enclosureGUID();
    for (int i = 0; i < 2; ++i) {
        EnclosureInventory::Instance stray;
        inventory.AddItem("item_ball", Guid(), stray);
        // The field is set directly to create the mismatch. AddPlaygroundItem would also have made
        // an entry in the record, and then there would be nothing to clean up.
        stray->containedInEnclosureGUID = guid;
    }
    // Earlier uploads are dropped so that the count below belongs to the clean-up alone.
    uploads.entries.clear();
    home.CleanupInventory();
    EXPECT_EQ(CountLogs("Inconsistent containing enclosure for item: item_ball"), 2);
    EXPECT_TRUE(log.Contains("Found inconsistent containing enclosure in 2 playground items."));
    // Both strays are handled in one pass with a single save at its end, not one save per stray.
    EXPECT_EQ(CountUploads("enclosure.dat"), 1);
    EXPECT_EQ(LastUpload("enclosure.dat")->priority, UploadPriority::Low);
    // Five instances named this enclosure before, 3 + 2 strays. The record decides who belongs, so
    // only the three with an entry remain.
    EXPECT_EQ(inventory.GetOwnedItemsInContainingEnclosure(guid).size(), 3u);
    uploads.entries.clear();
    // The second run finds nothing to free and must not save. A clean-up that saved regardless
    // would show up here as one upload.
    home.CleanupInventory();
    EXPECT_EQ(CountUploads("enclosure.dat"), 0);
}

TEST_F(EnclosureRecord, LiveCountsOnlyAndTheBarRemovalNoLongerCounts) {
    Enclosure& home = MakeScene();
    home.CreateInitialEnclosure("enclosure_basic", Guid());
    EXPECT_EQ(home.CountItemsInEnclosure("item_ball"), 1);
    PlaygroundItemContainer* ball = nullptr;
    for (const auto& entry : home.enclosureMetaData.items)
        if (entry.itemSKU == "item_ball") ball = Enclosure::ItemContainer(entry);
    ASSERT_TRUE(ball);
    // With all three flags false the entry goes and the containing GUID is emptied, but the
    // container object lives on. That is why the ball can still be read below and handed back to
    // AddPlaygroundItem.
    home.RemovePlaygroundItem(*ball, false, false, false);
    EXPECT_EQ(home.CountItemsInEnclosure("item_ball"), 0);
    EXPECT_EQ(home.enclosureMetaData.items.size(), 2u);
    EXPECT_TRUE(ball->ownedInstance()->ContainedInEnclosureGUID().IsEmpty());
    // Put back from the bar: counted again, nothing saved.
    uploads.entries.clear();
    home.AddPlaygroundItem(*ball);
    EXPECT_EQ(home.CountItemsInEnclosure("item_ball"), 1);
    EXPECT_EQ(CountUploads("enclosure.dat"), 0);
}

// Adding or removing an owned item saves at Medium, while adding a transient one saves at Low. The
// flag passed as true in each of these calls is what asks for the save; other tests pass false.
TEST_F(EnclosureRecord, AddingAndRemovingSaveWithTheirPriorities) {
    Enclosure& home = MakeScene();
    home.CreateInitialEnclosure("enclosure_basic", Guid());
    EnclosureInventory::Instance bought;
    inventory.AddItem("item_ball", Guid(), bought);
    uploads.entries.clear();
    EnclosureItem* entry = home.AddPlaygroundItem(bought, Vector3(10, 10, 0), true);
    ASSERT_TRUE(entry);
    EXPECT_EQ(LastUpload("enclosure.dat")->priority, UploadPriority::Medium);
    EXPECT_EQ(bought->ContainedInEnclosureGUID(), home.enclosureMetaData.enclosureGUID());
    // Fetched before the next item is added, so that nothing below depends on the entry pointer
    // staying valid while the list changes.
    PlaygroundItemContainer* container = Enclosure::ItemContainer(*entry);
    home.AddTransientPlaygroundItem("item_coin", Vector3(0, 0, 0), true);
    EXPECT_EQ(LastUpload("enclosure.dat")->priority, UploadPriority::Low);
    uploads.entries.clear();
    // With all three flags true the removal saves and also takes the instance out of the
    // inventory, so the lookup by GUID finds nothing. Of the two balls, the model's own and the
    // bought one, the model's remains.
    home.RemovePlaygroundItem(*container, true, true, true);
    EXPECT_EQ(LastUpload("enclosure.dat")->priority, UploadPriority::Medium);
    EXPECT_FALSE(inventory.GetOwnedInstanceByGUID(bought->guid));
    EXPECT_EQ(home.CountItemsInEnclosure("item_ball"), 1);
}

// Each of the two removal methods accepts the wrong kind of container, logs it and still gets the
// item removed. So the coins go from 1 to 0 and the beds from 2 to 1, although both calls were
// misdirected.
TEST_F(EnclosureRecord, MisdirectedRemovalsAreLoggedAndRedirected) {
    Enclosure& home = MakeScene();
    home.CreateInitialEnclosure("enclosure_basic", Guid());
    PlaygroundItemContainer* coin = home.AddTransientPlaygroundItem("item_coin", Vector3(0, 0, 0), false);
    ASSERT_TRUE(coin);
    home.RemovePlaygroundItem(*coin, false, false, false);
    EXPECT_TRUE(
        log.Contains("Use RemoveTransientPlaygroundItem for PlaygroundItemContainers that do not have an "
                     "ownedInstance (item sku is item_coin)"));
    EXPECT_EQ(home.CountItemsInEnclosure("item_coin"), 0);
    PlaygroundItemContainer* bed = Enclosure::ItemContainer(home.enclosureMetaData.items.front());
    home.RemoveTransientPlaygroundItem(*bed, false);
    EXPECT_TRUE(
        log.Contains("Use RemovePlaygroundItem for items that have an ownedInstance (item sku is "
                     "item_amoebabed)"));
    EXPECT_EQ(home.CountItemsInEnclosure("item_amoebabed"), 1);
}

// ---- Listeners

TEST_F(EnclosureRecord, SubclassQueriesButExactClassListeners) {
    Enclosure& home = MakeScene();
    home.CreateInitialEnclosure("enclosure_basic", Guid());
    RecordingListener food, pellets, any;
    home.AddChangeListener<FoodItem>(food, Enclosure::ChangeListenerType::ItemAdded);
    home.AddChangeListener<FoodCapsuleItem>(pellets, Enclosure::ChangeListenerType::ItemAdded);
    home.AddChangeListener<FoodCapsuleItem>(pellets, Enclosure::ChangeListenerType::ItemAdded);  // kept once
    // Registered without a type, so it hears of items whatever their class.
    home.AddChangeListener(any, Enclosure::ChangeListenerType::ItemAdded);
    home.AddTransientPlaygroundItem("item_foodcapsule", Vector3(0, 0, 0), false);
    // A pellet is a playground item of its own, not a food.
    EXPECT_EQ(home.GetItemsInEnclosure<FoodItem>().size(), 0u);
    EXPECT_EQ(home.GetItemsInEnclosure<FoodCapsuleItem>().size(), 1u);
    // A query for the base class also returns subclasses: the model's three items plus the pellet
    // make 4. Listeners differ, since one registered for a type is told only about exactly that
    // class.
    EXPECT_EQ(home.GetItemsInEnclosure<PlaygroundItem>().size(), 4u);
    EXPECT_TRUE(food.heard.empty());
    EXPECT_EQ(pellets.heard.size(), 1u);
    EXPECT_EQ(any.heard.size(), 1u);
}

TEST_F(EnclosureRecord, ListenersAreToldInOrderAndRemovedEverywhere) {
    Enclosure& home = MakeScene();
    home.CreateInitialEnclosure("enclosure_basic", Guid());
    std::vector<std::string> order;
    RecordingListener first, second;
    first.onHeard = [&] { order.push_back("first"); };
    second.onHeard = [&] { order.push_back("second"); };
    home.AddChangeListener<PooItem>(first, Enclosure::ChangeListenerType::ItemAdded);
    home.AddChangeListener(second, Enclosure::ChangeListenerType::ItemAdded);
    home.AddChangeListener(first, Enclosure::ChangeListenerType::ItemRemoved);
    home.AddTransientPlaygroundItem("item_poo", Vector3(0, 0, 0), false);
    // The untyped listener is told before the typed one, although it was registered later.
    // Registration order alone would have given first, second.
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
    // One call clears the listener from the typed list for additions and from the untyped list for
    // removals. Of the three registrations made above, only one is left.
    home.RemoveChangeListener(first);
    EXPECT_EQ(home.ListenerCount(), 1u);
    PlaygroundItemContainer* poo = Enclosure::ItemContainer(home.enclosureMetaData.items.back());
    home.RemoveTransientPlaygroundItem(*poo, true);
    // Still the one notice from the addition. The removal of the poo came after the listener had
    // left and must not reach it.
    EXPECT_EQ(first.heard.size(), 1u);
}

// The first listener takes itself out and adds another in the middle of a notice. The enclosure
// must therefore not walk its live list: the erased entry could make it skip the next listener or
// use an invalid iterator.
TEST_F(EnclosureRecord, AListenerMayChangeTheListsWhileItIsTold) {
    Enclosure& home = MakeScene();
    home.CreateInitialEnclosure("enclosure_basic", Guid());
    RecordingListener leaving, late, stays;
    leaving.onHeard = [&] {
        home.RemoveChangeListener(leaving);
        home.AddChangeListener(late, Enclosure::ChangeListenerType::ItemAdded);
    };
    home.AddChangeListener(leaving, Enclosure::ChangeListenerType::ItemAdded);
    home.AddChangeListener(stays, Enclosure::ChangeListenerType::ItemAdded);
    home.AddTransientPlaygroundItem("item_poo", Vector3(0, 0, 0), false);
    EXPECT_EQ(leaving.heard.size(), 1u);
    // Told exactly once, though the listener before it in the list was removed during the same
    // notice.
    EXPECT_EQ(stays.heard.size(), 1u);
    EXPECT_TRUE(late.heard.empty());  // it joined after this notice began
    // The second notice shows the changed lists: the one that left hears nothing more, and the
    // late one gets its first.
    home.AddTransientPlaygroundItem("item_poo", Vector3(0, 0, 0), false);
    EXPECT_EQ(leaving.heard.size(), 1u);
    EXPECT_EQ(late.heard.size(), 1u);
}

// A listener that is a scene component.
class ComponentListener final : public engine::Component, public Enclosure::ChangeListener {
public:
    void EnclosureChanged(Enclosure::ChangeListenerType, PlaygroundItem*) override { ++heard; }
    // Static, so that the count can still be read once the component is destroyed. It is shared by
    // the whole test process, so a test has to set it to 0 first.
    static inline int heard = 0;
};

TEST_F(EnclosureRecord, ADestroyedListenerIsSkipped) {
    Enclosure& home = MakeScene();
    home.CreateInitialEnclosure("enclosure_basic", Guid());
    auto& object = engine::GameObject::Create("Listener");
    auto& listener = object.AddComponent<ComponentListener>();
    ComponentListener::heard = 0;
    home.AddChangeListener(listener, Enclosure::ChangeListenerType::ItemAdded);
    home.AddTransientPlaygroundItem("item_poo", Vector3(0, 0, 0), false);
    EXPECT_EQ(ComponentListener::heard, 1);
    // The component is destroyed without being unregistered. The enclosure has to notice that it
    // is gone and skip it; calling it would use a dead object.
    engine::DestroyImmediate(object);
    home.AddTransientPlaygroundItem("item_poo", Vector3(0, 0, 0), false);
    EXPECT_EQ(ComponentListener::heard, 1);
}

// ---- Random spots

TEST_F(EnclosureRecord, NoColliderFailsAtOnce) {
    Enclosure& home = MakeScene();
    home.CreateInitialEnclosure("enclosure_basic", Guid());
    auto& object = engine::GameObject::Create("Bare", &home.transform());
    auto& item = object.AddComponent<PlaygroundItem>();
    // A fixed seed makes the numbers repeatable. If the search had drawn even one number, the
    // value taken afterwards would be a later one of the sequence and would not match the first
    // value after seeding again.
    engine::Random::InitState(7);
    // Starts with ones so that the zero checked below must have been written by the call: a failed
    // search resets the position and does not leave the old one.
    Vector3 at(1, 1, 1);
    EXPECT_FALSE(home.FindRandomLocationForItem(item, at));
    EXPECT_EQ(at, Vector3(0.0f));
    EXPECT_TRUE(log.Contains("No collider component found on item to determine size: "));
    // No spot was drawn.
    const float next = engine::Random::value();
    engine::Random::InitState(7);
    EXPECT_EQ(engine::Random::value(), next);
}

TEST_F(EnclosureRecord, ACrowdedEnclosureFailsAfterExactlyFiftySpots) {
    Enclosure& home = MakeScene();
    home.CreateInitialEnclosure("enclosure_basic", Guid());
    // One big box over the whole inside.
    auto& cover = engine::GameObject::Create("Cover", &home.transform());
    // The cover has to be on the layer of the playground items to count as something in the way.
    // At 1000 by 1000 it is far larger than the inside, so no spot can be free.
    cover.setLayer(GlobalLayers::PlaygroundItemLayer());
    cover.AddComponent<engine::BoxCollider2D>().setSize({1000, 1000});
    // Brings the new collider into the physics world at once, since no frame is stepped between
    // creating it and the search.
    engine::Physics2D::SyncTransforms();
    PlaygroundItemContainer* ball = Enclosure::ItemContainer(home.enclosureMetaData.items.back());
    engine::Random::InitState(9);
    Vector3 at;
    EXPECT_FALSE(home.FindRandomLocationForItem(*ball->playgroundItem.get(), at));
    EXPECT_TRUE(log.Contains("Could not find random location for item_ball"));
    const float next = engine::Random::value();
    engine::Random::InitState(9);
    // Each spot uses two random numbers, so fifty spots use 50 * 2 = 100. After skipping 100
    // values from the same seed the next one must match; 49 or 51 tries would be off by two.
    for (int i = 0; i < 100; ++i) engine::Random::value();
    EXPECT_EQ(engine::Random::value(), next);
}

TEST_F(EnclosureRecord, FoundSpotsKeepThePadding) {
    Enclosure& home = MakeScene();
    home.CreateInitialEnclosure("enclosure_basic", Guid());
    PlaygroundItemContainer* ball = Enclosure::ItemContainer(home.enclosureMetaData.items.back());
    // The limits below are worked out for this width, so the test stops here if the walls of the
    // scene are different.
    ASSERT_EQ(walls->InnerWidth(), 240.0f);
    const float size = 12.0f;
    // The spots are random, so one good result would prove little; forty are drawn and each must
    // keep the limits.
    for (int i = 0; i < 40; ++i) {
        Vector3 at;
        ASSERT_TRUE(home.FindRandomLocationForItem(*ball->playgroundItem.get(), at));
        EXPECT_EQ(at.z, 0.0f);
        // Half of what is left beside the ball, less 20 of padding: (240 - 12) / 2 - 20 = 94 for
        // x, and (180 - 12) / 2 - 20 = 64 for y.
        EXPECT_LE(std::abs(at.x), (240.0f - size) / 2 - 20);
        EXPECT_LE(std::abs(at.y), (180.0f - size) / 2 - 20);
    }
}

// ---- Saving and the last enclosure shown

TEST_F(EnclosureRecord, TheLastEnclosureShownIsRemembered) {
    EXPECT_TRUE(Enclosure::GetLastEnclosureDisplayed().IsEmpty());
    Enclosure& home = MakeScene();
    home.CreateInitialEnclosure("enclosure_basic", Guid());
    home.SetAsLastEnclosureDisplayed();
    EXPECT_EQ(Enclosure::GetLastEnclosureDisplayed(), home.enclosureMetaData.enclosureGUID());
    // The preference is plain text. Text that does not parse as a GUID must count as no enclosure
    // shown.
    engine::Preferences::SetString("lastenclosuredisplayed", "not a guid");
    EXPECT_TRUE(Enclosure::GetLastEnclosureDisplayed().IsEmpty());
}

TEST_F(EnclosureRecord, ATemporaryEnclosureNeverSaves) {
    Enclosure& home = MakeScene(true, true);
    EXPECT_TRUE(home.temporaryEnclosure);
    home.SaveEnclosure(true, UploadPriority::High);
    home.SetAsLastEnclosureDisplayed();
    // Flushed before counting, so that a save which was merely waiting would still be seen. Not
    // even High priority gets a temporary enclosure saved.
    AmoebaFile::FlushPendingSaves();
    EXPECT_EQ(CountUploads("enclosure.dat"), 0);
    EXPECT_FALSE(engine::Preferences::HasKey("lastenclosuredisplayed"));
}

// Both files have to be saved. If only the group were written, the stored enclosure would not name
// it, and the amoeba's group could not be found from the enclosure after a restart.
TEST_F(EnclosureRecord, AnAmoebaJoinsTheGroupAndNamesTheEnclosure) {
    Enclosure& home = MakeScene();
    home.CreateInitialEnclosure("enclosure_basic", Guid());
    uploads.entries.clear();
    home.AddAmoebaToEnclosureGroup(Guid::NewGuid(), true);
    ASSERT_TRUE(home.amoebaGroup());
    EXPECT_EQ(home.enclosureMetaData.amoebaGroupGUID, home.amoebaGroup()->amoebaGroupRawValues.groupGUID);
    EXPECT_EQ(LastUpload("enclosure.dat")->priority, UploadPriority::High);
    EXPECT_EQ(LastUpload("group.dat")->priority, UploadPriority::High);
}

}  // namespace
