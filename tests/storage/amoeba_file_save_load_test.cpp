// The generic record save and load: names, queueing, override folders, failures, damaged files.

#include <gtest/gtest.h>

#include <any>

#include "storage_fixture.h"

namespace {

using engine::Files;
using engine::Guid;

// The record most tests save. VisitFields hands out references to the fields, so one list serves
// both writing and reading and the two cannot drift apart. RecordClassName is the name that
// appears in the upload queue as objectClass.
struct Tutorials {
    static constexpr std::string_view RecordClassName = "TutorialManager+TutorialsInfo";
    int32_t versionCode = 1;
    std::vector<std::string> seen;
    template <class V>
    void VisitFields(V& v) {
        v.Field("versionCode", versionCode);
        v.Field("seen", seen);
    }
};

// Has no versionCode, which a save reports in the log but accepts. It also serves as the class
// that is not registered for item states.
struct NoVersion {
    static constexpr std::string_view RecordClassName = "Test+NoVersion";
    int32_t count = 3;
    template <class V>
    void VisitFields(V& v) {
        v.Field("count", count);
    }
};

// The fixture supplies the account, the upload queue, the log and a temporary folder. Tests reset
// the account or the queue to see how a save behaves without it.
class AmoebaFileSaveLoad : public StorageTest {};

TEST_F(AmoebaFileSaveLoad, ANameWithoutExtensionIsSavedAndQueuedWithIt) {
    Tutorials t;
    t.seen = {"hint1"};
    // The name is given without an extension; ".dat" is added for the file and for the queue entry
    // alike. The load below leaves it out too and must reach the same file.
    ASSERT_TRUE(AmoebaFile::SaveObjectToDisk(t, "userinfo", "", "tutorials", UploadPriority::Low));
    EXPECT_TRUE(OnDisk(Root() + "/userinfo/tutorials.dat"));
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Queued()[0].fileName, "tutorials.dat");
    EXPECT_EQ(Queued()[0].guidDirectory, "");
    EXPECT_EQ(Queued()[0].objectClass, "TutorialManager+TutorialsInfo");
    auto back = AmoebaFile::LoadObjectFromDisk<Tutorials>("userinfo", "", "tutorials");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seen, t.seen);
}

TEST_F(AmoebaFileSaveLoad, ARecordWithoutVersionCodeIsSavedWithALog) {
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(NoVersion{}, "nv.dat", UploadPriority::Never));
    EXPECT_TRUE(log.Contains("No versionCode for object of type Test+NoVersion"));
    log.Clear();
    // A plain list is not a record class and has no versionCode to miss, so it is saved without a
    // log line. The log was cleared first so that the check for an empty one means something.
    ASSERT_TRUE(
        AmoebaFile::SaveUserInfoRecord(std::vector<int32_t>{1, 2}, "list.dat", UploadPriority::Never));
    EXPECT_TRUE(log.entries().empty());
    auto list = AmoebaFile::LoadUserInfoRecord<std::vector<int32_t>>("list.dat");
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (std::vector<int32_t>{1, 2}));
}

TEST_F(AmoebaFileSaveLoad, PriorityNeverWritesButQueuesNothing) {
    // Never concerns the upload alone; the local file is written as usual.
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(Tutorials{}, "tutorials.dat", UploadPriority::Never));
    EXPECT_TRUE(OnDisk(Root() + "/userinfo/tutorials.dat"));
    EXPECT_TRUE(Queued().empty());
}

TEST_F(AmoebaFileSaveLoad, ADeviceAccountIsNotMirrored) {
    // High would queue the file for other logins. A device login keeps it local, in folder 0 under
    // the data root.
    account->loginType = LoginType::Device;
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(Tutorials{}, "tutorials.dat", UploadPriority::High));
    EXPECT_TRUE(OnDisk(temp.path() + "/p2/0/userinfo/tutorials.dat"));
    EXPECT_TRUE(Queued().empty());
}

TEST_F(AmoebaFileSaveLoad, AnOverrideFolderWithoutLoginTypeUsesTheCurrentOneAndQueuesNothing) {
    // The override folder comes without a login type, so the current user's type is used. As that
    // is not Device, the folder name is taken as given and the file lands in staging55.
    ASSERT_TRUE(AmoebaFile::SaveObjectToDisk(Tutorials{}, "userinfo", "", "tutorials", UploadPriority::High,
                                             false, true, "staging55"));
    EXPECT_TRUE(
        log.Contains("ERROR: Must specify overrideUserLoginType in SaveObjectToDisk, using the current "
                     "user's login type instead."));
    EXPECT_TRUE(OnDisk(temp.path() + "/p2/staging55/userinfo/tutorials.dat"));
    // An override keeps the record out of the queue even at priority High.
    EXPECT_TRUE(Queued().empty());

    log.Clear();
    // With the login type given there is nothing to log. Device leads to folder 0, so the file
    // goes there and not to staging55.
    ASSERT_TRUE(AmoebaFile::SaveObjectToDisk(Tutorials{}, "userinfo", "", "tutorials", UploadPriority::High,
                                             false, true, "staging55", LoginType::Device));
    EXPECT_TRUE(log.entries().empty());
    EXPECT_TRUE(OnDisk(temp.path() + "/p2/0/userinfo/tutorials.dat"));
}

TEST_F(AmoebaFileSaveLoad, WithoutAnAccountManagerNothingIsWritten) {
    // The account determines the folder of a user's records, so without it there is no path to
    // write to and the save must return false.
    account.reset();
    EXPECT_FALSE(
        AmoebaFile::SaveObjectToDisk(Tutorials{}, "userinfo", "", "tutorials", UploadPriority::High));
    EXPECT_TRUE(log.Contains(
        "Could not save file tutorials in directory userinfo since AccountManager is not available"));
    // Comes before the folder check because saves are handed to a writer; a late write could
    // otherwise slip past it.
    Settle();
    EXPECT_FALSE(Files::DirectoryExists(temp.path() + "/p2"));
    EXPECT_TRUE(Queued().empty());
}

TEST_F(AmoebaFileSaveLoad, WithoutAnUploadQueueTheFileIsStillWritten) {
    queue.reset();
    // The queue, unlike the account, can be missing: the save logs that and still returns true.
    ASSERT_TRUE(AmoebaFile::SaveObjectToDisk(Tutorials{}, "userinfo", "", "tutorials", UploadPriority::High));
    EXPECT_TRUE(
        log.Contains("RemoteUpdateManager singleton does not exist in SaveObjectToDisk! file:tutorials.dat, "
                     "baseDir: userinfo"));
    EXPECT_TRUE(OnDisk(Root() + "/userinfo/tutorials.dat"));
}

TEST_F(AmoebaFileSaveLoad, ATruncatedFileIsLoggedOnceAndMovedAside) {
    Tutorials t;
    t.seen = {"a", "b", "c"};
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(t, "tutorials.dat", UploadPriority::Never));
    std::string path = Root() + "/userinfo/tutorials.dat";
    auto bytes = Read(path);
    // Half the bytes leave a file that starts like a proper record and then breaks off.
    bytes.resize(bytes.size() / 2);
    ASSERT_TRUE(Files::WriteAllBytes(path, bytes));

    EXPECT_FALSE(AmoebaFile::LoadUserInfoRecord<Tutorials>("tutorials.dat"));
    // Counted, not just searched for, so that the same failure logged twice would show. The
    // compared text stops before the exception's own message, which is not pinned.
    int exceptions = 0;
    for (const auto& e : log.entries())
        if (e.message.starts_with("ERROR: Exception loading general object from disk: " + path + ", "))
            ++exceptions;
    EXPECT_EQ(exceptions, 1);
    EXPECT_FALSE(OnDisk(path));
    // What follows "corrupt-" is not fixed, so the copy is found by the start of its name.
    auto aside = FilesStartingWith(Root() + "/userinfo", "tutorials.dat.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Read(aside[0]), bytes);

    // The owner starts afresh; its next save does not touch the damaged copy.
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(Tutorials{}, "tutorials.dat", UploadPriority::Never));
    EXPECT_EQ(Read(aside[0]), bytes);
    EXPECT_TRUE(AmoebaFile::LoadUserInfoRecord<Tutorials>("tutorials.dat"));
}

TEST_F(AmoebaFileSaveLoad, RandomBytesInARecordFileAreQuarantined) {
    std::string path = Root() + "/userinfo/tutorials.dat";
    // Bytes that no save produced must end like a truncated record: the load returns nothing and
    // the file is moved aside.
    ASSERT_TRUE(Files::WriteAllBytes(path, std::vector<uint8_t>{0x00, 0x01, 0x02, 0xFF, 0x7F}));
    EXPECT_FALSE(AmoebaFile::LoadUserInfoRecord<Tutorials>("tutorials.dat"));
    EXPECT_EQ(FilesStartingWith(Root() + "/userinfo", "tutorials.dat.corrupt-").size(), 1u);
}

TEST_F(AmoebaFileSaveLoad, ACrashBetweenWriteAndRenameKeepsTheOldFileWhole) {
    Tutorials first;
    first.seen = {"old"};
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(first, "tutorials.dat", UploadPriority::Never));
    auto before = Read(Root() + "/userinfo/tutorials.dat");

    // Returning false stops the save after the temporary file is written and before it is renamed
    // over the record, which is the state a crash at that point would leave.
    Files::SetCrashHookForTests([](const std::string&) { return false; });
    Tutorials second;
    second.seen = {"new", "newer"};
    // The save is handed to the writer; the caller that must know hears that it never landed.
    EXPECT_TRUE(AmoebaFile::SaveUserInfoRecord(second, "tutorials.dat", UploadPriority::Never));
    // Starts empty, so that a callback that never ran can be told from one that reported false.
    std::optional<bool> landed;
    AmoebaFile::WhenSaved(AmoebaFile::userInfoDirectory, {}, "tutorials.dat", [&](bool w) { landed = w; });
    // Brings the pending save to its end; without this the checks below could run before the
    // writer has tried.
    AmoebaFile::FlushPendingSaves();
    EXPECT_EQ(landed, false);
    EXPECT_TRUE(log.Contains("ERROR: Exception saving general object to disk: " + Root() +
                             "/userinfo/tutorials.dat"));
    // The hook would otherwise stay in force and stop the saves of later tests too.
    Files::SetCrashHookForTests(nullptr);

    EXPECT_EQ(Read(Root() + "/userinfo/tutorials.dat"), before);
    auto back = AmoebaFile::LoadUserInfoRecord<Tutorials>("tutorials.dat");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seen, first.seen);

    // The temporary file the crash left is gone at the next start; the record stays.
    EXPECT_EQ(FilesStartingWith(Root() + "/userinfo", ".tutorials.dat.tmp-").size(), 1u);
    // The cut-off lies one second ahead, so that the file left a moment ago surely counts as older
    // than it.
    Files::RemoveLeftoverTemporaries(temp.path(), engine::DateTime::UtcNow().AddSeconds(1));
    EXPECT_TRUE(FilesStartingWith(Root() + "/userinfo", ".tutorials.dat.tmp-").empty());
    EXPECT_EQ(Read(Root() + "/userinfo/tutorials.dat"), before);
}

TEST_F(AmoebaFileSaveLoad, AFolderInTheWayOfTheFileFailsTheSave) {
    // A folder with the record's name means the file cannot be opened. That is known at once, so
    // the save itself returns false, whereas in the crash test it returns true and the loss is
    // heard of through WhenSaved.
    ASSERT_TRUE(Files::CreateDirectory(Root() + "/userinfo/tutorials.dat"));
    EXPECT_FALSE(AmoebaFile::SaveUserInfoRecord(Tutorials{}, "tutorials.dat", UploadPriority::High));
    EXPECT_TRUE(log.Contains("ERROR: Could not open file to save general object data: " + Root() +
                             "/userinfo/tutorials.dat"));
    EXPECT_EQ(Queued().size(), 1u);  // queued before the write, as the queue expects
}

TEST_F(AmoebaFileSaveLoad, SystemRecordsLiveInTheDataRootForAllAccounts) {
    Tutorials t;
    t.seen = {"cached"};
    // System records need no account: their path goes from the data root straight to the named
    // folder, with no login or user part.
    account.reset();
    AmoebaFile::SaveSystemObject(t, "imagecachedata.dat", "imagecache");
    EXPECT_TRUE(OnDisk(temp.path() + "/p2/imagecache/imagecachedata.dat"));
    // The folder is written with slashes here and without them in the save; both forms must lead
    // to the same file.
    auto back = AmoebaFile::LoadSystemObject<Tutorials>("imagecachedata.dat", "/imagecache/");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seen, t.seen);

    ASSERT_TRUE(
        Files::WriteAllBytes(temp.path() + "/p2/imagecache/imagecachedata.dat", std::vector<uint8_t>{1, 2}));
    EXPECT_FALSE(AmoebaFile::LoadSystemObject<Tutorials>("imagecachedata.dat", "imagecache"));
    EXPECT_TRUE(log.Contains("ERROR: Exception loading system object from disk: " + temp.path() +
                             "/p2/imagecache/imagecachedata.dat, e: "));
}

TEST_F(AmoebaFileSaveLoad, TextFilesInTheDataRoot) {
    // A missing text file is an ordinary case: the load returns nothing and logs nothing.
    EXPECT_FALSE(AmoebaFile::LoadTextFileInDataRoot("colours.json"));
    EXPECT_TRUE(log.entries().empty());
    // Saving a text file does not create missing folders, as the "nofolder" case below shows, so
    // the root has to exist first.
    ASSERT_TRUE(Files::CreateDirectory(AmoebaFile::DataRoot()));
    EXPECT_TRUE(AmoebaFile::SaveTextFileToDataRoot("colours.json", "{\"a\":1}"));
    EXPECT_EQ(AmoebaFile::LoadTextFileInDataRoot("colours.json"), "{\"a\":1}");
    EXPECT_FALSE(AmoebaFile::SaveTextFileToDataRoot("nofolder/colours.json", "x"));
    EXPECT_TRUE(log.Contains("Error saving text file " + AmoebaFile::DataRoot() + "nofolder/colours.json: "));
    // A name that climbs out of the data root is refused.
    EXPECT_FALSE(AmoebaFile::SaveTextFileToDataRoot("../colours.json", "x"));
}

struct ToiletState {
    static constexpr std::string_view RecordClassName = "ToiletItem+ToiletState";
    int32_t versionCode = 1;
    float fill = 0;
    template <class V>
    void VisitFields(V& v) {
        v.Field("versionCode", versionCode);
        v.Field("fill", fill);
    }
};

TEST_F(AmoebaFileSaveLoad, ItemStatesLoadAsWhateverRegisteredClassTheyHold) {
    // Loading an item state takes no type argument. The class name stored in the file is looked up
    // in this registry, so a class must be registered before its states can be loaded.
    AmoebaFile::ItemStateRecords().Register<ToiletState>();
    Guid item = Guid::NewGuid();
    ToiletState state;
    // 0.75 has an exact binary form, so the loaded value can be compared with plain equality.
    state.fill = 0.75f;
    ASSERT_TRUE(AmoebaFile::SavePlaygroundItemState(state, item, UploadPriority::Medium));
    EXPECT_TRUE(OnDisk(Root() + "/itemstates/" + item.ToString() + "/itemstate.dat"));
    auto loaded = AmoebaFile::LoadPlaygroundItemState(item);
    ASSERT_TRUE(loaded);
    // The pointer form of any_cast gives null for another type instead of throwing, which lets the
    // next line report a wrong class.
    auto* toilet = std::any_cast<ToiletState>(&*loaded);
    ASSERT_NE(toilet, nullptr);
    EXPECT_EQ(toilet->fill, 0.75f);

    // A class nobody registered is never made; the file is kept aside.
    Guid other = Guid::NewGuid();
    // Saving does not ask for a registered class; it is the load that turns the record down.
    ASSERT_TRUE(AmoebaFile::SavePlaygroundItemState(NoVersion{}, other, UploadPriority::Medium));
    EXPECT_FALSE(AmoebaFile::LoadPlaygroundItemState(other));
    EXPECT_TRUE(log.Contains("unknown class Test+NoVersion"));
    EXPECT_EQ(FilesStartingWith(Root() + "/itemstates/" + other.ToString(), "itemstate.dat.corrupt-").size(),
              1u);
}

}  // namespace
