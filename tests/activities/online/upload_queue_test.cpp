// The upload queue's tracking files and the cloud copies of records.

#include <gtest/gtest.h>

#include <cmath>

#include "activities/online/account_manager.h"
#include "activities/online/remote_update_manager.h"
#include "base/records/account_info.h"
#include "base/records/amoeba_state_values.h"
#include "base/records/coins_info.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/backend_serializer.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/storage/nrbf.h"
#include "engine_test/temp_folder.h"

namespace {

// Every test has its own data folder, deleted last because it is declared first. Account and queue
// are held by pointer so that setup can create them after the folder is set, and so that a test
// can replace the queue to play a restart.
class UploadQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This has to come before the queue and account are made, or their paths would lie in
        // another data folder.
        engine::Files::SetDataFolder(temp.path());
        account = std::make_unique<AccountManager>();
        account->userId = "12345";
        account->loginType = LoginType::Facebook;
        queue = std::make_unique<RemoteUpdateManager>();
    }
    // The names are read from disk on each call, so they show what a restarted game would find and
    // not what the queue holds in memory.
    std::vector<std::string> Tracking() const {
        std::vector<std::string> names;
        for (const auto& f : engine::Files::ListFiles(RemoteUpdateManager::UpdatePath(), "*.update"))
            names.push_back(engine::Files::FileName(f));
        return names;
    }
    void Add(bool update, UploadPriority priority, std::string file = "states.dat", std::string group = {},
             int64_t brick = 0) {
        queue->AddEntry({}, "", "amoebas", kGuid, file, group, update, priority, false, brick);
    }
    static constexpr const char* kGuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    engine_test::TempFolder temp;
    engine::LogCapture log;
    std::unique_ptr<AccountManager> account;
    std::unique_ptr<RemoteUpdateManager> queue;
};

// The priority is part of the file name, so raising it from Low to High must also remove the Low
// file, or two names would be listed. The double underscore is the empty group between file and
// priority.
TEST_F(UploadQueueTest, ThreeSavesLeaveOneEntryAndOneTrackingFileAtTheHighestPriority) {
    Add(true, UploadPriority::Low);
    Add(true, UploadPriority::High);
    Add(true, UploadPriority::Low);
    ASSERT_EQ(queue->updateEntries().size(), 1u);
    EXPECT_EQ(Tracking(),
              std::vector<std::string>{"upd_amoebas_" + std::string(kGuid) + "_states.dat__High.update"});
}

// Only the prefix changes, from "upd" to "del"; the upload's file must not stay behind beside the
// new one.
TEST_F(UploadQueueTest, ADeletionRenamesTheTrackingFile) {
    Add(true, UploadPriority::Low);
    Add(false, UploadPriority::Low);
    EXPECT_EQ(Tracking(),
              std::vector<std::string>{"del_amoebas_" + std::string(kGuid) + "_states.dat__Low.update"});
}

// The six fixed pieces are kind, directory, GUID, file, group and priority, with an empty piece
// where there is no group. Brick id 7 adds a piece at the end, and 0 adds none.
TEST_F(UploadQueueTest, TheBrickIdIsASeventhPieceOnlyAboveZero) {
    EXPECT_EQ(RemoteUpdateManager::BuildTrackingFileName(true, "amoebas", "g", "states.dat", "",
                                                         UploadPriority::Low, 0),
              "upd_amoebas_g_states.dat__Low.update");
    EXPECT_EQ(RemoteUpdateManager::BuildTrackingFileName(true, "amoebas", "g", "states.dat", "",
                                                         UploadPriority::Low, 7),
              "upd_amoebas_g_states.dat__Low_7.update");
}

TEST_F(UploadQueueTest, BadNamesAreDeletedAtStartAndGoodOnesQueued) {
    std::string folder = RemoteUpdateManager::UpdatePath();
    engine::Files::CreateDirectory(folder);
    // The first name has five pieces and the second eight, both outside the accepted six or seven.
    // The third has six but begins with neither "upd" nor "del". The last also has six, two of
    // them empty: the GUID and the group.
    for (const char* name : {"upd_a_b_c_Low.update", "upd_a_b_c_d_Low_1_2.update", "put_a_b_c_d_Low.update",
                             "upd_amoebas__x.dat__Medium.update"})
        engine::Files::WriteAllText(folder + "/" + name, "");
    queue->LoadEntriesFromDisk();
    ASSERT_EQ(queue->updateEntries().size(), 1u);
    EXPECT_EQ(queue->updateEntries()[0].priority, UploadPriority::Medium);
    EXPECT_EQ(Tracking(), std::vector<std::string>{"upd_amoebas__x.dat__Medium.update"});
}

// The underscore separates the pieces, so one inside a file name is written as %5F. Left as it is,
// my_coat.dat would split in two and the name would be read back with its pieces shifted.
TEST_F(UploadQueueTest, AnUnderscoreInANameSurvivesARestart) {
    queue->AddEntry({}, "", "clothes", "", "my_coat.dat", "", true, UploadPriority::High, false, 0);
    EXPECT_EQ(Tracking(), std::vector<std::string>{"upd_clothes__my%5Fcoat.dat__High.update"});
    // The old queue is destroyed first; a plain assignment would build the new one while the old
    // was still alive.
    queue = nullptr;
    queue = std::make_unique<RemoteUpdateManager>();
    queue->LoadEntriesFromDisk();
    ASSERT_EQ(queue->updateEntries().size(), 1u);
    EXPECT_EQ(queue->updateEntries()[0].fileName, "my_coat.dat");
}

// Every mirrored record file of the account's folders and GUID folders; the device's own records
// (the coin record) and anything else stay unsent.
TEST_F(UploadQueueTest, AllUserFilesAreQueuedFromTheirFoldersAndGuidFolders) {
    std::string root = AmoebaFile::CurrentRoot();
    const auto write = [](const std::string& file, const std::vector<uint8_t>& bytes) {
        engine::Files::CreateDirectory(engine::Files::ParentFolder(file));
        ASSERT_TRUE(engine::Files::WriteAllBytes(file, bytes));
    };
    const std::vector<uint8_t> launches = engine::nrbf::Encode(LaunchInfo{}, AmoebaFile::recordLibraryName);
    const std::vector<uint8_t> states =
        engine::nrbf::Encode(AmoebaStateValues{}, AmoebaFile::recordLibraryName);
    write(root + "/userinfo/launches.dat", launches);
    write(root + "/amoebas/" + std::string(kGuid) + "/states.dat", states);
    // Of the six files only launches.dat and the states.dat under a real GUID may be queued. This
    // one has a valid record but a folder name that is not a GUID.
    write(root + "/amoebas/not-a-guid/states.dat", states);
    write(root + "/userinfo/generalc.dat", engine::nrbf::Encode(CoinsInfo{}, AmoebaFile::recordLibraryName));
    // A single byte cannot be read as a record, so the file is passed over although its folder and
    // extension fit.
    write(root + "/userinfo/damaged.dat", {'x'});
    // The bytes are a good record, but the extension is not .dat.
    write(root + "/userinfo/notes.txt", launches);
    queue->AddAllUserFilesForUpdate(UploadPriority::High);
    ASSERT_EQ(queue->updateEntries().size(), 2u);
    for (const auto& entry : queue->updateEntries()) {
        EXPECT_TRUE(entry.update);
        EXPECT_EQ(entry.priority, UploadPriority::High);
        EXPECT_TRUE(entry.guidDirectory.empty() || entry.guidDirectory == kGuid);
    }
}

// Nothing may reach the disk either, or a later start would queue the entry from its tracking
// file.
TEST_F(UploadQueueTest, ADeviceAccountQueuesNothing) {
    account->loginType = LoginType::Device;
    Add(true, UploadPriority::High);
    EXPECT_TRUE(queue->updateEntries().empty());
    EXPECT_TRUE(Tracking().empty());
}

// The open group overrides what the entry asks for: a Low upload comes out as High and carries the
// group's generated name.
TEST_F(UploadQueueTest, AGroupGivesItsNameAndPriority) {
    queue->AddAllEntriesInNewGroup(true, UploadPriority::High);
    Add(true, UploadPriority::Low);
    queue->PopAllEntriesGroup(true);
    ASSERT_EQ(queue->updateEntries().size(), 1u);
    EXPECT_TRUE(RemoteUpdateManager::IsUpdateGroup(queue->updateEntries()[0].groupName));
    EXPECT_EQ(queue->updateEntries()[0].priority, UploadPriority::High);
}

// A record with the kinds the cloud copy cares about.
struct CloudSample {
    // This name is written as the copy's "type" and has to match when the copy is read back.
    static constexpr std::string_view RecordClassName = "Tests+CloudSample";
    int32_t versionCode = 1;
    std::string note = "kept";
    int64_t big = 0;
    int32_t small = 0;
    float ratio = 0;
    engine::DateTime when;
    std::map<std::string, float> weights;
    std::string secret = "hidden";
    // One visitor function serves writing and reading, so the names given here are the keys in
    // both directions. The mark on the last field keeps it out of the cloud copy.
    template <class V>
    void VisitFields(V& v) {
        v.Field("versionCode", versionCode);
        v.Field("note", note);
        v.Field("big", big);
        v.Field("small", small);
        v.Field("ratio", ratio);
        v.Field("when", when);
        v.Field("weights", weights);
        v.Field("secret", secret, engine::FieldMark::NonPublic);
    }
};

TEST(BackendSerializerTest, NumbersDatesDictionariesAndPrivateFields) {
    // With a zero offset local time equals UTC, so the expected text does not depend on the
    // machine's time zone.
    engine::DateTime::SetLocalOffsetForTests(engine::TimeSpan());
    CloudSample sample;
    // 2 to the power of 31 is one more than a 32-bit signed integer can hold, so it shows that the
    // wide field is not cut.
    sample.big = int64_t{1} << 31;
    sample.ratio = 0.1f;
    sample.when = engine::DateTime(2026, 3, 2, 10, 15, 42, 0, engine::DateTimeKind::Local);
    sample.weights = {{"a", 0.5f}, {"b", 2.0f}};
    nlohmann::json copy = BackendSerializer::ObjectToBackendData(sample);
    EXPECT_EQ(copy["type"], "Tests+CloudSample");
    EXPECT_FALSE(copy.contains("secret"));
    // The float is widened to a double as it is, so the copy holds the nearest float to 0.1 and
    // gives the same float when read back.
    EXPECT_EQ(copy["ratio"].get<double>(), 0.10000000149011612);
    // The text stops at the minutes: the 42 seconds are lost, and the time read back below is
    // 10:15:00.
    EXPECT_EQ(copy["when"], "2026-03-02T10:15Z");
    EXPECT_EQ(copy["big"], 2147483648);
    EXPECT_EQ(copy["weights"][0]["Key"], "a");

    // A value for the private field in incoming data is ignored, so the object keeps its default
    // "hidden".
    copy["secret"] = "from outside";
    // The number is too large for the 32-bit field. Its low 32 bits are 0x80000000, which read as
    // a signed number is -2147483648.
    copy["small"] = int64_t{1} << 31;
    auto back = BackendSerializer::BackendDataToObject<CloudSample>(copy);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->secret, "hidden");
    EXPECT_EQ(back->big, int64_t{1} << 31);
    EXPECT_EQ(back->small, std::numeric_limits<int32_t>::min());  // the low 32 bits
    EXPECT_EQ(back->ratio, 0.1f);
    EXPECT_EQ(back->when, engine::DateTime(2026, 3, 2, 10, 15, 0, 0, engine::DateTimeKind::Local));
    EXPECT_EQ(back->weights, sample.weights);

    copy["note"] = true;  // a value of the wrong kind fails the whole read
    EXPECT_FALSE(BackendSerializer::BackendDataToObject<CloudSample>(copy));
    copy["type"] = "Tests+Other";
    EXPECT_FALSE(BackendSerializer::BackendDataToObject<CloudSample>(copy));
    EXPECT_FALSE(BackendSerializer::BackendDataToObject(copy).has_value());  // not a registered class
    engine::DateTime::SetLocalOffsetForTests(std::nullopt);
}

enum class Mood { Calm = 0, Grumpy = 1 };
// These free functions are found through the enumeration's own namespace, so they have to stand
// beside it. The argument serves only to choose the overload.
constexpr std::string_view RecordEnumName(Mood) {
    return "Tests+Mood";
}
constexpr std::string_view RecordEnumValueName(Mood mood) {
    // A number outside the enumeration gives an empty name.
    return mood == Mood::Calm ? "Calm" : mood == Mood::Grumpy ? "Grumpy" : "";
}
// An unknown name returns false and leaves the output as it was, which lets the reader fail
// instead of falling back to a default.
constexpr bool RecordEnumFromName(std::string_view name, Mood& mood) {
    if (name == "Calm")
        mood = Mood::Calm;
    else if (name == "Grumpy")
        mood = Mood::Grumpy;
    else
        return false;
    return true;
}

struct MoodLog {
    static constexpr std::string_view RecordClassName = "Tests+MoodLog";
    std::vector<Mood> moods;
    template <class V>
    void VisitFields(V& v) {
        v.Field("moods", moods);
    }
};

TEST(BackendSerializerTest, EnumerationsAreWrittenByNameAndAnUnknownNameFails) {
    MoodLog log{{Mood::Grumpy, Mood::Calm}};
    nlohmann::json copy = BackendSerializer::ObjectToBackendData(log);
    EXPECT_EQ(copy["moods"], (nlohmann::json{"Grumpy", "Calm"}));
    EXPECT_EQ(BackendSerializer::BackendDataToObject<MoodLog>(copy)->moods, log.moods);
    // One bad element is enough to fail the whole record; the good "Grumpy" before it is not
    // returned alone.
    copy["moods"][1] = "Sleepy";
    EXPECT_FALSE(BackendSerializer::BackendDataToObject<MoodLog>(copy));
}

struct Node {
    static constexpr std::string_view RecordClassName = "Tests+Node";
    std::vector<Node> children;
    template <class V>
    void VisitFields(V& v) {
        v.Field("children", children);
    }
};

TEST(BackendSerializerTest, NestingDeeperThan32LevelsFails) {
    // The innermost object is level one and each turn wraps it once more, so the loop runs one
    // time fewer than the levels asked for: 32 levels take 31 turns.
    auto nested = [](int levels) {
        nlohmann::json copy = {{"type", "Tests+Node"}, {"children", nlohmann::json::array()}};
        for (int i = 1; i < levels; ++i) copy = {{"type", "Tests+Node"}, {"children", {copy}}};
        return copy;
    };
    EXPECT_TRUE(BackendSerializer::BackendDataToObject<Node>(nested(32)));
    EXPECT_FALSE(BackendSerializer::BackendDataToObject<Node>(nested(33)));
}

TEST(BackendSerializerTest, OnlyRegisteredClassesAreMadeByName) {
    // The untyped read finds a class only through this registration; the typed reads in the other
    // tests do without it.
    BackendSerializer::Register<MoodLog>();
    nlohmann::json copy = {{"type", "Tests+MoodLog"}, {"moods", {"Calm"}}};
    auto made = BackendSerializer::BackendDataToObject(copy);
    ASSERT_TRUE(made);
    // The result holds the record by value, and the cast has to name its exact class.
    EXPECT_EQ(std::any_cast<MoodLog>(*made).moods, std::vector<Mood>{Mood::Calm});
    // A type name from the data that is not registered makes no object, and neither does data with
    // no type at all.
    copy["type"] = "System.IO.File";
    EXPECT_FALSE(BackendSerializer::BackendDataToObject(copy));
    EXPECT_FALSE(BackendSerializer::BackendDataToObject(nlohmann::json{{"moods", {"Calm"}}}));
}

// The limit counts code points, not bytes. The emoji takes four bytes, so 24 letters and one emoji
// are 25 code points in 28 bytes. A cut at 25 bytes would leave only the emoji's first byte.
TEST(AccountManagerTest, DisplayNamesAreCutTo25CodePointsWithEmojiWhole) {
    EXPECT_EQ(AccountManager::CutDisplayName(std::string(30, 'n')), std::string(25, 'n'));
    std::string emoji = "\xF0\x9F\x98\x80";
    EXPECT_EQ(AccountManager::CutDisplayName(std::string(24, 'n') + emoji + emoji),
              std::string(24, 'n') + emoji);
}

}  // namespace
