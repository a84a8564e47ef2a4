// The push's requests and their settling, and the request classes of the named events.

#include <gtest/gtest.h>

#include "activities/online/account_manager.h"
#include "activities/online/remote_update_manager.h"
#include "base/online_events/brick_client_manager.h"
#include "base/online_events/log_event_requests.h"
#include "base/records/delete_item.h"
#include "base/records/pending_offline_data.h"
#include "base/records/single_owned_item_instance.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/services/device/desktop_device.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"

namespace {

using Json = nlohmann::json;

// Answers every login, and every event with success unless told to fail; keeps the events.
class RecordingTransport : public engine::BackendTransport {
public:
    // The reply is built at once, but the callback is queued on the main thread, so it runs in a
    // later turn and not inside the call. Tests therefore have to step the game before they look
    // at a result. Both callback and reply are captured by value, because the locals are gone by
    // then.
    void Post(const std::string& path, const engine::Json& body, const std::string&, Callback done) override {
        engine::BackendTransportReply reply;
        reply.status = 200;
        if (path == "/v1/auth/device") {
            reply.body = {{"authToken", std::string(64, 'a')}, {"userId", "u1"}, {"newPlayer", false}};
        } else {
            // The body is kept before the outcome is chosen, so events answered with an error are
            // counted too.
            events.push_back(body);
            // A failed event still has status 200; only the error object in the body tells it from
            // a success.
            reply.body = failEvents ? Json{{"error", {{"server", "busy"}}}}
                                    : Json{{"scriptData", {{"update-success", "ok"}}}};
        }
        engine::Services::Get().mainThread().Post([done, reply] { done(reply); });
    }
    std::string Describe() const override { return "a recording backend"; }
    std::vector<Json> events;
    bool failEvents = false;
};

// The engine is declared first, so it exists before the log capture and the account and is
// destroyed after them. The three pointers own nothing: the components belong to the "Managers"
// object and the transport to the client.
class PushTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& root = engine::GameObject::Create("Managers");
        client = &root.AddComponent<BrickClientManager>();
        auto owned = std::make_unique<RecordingTransport>();
        // The raw pointer is taken before the move, since the unique pointer is null afterwards.
        transport = owned.get();
        client->SetTransport(std::move(owned));
        // The id matches the one the transport gives in its login reply.
        account.userId = "u1";
        account.loginType = LoginType::Facebook;
        queue = &root.AddComponent<RemoteUpdateManager>();
        client->DeviceAuthentication("", Json::object(), {});
        // The login reply comes through the main thread, so the account counts as authenticated
        // only after some frames.
        game.Step(2);
        ASSERT_TRUE(account.isAuthenticated());
        game.Step();  // the first allowed frame pushes whatever is queued: nothing yet
    }
    // The file name doubles as the transaction GUID, so a test can tell from a request's body
    // which record it carries.
    void Save(const std::string& file) {
        PendingOfflineData note;
        note.transactionGUID = file;
        ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(note, file, UploadPriority::High));
    }

    engine_test::HeadlessEngine game;
    engine::LogCapture log;
    AccountManager account;
    BrickClientManager* client = nullptr;
    RecordingTransport* transport = nullptr;
    RemoteUpdateManager* queue = nullptr;
};

// Saves made while the group is open join it, and closing it leaves the two later deletions on
// their own: one request for three files plus two single ones makes three.
TEST_F(PushTest, AGroupOfThreeAndTwoDeletionsAreThreeRequestsGroupFirst) {
    queue->AddAllEntriesInNewGroup(true, UploadPriority::High);
    Save("a.dat");
    Save("b.dat");
    Save("c.dat");
    queue->PopAllEntriesGroup(true);
    queue->AddEntry({}, "", "amoebas", "0f8fad5b-d9cb-469f-a165-70867728950e", "states.dat", "", false,
                    UploadPriority::High, false, 0);
    queue->AddEntry({}, "", "amoebas", "0f8fad5b-d9cb-469f-a165-70867728950e", "traits.dat", "", false,
                    UploadPriority::High, false, 0);
    ASSERT_TRUE(queue->PushToServer(UploadPriority::High));
    game.Step(10);
    ASSERT_EQ(transport->events.size(), 3u);
    EXPECT_EQ(transport->events[0]["dataIsGrouped"], 1);
    EXPECT_EQ(transport->events[0]["data"]["groupEntries"].size(), 3u);
    // The entries inside the group keep the order of the saves, so a.dat comes first.
    EXPECT_EQ(transport->events[0]["data"]["groupEntries"][0]["data"]["transactionGUID"], "a.dat");
    EXPECT_EQ(transport->events[1]["eventKey"], "DeleteGameData");
    // The deletions were queued with brick id 0, which is left out of the request and not sent as
    // a zero.
    EXPECT_FALSE(transport->events[1].contains("brickId"));
    EXPECT_FALSE(queue->pushingToServer());
    EXPECT_TRUE(queue->updateEntries().empty());
}

// An error reply must not lose or split the group. All three entries stay queued and share one
// group name that is not empty.
TEST_F(PushTest, AGroupsErrorKeepsItsEntriesTogether) {
    transport->failEvents = true;
    queue->AddAllEntriesInNewGroup(true, UploadPriority::High);
    Save("a.dat");
    Save("b.dat");
    Save("c.dat");
    queue->PopAllEntriesGroup(true);
    queue->PushToServer(UploadPriority::High);
    game.Step(10);
    // The size has to be asserted before the first entry is read below, because an empty queue has
    // no element 0.
    ASSERT_EQ(queue->updateEntries().size(), 3u);
    std::string group = queue->updateEntries()[0].groupName;
    EXPECT_FALSE(group.empty());
    for (const auto& entry : queue->updateEntries()) EXPECT_EQ(entry.groupName, group);
}

// The entry names a file that was not saved, so there is nothing to send. It leaves the queue
// without a request, whereas an error reply from the server keeps its entries.
TEST_F(PushTest, AnEntryWithoutARecordIsDroppedWithBothLogLines) {
    queue->AddEntry({}, "", "userinfo", "", "gone.dat", "", true, UploadPriority::High, false, 0);
    queue->PushToServer(UploadPriority::High);
    game.Step(10);
    EXPECT_TRUE(transport->events.empty());
    EXPECT_TRUE(queue->updateEntries().empty());
    EXPECT_TRUE(log.Contains("ERROR: Could not deserialize object file at "));
    EXPECT_TRUE(log.Contains("ERROR: Could not deserialize update object"));
}

TEST_F(PushTest, AnInventoryDeleteFileReachesTheInventory) {
    std::vector<std::string> told;
    // The hook is static and captures a local by reference, so it has to be cleared before the
    // test returns.
    RemoteUpdateManager::inventoryDeletedOnServer = [&](const engine::Guid& guid, engine::DateTime) {
        told.push_back(guid.ToString());
    };
    DeleteItem note;
    std::string guid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    note.guid = *engine::Guid::Parse(guid);
    note.sku = "item_ball";
    // The test calls no AddEntry: saving the record with a priority is what queues it. The GUID
    // stands both in the record and in the file name.
    ASSERT_TRUE(
        AmoebaFile::SaveObjectToDisk(note, "inventorydelete", "", guid + ".dat", UploadPriority::High));
    queue->PushToServer(UploadPriority::High);
    game.Step(10);
    RemoteUpdateManager::inventoryDeletedOnServer = {};
    EXPECT_EQ(told, std::vector<std::string>{guid});
}

// No frame runs between the calls, so the first push is still waiting for its answer when the
// other two are asked for. The remembered priority is Medium, and the High request after it does
// not replace it.
TEST_F(PushTest, RequestsDuringAPushAreRemembered) {
    Save("a.dat");
    queue->PushToServer(UploadPriority::High);
    Save("b.dat");
    queue->PushToServer(UploadPriority::Medium);
    queue->PushToServer(UploadPriority::High);
    EXPECT_TRUE(queue->immediatePushAfterCurrentPush());
    EXPECT_EQ(queue->immediatePushAfterCurrentPushPriority(), UploadPriority::Medium);
}

TEST_F(PushTest, AnHourOfflinePushesHighAtTheFirstFrameBackOnline) {
    auto* device = engine::Services::Get().desktopDevice();
    ASSERT_NE(device, nullptr);
    device->ForceReachabilityForTests(engine::NetworkReachability::NotReachable);
    Save("a.dat");
    // The hour passes with the record queued and the network down, and no event may reach the
    // transport.
    game.Advance(3600.0, 0.5f);
    EXPECT_TRUE(transport->events.empty());
    device->ForceReachabilityForTests(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Nothing here asks for a push; the manager has to start it by itself once the network is
    // reachable.
    game.Step(3);
    EXPECT_EQ(transport->events.size(), 1u);
    // An empty value takes the forced state off again.
    device->ForceReachabilityForTests(std::nullopt);
}

TEST_F(PushTest, ADurableRequestWaitsInItsFileUntilAnswered) {
    // Dropping the login after the fixture's setup is what keeps the request from being posted.
    client->Reset();  // not logged in: the request waits
    LogEventRequest_RegisterStartup request;
    request.Set_version("1.0");
    request.Send({});
    game.Step(2);
    EXPECT_TRUE(transport->events.empty());
    EXPECT_TRUE(engine::Files::FileExists(
        engine::Files::Combine(engine::Files::DataFolder(), "backend_durable.json")));
    // A new client (a restart) finds it and sends it once logged in.
    engine::DestroyImmediate(client->gameObject());
    // The fixture's client, queue and transport pointers belonged to the destroyed object, so the
    // rest of the test uses only the new client and its transport.
    auto& root = engine::GameObject::Create("Again");
    auto& again = root.AddComponent<BrickClientManager>();
    auto owned = std::make_unique<RecordingTransport>();
    RecordingTransport* second = owned.get();
    again.SetTransport(std::move(owned));
    again.DeviceAuthentication("", Json::object(), {});
    // The frames cover the login reply, the sending of the stored request and its answer.
    game.Step(4);
    ASSERT_EQ(second->events.size(), 1u);
    EXPECT_EQ(second->events[0]["eventKey"], "RegisterStartup");
    EXPECT_FALSE(second->events[0].value("requestId", "").empty());
    // A count of zero shows that the answered request was taken off the durable list, so it is not
    // waiting to be sent again.
    EXPECT_EQ(again.durableCount(), 0u);
}

// Attributes that were not set are absent from the body, not sent as empty values, so a fresh
// request holds its event key alone.
TEST(LogEventRequestTest, ClassesCarryTheirKeyAndTheSetAttributesOnly) {
    EXPECT_EQ(LogEventRequest_ValidateStore().request(), (Json{{"eventKey", "ValidateStore"}}));
    LogEventRequest_UpdateAccountInfo info;
    info.Set_displayName("Ann").Set_facebookEmailOptIn(1);
    EXPECT_EQ(info.request(),
              (Json{{"eventKey", "UpdateAccountInfo"}, {"displayName", "Ann"}, {"facebookEmailOptIn", 1}}));
    EXPECT_FALSE(info.durable());
    EXPECT_TRUE(LogEventRequest_AddScore().durable());
    EXPECT_TRUE(LogEventRequest_MarkMessagesAsRead().durable());
    EXPECT_TRUE(LogEventRequest_RegisterRewardedVideoSuccess().durable());
    EXPECT_TRUE(LogEventRequest_RegisterStartup().durable());
    // The key is built around the given name: "StupidFish" becomes "SubmitStupidFishScore". An
    // empty name gives no request at all.
    auto score = LogEventRequest::ScoreEvent("StupidFish");
    ASSERT_TRUE(score);
    EXPECT_EQ(score->eventKey(), "SubmitStupidFishScore");
    EXPECT_TRUE(score->durable());
    EXPECT_FALSE(LogEventRequest::ScoreEvent(""));
}

}  // namespace
