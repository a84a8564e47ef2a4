// The items the player owns: adding with a charge, removing until the backend confirms, the
// start-up repairs and the enclosures as the inventory lists them.

#include <gtest/gtest.h>

#include "../../base/storage/storage_fixture.h"
#include "activities/economy/iap_manager.h"
#include "activities/economy/inventory_manager.h"
#include "base/records/amoeba_group_values.h"

namespace {

// Drives an inventory through adding, removing, reloading and listing, and checks both the objects
// in memory and the record files left on disk. The fixture links one inventory to AmoebaFile,
// which stores the instances, and the tests call Settle before they look for a file that an
// earlier step should have written or moved. A restart is played by building a second
// InventoryManager, filling its catalogue from the same table and loading the same folder. The
// catalogue has to be filled before items are added or loaded, because an SKU that is not in it is
// refused.
size_t Count(const engine::LogCapture& log, const std::string& text) {
    size_t count = 0;
    for (const auto& entry : log.entries())
        if (entry.message.find(text) != std::string::npos) ++count;
    return count;
}

// The first two lines form the header of twelve tab-separated columns, and empty cells must keep
// their tabs or the later values shift to the wrong column. The mug and the hat are in the
// catalogue but have a StoreCategory other than Digital, which is what the ownership test relies
// on.
const std::string kTable =
    "SKU\tMaxPerEnclosure\tBackendTag\tStoreCategory\tCategory\tTitle\tExtraGUIDs\tShowInStore\tStoreIcon\t"
    "AltTutorialIcon\tDescription\tTutorial\n"
    "item_ball\t\tSTOREITEM\tDigital\tToys\tBall\t\tY\t\t\t\t\n"
    "enclosure_basic\t\tSTOREITEM\tDigital\tEnclosures\tBasic\t\tN\t\t\t\t\n"
    "custom_expandenclosure\t\tSTOREITEM\tDigital\tCustom\tExpand\t\tY\t\t\t\t\n"
    "merch_mug\t\tSTOREITEM\tMerchandise\tMerchandise\tMug\t\tY\t\t\t\t\n"
    "clothes_hat\t\tSTOREITEM\tClothes\tClothes\tHat\t\tY\t\t\t\t\n";

class OwnedItemsTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        AmoebaFile::ConnectOwnedInstanceSaver();
        // Connects the saving of owned instances and then names the inventory they belong to.
        // Without this step a change such as SetContainedInEnclosureGUID in a test would have no
        // route to the disk.
        AmoebaFile::SetInventoryLink(&inventory);
        inventory.PopulateAvailable(kTable);
    }
    void TearDown() override {
        // AmoebaFile holds a plain pointer to a member of this fixture, so the link is cleared
        // before the fixture and its inventory are destroyed.
        AmoebaFile::SetInventoryLink(nullptr);
        StorageTest::TearDown();
    }
    std::string InventoryFile(const engine::Guid& guid) const {
        return Root() + "/inventory/" + guid.ToString() + ".dat";
    }
    // A removed item's record waits here under the same file name it had in the inventory folder,
    // until the backend confirms the removal.
    std::string DeleteFile(const engine::Guid& guid) const {
        return Root() + "/inventorydelete/" + guid.ToString() + ".dat";
    }
    // An enclosure stored on disk with its group, owned by the player.
    engine::Guid StoreEnclosure(int day) {
        // The group is saved first because the enclosure's record refers to it by GUID. The
        // inventory item then takes the enclosure's own GUID, and that shared GUID is how the
        // listing gets from an owned instance to the record on disk.
        AmoebaGroupValues group;
        group.groupGUID = engine::Guid::NewGuid();
        EXPECT_TRUE(AmoebaFile::SaveAmoebaGroup(group, UploadPriority::Never));
        EnclosureMetaData meta;
        meta.setEnclosureGUID(engine::Guid::NewGuid());
        // Just the day varies between enclosures, so the day passed in decides their order by
        // date.
        meta.creationDate = engine::DateTime(2026, 3, day, 12, 0, 0);
        meta.amoebaGroupGUID = group.groupGUID;
        EXPECT_TRUE(AmoebaFile::SaveEnclosureMetaData(meta, false, UploadPriority::Never));
        InventoryManager::Instance instance;
        EXPECT_EQ(inventory.AddItem("enclosure_basic", meta.enclosureGUID(), instance), InventoryError::None);
        Settle();
        return meta.enclosureGUID();
    }

    // Holds the balance that AddItemWithCost charges, although no test hands it to the inventory.
    // Declared before the inventory, it is constructed first and destroyed last.
    IAPManager iap;
    InventoryManager inventory;
};

TEST_F(OwnedItemsTest, ACostIsPaidFromTheBalanceOrRefused) {
    InventoryManager::Instance instance;
    // One coin short of the price. The refusal must leave no trace: the out parameter is null and
    // the item is not owned.
    iap.SetNumberOfCoins(99);
    EXPECT_EQ(inventory.AddItemWithCost("item_ball", 100, engine::Guid(), instance),
              InventoryError::NotEnoughCoins);
    EXPECT_EQ(instance, nullptr);
    EXPECT_FALSE(inventory.OwnsItemWithSKU("item_ball"));
    // A balance equal to the price is enough, and it ends at exactly 0.
    iap.SetNumberOfCoins(100);
    EXPECT_EQ(inventory.AddItemWithCost("item_ball", 100, engine::Guid(), instance), InventoryError::None);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(iap.NumberOfCoins(), 0);
    EXPECT_EQ(instance->buyCost, 100);
    Settle();
    EXPECT_TRUE(engine::Files::FileExists(InventoryFile(instance->guid)));
    const auto queued = Queued();
    // The upload queue names files rather than instances, so the entry is found by the GUID inside
    // its file name.
    const auto entry = std::find_if(queued.begin(), queued.end(), [&](const auto& e) {
        return e.fileName.find(instance->guid.ToString()) != std::string::npos;
    });
    ASSERT_NE(entry, queued.end());
    EXPECT_EQ(entry->priority, UploadPriority::High);
}

// A cost of -5 is taken as 0. If it were subtracted as it stands, the balance would rise from 7 to
// 12.
TEST_F(OwnedItemsTest, ANegativeCostChargesNothing) {
    InventoryManager::Instance instance;
    iap.SetNumberOfCoins(7);
    EXPECT_EQ(inventory.AddItemWithCost("item_ball", -5, engine::Guid(), instance), InventoryError::None);
    EXPECT_EQ(instance->buyCost, 0);
    EXPECT_EQ(iap.NumberOfCoins(), 7);
}

TEST_F(OwnedItemsTest, OnlyDigitalEntriesCanBeOwned) {
    InventoryManager::Instance instance;
    // The first two SKUs are in the catalogue but not digital, the third is not in it at all. All
    // three give the same error, whether added or bought, so a caller cannot tell the cases apart.
    for (const char* sku : {"merch_mug", "clothes_hat", "item_nothing"}) {
        EXPECT_EQ(inventory.AddItem(sku, engine::Guid(), instance), InventoryError::SKUDoesNotExist) << sku;
        EXPECT_EQ(inventory.BuyItem(sku, engine::Guid(), instance, 0), InventoryError::SKUDoesNotExist)
            << sku;
    }
    EXPECT_FALSE(inventory.HasInventory());
}

TEST_F(OwnedItemsTest, ARemovalIsKeptUntilTheBackendConfirmsIt) {
    InventoryManager::Instance instance;
    ASSERT_EQ(inventory.AddItem("item_ball", engine::Guid(), instance), InventoryError::None);
    const engine::Guid guid = instance->guid;
    EXPECT_TRUE(inventory.RemoveItemByGUID(guid));
    // The instance is marked rather than destroyed, so a holder of the pointer can still read it
    // and see that it is gone.
    EXPECT_TRUE(instance->deleted);
    EXPECT_FALSE(inventory.OwnsItemWithSKU("item_ball"));
    // The item's entry stays in its category after its last instance is removed. Ownership
    // therefore has to be asked through OwnsItemWithSKU and not read from the size of this list.
    EXPECT_EQ(inventory.GetOwnedItemsInCategory(InventoryItem::Category::Toys).size(), 1u);
    Settle();
    // The removal moves the record from the one folder to the other, so a restart before the
    // confirmation still knows what to tell the backend.
    EXPECT_FALSE(engine::Files::FileExists(InventoryFile(guid)));
    EXPECT_TRUE(engine::Files::FileExists(DeleteFile(guid)));
    // A late change to the removed instance writes nothing back.
    instance->SetConfigString("late=1");
    Settle();
    EXPECT_FALSE(engine::Files::FileExists(InventoryFile(guid)));

    // The next start lists it again and queues it again.
    InventoryManager restarted;
    // The link moves to the new inventory before it loads, as it would be the one in use after a
    // real restart.
    AmoebaFile::SetInventoryLink(&restarted);
    restarted.PopulateAvailable(kTable);
    // Taken before the load, so that the growth measured below comes from the load queuing the
    // removal again.
    const size_t queuedBefore = Queued().size();
    restarted.LoadFullInventoryFromDisk();
    ASSERT_EQ(restarted.deleteItemsFromServer.size(), 1u);
    EXPECT_EQ(restarted.deleteItemsFromServer[0].sku, "item_ball");
    EXPECT_GT(Queued().size(), queuedBefore);
    // The backend's confirmation ends the removal: the waiting entry and its file both go, and a
    // further removal by the same GUID finds nothing, returns false and logs it.
    restarted.InventoryItemDeletedOnServer(guid, engine::DateTime::Now());
    EXPECT_TRUE(restarted.deleteItemsFromServer.empty());
    EXPECT_FALSE(engine::Files::FileExists(DeleteFile(guid)));
    EXPECT_FALSE(restarted.RemoveItemByGUID(guid));
    EXPECT_TRUE(log.Contains("Could not remove item by GUID: " + guid.ToString()));
}

TEST_F(OwnedItemsTest, StartUpMendsOrphansAndDropsWhatDoesNotLoad) {
    InventoryManager::Instance placed, orphan, unknown;
    const engine::Guid enclosure = StoreEnclosure(1);
    ASSERT_EQ(inventory.AddItem("item_ball", engine::Guid(), placed), InventoryError::None);
    // This ball points at an enclosure that exists, so the repair must leave it alone. It is the
    // counterpart to the orphan below, whose enclosure GUID belongs to nothing.
    placed->SetContainedInEnclosureGUID(enclosure);
    ASSERT_EQ(inventory.AddItem("item_ball", engine::Guid(), orphan), InventoryError::None);
    orphan->SetContainedInEnclosureGUID(engine::Guid::NewGuid());
    // An item whose SKU has left the catalogue, and a file that is no record.
    ASSERT_TRUE(AmoebaFile::SaveOwnedInstance(
        SingleOwnedItemInstance(engine::DateTime::Now(), 0, engine::Guid(), "item_gone"), UploadPriority::Low,
        false));
    // The name has the same form as a real item's file, so it is the content alone that gives it
    // away.
    const std::string junk = Root() + "/inventory/" + engine::Guid::NewGuid().ToString() + ".dat";
    ASSERT_TRUE(engine::Files::WriteAllText(junk, "not a record"));
    Settle();

    InventoryManager restarted;
    restarted.PopulateAvailable(kTable);
    restarted.LoadFullInventoryFromDisk();
    Settle();
    EXPECT_EQ(restarted.GetOwnedInstanceByGUID(placed->guid)->ContainedInEnclosureGUID(), enclosure);
    // The orphan is kept and its enclosure GUID emptied, which returns the ball to the unplaced
    // items instead of leaving it in an enclosure nobody can open.
    auto mended = restarted.GetOwnedInstanceByGUID(orphan->guid);
    ASSERT_NE(mended, nullptr);
    EXPECT_TRUE(mended->ContainedInEnclosureGUID().IsEmpty());
    // The orphan is the one unplaced item: the other ball is placed, and the enclosure itself does
    // not count.
    EXPECT_EQ(restarted.GetOwnedItemsNotInEnclosure().size(), 1u);
    // An unknown SKU is not loaded, yet its file stays on disk and is among the four counted
    // below. The unreadable file, in contrast, is deleted.
    EXPECT_EQ(restarted.GetNumberOfOwnedItemsBySKU("item_gone"), 0);
    EXPECT_EQ(engine::Files::ListFiles(Root() + "/inventory", "*.dat").size(),
              4u);  // two balls, the enclosure, item_gone
    EXPECT_FALSE(engine::Files::FileExists(junk));
    // The mended ball now holds an empty enclosure GUID, but asking for the contents of the empty
    // GUID must not return it.
    EXPECT_TRUE(restarted.GetOwnedItemsInContainingEnclosure(engine::Guid()).empty());
}

TEST_F(OwnedItemsTest, EnclosuresAndCustomItemsAreNeverUnplaced) {
    InventoryManager::Instance instance;
    StoreEnclosure(1);
    ASSERT_EQ(inventory.AddItem("custom_expandenclosure", engine::Guid(), instance), InventoryError::None);
    // Neither the enclosure nor the custom item has a containing enclosure, so they are left out
    // by category and not by their GUID.
    EXPECT_TRUE(inventory.GetOwnedItemsNotInEnclosure().empty());
    EXPECT_TRUE(inventory.HasEnclosures());
    EXPECT_FALSE(InventoryManager::ShouldShowOwnedCountInStore(
        *inventory.GetInventoryItemBySKU("custom_expandenclosure")));
}

TEST_F(OwnedItemsTest, EnclosuresAreListedByCreationDate) {
    // The declarators run from left to right, so the enclosures are added on days 10, 2 and 20.
    // That is neither ascending nor descending, so the order of adding cannot pass for a sorted
    // list.
    const engine::Guid middle = StoreEnclosure(10), oldest = StoreEnclosure(2), newest = StoreEnclosure(20);
    auto guids = [](const std::vector<Enclosure::EnclosureMetaData>& list) {
        std::vector<engine::Guid> out;
        for (const auto& meta : list) out.push_back(meta.enclosureGUID());
        return out;
    };
    EXPECT_EQ(guids(inventory.GetAllOwnedEnclosureMetaData(true, true)),
              (std::vector<engine::Guid>{newest, middle, oldest}));
    EXPECT_EQ(guids(inventory.GetAllOwnedEnclosureMetaData(false, false)),
              (std::vector<engine::Guid>{oldest, middle, newest}));
}

TEST_F(OwnedItemsTest, AnUnreadableEnclosureIsKeptAndAMissingOneDeleted) {
    const engine::Guid good = StoreEnclosure(5);
    const engine::Guid damaged = StoreEnclosure(6);
    const engine::Guid missing = StoreEnclosure(7);
    const std::string damagedFile = Root() + "/enclosures/" + damaged.ToString() + "/enclosure.dat";
    // The file still exists but cannot be read, while the next line removes the other record
    // altogether. The two failures are treated differently: unreadable data may still be worth
    // keeping, a missing record leaves nothing to keep.
    ASSERT_TRUE(engine::Files::WriteAllText(damagedFile, "not a record"));
    ASSERT_TRUE(engine::Files::DeleteFile(Root() + "/enclosures/" + missing.ToString() + "/enclosure.dat"));

    // The listing itself does the loading and the clean-up, so calling it can change what the
    // player owns.
    auto listed = inventory.GetAllOwnedEnclosureMetaData(true, true);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].enclosureGUID(), good);
    // The damaged one stays owned and on disk (its record moved aside by the storage layer); the
    // missing one is gone from the inventory.
    EXPECT_NE(inventory.GetOwnedInstanceByGUID(damaged), nullptr);
    EXPECT_TRUE(engine::Files::DirectoryExists(Root() + "/enclosures/" + damaged.ToString()));
    EXPECT_EQ(inventory.GetOwnedInstanceByGUID(missing), nullptr);
    EXPECT_TRUE(log.Contains("ERROR: Deleting enclosure due to failed load, GUID: " + missing.ToString() +
                             ", data: False"));
    // Asked again, the damaged one is not logged a second time.
    const size_t logged = Count(log, "GUID: " + damaged.ToString());
    EXPECT_EQ(inventory.GetAllOwnedEnclosureMetaData(true, true).size(), 1u);
    EXPECT_NE(inventory.GetOwnedInstanceByGUID(damaged), nullptr);
    EXPECT_EQ(Count(log, "GUID: " + damaged.ToString()), logged);
    EXPECT_EQ(logged, 1u);
}

}  // namespace
