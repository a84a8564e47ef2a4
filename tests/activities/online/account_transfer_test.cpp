// Linking and restoring accounts against the real backend on 127.0.0.1, and the downloads' refusal
// of crafted replies over a backend the test scripts.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "activities/online/account_manager.h"
#include "activities/online/remote_update_manager.h"
#include "backend/backend_service.h"
#include "backend/crypto.h"
#include "backend/http_server.h"
#include "base/online_events/brick_client_manager.h"
#include "base/records/amoeba_group_values.h"
#include "base/records/single_owned_item_instance.h"
#include "base/records/traits_values.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/backend_serializer.h"
#include "base/storage/mirrored_records.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Tests what happens to files, the upload queue and the session when an account is linked, left or
// restored. The first fixture runs the real backend service behind a local HTTP server, and the
// game's components talk to it through the normal transport. The second replaces the transport
// with scripted replies and calls the account's download methods directly. In both, work goes on
// across frames, so the tests step the game until a condition holds and then look at disk,
// preferences and counters. Pending saves must be flushed before a test reads or counts files.
const std::string kKey = "a test key of the game's own";
// The signingKey must be the same text as kKey, or tokens made by SocialToken will not pass. The
// game's own login comes in as identity 10001, which is also the one MakeSocialPlayer uses, so
// both reach the same player.
constexpr const char* kIdentities =
    R"({"signingKey": "a test key of the game's own", "loginAs": "10001",
        "identities": [{"id": "10001", "name": "Ann Example"}]})";

// Builds the token from dot-separated parts and signs everything before the last dot. A change to
// any earlier part therefore needs a new signature.
std::string SocialToken(const std::string& id) {
    std::string text = "zt1." + backend::ToHex(id) + ".99999999999.00ff";
    return text + "." + backend::HmacSha256Hex(kKey, text);
}

// A traits record in the form the backend holds, ready to go into an upload or a scripted reply.
Json TraitsCopy(const std::string& name) {
    TraitsValues traits;
    traits.name = name;
    return BackendSerializer::ObjectToBackendData(traits);
}

// Checks before each frame, so a condition that already holds costs no step, and once more after
// the last frame. The sleep of a millisecond gives the server's and the writer's threads time to
// work; with the default of 4000 frames that makes at least four seconds before it gives up and
// returns false.
bool StepUntil(engine_test::HeadlessEngine& game, const std::function<bool()>& done, int frames = 4000) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        game.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Every file under a folder, as paths relative to it.
std::vector<std::string> FilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    // A missing folder counts as an empty one; the iterator would throw on it.
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder).string());
    return files;
}

class AccountTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Preferences outlive a test, so they are cleared both here and in TearDown; a remembered
        // login would otherwise change the next start.
        engine::Preferences::ResetForTests();
        std::string path = engine::Files::Combine(game.dataFolder().path(), "social_identities.json");
        engine::Files::WriteAllText(path, kIdentities);
        backend::BackendSettings settings;
        std::string error;
        // The identities must be in the settings before the service is opened with them.
        ASSERT_TRUE(settings.LoadSocialIdentities(path, error)) << error;
        // With one entry to a page, any account with several records has to be fetched through
        // several requests.
        settings.limits.pageSize = 1;
        service = backend::BackendService::Open(
            engine::Files::Combine(game.dataFolder().path(), "server.sqlite"), settings, error);
        ASSERT_TRUE(service) << error;
        server = std::make_unique<backend::BackendHttpServer>(*service);
        // Port 0 lets the system pick a free port, which StartGame then asks the server for.
        ASSERT_TRUE(server->Start("127.0.0.1", 0, error)) << error;
        // Stands in for the restart of the main scene: the game's objects stay alive and the tests
        // wait on the counter instead.
        AccountManager::restartMainScene = [this] { ++restarts; };
    }
    void TearDown() override {
        // The hook captures the fixture, so it is cleared before the fixture is destroyed.
        AccountManager::restartMainScene = {};
        server->Stop();
        engine::Preferences::ResetForTests();
    }
    // Not part of SetUp, because some tests must first put a player on the server or a folder on
    // the disk. It returns once the device account is logged in and no login is running.
    void StartGame() {
        auto& root = engine::GameObject::Create("Managers");
        client = &root.AddComponent<BrickClientManager>();
        // The transport is set before the account component exists, so the first login already
        // goes to the local server.
        client->SetTransport(std::make_unique<engine::HttpBackendTransport>(
            engine::Services::Get().web(), "http://127.0.0.1:" + std::to_string(server->port())));
        account = &root.AddComponent<AccountManager>();
        queue = &root.AddComponent<RemoteUpdateManager>();
        game.Step();
        ASSERT_TRUE(
            StepUntil(game, [&] { return account->isAuthenticated() && !account->isAuthenticating; }));
    }
    // The identity's player on the server, made before the game links it, with its records.
    struct Player {
        std::string token, id;
    };
    Player MakeSocialPlayer(const std::vector<Json>& records) {
        // Calls the service directly, without HTTP and without a session. The flag keeps the login
        // from being tied to a current player, so this stands for an account made elsewhere
        // earlier.
        Json reply =
            service
                ->Handle(
                    "/v1/auth/social", "",
                    Json{{"accessToken", SocialToken("10001")}, {"doNotLinkToCurrentPlayer", true}}.dump())
                .body;
        Player player{reply.value("authToken", ""), reply.value("userId", "")};
        // An empty list makes a player without any saved data.
        if (!records.empty()) {
            Json upload = {{"eventKey", "UploadAndDeleteGameData"},
                           {"dataIsGrouped", 1},
                           {"data", {{"groupEntries", records}}}};
            // Sent with the new player's own token, so the records belong to that player. A reply
            // without scriptData is reported in full as a failure.
            Json answer = service->Handle("/v1/event", player.token, upload.dump()).body;
            EXPECT_TRUE(answer.contains("scriptData")) << answer.dump();
        }
        return player;
    }

    engine_test::HeadlessEngine game;
    // Declared ahead of the server, which is built on it: members are destroyed in reverse order,
    // so the server goes first.
    std::unique_ptr<backend::BackendService> service;
    std::unique_ptr<backend::BackendHttpServer> server;
    BrickClientManager* client = nullptr;
    AccountManager* account = nullptr;
    RemoteUpdateManager* queue = nullptr;
    int restarts = 0;
};

TEST_F(AccountTransferTest, LinkingMovesTheDeviceAccountIntoTheNewOneAndRestartsAfterTheTransfer) {
    StartGame();
    // Copied now, as linking replaces the account's userId and the old one is needed at the end.
    std::string deviceId = account->userId;
    TraitsValues traits;
    traits.name = "Blobby";
    engine::Guid amoeba = engine::Guid::NewGuid();
    // Queued as Low on purpose. The entries found at the restart must be High, which shows that
    // linking queued the files anew for the linked account.
    ASSERT_TRUE(AmoebaFile::SaveObjectToDisk(traits, AmoebaFile::amoebasDirectory, amoeba,
                                             AmoebaFile::traitsFile, UploadPriority::Low));
    // The file must be on disk before the link, since the test follows it from the device folder
    // to the linked one.
    AmoebaFile::FlushPendingSaves();
    std::string deviceFolder = AmoebaFile::RootForUser("", LoginType::Device);
    ASSERT_TRUE(fs::exists(deviceFolder));
    // What the queue holds when the restart comes (pushes resume only after it).
    std::vector<RemoteUpdateManager::UpdateEntry> queued;
    // Replaces the fixture's hook, so it has to count the restart itself. The queue is copied at
    // this very moment because later frames may send its entries away.
    AccountManager::restartMainScene = [&] {
        ++restarts;
        queued = queue->updateEntries();
    };
    ASSERT_TRUE(account->RequestFacebookLogin());
    ASSERT_TRUE(StepUntil(game, [&] { return restarts == 1; }));
    EXPECT_EQ(account->loginType, LoginType::Facebook);
    std::string linked = AmoebaFile::RootForUser(account->userId, LoginType::Facebook);
    // The folder is moved and not copied: the device folder is gone, and the amoeba keeps its GUID
    // in the linked one.
    EXPECT_FALSE(fs::exists(deviceFolder));
    EXPECT_TRUE(fs::exists(linked + "/amoebas/" + amoeba.ToString() + "/traits.dat"));
    EXPECT_TRUE(account->ShouldAskForDisplayName());
    EXPECT_FALSE(account->isAuthenticating);
    ASSERT_FALSE(queued.empty());
    bool sawTraits = false;
    for (const auto& entry : queued) {
        // Checked for each entry, with traits looked for by name, so that a queue holding just
        // other files would not pass.
        EXPECT_EQ(entry.priority, UploadPriority::High) << entry.FileNameWithoutExtension();
        sawTraits = sawTraits || entry.FileNameWithoutExtension() == "traits";
    }
    EXPECT_TRUE(sawTraits);
    // The transfer reached the backend: the device account cannot be moved a second time.
    std::string linkedId = account->userId;
    EXPECT_EQ(service->WithStore([&](auto& s) { return s.TransferOnce(deviceId, linkedId, 0); }), false);
}

// A durable request made for the device account and still owed when the account changes is
// not sent with the linked account's session: it waits, and goes when the device account logs in
// again.
TEST_F(AccountTransferTest, ADurableRequestGoesOnlyForTheAccountThatMadeIt) {
    StartGame();
    const std::string deviceId = account->userId;
    // Gives -1 when the store has no value, which matches none of the counts expected below.
    auto startups = [&](const std::string& player) {
        return service->WithStore([&](auto& s) { return s.StartupCount(player); }).value_or(-1);
    };
    // The start-up of this login must be counted and off the durable list first, so that the
    // request added next is the only one owed.
    ASSERT_TRUE(StepUntil(game, [&] { return startups(deviceId) == 1 && client->durableCount() == 0; }));
    // Owed while the session is gone (the answer never came).
    client->Reset();
    // Without a session the request cannot go out; being durable, it stays on the list.
    client->SendEvent({{"eventKey", "RegisterStartup"}, {"version", "owed"}}, true, {});
    ASSERT_EQ(client->durableCount(), 1u);

    ASSERT_TRUE(account->RequestFacebookLogin());
    ASSERT_TRUE(StepUntil(game, [&] { return restarts == 1; }));
    const std::string linkedId = account->userId;
    ASSERT_NE(linkedId, deviceId);
    // Thirty frames under the linked session give the owed request every chance to go, and it must
    // still be waiting.
    game.Step(30);
    EXPECT_EQ(startups(linkedId), 0);
    EXPECT_EQ(client->durableCount(), 1u);
    // Kept in the file with its owner, across a start of the game.
    auto file = engine::Files::ReadAllText(
        engine::Files::Combine(game.dataFolder().path(), BrickClientManager::durableFile));
    ASSERT_TRUE(file);
    // Looks for the owner as compact JSON text, without spaces around the colon. The owner must be
    // stored with the request, as the list alone does not tell whose it is after a start.
    EXPECT_NE(file->find("\"player\":\"" + deviceId + "\""), std::string::npos) << *file;

    // Back on the device account, it goes.
    ASSERT_TRUE(account->RequestFacebookLogout(true));
    ASSERT_TRUE(StepUntil(game, [&] { return restarts == 2; }));
    // The restart hook only counts, so the components are replaced by hand. The old singleton is
    // given up and the managers object fetched while the account still exists. The step lets the
    // destruction happen before new components are added. The client is kept, together with the
    // request it owes.
    account->ResetSingleton();
    engine::GameObject& managers = account->gameObject();
    engine::Destroy(*account);
    engine::Destroy(*queue);
    game.Step();
    account = &managers.AddComponent<AccountManager>();
    queue = &managers.AddComponent<RemoteUpdateManager>();
    ASSERT_TRUE(StepUntil(game, [&] { return account->isAuthenticated() && !account->isAuthenticating; }));
    EXPECT_EQ(account->userId, deviceId);
    ASSERT_TRUE(StepUntil(game, [&] { return client->durableCount() == 0; }));
    // One from the first login, one from the new login and the owed one make 3; the linked player
    // still has none.
    EXPECT_EQ(startups(deviceId), 3);  // its own start-up again, and the owed one
    EXPECT_EQ(startups(linkedId), 0);
}

TEST_F(AccountTransferTest, AnIdentityWhoseFolderIsHereRestartsAtOnce) {
    Player player = MakeSocialPlayer({});
    // Saved into the identity's folder before the game starts, under the id the server gave. The
    // priority Never keeps the save out of the upload queue.
    AmoebaFile::SaveObjectToDisk(TraitsValues{}, AmoebaFile::amoebasDirectory, engine::Guid::NewGuid(),
                                 AmoebaFile::traitsFile, UploadPriority::Never, false, false, player.id,
                                 LoginType::Facebook);
    AmoebaFile::FlushPendingSaves();
    StartGame();
    ASSERT_TRUE(account->RequestFacebookLogin());
    ASSERT_TRUE(StepUntil(game, [&] { return restarts == 1; }));
    EXPECT_EQ(account->userId, player.id);
    // With the folder already here nothing is downloaded: the restart comes with no download
    // running and no error noted in the preferences.
    EXPECT_FALSE(account->isDownloading);
    EXPECT_EQ(engine::Preferences::GetString("errordownloading"), "");
}

TEST_F(AccountTransferTest, ALinkedAccountDownloadsEveryPageIntoPlace) {
    std::vector<Json> records;
    std::vector<std::string> guids;
    for (int i = 0; i < 3; ++i) {
        // Three amoebas with a GUID each; at one entry to a page they need more than one request.
        guids.push_back(engine::Guid::NewGuid().ToString());
        records.push_back({{"directory", "amoebas"},
                           {"guid", guids.back()},
                           {"file", "traits"},
                           {"data", TraitsCopy("A" + std::to_string(i))}});
    }
    Player player = MakeSocialPlayer(records);
    StartGame();
    ASSERT_TRUE(account->RequestFacebookLogin());
    // Waits for the download to begin before waiting for the restart, so a restart that skipped
    // the download would fail here.
    ASSERT_TRUE(StepUntil(game, [&] { return account->isDownloading; }));
    ASSERT_TRUE(StepUntil(game, [&] { return restarts == 1; }));
    EXPECT_FLOAT_EQ(account->downloadingProgress, 1.0f);
    EXPECT_FALSE(account->hadDownloadingError);
    std::string root = AmoebaFile::RootForUser(player.id, LoginType::Facebook);
    for (const std::string& guid : guids)
        EXPECT_TRUE(fs::exists(root + "/amoebas/" + guid + "/traits.dat")) << guid;
    // The download collects its files in a folder whose user id starts with "__" and moves them
    // into place at the end, so none may be left under that name.
    EXPECT_FALSE(fs::exists(AmoebaFile::RootForUser("__" + player.id, LoginType::Facebook)));
    EXPECT_EQ(engine::Preferences::GetString("errordownloading"), "");
    // The next start logs in as the linked player, since the id is remembered in the preferences.
    EXPECT_EQ(engine::Preferences::GetString("loginuserid"), player.id);
    // The name the login had is kept.
    EXPECT_EQ(account->DisplayName, "Ann Example");
}

TEST_F(AccountTransferTest, ARecordOfAnUnknownClassIsSkippedAndTheRestOfTheAccountArrives) {
    std::vector<Json> records;
    std::vector<std::string> guids;
    for (int i = 0; i < 3; ++i) {
        guids.push_back(engine::Guid::NewGuid().ToString());
        records.push_back({{"directory", "amoebas"},
                           {"guid", guids.back()},
                           {"file", "traits"},
                           {"data", TraitsCopy("A")}});
    }
    // A record of a class the game never keeps among the groups, next to one it does keep.
    std::string groupGuid = engine::Guid::NewGuid().ToString();
    // Shares its GUID with the good record below, so the test also shows that skipping one file
    // does not take its neighbour along.
    records.push_back({{"directory", "groups"},
                       {"guid", groupGuid},
                       {"file", "zzstranger"},
                       {"data", {{"type", "Somebody+Else"}, {"x", 1}}}});
    records.push_back({{"directory", "groups"},
                       {"guid", groupGuid},
                       {"file", "group"},
                       {"data", BackendSerializer::ObjectToBackendData(AmoebaGroupValues{})}});
    Player player = MakeSocialPlayer(records);
    StartGame();
    // Started just before the login, to catch the line logged for the skipped record.
    engine::LogCapture log;
    ASSERT_TRUE(account->RequestFacebookLogin());
    ASSERT_TRUE(StepUntil(game, [&] { return restarts == 1; }));
    // Skipping is not an error: the restart comes as usual and the account is linked.
    EXPECT_FALSE(account->hadDownloadingError);
    EXPECT_EQ(account->loginType, LoginType::Facebook);
    EXPECT_EQ(engine::Preferences::GetString("errordownloading"), "");
    std::string root = AmoebaFile::RootForUser(player.id, LoginType::Facebook);
    for (const std::string& guid : guids) EXPECT_TRUE(fs::exists(root + "/amoebas/" + guid + "/traits.dat"));
    EXPECT_TRUE(fs::exists(root + "/groups/" + groupGuid + "/group.dat"));
    EXPECT_FALSE(fs::exists(root + "/groups/" + groupGuid + "/zzstranger.dat"));
    EXPECT_TRUE(log.Contains("skipped the record zzstranger of groups"));
}

// One record of every class the upload queue sends, each saved by the game and sent up as the
// queue sends it, comes back on a fresh device with every mirrored field as it was.
TEST_F(AccountTransferTest, EveryClassTheQueueSendsComesBackWithEveryMirroredField) {
    // What was saved for one class: its place and the exact bytes of the file, kept to compare
    // with what comes back.
    struct Saved {
        std::string directory, guid, file;
        std::vector<uint8_t> bytes;
    };
    std::vector<Saved> saved;
    std::vector<Json> records;
    StartGame();
    std::string device = AmoebaFile::RootForUser("", LoginType::Device);
    int n = 0;
    // The lambda runs once for each mirrored class, with the folder that class belongs in. A class
    // added to that list is thus tested here without further work.
    ForEachMirroredRecordClass([&]<class T>(std::string_view directory) {
        // Leaves just this one class out; the walk goes on with the next.
        if (directory == AmoebaFile::inventoryDeleteDirectory) return;  // not downloaded
        std::string guid = engine::Guid::NewGuid().ToString();
        // The counter gives each class its own file name: record0, record1 and so on. Skipped
        // classes use up no number.
        std::string file = "record" + std::to_string(n++);
        // The priority Never keeps the game's queue out of it, so the copies uploaded below are
        // the only ones sent.
        ASSERT_TRUE(AmoebaFile::SaveObjectToDisk(T{}, directory, guid, file, UploadPriority::Never));
        AmoebaFile::FlushPendingSaves();
        std::string path = device + "/" + std::string(directory) + "/" + guid + "/" + file + ".dat";
        auto bytes = engine::Files::ReadAllBytes(path);
        ASSERT_TRUE(bytes) << path;
        // The copy is made from the saved bytes and not from the object, because the file is what
        // the game sends up.
        auto copy = BackendSerializer::RecordFileToBackendData(*bytes);
        ASSERT_TRUE(copy) << T::RecordClassName;
        records.push_back({{"directory", directory}, {"guid", guid}, {"file", file}, {"data", *copy}});
        saved.push_back({std::string(directory), guid, file, *bytes});
    });
    // Removing the device folder makes this a fresh device; what is found afterwards can come only
    // from the download.
    fs::remove_all(device);
    Player player = MakeSocialPlayer(records);
    ASSERT_TRUE(account->RequestFacebookLogin());
    ASSERT_TRUE(StepUntil(game, [&] { return restarts == 1; }));
    ASSERT_FALSE(account->hadDownloadingError);
    std::string root = AmoebaFile::RootForUser(player.id, LoginType::Facebook);
    for (const Saved& s : saved) {
        auto back =
            engine::Files::ReadAllBytes(root + "/" + s.directory + "/" + s.guid + "/" + s.file + ".dat");
        ASSERT_TRUE(back) << s.directory << "/" << s.file;
        // Both files are compared as backend data and not byte by byte, so exactly the fields that
        // are mirrored have to agree.
        EXPECT_EQ(BackendSerializer::RecordFileToBackendData(*back),
                  BackendSerializer::RecordFileToBackendData(s.bytes))
            << s.directory << "/" << s.file;
    }
}

// The server refuses an entry (here its name); the queue sends it once and drops it. A folder the
// server does not keep is not queued at all.
TEST_F(AccountTransferTest, AnEntryTheServerRefusesIsSentOnceAndDropped) {
    StartGame();
    // Lets the queue push for a device account, which is the one logged in here. The last line of
    // the test puts the former setting back.
    queue->SetAllowSaveDeviceAccountsOnServer(true);
    engine::LogCapture log;
    // This folder is turned away on entry: a log line, and nothing in the queue.
    queue->AddEntry([] { return TraitsCopy("x"); }, std::string(TraitsValues::RecordClassName),
                    "unreadmessages", "", "message.dat", "", true, UploadPriority::High, true, 0);
    EXPECT_TRUE(queue->updateEntries().empty());
    EXPECT_TRUE(log.Contains("unreadmessages is not mirrored"));

    std::string guid = engine::Guid::NewGuid().ToString();
    // The same record under a folder that is kept, with a space in the file name. The queue takes
    // it, and the refusal comes from the server.
    queue->AddEntry([] { return TraitsCopy("x"); }, std::string(TraitsValues::RecordClassName), "amoebas",
                    guid, "bad name.dat", "", true, UploadPriority::High, true, 0);
    ASSERT_EQ(queue->updateEntries().size(), 1u);
    ASSERT_TRUE(queue->PushToServer(UploadPriority::High));
    // Wait for the push to end before looking, as entries being sent are held in a list of their
    // own.
    ASSERT_TRUE(StepUntil(game, [&] { return !queue->pushingToServer(); }));
    EXPECT_TRUE(queue->updateEntries().empty());
    EXPECT_TRUE(queue->inProgressEntries().empty());
    EXPECT_TRUE(log.Contains("The server refused the entry, dropped from the queue: bad name.dat"));
    // The entry must also be gone from disk, where the queue keeps its .update files, and not just
    // from the two lists in memory.
    EXPECT_TRUE(engine::Files::ListFiles(RemoteUpdateManager::UpdatePath(), "*.update").empty());
    queue->RestoreAllowSaveDeviceAccountsOnServer();
}

// ---------------------------------------------------------------------------------------------
// Crafted replies

class ScriptedBackend : public engine::BackendTransport {
public:
    // While unset, each event gets an error reply, so a test must script what it wants answered.
    std::function<Json(const Json& request)> answer;
    // Counts requests for events alone; the login does not change it, so 0 means nothing was asked
    // for.
    int events = 0;
    void Post(const std::string& path, const engine::Json& body, const std::string&, Callback done) override {
        engine::BackendTransportReply reply;
        reply.status = 200;
        if (path == "/v1/event") {
            ++events;
            reply.body = answer ? answer(body) : Json{{"error", {{"eventKey", "UNKNOWN"}}}};
        } else {
            reply.body = {{"authToken", std::string(64, 'a')}, {"userId", "u1"}, {"newPlayer", false}};
        }
        engine::Services::Get().mainThread().Post([done, reply] { done(reply); });
    }
    std::string Describe() const override { return "a scripted backend"; }
};

// Drives the download methods on an account of its own, without the login flow around them, so a
// test sees exactly what one folder's replies lead to.
class CraftedReplyTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& root = engine::GameObject::Create("Managers");
        auto& client = root.AddComponent<BrickClientManager>();
        auto transport = std::make_unique<ScriptedBackend>();
        // Taken before the move; the client owns the transport from then on.
        backend = transport.get();
        client.SetTransport(std::move(transport));
        game.Step();
    }
    // One folder's download with the scripted pages: (error, callbacks).
    std::pair<bool, int> DownloadFolder(const std::string& dir) {
        bool error = false;
        int calls = 0;
        // Downloads into the staging user __u1 and not into the player's own folder. The callback
        // is expected once for a folder, however many pages it has.
        account.GetPaginatedDownload(dir, "", "__u1", LoginType::Facebook, 0,
                                     [&](const std::string&, bool e) {
                                         error = e;
                                         ++calls;
                                     });
        StepUntil(
            game, [&] { return calls > 0; }, 200);
        // A few more frames after the first callback, so that a second one would be counted.
        game.Step(5);
        // Files may still be on their way to the disk when the callback comes.
        AmoebaFile::FlushPendingSaves();
        return {error, calls};
    }
    // The folder that DownloadFolder fills; it must name the same user and login type as the call
    // there.
    std::string Staging() const { return AmoebaFile::RootForUser("__u1", LoginType::Facebook); }

    engine_test::HeadlessEngine game;
    ScriptedBackend* backend = nullptr;
    // Declared after the engine, so it is destroyed before it.
    AccountManager account;
};

// One reply of a paged download: the entries under the folder's name, and the page to ask for
// next. An empty next marks the last page.
Json Page(const std::string& dir, Json entries, const std::string& next = "") {
    return {{"scriptData", {{"download-success", {{dir, std::move(entries)}, {"nextPage", next}}}}}};
}

// A record or entry the game would not write there is skipped (the folder goes on); a reply
// without a download fails the folder.
TEST_F(CraftedReplyTest, DownloadsRefuseWhatTheGameWouldNotWriteThere) {
    // Written in capitals on purpose: the folder on disk must come out in lower case, whatever the
    // reply uses.
    const std::string guid = "0F8FAD5B-D9CB-469F-A165-70867728950E";
    struct Case {
        const char* what;
        Json reply;
        bool error;
    };
    // The first three entries are unusable in one way each: the file key, the GUID or the record's
    // class. They are skipped without an error. The fourth has no download in it and fails the
    // folder. The fifth is usable and is the only one to write a file.
    std::vector<Case> cases = {
        {"a key that leaves the folder",
         Page("amoebas", Json::array({{{"guid", guid}, {"data", {{"../../../evil", TraitsCopy("x")}}}}})),
         false},
        {"a guid that is no GUID",
         Page("amoebas", Json::array({{{"guid", "../../x"}, {"data", {{"traits", TraitsCopy("x")}}}}})),
         false},
        {"a class not kept there",
         Page("amoebas", Json::array({{{"guid", guid}, {"data", {{"traits", {{"type", "Evil+Thing"}}}}}}})),
         false},
        {"a good reply without a download", Json{{"scriptData", Json::object()}}, true},
        {"a good page",
         Page("amoebas", Json::array({{{"guid", guid}, {"data", {{"traits", TraitsCopy("x")}}}}})), false},
    };
    for (const Case& c : cases) {
        backend->answer = [&](const Json&) { return c.reply; };
        auto [error, calls] = DownloadFolder("amoebas");
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(calls, 1) << c.what;
    }
    // Only the good page wrote, in the GUID's own form, inside the staging folder.
    std::vector<std::string> everything = FilesUnder(AmoebaFile::DataRoot());
    // Searched from the data root and not just from the staging folder, since a bad key could lead
    // out of the latter.
    for (const std::string& file : everything) EXPECT_EQ(file.find("evil"), std::string::npos) << file;
    // An exact list, so any extra file fails the test. The cases share one staging folder, which
    // makes this the result of all five.
    EXPECT_EQ(FilesUnder(Staging()),
              std::vector<std::string>{"amoebas/0f8fad5b-d9cb-469f-a165-70867728950e/traits.dat"});
}

// An owned item's file is named by the reply. A long name is saved whole (its temporary name is
// cut to fit the file system, not the name itself); one past the file system's limit is refused
// and skipped, never reported saved.
TEST_F(CraftedReplyTest, ALongItemNameInADownloadIsSavedOrRefusedNeverReportedSavedWhenItIsNot) {
    const Json item = BackendSerializer::ObjectToBackendData(SingleOwnedItemInstance{});
    struct Case {
        // The length without ".dat". A name of 251 gives 255 characters, the usual limit for one
        // file name, and 252 gives 256, one too many.
        size_t length;
        bool saved;
    } cases[] = {{240, true}, {251, true}, {252, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string name = std::string(c.length, 'i') + ".dat";
        backend->answer = [&](const Json&) {
            // Items carry an empty GUID, so their files lie directly in the inventory folder under
            // the name from the reply.
            return Page("inventory", Json::array({{{"guid", ""}, {"data", {{name, item}}}}}));
        };
        auto [error, calls] = DownloadFolder("inventory");
        // The name that is too long does not fail the folder either; the difference shows only in
        // whether the file exists.
        EXPECT_FALSE(error);
        EXPECT_EQ(calls, 1);
        std::error_code ec;  // a name past the limit cannot even be looked at
        EXPECT_EQ(fs::exists(Staging() + "/inventory/" + name, ec), c.saved);
    }
}

TEST_F(CraftedReplyTest, ARepeatingPageEndsTheFolderWithAnError) {
    // The first request names no page and is told p1; the second asks for p1 and is told p1 again.
    // The folder must end there with an error, after two requests and one callback, instead of
    // asking for ever.
    backend->answer = [&](const Json& request) {
        return Page("amoebas", Json::array(), request.value("page", "") == "" ? "p1" : "p1");
    };
    auto [error, calls] = DownloadFolder("amoebas");
    EXPECT_TRUE(error);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(backend->events, 2);
}

TEST_F(CraftedReplyTest, AFriendsAmoebaNeverReplacesTheSamePlayersOwn) {
    engine::Guid own = engine::Guid::NewGuid();
    TraitsValues mine;
    mine.name = "Mine";
    AmoebaFile::SaveObjectToDisk(mine, AmoebaFile::amoebasDirectory, own, AmoebaFile::traitsFile,
                                 UploadPriority::Never);
    AmoebaGroupValues group;
    group.groupGUID = engine::Guid::NewGuid();
    // The group lists the amoeba, so both the traits file and a group mark it as the player's own.
    group.amoebaGUIDs = {own};
    AmoebaFile::SaveObjectToDisk(group, AmoebaFile::amoebaGroupsDirectory, group.groupGUID,
                                 AmoebaFile::groupFile, UploadPriority::Never);
    AmoebaFile::FlushPendingSaves();
    backend->answer = [&](const Json&) {
        // The reply always carries the player's own GUID, whichever amoeba was asked for.
        return Json{{"scriptData",
                     {{"download-success",
                       {{"amoebas", Json::array({{{"guid", own.ToString()},
                                                  {"data", {{"traits", TraitsCopy("Theirs")}}}}})}}}}}};
    };
    struct Result {
        bool success = false;
        int calls = 0;
    };
    // Runs one download to its end and flushes the saves, so the files can be checked right after.
    // An empty second GUID means the amoeba is not to be renamed. If no callback comes within 200
    // frames, success stays false and calls stays 0.
    auto download = [&](const engine::Guid& amoeba, const engine::Guid& renamed) {
        Result result;
        account.DownloadPlayerAmoeba(
            "friend", amoeba, renamed,
            [&](bool ok, const std::string&, const engine::Guid&, const engine::Guid&) {
                result.success = ok;
                ++result.calls;
            });
        StepUntil(
            game, [&] { return result.calls > 0; }, 200);
        AmoebaFile::FlushPendingSaves();
        return result;
    };
    // The player's own amoeba: refused before anything is deleted or asked.
    Result refused = download(own, engine::Guid::Empty());
    // The callback still comes, once, so the caller is not left waiting. With no event sent and
    // the name still "Mine", the refusal came before any work.
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.calls, 1);
    EXPECT_EQ(backend->events, 0);
    auto kept = AmoebaFile::LoadAmoebaTraits(own);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->name, "Mine");
    // Another amoeba whose reply carries only the player's own amoeba: nothing of it is written.
    engine::Guid other = engine::Guid::NewGuid();
    // The reply is judged by the GUID inside it: it does not match the amoeba asked for, so the
    // download fails, the player's amoeba keeps its name and no folder is made for the other.
    Result crafted = download(other, engine::Guid::Empty());
    EXPECT_FALSE(crafted.success);
    EXPECT_EQ(AmoebaFile::LoadAmoebaTraits(own)->name, "Mine");
    EXPECT_FALSE(AmoebaFile::AmoebaInfoExists(other.ToString()));
    // A good reply under a new GUID stores every file there.
    backend->answer = [&](const Json&) {
        return Json{{"scriptData",
                     {{"download-success",
                       {{"amoebas", Json::array({{{"guid", other.ToString()},
                                                  {"data", {{"traits", TraitsCopy("Theirs")}}}}})}}}}}};
    };
    engine::Guid renamed = engine::Guid::NewGuid();
    // The reply carries the GUID that was asked for, and the files go under the new one. Nothing
    // may appear under the friend's GUID.
    Result good = download(other, renamed);
    EXPECT_TRUE(good.success);
    auto stored = AmoebaFile::LoadAmoebaTraits(renamed);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, "Theirs");
    EXPECT_FALSE(AmoebaFile::AmoebaInfoExists(other.ToString()));
}

}  // namespace
