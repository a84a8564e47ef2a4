// Two players on one server, each game with its own data folder, one after the other as two
// devices would: Ann links her game to her social identity and plays an amoeba whose records go
// to the server; Bob, her friend there, links his, finds Ann among his friends, lists her amoebas
// and downloads them into a babysitting group; then Ann's account is restored into a fresh data
// folder on a new device.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "activities/online/account_manager.h"
#include "activities/online/friends/friend_babysitting.h"
#include "activities/online/friends/friends_list.h"
#include "activities/online/remote_update_manager.h"
#include "backend/backend_service.h"
#include "backend/crypto.h"
#include "backend/http_server.h"
#include "base/online_events/brick_client_manager.h"
#include "base/records/amoeba_group_values.h"
#include "base/records/genetics_values.h"
#include "base/records/traits_values.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/services/services.h"
#include "engine/ui/text.h"
#include "engine_test/headless_engine.h"
#include "engine_test/temp_folder.h"

namespace {

// The server's file and each device's file carry this same key; a device with another key would
// not match the server it links to.
const std::string kKey = "a test key of the game's own";
// This is only a fragment without outer braces. The server puts the signing key in front of it,
// and a device adds the identity it logs in as. Each player names the other as a friend, so the
// friendship holds from both sides.
const std::string kIdentities =
    R"("identities": [{"id": "10001", "name": "Ann Example", "friends": ["10002"]},
                      {"id": "10002", "name": "Bob Example", "friends": ["10001"]}])";

// One device: a game with its own data folder, logged in to the shared server.
class Device {
public:
    // The engine member is built before this body runs, so its data folder already exists.
    // Preferences are cleared and the identities file is written before any component is created,
    // so the components start with no settings left from an earlier device.
    Device(int port, const std::string& loginAs, int& restarts) {
        engine::Preferences::ResetForTests();
        engine::Files::WriteAllText(
            engine::Files::Combine(game.dataFolder().path(), "social_identities.json"),
            R"({"signingKey": ")" + kKey + R"(", "loginAs": ")" + loginAs + "\", " + kIdentities + "}");
        // The hook only counts, so a restart can be observed without a scene being loaded. The
        // counter belongs to the fixture and outlives the device.
        AccountManager::restartMainScene = [&restarts] { ++restarts; };
        auto& root = engine::GameObject::Create("Managers");
        auto& client = root.AddComponent<BrickClientManager>();
        // Requests go over real HTTP to the loopback address, so answers take real time and not a
        // fixed number of frames.
        client.SetTransport(std::make_unique<engine::HttpBackendTransport>(
            engine::Services::Get().web(), "http://127.0.0.1:" + std::to_string(port)));
        account = &root.AddComponent<AccountManager>();
        queue = &root.AddComponent<RemoteUpdateManager>();
        game.Step();
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // login is reported and construction goes on.
        EXPECT_TRUE(StepUntil([&] { return account->isAuthenticated() && !account->isAuthenticating; }));
    }
    // Pending saves are written while the engine member is still alive, since members are
    // destroyed after this body. The static hook and the preferences are cleared because they
    // would otherwise reach the next device.
    ~Device() {
        AmoebaFile::FlushPendingSaves();
        AccountManager::restartMainScene = {};
        engine::Preferences::ResetForTests();
    }
    // The condition is tested before each frame, so nothing is stepped if it already holds. The
    // sleep of one millisecond gives the server's threads time to answer, and 3000 frames make a
    // wait of at least three seconds. The last test after the loop catches a state reached in the
    // final frame.
    bool StepUntil(const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            game.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Links the game to the identity the device logs in as.
    bool Link() {
        if (!account->RequestFacebookLogin()) return false;
        // The login type alone is not enough: the link may still be authenticating or downloading,
        // and the caller would go on with a half-changed account.
        return StepUntil([&] {
            return account->loginType == LoginType::Facebook && !account->isAuthenticating &&
                   account->isAuthenticated() && !account->isDownloading;
        });
    }

    engine_test::HeadlessEngine game;
    AccountManager* account = nullptr;
    RemoteUpdateManager* queue = nullptr;
};

// The server stays up while the devices come and go. Members are destroyed in reverse order, so
// the HTTP server goes before the service it refers to, and the folder with the database goes
// last.
class TwoPlayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string path = engine::Files::Combine(serverFolder.path(), "social_identities.json");
        engine::Files::WriteAllText(path, R"({"signingKey": ")" + kKey + "\", " + kIdentities + "}");
        backend::BackendSettings settings;
        std::string error;
        ASSERT_TRUE(settings.LoadSocialIdentities(path, error)) << error;
        service = backend::BackendService::Open(engine::Files::Combine(serverFolder.path(), "server.sqlite"),
                                                settings, error);
        ASSERT_TRUE(service) << error;
        server = std::make_unique<backend::BackendHttpServer>(*service);
        // Port 0 lets the system pick a free port, which the tests then ask the server for.
        ASSERT_TRUE(server->Start("127.0.0.1", 0, error)) << error;
    }
    void TearDown() override {
        // The server is still null if setup stopped at an earlier assertion.
        if (server) server->Stop();
    }
    // The player's records of that folder on the server.
    size_t OnServer(const std::string& player, const std::string& directory) {
        auto records = service->WithStore([&](auto& s) { return s.Records(player, directory); });
        // A failed read counts as no records, so this can be polled while the upload is still
        // under way.
        return records ? records->size() : 0;
    }

    engine_test::TempFolder serverFolder;
    std::unique_ptr<backend::BackendService> service;
    std::unique_ptr<backend::BackendHttpServer> server;
    int restarts = 0;
};

// The three blocks share only Ann's player id, the amoeba's GUID, the restart counter and the
// server. Each device is destroyed at the end of its block, as the preferences and the restart
// hook are common to the whole process and two devices at once would overwrite them.
TEST_F(TwoPlayersTest, FriendsSeeEachOtherBabysitAndAnAccountComesBackOnANewDevice) {
    std::string annId;
    const engine::Guid zed = engine::Guid::NewGuid();
    {
        SCOPED_TRACE("Ann plays one amoeba and it reaches the server");
        Device ann(server->port(), "10001", restarts);
        ASSERT_TRUE(ann.Link());
        annId = ann.account->userId;
        TraitsValues traits;
        traits.name = "Zed";
        GeneticsValues genetics;
        genetics.bodyColor = Float4(0.9f, 0.4f, 0.2f, 1);
        AmoebaFile::AmoebaRecords records;
        records.guid = zed;
        // The records hold pointers to these locals, which therefore have to live until the saves
        // below are done.
        records.traits = &traits;
        records.genetics = &genetics;
        ASSERT_TRUE(AmoebaFile::SaveAmoebaTraits(records, UploadPriority::High));
        ASSERT_TRUE(AmoebaFile::SaveAmoebaGenetics(records, UploadPriority::High));
        AmoebaGroupValues group;
        group.groupGUID = engine::Guid::NewGuid();
        group.amoebaGUIDs = {zed};
        ASSERT_TRUE(AmoebaFile::SaveAmoebaGroup(group, UploadPriority::High));
        // The saves may still be pending, so they are written out before the push is asked for.
        AmoebaFile::FlushPendingSaves();
        ann.queue->PushToServer(UploadPriority::High);
        ASSERT_TRUE(ann.StepUntil([&] {
            // An idle queue alone could also mean that nothing was sent. The counts prove the
            // arrival: traits and genetics make two records under "amoebas", and the group makes
            // one.
            return !ann.queue->pushingToServer() && OnServer(annId, "amoebas") >= 2 &&
                   OnServer(annId, "groups") >= 1;
        }));
    }
    {
        SCOPED_TRACE("Bob finds Ann, lists her amoebas and babysits them");
        Device bob(server->port(), "10002", restarts);
        ASSERT_TRUE(bob.Link());
        // If both devices had got the same account, the friend checks below would prove nothing.
        ASSERT_NE(bob.account->userId, annId);

        auto& panel = engine::GameObject::Create("Friends");
        auto& content = engine::GameObject::Create("Content");
        auto& row = engine::GameObject::Create("FriendRow");
        auto& entry = row.AddComponent<FriendListEntry>();
        entry.friendName =
            &engine::GameObject::Create("Name", &row.transform()).AddComponent<engine::ui::Text>();
        // The template is inactive so that it does not act as a row itself; the list is expected
        // to hold one row, for Ann.
        row.SetActive(false);
        auto& friends = panel.AddComponent<FriendsList>();
        friends.rowTemplate = &row;
        friends.content = &content;
        ASSERT_TRUE(bob.StepUntil([&] { return friends.HasPopulated(); }));
        bob.game.Step(2);
        ASSERT_EQ(friends.rows().size(), 1u);
        EXPECT_EQ(friends.rows()[0]->playerId, annId);
        EXPECT_EQ(friends.rows()[0]->friendName->text(), "Ann Example");

        auto& amoebasPanel = engine::GameObject::Create("FriendAmoebas");
        auto& amoebasContent = engine::GameObject::Create("Content");
        auto& amoebaRow = engine::GameObject::Create("AmoebaRow");
        amoebaRow.AddComponent<FriendAmoebasListEntry>();
        amoebaRow.SetActive(false);
        auto& amoebas = amoebasPanel.AddComponent<FriendAmoebasList>();
        amoebas.rowTemplate = &amoebaRow;
        amoebas.content = &amoebasContent;
        amoebas.Populate(annId, "Ann Example");
        // The limit is negative until the server's answer has set it, so waiting for zero or more
        // waits for the answer.
        ASSERT_TRUE(bob.StepUntil([&] { return amoebas.maxPairBabysitsPerDay() >= 0; }));
        bob.game.Step(5);
        ASSERT_EQ(amoebas.rows().size(), 1u);
        const auto info = amoebas.rows()[0]->amoebaInfo;
        ASSERT_EQ(info.size(), 1u);
        EXPECT_EQ(info[0].amoebaGUID, zed);
        EXPECT_EQ(info[0].name, "Zed");

        FriendBabysitting babysitting;
        engine::Guid group;
        std::string names;
        // The callback writes to locals by reference, so they have to stay alive until the
        // babysitting has stopped running.
        ASSERT_TRUE(babysitting.Start(info, engine::Guid::NewGuid(), nullptr,
                                      [&](const engine::Guid&, const engine::Guid& g, const std::string& n) {
                                          group = g;
                                          names = n;
                                      }));
        ASSERT_TRUE(bob.StepUntil([&] { return !babysitting.running(); }));
        EXPECT_EQ(names, "Zed");
        ASSERT_TRUE(FriendBabysitting::IsBabysitGroup(group));
        auto saved = AmoebaFile::LoadAmoebaGroup(group);
        ASSERT_TRUE(saved);
        ASSERT_EQ(saved->amoebaGUIDs.size(), 1u);
        // The visitor is looked up by the GUID stored in the saved group, so the test does not
        // depend on its being the one Ann used.
        auto visitor = AmoebaFile::LoadAmoebaTraits(saved->amoebaGUIDs[0]);
        ASSERT_TRUE(visitor);
        EXPECT_EQ(visitor->name, "Zed");
    }
    {
        SCOPED_TRACE("Ann's account comes back into a fresh data folder");
        Device newDevice(server->port(), "10001", restarts);
        // The counter is shared with the earlier devices and may have changed during this login
        // too, so only a rise from here on counts.
        const int before = restarts;
        // The wait is for the restart and not through Link, because the restart marks the end of
        // restoring an account.
        ASSERT_TRUE(newDevice.account->RequestFacebookLogin());
        ASSERT_TRUE(newDevice.StepUntil([&] { return restarts > before; }));
        EXPECT_EQ(newDevice.account->userId, annId);
        EXPECT_FALSE(newDevice.account->hadDownloadingError);
        const std::string root = AmoebaFile::RootForUser(annId, LoginType::Facebook);
        // The file is checked on disk under Ann's own root first; the load below then shows that
        // the current account reads from that root.
        EXPECT_TRUE(engine::Files::FileExists(root + "/amoebas/" + zed.ToString() + "/traits.dat"));
        auto traits = AmoebaFile::LoadAmoebaTraits(zed);
        ASSERT_TRUE(traits);
        EXPECT_EQ(traits->name, "Zed");
    }
}

}  // namespace
