// Deletes, moves, listings and tests of stored data.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "storage_fixture.h"

namespace {

using engine::Files;
using engine::Guid;

// Tests lay out files under Root() by hand, call one AmoebaFile function, then check both what is
// left on disk and what reached the upload queue through Queued().
class AmoebaFileDelete : public StorageTest {
protected:
    // WriteAllText has to make missing parent folders, since most paths given here lie in folders
    // nobody created. A failed ASSERT_TRUE leaves only Touch: the test is marked failed, but its
    // body runs on.
    void Touch(const std::string& path) { ASSERT_TRUE(Files::WriteAllText(path, "x")); }
    std::string AmoebaFolder(const Guid& guid) const { return Root() + "/amoebas/" + guid.ToString(); }
};

// The guid is new, so no folder exists for it, and the server deletes must not depend on finding
// one.
TEST_F(AmoebaFileDelete, DeletingAnAmoebaQueuesItsElevenServerDeletesEvenWithoutAFolder) {
    Guid amoeba = Guid::NewGuid();
    AmoebaFile::DeleteAmoebaFromDisk(amoeba, UploadPriority::High);
    ASSERT_EQ(Queued().size(), 11u);
    std::vector<std::string> files;
    for (const auto& e : Queued()) {
        EXPECT_FALSE(e.update);
        EXPECT_EQ(e.priority, UploadPriority::High);
        EXPECT_EQ(e.guidDirectory, amoeba.ToString());
        files.push_back(e.fileName);
    }
    // Compared as a vector, so the order counts as well as the names. A file added to an amoeba
    // changes this list and the counts of 11 in the other tests.
    EXPECT_EQ(files,
              (std::vector<std::string>{"genetics.dat", "traits.dat", "structure.dat", "exploration.dat",
                                        "spherestate.dat", "skills.dat", "states.dat", "amoebasnapshots.dat",
                                        "family.dat", "exposureactive.dat", "exposureinactive.dat"}));
}

// The priority decides nothing about the disk: the folder goes even with Never, and the entries
// still reach the queue carrying that priority.
TEST_F(AmoebaFileDelete, DeletingWithNeverHandsTheDeletesOnAsNeverAndDeletesTheFolder) {
    Guid amoeba = Guid::NewGuid();
    Touch(AmoebaFolder(amoeba) + "/states.dat");
    AmoebaFile::DeleteAmoebaFromDisk(amoeba, UploadPriority::Never);
    ASSERT_EQ(Queued().size(), 11u);  // the upload queue drops them
    for (const auto& e : Queued()) EXPECT_EQ(e.priority, UploadPriority::Never) << e.fileName;
    EXPECT_FALSE(Files::DirectoryExists(AmoebaFolder(amoeba)));
}

// The tests fill this by position, as in {guid, true}, so itemGUID must stay before removable.
struct FakeEnclosureItem {
    static constexpr std::string_view RecordClassName = "Enclosure+EnclosureItem";
    Guid itemGUID;
    bool removable = false;
    template <class V>
    void VisitFields(V& v) {
        v.Field("itemGUID", itemGUID);
        v.Field("removable", removable);
    }
};

// SetUp saves this record and DeleteEnclosureFromDisk takes the type as its template argument, so
// the delete can be tested without the game's own enclosure class. It leads the delete to the
// group and the items.
struct FakeEnclosure {
    static constexpr std::string_view RecordClassName = "Enclosure+EnclosureMetaData";
    int32_t versionCode = 1;
    Guid amoebaGroupGUID;
    std::vector<FakeEnclosureItem> items;
    template <class V>
    void VisitFields(V& v) {
        v.Field("versionCode", versionCode);
        v.Field("amoebaGroupGUID", amoebaGroupGUID);
        v.Field("items", items);
    }
};

// Answers from the owned set and writes down the calls that change something. ReturnToInventory
// only notes the guid and does not add it to owned.
struct FakeInventory : InventoryLink {
    std::set<Guid> owned;
    std::vector<Guid> removed, returned;
    // Notes every request, also for an item it does not own, but returns true only when the guid
    // was in owned. As the guid is erased, a second request for it returns false.
    bool RemoveItemByGUID(const Guid& item) override {
        removed.push_back(item);
        return owned.erase(item) > 0;
    }
    bool HasOwnedInstance(const Guid& item) override { return owned.contains(item); }
    void ReturnToInventory(const Guid& item) override { returned.push_back(item); }
};

// One enclosure on disk with a group of two amoebas and three items that differ in two ways: item
// 0 is removable and owned, item 1 is fixed and owned, item 2 is removable but not owned.
class EnclosureDelete : public AmoebaFileDelete {
protected:
    void SetUp() override {
        AmoebaFileDelete::SetUp();
        AmoebaFile::SetInventoryLink(&inventory);
        group.groupGUID = Guid::NewGuid();
        group.amoebaGUIDs = {Guid::NewGuid(), Guid::NewGuid()};
        for (const Guid& a : group.amoebaGUIDs) Touch(AmoebaFolder(a) + "/states.dat");
        ASSERT_TRUE(AmoebaFile::SaveAmoebaGroup(group, UploadPriority::Never));
        record.amoebaGroupGUID = group.groupGUID;
        record.items = {{Guid::NewGuid(), true}, {Guid::NewGuid(), false}, {Guid::NewGuid(), true}};
        // The third item is left out, so HasOwnedInstance answers false for it although its state
        // folder exists.
        inventory.owned = {record.items[0].itemGUID, record.items[1].itemGUID};
        for (const auto& item : record.items)
            Touch(Root() + "/itemstates/" + item.itemGUID.ToString() + "/itemstate.dat");
        ASSERT_TRUE(AmoebaFile::SaveOwnedRecord(record, "enclosures", enclosure, "enclosure.dat",
                                                UploadPriority::Never));
        // Saves made with Never still leave entries in the queue. Clearing them here lets the
        // tests count only what the delete adds.
        queue->entries.clear();
    }
    void TearDown() override {
        // The link was given the address of a member of this fixture, so it is taken away before
        // the fixture is destroyed.
        AmoebaFile::SetInventoryLink(nullptr);
        AmoebaFileDelete::TearDown();
    }
    // The index is the position in record.items. It looks for the item's folder, not for the state
    // file inside it.
    bool ItemStateExists(size_t i) const {
        return Files::DirectoryExists(Root() + "/itemstates/" + record.items[i].itemGUID.ToString());
    }

    FakeInventory inventory;
    AmoebaGroupValues group;
    FakeEnclosure record;
    Guid enclosure = Guid::NewGuid();
};

// Item 0 goes back to the inventory and keeps its state, while item 1 cannot be taken out and
// loses it. The group record is deleted although its amoebas stay.
TEST_F(EnclosureDelete, KeepingItemsAndAmoebasReturnsRemovableItemsAndDeletesFixedOnes) {
    EXPECT_TRUE(
        AmoebaFile::DeleteEnclosureFromDisk<FakeEnclosure>(enclosure, UploadPriority::High, false, false));
    EXPECT_EQ(inventory.returned, std::vector<Guid>{record.items[0].itemGUID});
    EXPECT_TRUE(ItemStateExists(0));
    EXPECT_FALSE(ItemStateExists(1));
    EXPECT_TRUE(ItemStateExists(2));  // no owned instance: skipped
    EXPECT_FALSE(Files::DirectoryExists(Root() + "/groups/" + group.groupGUID.ToString()));
    for (const Guid& a : group.amoebaGUIDs) EXPECT_TRUE(Files::DirectoryExists(AmoebaFolder(a)));
    EXPECT_FALSE(AmoebaFile::EnclosureInfoExists(enclosure));
    // size() is unsigned, so with fewer than two entries the index size() - 2 below would wrap
    // around. The two are looked up from the end because the entries for the group and the item
    // come before them.
    ASSERT_GE(Queued().size(), 2u);
    EXPECT_EQ(Queued()[Queued().size() - 2].fileName, "enclosure.dat");
    EXPECT_EQ(Queued().back().fileName, "enclosureshape.dat");
}

TEST_F(EnclosureDelete, DeletingEverythingTakesAmoebasAndItems) {
    EXPECT_TRUE(
        AmoebaFile::DeleteEnclosureFromDisk<FakeEnclosure>(enclosure, UploadPriority::High, true, true));
    EXPECT_FALSE(ItemStateExists(0));
    EXPECT_FALSE(ItemStateExists(1));
    for (const Guid& a : group.amoebaGUIDs) EXPECT_FALSE(Files::DirectoryExists(AmoebaFolder(a)));
    // That is 22 + 1 + 2 + 2 = 27. Item 2 adds nothing, as it has no owned instance.
    EXPECT_EQ(Queued().size(), 11u * 2 + 1 + 2 + 2);  // amoebas, group, two item states, enclosure files
}

// Without a folder there is no record to lead to a group or items, so only the enclosure's own
// guid is taken from the inventory. That guid is not in owned, so RemoveItemByGUID returns false,
// yet the delete still reports true.
TEST_F(EnclosureDelete, AMissingFolderOnlyRemovesTheOwnedItem) {
    Guid missing = Guid::NewGuid();
    EXPECT_TRUE(
        AmoebaFile::DeleteEnclosureFromDisk<FakeEnclosure>(missing, UploadPriority::High, true, true));
    EXPECT_EQ(inventory.removed, std::vector<Guid>{missing});
    EXPECT_TRUE(Queued().empty());
}

// SetInventoryLink(nullptr) is not called here: destroying the inventory must end the link by
// itself. The item's folder must still be deleted with no inventory to ask.
TEST_F(AmoebaFileDelete, AnInventoryThatGoesAwayIsNoLongerAsked) {
    auto inventory = std::make_unique<FakeInventory>();
    AmoebaFile::SetInventoryLink(inventory.get());
    inventory.reset();
    Guid item = Guid::NewGuid();
    Touch(Root() + "/itemstates/" + item.ToString() + "/itemstate.dat");
    AmoebaFile::DeletePlaygroundItemFromDisk(item, UploadPriority::Low);
    EXPECT_FALSE(Files::DirectoryExists(Root() + "/itemstates/" + item.ToString()));
}

// Written by position as Microbe{1, "m"}, so versionCode must stay first. The tests of pending
// deletions use it as their record type too.
struct Microbe {
    static constexpr std::string_view RecordClassName = "Microbe+MicrobeData";
    int32_t versionCode = 1;
    std::string name;
    template <class V>
    void VisitFields(V& v) {
        v.Field("versionCode", versionCode);
        v.Field("name", name);
    }
};

// The second file has a microbe's name but holds a whole record of another class. Loading drops
// such a file from the disk, whereas bytes that cannot be decoded are kept under another name, as
// the next test shows.
TEST_F(AmoebaFileDelete, UnloadableMicrobesAreDroppedAndMissingOnesReported) {
    Guid scope = Guid::NewGuid();
    Guid good = Guid::NewGuid(), other = Guid::NewGuid();
    ASSERT_TRUE(AmoebaFile::SaveOwnedRecord(Microbe{1, "m"}, "microscopes", scope,
                                            AmoebaFile::MicrobeFileName(good), UploadPriority::Never));
    ASSERT_TRUE(AmoebaFile::SaveOwnedRecord(AmoebaGroupValues{}, "microscopes", scope,
                                            AmoebaFile::MicrobeFileName(other), UploadPriority::Never));
    auto microbes = AmoebaFile::LoadAllMicroscopeMicrobes<Microbe>(scope);
    ASSERT_EQ(microbes.size(), 1u);
    EXPECT_EQ(microbes[0].name, "m");
    EXPECT_TRUE(log.Contains("Deleting unloadable microbe: " + AmoebaFile::MicrobeFileName(other)));
    EXPECT_FALSE(OnDisk(
        AmoebaFile::GetDataFilePath("microscopes", scope.ToString(), AmoebaFile::MicrobeFileName(other))));

    // The load above already removed this file, so the delete finds nothing and only logs that.
    AmoebaFile::DeleteMicroscopeMicrobe(scope, other);
    EXPECT_TRUE(
        log.Contains("Microbe data file for deletion does not exist: " + AmoebaFile::MicrobeFileName(other)));
    AmoebaFile::DeleteMicroscopeMicrobe(scope, good);
    EXPECT_TRUE(AmoebaFile::LoadAllMicroscopeMicrobes<Microbe>(scope).empty());
    EXPECT_TRUE(AmoebaFile::LoadAllMicroscopeMicrobes<Microbe>(Guid::NewGuid()).empty());
}

TEST_F(AmoebaFileDelete, ADamagedMicrobeIsSetAsideAndSaidSo) {
    Guid scope = Guid::NewGuid(), damaged = Guid::NewGuid();
    std::string name = AmoebaFile::MicrobeFileName(damaged);
    std::string folder = Root() + "/microscopes/" + scope.ToString();
    ASSERT_TRUE(Files::WriteAllBytes(folder + "/" + name, std::vector<uint8_t>{0x00, 0x01, 0xFF}));
    EXPECT_TRUE(AmoebaFile::LoadAllMicroscopeMicrobes<Microbe>(scope).empty());
    EXPECT_TRUE(log.Contains("Set aside unloadable microbe: " + name));
    EXPECT_FALSE(log.Contains("Deleting unloadable microbe"));
    EXPECT_FALSE(log.Contains("Error deleting unloadable microbe"));
    // The file is renamed in its own folder rather than deleted: its old name followed by
    // ".corrupt-" and a suffix that the test leaves open.
    EXPECT_EQ(FilesStartingWith(folder, name + ".corrupt-").size(), 1u);
}

TEST_F(AmoebaFileDelete, PendingDeletionsAndOwnedFilesAreListed) {
    EXPECT_TRUE(AmoebaFile::LoadDeleteItems<Microbe>().empty());
    ASSERT_TRUE(AmoebaFile::SaveObjectToDisk(Microbe{1, "a"}, "inventorydelete", "", "g1.dat",
                                             UploadPriority::Never));
    ASSERT_TRUE(AmoebaFile::SaveObjectToDisk(AmoebaGroupValues{}, "inventorydelete", "", "g2.dat",
                                             UploadPriority::Never));
    // Two files are there but one is counted, as g2.dat holds a record of another class.
    EXPECT_EQ(AmoebaFile::LoadDeleteItems<Microbe>().size(), 1u);
    AmoebaFile::DeleteDeleteItemFromDisk("g1");
    EXPECT_TRUE(AmoebaFile::LoadDeleteItems<Microbe>().empty());

    Touch(Root() + "/inventory/i1.dat");
    Touch(Root() + "/inventory/i2.dat");
    EXPECT_EQ(AmoebaFile::GetInventoryOwnedItemsFiles(), (std::vector<std::string>{"i1.dat", "i2.dat"}));
    // The two calls take different names for the same kind of file: this one the file name with
    // its ending, the next one the bare id.
    AmoebaFile::DeleteOwnedItemFile("i1.dat");
    EXPECT_TRUE(AmoebaFile::DeleteOwnedInstanceFromDisk("i2"));
    EXPECT_TRUE(AmoebaFile::GetInventoryOwnedItemsFiles().empty());
}

TEST_F(AmoebaFileDelete, MessageIdsSortByValueWithTiesByText) {
    for (const char* id : {"10", "9", "100", "abc", "0", "007"})
        Touch(Root() + "/readmessages/" + std::string(id) + ".dat");
    // "abc" is no number and counts as 0, so it ties with "0" and the text puts "0" first. "007"
    // counts as 7 and comes before "9". Sorting by text alone would put "10" and "100" before "9".
    EXPECT_EQ(AmoebaFile::LoadMessageIDs(AmoebaFile::MessageTypes::ReadMessage),
              (std::vector<std::string>{"0", "abc", "007", "9", "10", "100"}));
    EXPECT_TRUE(AmoebaFile::LoadMessageIDs(AmoebaFile::MessageTypes::LocalMessage).empty());
    // Listing a kind of message that has no files gives an empty list and leaves its folder in
    // place.
    EXPECT_TRUE(Files::DirectoryExists(Root() + "/localmessages"));
}

TEST_F(AmoebaFileDelete, MessageFilesGoFromEveryFolder) {
    Touch(Root() + "/readmessages/5.dat");
    Touch(Root() + "/localmessages/5.dat");
    AmoebaFile::DeleteUserMessageFiles("5");
    EXPECT_TRUE(log.Contains("Deleting message: 5"));
    EXPECT_FALSE(OnDisk(Root() + "/readmessages/5.dat"));
    EXPECT_FALSE(OnDisk(Root() + "/localmessages/5.dat"));
    AmoebaFile::DeleteMessagesDirectory(AmoebaFile::MessageTypes::ReadMessage);
    EXPECT_FALSE(Files::DirectoryExists(Root() + "/readmessages"));
}

TEST_F(AmoebaFileDelete, SettingsAndClothesFiles) {
    Touch(Root() + "/userinfo/miniverivaduveduz.dat");
    // The file name is "mini", the game's name in lower case, then ".dat", so the capitals given
    // here must still find the file.
    AmoebaFile::DeleteMiniGameSettings("VeriVadUveduz");
    EXPECT_FALSE(OnDisk(Root() + "/userinfo/miniverivaduveduz.dat"));
    Touch(Root() + "/clothes/clothesgroups.dat");
    Touch(Root() + "/clothes/c.png");
    AmoebaFile::DeleteClothesGroups();
    EXPECT_FALSE(OnDisk(Root() + "/clothes/clothesgroups.dat"));
    EXPECT_TRUE(OnDisk(Root() + "/clothes/c.png"));
    AmoebaFile::DeleteAllClothesData();
    EXPECT_FALSE(Files::DirectoryExists(Root() + "/clothes"));
}

// Files in userinfo and update do not count as account data. Marking the directory as valid is
// enough for HasValidOrExistingAccountDirectory even while there is no such data.
TEST_F(AmoebaFileDelete, AccountDataIsWhatLiesOutsideTheBookkeepingFolders) {
    Touch(Root() + "/userinfo/generali.dat");
    Touch(Root() + "/update/upd_amoebas_x_states.dat__Low.dat");
    EXPECT_FALSE(AmoebaFile::NonInfoUserDiskDataExists("12345", LoginType::Facebook));
    EXPECT_FALSE(AmoebaFile::HasValidOrExistingAccountDirectory("12345", LoginType::Facebook));
    ASSERT_TRUE(AmoebaFile::MarkCurrentAccountDirectoryAsValid());
    EXPECT_TRUE(AmoebaFile::HasValidOrExistingAccountDirectory("", LoginType::None));

    Touch(Root() + "/amoebas/a/states.dat");
    EXPECT_TRUE(AmoebaFile::NonInfoUserDiskDataExists("12345", LoginType::Facebook));
    // With the amoebas gone, the loose file directly in the root is the only thing left that can
    // make the next answer true.
    Files::DeleteDirectory(Root() + "/amoebas", true);
    Touch(Root() + "/loose.dat");
    EXPECT_TRUE(AmoebaFile::NonInfoUserDiskDataExists("", LoginType::None));
    EXPECT_FALSE(AmoebaFile::NonInfoUserDiskDataExists("nobody", LoginType::Facebook));
}

TEST_F(AmoebaFileDelete, MovingAUserRootReplacesTheTargetOnlyWhenTheSourceIsThere) {
    // The device login has no id of its own here, and its root is the folder named 0 beside the
    // account's folder.
    std::string device = temp.path() + "/p2/0";
    Touch(device + "/amoebas/a/states.dat");
    Touch(Root() + "/userinfo/old.dat");

    // Equal roots: nothing happens.
    AmoebaFile::MoveUserDirectory("12345", LoginType::Facebook, "12345", LoginType::Facebook);
    EXPECT_TRUE(OnDisk(Root() + "/userinfo/old.dat"));

    // A missing source keeps the target.
    AmoebaFile::MoveUserDirectory("777", LoginType::Facebook, "12345", LoginType::Facebook);
    EXPECT_TRUE(OnDisk(Root() + "/userinfo/old.dat"));
    // The move is logged before the source is found missing, so this line does not mean that
    // anything was moved.
    EXPECT_TRUE(log.Contains("Moving directory from " + temp.path() + "/p2/777 to " + Root()));

    AmoebaFile::MoveUserDirectory("", LoginType::Device, "12345", LoginType::Facebook);
    EXPECT_FALSE(Files::DirectoryExists(device));
    EXPECT_TRUE(OnDisk(Root() + "/amoebas/a/states.dat"));
    // The target is replaced as a whole, not merged: a file that only the old target had is gone.
    EXPECT_FALSE(OnDisk(Root() + "/userinfo/old.dat"));
    EXPECT_EQ(Files::ListDirectories(temp.path() + "/p2").size(), 1u);  // nothing left aside
}

TEST_F(AmoebaFileDelete, UserRootsAreDeletedWhole) {
    Touch(Root() + "/amoebas/a/states.dat");
    AmoebaFile::DeleteUserDirectory("12345", LoginType::Facebook);
    EXPECT_FALSE(Files::DirectoryExists(Root()));
    Touch(Root() + "/x.dat");
    AmoebaFile::DeleteCurrentUserDirectory();
    EXPECT_FALSE(Files::DirectoryExists(Root()));
    // Deleting a whole root is local only. Unlike the delete of a single amoeba, it queues no
    // server deletes.
    EXPECT_TRUE(Queued().empty());
}

TEST_F(AmoebaFileDelete, TheModificationDateIgnoresTheFamilyFile) {
    Guid amoeba = Guid::NewGuid();
    EXPECT_FALSE(AmoebaFile::GetAmoebaModificationDate(amoeba.ToString()));
    Touch(AmoebaFolder(amoeba) + "/states.dat");
    auto date = AmoebaFile::GetAmoebaModificationDate(amoeba.ToString());
    ASSERT_TRUE(date);
    // The state file is set back 48 hours while family.dat is written now. If the family file
    // counted, the second date would be about now and not earlier than the first.
    std::filesystem::last_write_time(AmoebaFolder(amoeba) + "/states.dat",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
    Touch(AmoebaFolder(amoeba) + "/family.dat");
    auto older = AmoebaFile::GetAmoebaModificationDate(amoeba.ToString());
    ASSERT_TRUE(older);
    EXPECT_LT(*older, *date);
    EXPECT_TRUE(AmoebaFile::AmoebaInfoExists(amoeba.ToString()));
    // An empty id would give the path of the amoebas folder itself, which exists at this point, so
    // it has to be refused.
    EXPECT_FALSE(AmoebaFile::AmoebaInfoExists(""));
}

TEST_F(AmoebaFileDelete, DeletingAGroupAndAPlacedItem) {
    AmoebaGroupValues group;
    group.groupGUID = Guid::NewGuid();
    ASSERT_TRUE(AmoebaFile::SaveAmoebaGroup(group, UploadPriority::Never));
    // Drops the entry left by the save, so that the one counted below comes from the delete.
    queue->entries.clear();
    EXPECT_TRUE(AmoebaFile::DeleteGroupFromDisk(group.groupGUID, UploadPriority::Medium));
    EXPECT_FALSE(AmoebaFile::LoadAmoebaGroup(group.groupGUID));
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Queued()[0].fileName, "group.dat");

    Guid item = Guid::NewGuid();
    // The folder holds a file, but not the state file the server would know, so the folder is
    // deleted and the queue keeps only the group's entry.
    Touch(Root() + "/itemstates/" + item.ToString() + "/other.txt");
    AmoebaFile::DeletePlaygroundItemFromDisk(item, UploadPriority::Medium);
    EXPECT_FALSE(Files::DirectoryExists(Root() + "/itemstates/" + item.ToString()));
    EXPECT_EQ(Queued().size(), 1u);  // no itemstate.dat, no server delete
}

}  // namespace
