// The in-process backend opened ahead on a worker thread: taken only when it was opened from what
// the data folder still holds, answering and storing as one opened on the spot, logging nothing
// from its worker, and leaving the store's files as they were when nobody takes it.

#include "base/online_events/in_process_backend_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "backend/backend_service.h"
#include "backend/sql_database.h"
#include "base/online_events/brick_client_manager.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine_test/headless_engine.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// One device id and secret for all logins here, so a second login into the same store finds the
// player that the first one made instead of making another.
const std::string kDeviceId(32, 'a');
const std::string kSecret(64, 'b');

// Binary mode keeps the bytes untranslated, so two results can be compared exactly. A file that
// cannot be opened reads as an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary that closes at the end of the statement, so the whole text is on the
// disk when the call returns. Earlier contents are replaced, not added to.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The device's login, as the game sends it.
backend::BackendReply DeviceLogin(backend::BackendService& service) {
    Json body = {{"deviceId", kDeviceId},
                 {"deviceSecret", kSecret},
                 {"displayName", "Ann"},
                 {"scriptData", Json::object()}};
    return service.Handle("/v1/auth/device", "", body.dump());
}

// A store in `folder` holding the device's player, closed again.
void MakeStore(const std::string& folder) {
    // The opening owns the service, and its destruction on return is what closes the store. A
    // failed ASSERT leaves only this function; the calling test goes on.
    InProcessBackendOpening opened = InProcessBackendOpening::Open(folder);
    ASSERT_TRUE(opened.service) << opened.error;
    ASSERT_EQ(DeviceLogin(*opened.service).status, 200);
}

// The rows a login leaves, read with a connection of the test's own; a session's token and
// expiry are the login's own draw and time, so of the sessions only whose they are is read.
std::vector<backend::SqlRow> StoredRows(const std::string& folder) {
    std::string error;
    auto db = backend::SqlDatabase::OpenSqlite(
        engine::Files::Combine(folder, BrickClientManager::inProcessDatabaseFile), error);
    EXPECT_TRUE(db) << error;
    std::vector<backend::SqlRow> rows;
    // ASSERT cannot be used in a function that returns a value, so a failed opening is recorded by
    // EXPECT and ends here, before `db` is used.
    if (!db) return rows;
    // The ORDER BY clauses give the rows a fixed order, without which two stores with equal
    // contents could compare as different.
    for (const char* query : {"SELECT * FROM players ORDER BY id", "SELECT * FROM devices ORDER BY device_id",
                              "SELECT player_id, device_id FROM sessions ORDER BY player_id"})
        EXPECT_TRUE(db->Exec(query, {}, &rows, error)) << error;
    return rows;
}

std::string File(const std::string& folder, const std::string& name) {
    return engine::Files::Combine(folder, name);
}

// The folder's files and their bytes.
std::map<std::string, std::string> Files(const std::string& folder) {
    // The map sorts by name, so the unspecified order of the directory iterator does not matter
    // when two results are compared. Subfolders are left out.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = Bytes(entry.path().string());
    return files;
}

// `offline` and `backendAddress` are static and outlive a test. They are reset here as well as in
// the loop that sets them, because a failed ASSERT can leave that loop halfway and the next test
// would start with its values.
class InProcessBackendAheadTest : public ::testing::Test {
protected:
    void TearDown() override {
        BrickClientManager::offline = false;
        BrickClientManager::backendAddress.clear();
    }
};

TEST_F(InProcessBackendAheadTest, TakenBackendLogsAnswersAndStoresAsOneOpenedOnTheSpot) {
    engine_test::HeadlessEngine game;
    const std::string folder = game.dataFolder().path();
    MakeStore(folder);
    // Settings files that each have something to say: a broken identities file, a settings file.
    Write(File(folder, "social_identities.json"), "[1, 2]");
    Write(File(folder, "backend_settings.json"), R"({"babysitting": {"maxGivingBabysits": 2}})");
    // The copy is made once the store and both settings files are written and before either folder
    // is opened, so the two openings start from the same bytes and neither sees the other's login.
    engine_test::TempFolder copy;
    fs::copy(folder, copy.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);

    // Declared outside the block so that the opening outlives the log capture, which covers just
    // the start and the taking.
    std::optional<InProcessBackendOpening> ahead;
    {
        engine::LogCapture fromTheWorker;
        InProcessBackendAhead::Begin();
        EXPECT_TRUE(InProcessBackendAhead::Opening());
        // There is no wait for `Ready` before this call, so the worker may still be busy: taking
        // must give the finished opening in that case too.
        ahead = InProcessBackendAhead::Take(folder);
        // The message after `<<` is evaluated only when the check fails, so `front()` is not
        // called on an empty list.
        EXPECT_TRUE(fromTheWorker.entries().empty()) << fromTheWorker.entries().front().message;
    }
    // Two different failures are told apart here: an empty optional means that nothing was taken,
    // a null service that the opening itself failed, with its reason in `error`.
    ASSERT_TRUE(ahead);
    ASSERT_TRUE(ahead->service) << ahead->error;
    EXPECT_FALSE(InProcessBackendAhead::Opening());
    EXPECT_FALSE(InProcessBackendAhead::Take(folder)) << "taken once";
    InProcessBackendOpening onTheSpot = InProcessBackendOpening::Open(copy.path());
    ASSERT_TRUE(onTheSpot.service) << onTheSpot.error;

    EXPECT_EQ(ahead->path, File(folder, "backend.sqlite"));
    // The one message expected from either opening. The identities file holds an array where an
    // object is needed; the settings file is a proper object and gives rise to no message. The
    // folder is a parameter because the message names the full path.
    auto said = [](const std::string& where) {
        return std::vector<std::pair<engine::LogLevel, std::string>>{
            {engine::LogLevel::Warning, "Backend: social logins are off: The social identities file " +
                                            File(where, "social_identities.json") + " is not a JSON object"}};
    };
    EXPECT_EQ(ahead->logs, said(folder));
    EXPECT_EQ(onTheSpot.logs, said(copy.path()));
    backend::BackendReply taken = DeviceLogin(*ahead->service), spot = DeviceLogin(*onTheSpot.service);
    EXPECT_EQ(taken.status, 200);
    EXPECT_EQ(taken.status, spot.status);
    // These fields must agree between the two replies. The token is drawn anew at each login, so
    // below only its length is checked.
    for (const char* key : {"userId", "displayName", "newPlayer", "scriptData"})
        EXPECT_EQ(taken.body[key], spot.body[key]) << key;
    EXPECT_EQ(taken.body["authToken"].get<std::string>().size(), 64u);
    // Both services are closed before the test reads the stores through its own connections, so
    // the rows compared are what each left behind.
    ahead->service.reset();
    onTheSpot.service.reset();
    EXPECT_EQ(StoredRows(folder), StoredRows(copy.path()));
}

// The worker done, so that a change comes after what it read.
bool AwaitReady() {
    // At least 20 seconds of waiting in steps of a millisecond. `Ready` is asked again after the
    // loop, so running out of time gives false and not a hang.
    for (int i = 0; i < 20000 && !InProcessBackendAhead::Ready(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return InProcessBackendAhead::Ready();
}

std::vector<std::string> Messages(const InProcessBackendOpening& opened) {
    std::vector<std::string> messages;
    for (const auto& entry : opened.logs) messages.push_back(entry.second);
    return messages;
}

TEST_F(InProcessBackendAheadTest, ChangeSinceTheStartIsOpenedOnTheSpot) {
    using Step = std::function<void(const std::string& folder)>;
    // `before` runs ahead of `Begin` and `after` once the worker is done, so `after` is the change
    // that the opening cannot have seen. `otherFolder` changes nothing on the disk and asks `Take`
    // for a different folder instead.
    struct Case {
        const char* change;
        Step before, after;
        // What opening the changed folder says ("@" stands for the folder).
        std::vector<std::string> said;
        bool otherFolder = false;
    };
    auto write = [](const char* name, std::string text) {
        // The name and text are captured by value, since the returned step runs long after this
        // call has ended.
        return [name, text](const std::string& folder) { Write(File(folder, name), text); };
    };
    const Step nothing = [](const std::string&) {};
    const std::string settingsNotUsed =
        "Backend: the settings file is not used: The settings file @/backend_settings.json is not a JSON "
        "object";
    // The removed settings file is expected to say nothing: the opening made ahead read "[1]" and
    // would have a complaint, so an empty list shows that the folder was read again.
    const Case cases[] = {
        {"the settings file written", nothing, write("backend_settings.json", "[1]"), {settingsNotUsed}},
        {"the settings file changed",
         write("backend_settings.json", "{}"),
         write("backend_settings.json", "[1]"),
         {settingsNotUsed}},
        {"the settings file removed",
         write("backend_settings.json", "[1]"),
         [](const std::string& folder) { fs::remove(File(folder, "backend_settings.json")); },
         {}},
        {"the identities file written",
         nothing,
         write("social_identities.json", "[1]"),
         {"Backend: social logins are off: The social identities file @/social_identities.json is not a JSON "
          "object"}},
        {"the store replaced by another",
         nothing,
         [](const std::string& folder) {
             // The other store gets a login from the same device in a folder of its own, so it
             // knows the device under a different player id. The rename then puts it in the place
             // of the first store, with the file name unchanged.
             engine_test::TempFolder other;
             MakeStore(other.path());
             fs::rename(File(other.path(), "backend.sqlite"), File(folder, "backend.sqlite"));
         },
         {}},
        {"another data folder asked for", nothing, nothing, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        engine_test::HeadlessEngine game;
        const std::string folder = game.dataFolder().path();
        MakeStore(folder);
        std::string before;
        {
            // The player's id is noted before anything changes, and the block closes this service
            // before the worker starts on the same store.
            InProcessBackendOpening opened = InProcessBackendOpening::Open(folder);
            ASSERT_TRUE(opened.service) << opened.error;
            before = DeviceLogin(*opened.service).body["userId"];
        }
        c.before(folder);
        InProcessBackendAhead::Begin();
        // Without this wait the change could land before the worker has read the folder. The
        // opening would then match what the folder holds, and taking it would be right.
        ASSERT_TRUE(AwaitReady());
        c.after(folder);
        engine_test::TempFolder other;
        EXPECT_FALSE(InProcessBackendAhead::Take(c.otherFolder ? other.path() : folder));
        // A refused `Take` also ends the opening; it does not stay behind for a later call.
        EXPECT_FALSE(InProcessBackendAhead::Opening());
        // Opened on the spot, as it always was, from the folder as it is now.
        InProcessBackendOpening spot = InProcessBackendOpening::Open(folder);
        ASSERT_TRUE(spot.service) << spot.error;
        std::vector<std::string> said;
        // `line` is a copy because `replace` edits it: "@/backend_settings.json" becomes the
        // folder's path followed by "/backend_settings.json". Each expected message needs an "@",
        // as `replace` throws when `find` gives npos.
        for (std::string line : c.said) said.push_back(line.replace(line.find('@'), 1, folder));
        EXPECT_EQ(Messages(spot), said);
        backend::BackendReply login = DeviceLogin(*spot.service);
        EXPECT_EQ(login.status, 200);
        const bool replaced = std::string(c.change) == "the store replaced by another";
        // Checked in both directions: the id must differ when the store was replaced and must stay
        // the same in the other five cases.
        EXPECT_EQ(login.body["userId"] != before, replaced);
    }
}

TEST_F(InProcessBackendAheadTest, NothingIsOpenedAheadWithoutAStoreOrForAServer) {
    struct Case {
        const char* game;
        bool store, offline;
        const char* server;
    };
    // Each case has a single reason for not opening ahead. The last two do have a store, so there
    // only the offline flag or the server's address can be what prevents it.
    const Case cases[] = {
        {"a new player's, no store yet", false, false, ""},
        {"offline", true, true, ""},
        {"with a server named", true, false, "http://127.0.0.1:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        engine_test::HeadlessEngine game;
        const std::string folder = game.dataFolder().path();
        if (c.store) MakeStore(folder);
        BrickClientManager::offline = c.offline;
        BrickClientManager::backendAddress = c.server;
        // Taken after `MakeStore` and just before `Begin`, so any difference found later comes
        // from `Begin` or `Take`. In the first case it also shows that no store was created.
        const auto files = Files(folder);
        InProcessBackendAhead::Begin();
        EXPECT_FALSE(InProcessBackendAhead::Opening());
        EXPECT_FALSE(InProcessBackendAhead::Take(folder));
        // No store made, nothing touched.
        EXPECT_EQ(Files(folder), files);
        // Reset inside the loop because `TearDown` runs only after the last case, and the next
        // case builds its engine and store before setting its own values.
        BrickClientManager::offline = false;
        BrickClientManager::backendAddress.clear();
    }
}

TEST_F(InProcessBackendAheadTest, BackendNobodyTookClosesWithTheEngineLeavingTheFilesAsTheyWere) {
    // Declared outside the engine's block, so the folder is still there to be compared when the
    // engine is gone.
    engine_test::TempFolder kept;
    MakeStore(kept.path());
    const auto files = Files(kept.path());
    // Makes sure that there is a store to compare; two empty listings would be equal as well.
    ASSERT_EQ(files.count("backend.sqlite"), 1u);
    {
        engine_test::HeadlessEngine game;
        // `Begin` takes no folder and works on the engine's data folder, so the kept folder has to
        // be set first.
        engine::Files::SetDataFolder(kept.path());
        InProcessBackendAhead::Begin();
        EXPECT_TRUE(InProcessBackendAhead::Opening());
    }
    // The comparison covers names as well as bytes, so a journal file left beside the store would
    // fail it just as a changed store would.
    EXPECT_EQ(Files(kept.path()), files);
}

TEST_F(InProcessBackendAheadTest, StoreThatCannotBeOpenedIsOpenedOnTheSpotAndKeptAsItWas) {
    engine_test::HeadlessEngine game;
    const std::string folder = game.dataFolder().path();
    MakeStore(folder);
    {
        // The result is a sound SQLite file whose tables claim a version that the backend refuses.
        // The block closes this connection before the files are listed.
        std::string error;
        auto db = backend::SqlDatabase::OpenSqlite(File(folder, "backend.sqlite"), error);
        ASSERT_TRUE(db) << error;
        ASSERT_TRUE(db->Exec("UPDATE schema_version SET version = 999", {}, nullptr, error)) << error;
    }
    const auto files = Files(folder);
    InProcessBackendAhead::Begin();
    // An opening that failed on the worker comes back as an empty optional, not as an opening with
    // an error. The caller then opens on the spot and gets the reason from there.
    EXPECT_FALSE(InProcessBackendAhead::Take(folder));
    EXPECT_EQ(Files(folder), files);
    InProcessBackendOpening spot = InProcessBackendOpening::Open(folder);
    EXPECT_FALSE(spot.service);
    // `rfind` with position 0 matches only at the start of the text, so this checks the beginning
    // of the message and leaves the rest open.
    EXPECT_EQ(spot.error.rfind("The database's tables are of version 999, newer than this server knows", 0),
              0u)
        << spot.error;
    EXPECT_EQ(Files(folder), files);
}

}  // namespace
