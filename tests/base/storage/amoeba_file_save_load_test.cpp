// The generic record save and load: names, queueing, override folders, failures, damaged files.

#include <gtest/gtest.h>

#include <any>
#include <map>

#include "storage_fixture.h"

namespace {

using engine::Files;
using engine::Guid;

// A record without a versionCode field, used to trigger the log about it and to serve as a class
// that nobody registers for item states.
struct NoVersion {
    static constexpr std::string_view RecordClassName = "Test+NoVersion";
    int32_t count = 3;
    // The text given with a field is its name in the record, and one such list serves both saving
    // and loading.
    template <class V>
    void VisitFields(V& v) {
        v.Field("count", count);
    }
};

class AmoebaFileSaveLoad : public StorageTest {};

TEST_F(AmoebaFileSaveLoad, ANameWithoutExtensionIsSavedAndQueuedWithIt) {
    Tutorials t;
    t.seen = {"hint1"};
    // The name has no extension. The file and the queue entry both get ".dat", and loading by the
    // bare name must follow the same rule to find the file.
    ASSERT_TRUE(AmoebaFile::SaveObjectToDisk(t, "userinfo", "", "tutorials", UploadPriority::Low));
    EXPECT_TRUE(OnDisk(Root() + "/userinfo/tutorials.dat"));
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Queued()[0].fileName, "tutorials.dat");
    EXPECT_EQ(Queued()[0].guidDirectory, "");
    // The class name comes from the record type, not from the file name.
    EXPECT_EQ(Queued()[0].objectClass, "TutorialManager+TutorialsInfo");
    auto back = AmoebaFile::LoadObjectFromDisk<Tutorials>("userinfo", "", "tutorials");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seen, t.seen);
}

TEST_F(AmoebaFileSaveLoad, ARecordWithoutVersionCodeIsSavedWithALog) {
    // A missing versionCode is reported but does not stop the save.
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(NoVersion{}, "nv.dat", UploadPriority::Never));
    EXPECT_TRUE(log.Contains("No versionCode for object of type Test+NoVersion"));
    log.Clear();
    // A list has no versionCode to hold and is exempt, so this save has to leave the log empty.
    ASSERT_TRUE(
        AmoebaFile::SaveUserInfoRecord(std::vector<int32_t>{1, 2}, "list.dat", UploadPriority::Never));
    EXPECT_TRUE(log.entries().empty());
    auto list = AmoebaFile::LoadUserInfoRecord<std::vector<int32_t>>("list.dat");
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (std::vector<int32_t>{1, 2}));
}

// The upload queue drops priority Never and accounts it does not mirror (tested with the queue);
// the storage layer writes the file and hands the entry on as it is.
TEST_F(AmoebaFileSaveLoad, RootsThatAreNoRecordAreNamedByWhatTheyAre) {
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(std::map<std::string, int32_t>{{"a", 1}}, "dictionary.dat",
                                               UploadPriority::Low));
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(engine::RecordArray<int32_t>{4, 5}, "numbers.dat",
                                               UploadPriority::Low));
    // Parentheses make an array of one default record, where the braces above list the elements 4
    // and 5.
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(engine::RecordArray<NoVersion>(1), "records.dat",
                                               UploadPriority::Low));
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(std::vector<int32_t>{6}, "list.dat", UploadPriority::Low));
    struct Case {
        const char* file;
        const char* objectClass;
    };
    // A record array is named by its element's class with "[]" behind it. Maps and lists carry
    // their generic type's name, without the types they hold.
    const Case cases[] = {{"dictionary.dat", "System.Collections.Generic.Dictionary`2"},
                          {"numbers.dat", "System.Int32[]"},
                          {"records.dat", "Test+NoVersion[]"},
                          {"list.dat", "System.Collections.Generic.List`1"}};
    // Checked before the loop, which indexes the queue by case and relies on entries arriving in
    // the order of the saves.
    ASSERT_EQ(Queued().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Queued()[i].fileName, cases[i].file);
        EXPECT_EQ(Queued()[i].objectClass, cases[i].objectClass);
    }
    // Only a list is exempt from the versionCode check.
    std::vector<std::string> noVersion;
    for (const auto& e : log.entries())
        if (e.message.starts_with("No versionCode for object of type ")) noVersion.push_back(e.message);
    // Three messages in save order: the map and both arrays are reported, the list is not. For the
    // last array the name logged is that of the array, not of its element.
    EXPECT_EQ(noVersion, (std::vector<std::string>{
                             "No versionCode for object of type System.Collections.Generic.Dictionary`2",
                             "No versionCode for object of type System.Int32[]",
                             "No versionCode for object of type Test+NoVersion[]"}));
    auto dictionary = AmoebaFile::LoadUserInfoRecord<std::map<std::string, int32_t>>("dictionary.dat");
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(dictionary->at("a"), 1);
    auto numbers = AmoebaFile::LoadUserInfoRecord<engine::RecordArray<int32_t>>("numbers.dat");
    ASSERT_TRUE(numbers);
    EXPECT_EQ(*numbers, (engine::RecordArray<int32_t>{4, 5}));
}

TEST_F(AmoebaFileSaveLoad, PriorityNeverWritesAndHandsTheEntryOnAsNever) {
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(Tutorials{}, "tutorials.dat", UploadPriority::Never));
    EXPECT_TRUE(OnDisk(Root() + "/userinfo/tutorials.dat"));
    ASSERT_EQ(Queued().size(), 1u);
    // The entry still arrives, with its priority unchanged; leaving it out is up to the queue.
    EXPECT_EQ(Queued()[0].priority, UploadPriority::Never);
}

TEST_F(AmoebaFileSaveLoad, ADeviceAccountWritesInTheDeviceRoot) {
    // Only the login type changes. The user id is still set, but a device login uses folder "0"
    // whatever the id is.
    account->loginType = LoginType::Device;
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(Tutorials{}, "tutorials.dat", UploadPriority::High));
    EXPECT_TRUE(OnDisk(temp.path() + "/p2/0/userinfo/tutorials.dat"));
    EXPECT_FALSE(Files::DirectoryExists(Root()));
    EXPECT_EQ(Queued().size(), 1u);
}

TEST_F(AmoebaFileSaveLoad, AnOverrideFolderWithoutLoginTypeUsesTheCurrentOneAndQueuesNothing) {
    // The flags ask for queueing, yet nothing is queued, because the file goes to a folder that is
    // not the current account's. Without a login type the current one is used, so the id
    // "staging55" becomes the folder.
    ASSERT_TRUE(AmoebaFile::SaveObjectToDisk(Tutorials{}, "userinfo", "", "tutorials", UploadPriority::High,
                                             false, true, "staging55"));
    EXPECT_TRUE(
        log.Contains("ERROR: Must specify overrideUserLoginType in SaveObjectToDisk, using the current "
                     "user's login type instead."));
    EXPECT_TRUE(OnDisk(temp.path() + "/p2/staging55/userinfo/tutorials.dat"));
    EXPECT_TRUE(Queued().empty());

    log.Clear();
    // With the login type given there is nothing to report. A device login ignores the override id
    // as well, so the file lands in folder "0" and not in "staging55".
    ASSERT_TRUE(AmoebaFile::SaveObjectToDisk(Tutorials{}, "userinfo", "", "tutorials", UploadPriority::High,
                                             false, true, "staging55", LoginType::Device));
    EXPECT_TRUE(log.entries().empty());
    EXPECT_TRUE(OnDisk(temp.path() + "/p2/0/userinfo/tutorials.dat"));
}

TEST_F(AmoebaFileSaveLoad, WithoutAnAccountManagerNothingIsWritten) {
    // Loading a path without an account falls back to folder "0", but a save must not: it would
    // mix one user's data into the shared folder.
    account.reset();
    EXPECT_FALSE(
        AmoebaFile::SaveObjectToDisk(Tutorials{}, "userinfo", "", "tutorials", UploadPriority::High));
    EXPECT_TRUE(log.Contains(
        "Could not save file tutorials in directory userinfo since AccountManager is not available"));
    // Waits for writes still under way, so the checks below can't pass merely because a file was
    // late.
    Settle();
    EXPECT_FALSE(Files::DirectoryExists(temp.path() + "/p2"));
    EXPECT_TRUE(Queued().empty());
}

TEST_F(AmoebaFileSaveLoad, WithoutAnUploadQueueTheFileIsStillWritten) {
    queue.reset();
    // A missing queue is logged, but the save still reports success: the data on the device comes
    // first.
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
    // Half of a valid file has a good start and a missing end, unlike the random bytes in the next
    // test.
    bytes.resize(bytes.size() / 2);
    ASSERT_TRUE(Files::WriteAllBytes(path, bytes));

    EXPECT_FALSE(AmoebaFile::LoadUserInfoRecord<Tutorials>("tutorials.dat"));
    // Counts the messages instead of searching for one, because the load must report the damage
    // exactly once.
    int exceptions = 0;
    for (const auto& e : log.entries())
        if (e.message.starts_with("ERROR: Exception loading general object from disk: " + path + ", "))
            ++exceptions;
    EXPECT_EQ(exceptions, 1);
    EXPECT_FALSE(OnDisk(path));
    // The copy keeps the record's name with ".corrupt-" and more behind it, in the same folder.
    // Its bytes are the damaged ones, unchanged, so they can still be examined.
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
    // Bytes that were never a record are treated like a damaged one: the load gives nothing and
    // the file is set aside.
    ASSERT_TRUE(Files::WriteAllBytes(path, std::vector<uint8_t>{0x00, 0x01, 0x02, 0xFF, 0x7F}));
    EXPECT_FALSE(AmoebaFile::LoadUserInfoRecord<Tutorials>("tutorials.dat"));
    EXPECT_EQ(FilesStartingWith(Root() + "/userinfo", "tutorials.dat.corrupt-").size(), 1u);
}

TEST_F(AmoebaFileSaveLoad, ACrashBetweenWriteAndRenameKeepsTheOldFileWhole) {
    Tutorials first;
    first.seen = {"old"};
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(first, "tutorials.dat", UploadPriority::Never));
    auto before = Read(Root() + "/userinfo/tutorials.dat");

    // Returning false makes the file layer stop after the temporary file is written and before it
    // is renamed over the record.
    Files::SetCrashHookForTests([](const std::string&) { return false; });
    Tutorials second;
    second.seen = {"new", "newer"};
    // The save is handed to the writer; the caller that must know hears that it never landed.
    EXPECT_TRUE(AmoebaFile::SaveUserInfoRecord(second, "tutorials.dat", UploadPriority::Never));
    // An optional tells three outcomes apart: not called yet, landed, and failed. A plain bool set
    // to false would pass even if the callback never ran.
    std::optional<bool> landed;
    // Asked while the save is still pending, so the answer comes with the flush below.
    AmoebaFile::WhenSaved(AmoebaFile::userInfoDirectory, {}, "tutorials.dat", [&](bool w) { landed = w; });
    AmoebaFile::FlushPendingSaves();
    EXPECT_EQ(landed, false);
    EXPECT_TRUE(log.Contains("ERROR: Exception saving general object to disk: " + Root() +
                             "/userinfo/tutorials.dat"));
    // The hook is global to the file layer, and left in place it would stop the saves that follow
    // too.
    Files::SetCrashHookForTests(nullptr);

    EXPECT_EQ(Read(Root() + "/userinfo/tutorials.dat"), before);
    auto back = AmoebaFile::LoadUserInfoRecord<Tutorials>("tutorials.dat");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seen, first.seen);

    // The temporary file the crash left is gone at the next start; the record stays.
    EXPECT_EQ(FilesStartingWith(Root() + "/userinfo", ".tutorials.dat.tmp-").size(), 1u);
    // The cut-off lies one second ahead, so the temporary file made a moment ago counts as old.
    // With the present time as the limit the result would depend on the clock's resolution.
    Files::RemoveLeftoverTemporaries(temp.path(), engine::DateTime::UtcNow().AddSeconds(1));
    EXPECT_TRUE(FilesStartingWith(Root() + "/userinfo", ".tutorials.dat.tmp-").empty());
    EXPECT_EQ(Read(Root() + "/userinfo/tutorials.dat"), before);
}

TEST_F(AmoebaFileSaveLoad, AFolderInTheWayOfTheFileFailsTheSave) {
    // A folder with the record's name can't be replaced by a file, so the save has to fail and say
    // so at once.
    ASSERT_TRUE(Files::CreateDirectory(Root() + "/userinfo/tutorials.dat"));
    EXPECT_FALSE(AmoebaFile::SaveUserInfoRecord(Tutorials{}, "tutorials.dat", UploadPriority::High));
    EXPECT_TRUE(log.Contains("ERROR: Could not open file to save general object data: " + Root() +
                             "/userinfo/tutorials.dat"));
    EXPECT_EQ(Queued().size(), 1u);  // queued before the write, as the queue expects
}

// "Unreadable" in these tests is the file layer's read seam (an I/O error on every read of the
// path) or a folder in the file's place: the tests run as a user whom no permission stops.
TEST_F(AmoebaFileSaveLoad, AnUnreadableRecordIsKeptAsItIsAndNeitherSavedOverNorUploaded) {
    Tutorials t;
    t.seen = {"a", "b"};
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(t, "tutorials.dat", UploadPriority::Never));
    const std::string path = Root() + "/userinfo/tutorials.dat";
    const auto before = Read(path);
    // An error text makes the read of that one path fail; nullopt lets other reads go on as usual.
    Files::SetReadFailureHookForTests([path](const std::string& p) -> std::optional<std::string> {
        if (p == path) return std::string("Input/output error");
        return std::nullopt;
    });
    std::vector<std::string> refused;
    // Collects the paths of failed writes, so the test can count how often the user would be told.
    Files::SetWriteFailureListener([&](const std::string& p, const std::string&) { refused.push_back(p); });
    log.Clear();

    EXPECT_FALSE(AmoebaFile::LoadUserInfoRecord<Tutorials>("tutorials.dat"));
    EXPECT_TRUE(log.Contains("ERROR: Could not open file to load general object data: " + path));
    // The owner runs on its defaults; none of its saves lands or is queued.
    const size_t queued = Queued().size();
    // After a load that could not read the file, the path is closed to saves. Otherwise the
    // owner's defaults would replace data that may still be whole.
    EXPECT_FALSE(AmoebaFile::SaveUserInfoRecord(Tutorials{}, "tutorials.dat", UploadPriority::High));
    EXPECT_FALSE(AmoebaFile::SaveUserInfoRecord(Tutorials{}, "tutorials.dat", UploadPriority::High));
    // The listener refers to a local of this test, so it is removed before that goes.
    Files::SetWriteFailureListener(nullptr);
    EXPECT_EQ(Queued().size(), queued);
    EXPECT_EQ(refused, std::vector<std::string>{path});  // told once, as a failed save
    // Unreadable is not damaged: the file stays where it is and is not set aside as corrupt.
    EXPECT_TRUE(FilesStartingWith(Root() + "/userinfo", "tutorials.dat.corrupt-").empty());

    // Readable again, it holds what it held, it loads, and its saves go ahead.
    Files::SetReadFailureHookForTests(nullptr);
    EXPECT_EQ(Read(path), before);
    // This successful load is what opens the path to saves again.
    auto back = AmoebaFile::LoadUserInfoRecord<Tutorials>("tutorials.dat");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seen, t.seen);
    EXPECT_TRUE(AmoebaFile::SaveUserInfoRecord(*back, "tutorials.dat", UploadPriority::High));
}

TEST_F(AmoebaFileSaveLoad, AFolderInTheRecordsPlaceIsUnreadableAndItsSavesFail) {
    const std::string path = Root() + "/userinfo/tutorials.dat";
    ASSERT_TRUE(Files::CreateDirectory(path));
    // The load comes first and fails, which closes the path. That is why the queue stays empty
    // below, while the same folder without a load before it leaves one entry queued.
    EXPECT_FALSE(AmoebaFile::LoadUserInfoRecord<Tutorials>("tutorials.dat"));
    EXPECT_TRUE(log.Contains("ERROR: Could not open file to load general object data: " + path));
    EXPECT_FALSE(AmoebaFile::SaveUserInfoRecord(Tutorials{}, "tutorials.dat", UploadPriority::High));
    EXPECT_TRUE(Queued().empty());
    EXPECT_TRUE(Files::DirectoryExists(path));
}

TEST_F(AmoebaFileSaveLoad, ANamePastTheFileSystemsLimitFailsTheSaveAtOnce) {
    // 251 + ".dat" is the longest legal name; one more character is past the limit.
    const std::string longest(251, 'k');
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(Tutorials{}, longest + ".dat", UploadPriority::Never));
    EXPECT_TRUE(OnDisk(Root() + "/userinfo/" + longest + ".dat"));
    EXPECT_TRUE(AmoebaFile::LoadUserInfoRecord<Tutorials>(longest + ".dat"));

    // 252 + 4 is 256 characters, past the 255 that a path piece may have. The name check refuses
    // it, so the caller gets false now and not a failure later from the writer.
    EXPECT_FALSE(AmoebaFile::SaveUserInfoRecord(Tutorials{}, longest + "k.dat", UploadPriority::Never));
    EXPECT_TRUE(log.Contains("Refused an unsafe folder or file name"));
    EXPECT_FALSE(OnDisk(Root() + "/userinfo/" + longest + "k.dat"));
}

TEST_F(AmoebaFileSaveLoad, ADownloadedRecordIsSavedOnlyWhenItIsOnTheDisk) {
    Tutorials t;
    t.seen = {"downloaded"};
    // Unlike the ordinary save, which returns once the write is handed over, this one returns true
    // only when the file has landed.
    EXPECT_TRUE(AmoebaFile::SaveDownloadedObject(t, "userinfo", "", "tutorials.dat", "__staging",
                                                 LoginType::Facebook));
    EXPECT_TRUE(Files::FileExists(temp.path() + "/p2/__staging/userinfo/tutorials.dat"));  // no settling
    // The rename is stopped, so the save has to return false. An ordinary save would have returned
    // true here and reported the failure later.
    Files::SetCrashHookForTests([](const std::string&) { return false; });
    EXPECT_FALSE(AmoebaFile::SaveDownloadedObject(t, "userinfo", "", "launches.dat", "__staging",
                                                  LoginType::Facebook));
    // What was just downloaded is not queued, or it would be sent straight back.
    EXPECT_TRUE(Queued().empty());
}

TEST_F(AmoebaFileSaveLoad, EveryDamageOfARecordKeepsItsOwnCopy) {
    const std::string path = Root() + "/userinfo/tutorials.dat";
    // The first load moves its damaged file away, so the second write makes a new one at the same
    // path. Both copies must remain; the second may not overwrite the first.
    for (uint8_t damage : {uint8_t(1), uint8_t(2)}) {
        ASSERT_TRUE(Files::WriteAllBytes(path, std::vector<uint8_t>{0x00, damage}));
        EXPECT_FALSE(AmoebaFile::LoadUserInfoRecord<Tutorials>("tutorials.dat"));
    }
    auto aside = FilesStartingWith(Root() + "/userinfo", "tutorials.dat.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    // Relies on the copies being listed in the order in which they were set aside.
    EXPECT_EQ(Read(aside[0]), (std::vector<uint8_t>{0x00, 1}));
    EXPECT_EQ(Read(aside[1]), (std::vector<uint8_t>{0x00, 2}));
}

TEST_F(AmoebaFileSaveLoad, SystemRecordsLiveInTheDataRootForAllAccounts) {
    Tutorials t;
    t.seen = {"cached"};
    // System records belong to no account, so saving and loading them must work without one.
    account.reset();
    AmoebaFile::SaveSystemObject(t, "imagecachedata.dat", "imagecache");
    EXPECT_TRUE(OnDisk(temp.path() + "/p2/imagecache/imagecachedata.dat"));
    // The folder is spelled with slashes here and without them above; both must lead to the same
    // file.
    auto back = AmoebaFile::LoadSystemObject<Tutorials>("imagecachedata.dat", "/imagecache/");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seen, t.seen);

    // Two stray bytes are no record, so the load gives nothing and reports it with the system
    // record's own message.
    ASSERT_TRUE(
        Files::WriteAllBytes(temp.path() + "/p2/imagecache/imagecachedata.dat", std::vector<uint8_t>{1, 2}));
    EXPECT_FALSE(AmoebaFile::LoadSystemObject<Tutorials>("imagecachedata.dat", "imagecache"));
    EXPECT_TRUE(log.Contains("ERROR: Exception loading system object from disk: " + temp.path() +
                             "/p2/imagecache/imagecachedata.dat, e: "));
}

TEST_F(AmoebaFileSaveLoad, TextFilesInTheDataRoot) {
    // A text file that isn't there is an ordinary case, so it gives nothing and logs nothing.
    EXPECT_FALSE(AmoebaFile::LoadTextFileInDataRoot("colours.json"));
    EXPECT_TRUE(log.entries().empty());
    // Saving text does not make folders, so the data root has to exist first. The save into
    // "nofolder" below fails for that very reason.
    ASSERT_TRUE(Files::CreateDirectory(AmoebaFile::DataRoot()));
    EXPECT_TRUE(AmoebaFile::SaveTextFileToDataRoot("colours.json", "{\"a\":1}"));
    EXPECT_EQ(AmoebaFile::LoadTextFileInDataRoot("colours.json"), "{\"a\":1}");
    EXPECT_FALSE(AmoebaFile::SaveTextFileToDataRoot("nofolder/colours.json", "x"));
    EXPECT_TRUE(log.Contains("Error saving text file " + AmoebaFile::DataRoot() + "nofolder/colours.json: "));
    EXPECT_FALSE(AmoebaFile::SaveTextFileToDataRoot("../colours.json", "x"));
}

TEST_F(AmoebaFileSaveLoad, TextFilesAreSavedAndLoadedUnderOneNameRule) {
    ASSERT_TRUE(Files::CreateDirectory(AmoebaFile::DataRoot() + "sub"));
    // Two dots inside a longer piece are harmless, and a slash may lead into a folder that exists.
    // What counts is whether a whole piece is "..".
    for (const char* name : {"a..b.json", "sub/colours.json", "..x", "sub/x.."}) {
        EXPECT_TRUE(AmoebaFile::SaveTextFileToDataRoot(name, name)) << name;
        EXPECT_EQ(AmoebaFile::LoadTextFileInDataRoot(name), name) << name;
    }
    // Each of these names reaches a file that exists; both refuse it.
    ASSERT_TRUE(Files::WriteAllText(temp.path() + "/outside.json", "kept"));
    ASSERT_TRUE(Files::WriteAllText(AmoebaFile::DataRoot() + "inside.json", "kept"));
    ASSERT_TRUE(Files::WriteAllText(AmoebaFile::DataRoot() + "sub/inner.json", "kept"));
    struct Case {
        const char* name;
        std::string reaches;
    };
    // The names use "..", ".", an empty piece between two slashes and a leading slash. Three of
    // them stay inside the data root and are refused all the same, so that each file has one
    // spelling.
    for (const Case& c : {Case{"../outside.json", temp.path() + "/outside.json"},
                          Case{"sub/../inside.json", AmoebaFile::DataRoot() + "inside.json"},
                          Case{"./inside.json", AmoebaFile::DataRoot() + "inside.json"},
                          Case{"sub//inner.json", AmoebaFile::DataRoot() + "sub/inner.json"},
                          Case{"/sub/inner.json", AmoebaFile::DataRoot() + "sub/inner.json"}}) {
        log.Clear();
        EXPECT_FALSE(AmoebaFile::LoadTextFileInDataRoot(c.name)) << c.name;
        EXPECT_FALSE(AmoebaFile::SaveTextFileToDataRoot(c.name, "overwritten")) << c.name;
        // The text is read by its plain path: the refused save must not have changed it.
        EXPECT_EQ(Files::ReadAllText(c.reaches), "kept") << c.name;
        EXPECT_TRUE(log.Contains("Refused an unsafe folder or file name")) << c.name;
    }
    // Neither name has a file part: one is empty, the other ends in its folder.
    EXPECT_FALSE(AmoebaFile::SaveTextFileToDataRoot("", "x"));
    EXPECT_FALSE(AmoebaFile::SaveTextFileToDataRoot("sub/", "x"));
}

// A state class that the test registers. Its class name is stored with the record and is how the
// loader picks the type to make.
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
    // Registration has to come before the load, which knows only the file and not the type to
    // expect.
    AmoebaFile::ItemStateRecords().Register<ToiletState>();
    Guid item = Guid::NewGuid();
    ToiletState state;
    // 0.75 is exact in binary, so the loaded value can be compared with plain equality.
    state.fill = 0.75f;
    ASSERT_TRUE(AmoebaFile::SavePlaygroundItemState(state, item, UploadPriority::Medium));
    EXPECT_TRUE(OnDisk(Root() + "/itemstates/" + item.ToString() + "/itemstate.dat"));
    auto loaded = AmoebaFile::LoadPlaygroundItemState(item);
    ASSERT_TRUE(loaded);
    // The pointer form of any_cast gives null when the state is of another type, where the other
    // form would throw. The assertion after it guards the use of the pointer.
    auto* toilet = std::any_cast<ToiletState>(&*loaded);
    ASSERT_NE(toilet, nullptr);
    EXPECT_EQ(toilet->fill, 0.75f);

    // A class nobody registered is never made; the file is kept aside.
    Guid other = Guid::NewGuid();
    // Saving needs no registration, so the problem does not show until the load. By then the file
    // is moved aside, so a state class has to be registered before its first file is loaded.
    ASSERT_TRUE(AmoebaFile::SavePlaygroundItemState(NoVersion{}, other, UploadPriority::Medium));
    EXPECT_FALSE(AmoebaFile::LoadPlaygroundItemState(other));
    EXPECT_TRUE(log.Contains("unknown class Test+NoVersion"));
    EXPECT_EQ(FilesStartingWith(Root() + "/itemstates/" + other.ToString(), "itemstate.dat.corrupt-").size(),
              1u);
}

}  // namespace
