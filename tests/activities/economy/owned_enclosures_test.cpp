// The player's enclosures as the inventory lists them: every stored enclosure whose record and
// amoeba group load, in creation order either way; one that does not load is left out, logged,
// and stays on disk.

#include <gtest/gtest.h>

#include "../../base/storage/storage_fixture.h"
#include "activities/economy/inventory_manager.h"
#include "base/records/amoeba_group_values.h"

namespace {

class OwnedEnclosuresTest : public StorageTest {
protected:
    // Stores an enclosure made on that day, with a group of its own unless `withGroup` is false.
    engine::Guid Store(int day, bool withGroup = true) {
        AmoebaGroupValues group;
        group.groupGUID = engine::Guid::NewGuid();
        if (withGroup) {
            EXPECT_TRUE(AmoebaFile::SaveAmoebaGroup(group, UploadPriority::Never));
        }
        EnclosureMetaData meta;
        meta.setEnclosureGUID(engine::Guid::NewGuid());
        meta.creationDate = engine::DateTime(2026, 3, day, 12, 0, 0);
        meta.amoebaGroupGUID = group.groupGUID;
        EXPECT_TRUE(AmoebaFile::SaveEnclosureMetaData(meta, false, UploadPriority::Never));
        Settle();
        return meta.enclosureGUID();
    }
    static std::vector<engine::Guid> Guids(const std::vector<EnclosureMetaData>& list) {
        std::vector<engine::Guid> out;
        for (const auto& meta : list) out.push_back(meta.enclosureGUID());
        return out;
    }
    InventoryManager inventory;
};

TEST_F(OwnedEnclosuresTest, NoStoredEnclosureMeansNone) {
    EXPECT_TRUE(inventory.GetAllOwnedEnclosureMetaData(true, true).empty());
    EXPECT_FALSE(inventory.HasEnclosures());
}

TEST_F(OwnedEnclosuresTest, SortedByCreationDateEitherWay) {
    const engine::Guid middle = Store(10), oldest = Store(2), newest = Store(20);
    EXPECT_EQ(Guids(inventory.GetAllOwnedEnclosureMetaData(true, true)),
              (std::vector<engine::Guid>{newest, middle, oldest}));
    EXPECT_EQ(Guids(inventory.GetAllOwnedEnclosureMetaData(false, false)),
              (std::vector<engine::Guid>{oldest, middle, newest}));
    EXPECT_TRUE(inventory.HasEnclosures());
}

TEST_F(OwnedEnclosuresTest, AnEnclosureThatDoesNotLoadIsSkippedAndKept) {
    const engine::Guid good = Store(5);
    const engine::Guid groupless = Store(6, false);
    // A folder with a damaged record.
    const engine::Guid damaged = engine::Guid::NewGuid();
    const std::string damagedFolder = Root() + "/enclosures/" + damaged.ToString();
    ASSERT_TRUE(engine::Files::WriteAllText(damagedFolder + "/enclosure.dat", "not a record"));
    // A folder that is no enclosure's at all.
    ASSERT_TRUE(engine::Files::CreateDirectory(Root() + "/enclosures/notes"));

    EXPECT_EQ(Guids(inventory.GetAllOwnedEnclosureMetaData(true, true)), (std::vector<engine::Guid>{good}));
    EXPECT_TRUE(log.Contains("GUID: " + groupless.ToString() + ", data: True"));
    EXPECT_TRUE(log.Contains("GUID: " + damaged.ToString() + ", data: False"));
    // Nothing is deleted, so a passing read failure costs the player nothing.
    EXPECT_TRUE(AmoebaFile::EnclosureInfoExists(groupless));
    EXPECT_TRUE(engine::Files::DirectoryExists(damagedFolder));
}

}  // namespace
