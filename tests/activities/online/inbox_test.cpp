// The inbox against the real backend on 127.0.0.1: polling, reading, marking read, live
// messages; and the messages' own rules.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "activities/online/account_manager.h"
#include "activities/online/remote_update_manager.h"
#include "activities/online/user_messages_manager.h"
#include "backend/backend_service.h"
#include "backend/http_server.h"
#include "base/online_events/brick_client_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"

namespace {

using Json = nlohmann::json;
using Types = UserMessageTypes;

// Client and server run in one process: the game advances only when the test steps it, while the
// server answers over a real HTTP connection. The tests therefore wait for conditions with
// `StepUntil` instead of expecting a result after a fixed number of frames.
class InboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Preferences::ResetForTests();
        backend::BackendSettings settings;
        settings.limits.livePollSeconds = 1;
        std::string error;
        service = backend::BackendService::Open(
            engine::Files::Combine(game.dataFolder().path(), "server.sqlite"), settings, error);
        ASSERT_TRUE(service) << error;
        server = std::make_unique<backend::BackendHttpServer>(*service);
        // Port 0 lets the system pick a free port, so runs side by side do not collide. The number
        // picked is read back with `port()` for the client's address.
        ASSERT_TRUE(server->Start("127.0.0.1", 0, error)) << error;
        // Replaced by a function that does nothing, as a test has no main scene to restart. It is
        // static, so `TearDown` clears it again.
        AccountManager::restartMainScene = [] {};
        auto& root = engine::GameObject::Create("Managers");
        client = &root.AddComponent<BrickClientManager>();
        // Set before the account manager is added and before the first step, so that the login
        // already goes to this server.
        client->SetTransport(std::make_unique<engine::HttpBackendTransport>(
            engine::Services::Get().web(), "http://127.0.0.1:" + std::to_string(server->port())));
        account = &root.AddComponent<AccountManager>();
        root.AddComponent<RemoteUpdateManager>();
        inbox = &root.AddComponent<UserMessagesManager>();
        game.Step();
        // The tests address their messages to `account->userId`, so setup ends only when the login
        // is complete.
        ASSERT_TRUE(StepUntil([&] { return account->isAuthenticated() && !account->isAuthenticating; }));
    }
    void TearDown() override {
        AccountManager::restartMainScene = {};
        server->Stop();
        engine::Preferences::ResetForTests();
    }
    // The condition is checked before each step, so one that already holds costs no frame. The
    // pause of a millisecond leaves time for the server's answers, and the last check counts what
    // the final step brought. The default allows at least three seconds.
    bool StepUntil(const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            game.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void Send(const std::string& body, const std::string& from = "The Team",
              const std::string& subject = "News") {
        std::string error;
        ASSERT_TRUE(service->SendMessage(account->userId, from, subject, body, false, error)) << error;
    }
    // Asks the service directly and not through the client, so it shows what the server holds
    // whatever the inbox believes.
    size_t ServerUnread() {
        return service->WithStore([&](auto& s) { return s.UnreadMessages(account->userId)->size(); });
    }
    // Relative to the device clock, which the tests move ahead: a fetch due in 120 seconds is
    // overdue by one after an advance of 121.
    double SecondsToNextFetch() const {
        return (inbox->nextRetrievalTime - engine::DateTime::Now()).TotalSeconds();
    }

    // Members are destroyed in reverse order, so the order here matters: the server refers to the
    // service and goes first, and the engine, whose data folder holds the service's store, goes
    // last. The three raw pointers belong to the game object they were added to.
    engine_test::HeadlessEngine game;
    std::unique_ptr<backend::BackendService> service;
    std::unique_ptr<backend::BackendHttpServer> server;
    BrickClientManager* client = nullptr;
    AccountManager* account = nullptr;
    UserMessagesManager* inbox = nullptr;
};

TEST_F(InboxTest, TheFirstFetchComesAtOnceAndTheNextAfterTwoMinutes) {
    // The first fetch went out with the login; it found nothing.
    ASSERT_TRUE(StepUntil([&] { return !inbox->retrievingUnreadMessages && SecondsToNextFetch() > 100; }));
    EXPECT_NEAR(SecondsToNextFetch(), 120.0, 1.0);
    Send("Welcome to the pond!");
    // 115 seconds fall short of the 120 between fetches, so 30 frames must bring nothing. The 6
    // seconds added below make 121, and the fetch is due.
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(115));
    game.Step(30);
    EXPECT_FALSE(inbox->HasUnreadMessages());
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(6));
    ASSERT_TRUE(StepUntil([&] { return inbox->HasUnreadMessages(); }));
    // Read: gone from the server's unread list, and the next fetch comes five seconds later.
    auto message = inbox->GetNextUnreadMessageAndMarkAsRead();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->body, "Welcome to the pond!");
    EXPECT_EQ(message->from, "The Team");
    EXPECT_NEAR(SecondsToNextFetch(), 5.0, 0.5);
    // Records are written in the background: the read copy is on the disk once the saves are.
    AmoebaFile::FlushPendingSaves();
    EXPECT_TRUE(
        engine::Files::FileExists(AmoebaFile::GetUserMessagesPath(message->messageID, Types::ReadMessage)));
    // Marking as read travels to the server as a request of its own, so the unread list there
    // empties only some frames later.
    ASSERT_TRUE(StepUntil([&] { return ServerUnread() == 0; }));
}

TEST_F(InboxTest, LocalMessagesComeFirstAndLiveMessagesBecomeLocalOnes) {
    ASSERT_TRUE(StepUntil([&] { return !inbox->retrievingUnreadMessages && SecondsToNextFetch() > 100; }));
    Send("From the backend");
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(121));
    // The backend's message is in the inbox before the live one is sent, so the order of reading
    // below cannot come from the order of arrival.
    ASSERT_TRUE(StepUntil([&] { return inbox->userMessages.unreadMessages.size() == 1; }));
    std::string error;
    // The `true` sends it as a live message. The clock is not moved here, so it arrives without
    // waiting for the next fetch.
    ASSERT_TRUE(service->SendMessage(account->userId, "Bob", "Hi", "Live hello", true, error)) << error;
    ASSERT_TRUE(StepUntil([&] { return inbox->userMessages.localMessages.size() == 1; }));
    auto first = inbox->GetNextUnreadMessageAndMarkAsRead();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->body, "Live hello");
    EXPECT_EQ(first->from, "Bob");
    EXPECT_EQ(first->messageType, Types::LocalMessage);
    // A local message leaves no read copy.
    AmoebaFile::FlushPendingSaves();
    EXPECT_FALSE(
        engine::Files::FileExists(AmoebaFile::GetUserMessagesPath(first->messageID, Types::ReadMessage)));
    auto second = inbox->GetNextUnreadMessageAndMarkAsRead();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->body, "From the backend");
    EXPECT_NEAR(SecondsToNextFetch(), 5.0, 0.5);
    // With one local and one fetched message read, the inbox gives an empty result.
    EXPECT_FALSE(inbox->GetNextUnreadMessageAndMarkAsRead());
}

TEST_F(InboxTest, AMessageReadHereButUnreadOnTheServerIsMarkedAgain) {
    ASSERT_TRUE(StepUntil([&] { return !inbox->retrievingUnreadMessages && SecondsToNextFetch() > 100; }));
    Send("Read already");
    // The device read it, but the backend never heard.
    UserMessage read;
    // This must be the id the server gave to the message just sent, the first in a fresh store.
    // With another id the saved copy would not be matched with the fetched message.
    read.messageID = "1";
    read.body = "Read already";
    read.read = true;
    read.messageType = Types::ReadMessage;
    // Saved before the clock is moved, so the read copy is there when the fetch brings the same
    // message as unread.
    ASSERT_TRUE(AmoebaFile::SaveUserMessage(read));
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(121));
    // Nothing in this test reads the message through the inbox, so the list can empty only because
    // the fetch noticed the read copy and told the server again.
    ASSERT_TRUE(StepUntil([&] { return ServerUnread() == 0; }));
    EXPECT_FALSE(inbox->HasUnreadMessages());
}

TEST_F(InboxTest, LocalMessagesNeedABodyAndTakeRisingIds) {
    // Only the body is required: the calls below leave out title and sender and are accepted.
    EXPECT_FALSE(inbox->AddLocalMessage("Title", "", "Bob", engine::DateTime::Now()));
    EXPECT_TRUE(inbox->userMessages.localMessages.empty());
    ASSERT_TRUE(inbox->AddLocalMessage("", "One", "", engine::DateTime::Now()));
    ASSERT_TRUE(inbox->AddLocalMessage("", "Two", "", engine::DateTime::Now()));
    ASSERT_EQ(inbox->userMessages.localMessages.size(), 2u);
    // Ids are the milliseconds of now, so a later one may be further on; never the same or lower.
    int64_t first = std::stoll(inbox->userMessages.localMessages[0]);
    EXPECT_GT(std::stoll(inbox->userMessages.localMessages[1]), first);
    // A last id ahead of the clock is followed by the next number.
    inbox->userMessages.localMessages.push_back("99999999999999");
    ASSERT_TRUE(inbox->AddLocalMessage("", "Three", "", engine::DateTime::Now()));
    EXPECT_EQ(inbox->userMessages.localMessages.back(), "100000000000000");
    // There is no `FlushPendingSaves` before this, so loading has to work even if the save is
    // still under way. The message was added without a sender, which is why a default name is
    // expected.
    auto message = AmoebaFile::LoadUserMessage<UserMessage>(inbox->userMessages.localMessages[0]);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->from, "The Redovovezuvod Ozadod Orozazorav");
    EXPECT_EQ(message->messageType, Types::LocalMessage);
    EXPECT_TRUE(message->isValid);
}

TEST(UserMessage, FormatFillsTheTemplate) {
    UserMessage message;
    message.from = "Ann";
    message.body = "Hello there";
    message.date = engine::DateTime(2026, 3, 2, 14, 5, 0);
    // `{contents}` begins with a line break of its own, so the body starts on a new line. Without
    // a subject there is no subject line.
    EXPECT_EQ(message.Format("{from}:{contents}"), "Ann:\nHello there");
    message.subject = "Greetings";
    // A subject shows up twice, once for `{subject}` and once as a line inside `{contents}`. The
    // time 14:05 is written on the twelve-hour clock as 2:05 PM.
    EXPECT_EQ(message.Format("{subject}|{contents}|{date}"),
              "Greetings|\nSubject: Greetings\nHello there|2 Mar 2026, 2:05 PM");
}

TEST(UserMessage, BackendDataWithBadValuesStillMakesAMessage) {
    struct Case {
        Json data;
        std::string id;
        bool read;
    };
    // The number 7 becomes the id "7", while -3 and "../x" leave the id empty: ids become part of
    // a file's path, so just plain numbers are kept. A missing date and an unreadable one both
    // give the lowest date.
    for (const Case& c : std::vector<Case>{{{{"messageid", 7}, {"read", true}}, "7", true},
                                           {{{"messageid", -3}}, "", false},
                                           {{{"messageid", "../x"}, {"date", "not a date"}}, "", false}}) {
        UserMessage message = UserMessagesManager::MessageFromBackendData(c.data);
        EXPECT_EQ(message.messageID, c.id) << c.data.dump();
        EXPECT_EQ(message.read, c.read);
        EXPECT_EQ(message.messageType, c.read ? Types::ReadMessage : Types::UnreadMessage);
        EXPECT_EQ(message.date, engine::DateTime::MinValue()) << c.data.dump();
    }
}

}  // namespace
