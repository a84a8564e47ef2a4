// A session token ends at its expiry on every route that takes one, and no route lets one player
// act on another player's messages, records, pictures or purchases. Run on SQLite and, when
// ZINDELO_TEST_POSTGRES names a database, on PostgreSQL.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "backend/backend_service.h"
#include "backend_client.h"

namespace {

using Json = nlohmann::json;

// The tests sign their social tokens with this key and the backend is given the same one, so a
// token is refused here for its expiry and not for its signature.
const std::string kKey = "a signing key for the ownership tests";
const std::string kAmoeba = "0f8fad5b-d9cb-469f-a165-70867728950e";
// A purchase GUID of its own: the PostgreSQL run shares one database with the purchase tests.
const std::string kPurchase = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
// The clock starts at a fixed time, which makes the limits below exact to the second. The default
// expiry of SocialToken, 99999999999, lies far beyond it.
constexpr int64_t kStart = 2'000'000'000;

// The process id and the counter give each test its own file, and one left over under that name is
// removed before use.
std::string TempDatabase() {
    static int counter = 0;
    auto path = std::filesystem::temp_directory_path() / ("zindelo-ownership-" + std::to_string(::getpid()) +
                                                          "-" + std::to_string(counter++) + ".sqlite");
    std::filesystem::remove(path);
    return path.string();
}

std::string SocialToken(const std::string& id, int64_t expiry = 99999999999) {
    return backend_test::SocialToken(kKey, id, expiry);
}

// The first bytes of an 8 by 8 PNG picture; the backend reads no further.
std::string Png() {
    // The length is given because the literal contains zero bytes, at the first of which the
    // string would otherwise end. The 24 bytes are the signature of 8, the chunk length and the
    // name IHDR of 4 each, and the width and height of 4 each.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x08\0\0\0\x08", 24);
    return bytes + std::string(40, '\0');
}

// Every test runs once for each database, chosen by the parameter. A test moves time by assigning
// now, and Handle is called directly, without a network between.
class Ownership : public ::testing::TestWithParam<std::string> {
protected:
    // All settings, the clock included, are filled in before the backend is opened with them. A
    // failed assertion or a skip in here keeps the test's body from running.
    void SetUp() override {
        settings.clock = [this] { return now.load(); };
        settings.limits.sessionSeconds = 3600;
        settings.socialSigningKey = kKey;
        settings.socialNames = {{"20001", "Ann Example"}, {"20002", "Bob Example"}, {"20003", "Cid Example"}};
        // Ann and Bob are friends; Cid is nobody's.
        settings.socialFriends = {{"20001", {"20002"}}, {"20002", {"20001"}}};
        // The price is set here, so these tests do not depend on the built-in price of the ball.
        Json file = {{"storeCatalogue", {{"items", {{{"sku", "item_ball"}, {"price", 50}}}}}}};
        std::string error;
        ASSERT_TRUE(settings.storeCatalogue.LoadFrom(file, error)) << error;
        std::string address = TempDatabase();
        if (GetParam() == "postgres") {
            const char* postgres = std::getenv("ZINDELO_TEST_POSTGRES");
            // Without a database address the PostgreSQL instance is reported as skipped and not as
            // passed.
            if (!postgres) GTEST_SKIP() << "runs under pg_virtualenv (the server.postgresql test)";
            address = postgres;
        }
        service = backend::BackendService::Open(address, settings, error);
        ASSERT_TRUE(service) << error;
    }
    struct Login {
        std::string token, id;
    };
    // Hands back the whole reply, because the tests of expiry look at the status as well as the
    // body.
    backend::BackendReply Call(const std::string& path, const Json& body, const std::string& token) {
        return service->Handle(path, token, body.dump());
    }
    // A social login of its own each time, since the PostgreSQL database is shared by the runs.
    Login Social(const std::string& identity, const std::string& bearer = {}, bool link = false) {
        Json reply = Call("/v1/auth/social",
                          {{"accessToken", SocialToken(identity + "-" + std::to_string(::getpid()))},
                           {"doNotLinkToCurrentPlayer", !link}},
                          bearer)
                         .body;
        // A refused login gives an empty token and an empty id, which the tests use to recognise
        // it.
        return {reply.value("authToken", ""), reply.value("userId", "")};
    }
    Login Device() {
        static int counter = 0;
        // The process id, a 0 and the counter make the id new for each call, and the padding
        // brings it to 32 characters. Process 4321 with counter 7 gives 432107 behind 26 times the
        // letter c.
        std::string digits = std::to_string(::getpid()) + "0" + std::to_string(counter++);
        Json reply = Call("/v1/auth/device",
                          {{"deviceId", std::string(32 - digits.size(), 'c') + digits},
                           {"deviceSecret", std::string(64, 'd')}},
                          "")
                         .body;
        return {reply.value("authToken", ""), reply.value("userId", "")};
    }
    Json Event(const Login& who, const Json& request) { return Call("/v1/event", request, who.token).body; }

    // Atomic, so that the clock may be read on another thread while a test sets it.
    std::atomic<int64_t> now{kStart};
    backend::BackendSettings settings;
    std::unique_ptr<backend::BackendService> service;
};

TEST_P(Ownership, EveryRouteThatTakesATokenRefusesItFromItsExpiryOn) {
    // Counts the social identities used for linking, so that each attempt brings one that no
    // player has yet.
    int identities = 0;
    // A route and a way to try it with a given login. The same function is used just before the
    // expiry, where it must return true, and at the expiry, where it must return false, so it may
    // not throw when it is refused.
    struct Route {
        std::string name;
        // Whether the route served the token's player.
        std::function<bool(const Login&)> accepted;
    };
    const std::vector<Route> routes = {
        {"/v1/event",
         [&](const Login& who) {
             return Call("/v1/event", {{"eventKey", "GetGeneralSettings"}}, who.token).status == 200;
         }},
        {"/v1/event records",
         [&](const Login& who) {
             return Call("/v1/event", {{"eventKey", "DownloadGameDataPaginated"}, {"directory", "amoebas"}},
                         who.token)
                        .status == 200;
         }},
        {"/v1/push",
         [&](const Login& who) {
             return Call("/v1/push", {{"deviceOS", "Android"}, {"pushId", "push-1"}}, who.token).status ==
                    200;
         }},
        {"/v1/uploads",
         [&](const Login& who) {
             return service->HandleUpload(who.token, "image/png", Png()).status == 200;
         }},
        {"/v1/uploads/url",
         [&](const Login& who) {
             // With an expired token the upload is refused too and the id is empty. The second
             // request is sent all the same, so the result is that of the address route.
             std::string id = service->HandleUpload(who.token, "image/png", Png()).body.value("uploadId", "");
             auto reply = Call("/v1/uploads/url", {{"uploadId", id}}, who.token);
             return reply.status == 200 && reply.body.contains("scriptData");
         }},
        {"/v1/virtualgoods",
         [&](const Login& who) {
             return Call("/v1/virtualgoods", {{"tags", Json::array()}}, who.token).status == 200;
         }},
        {"/v1/account",
         [&](const Login& who) { return Call("/v1/account", Json::object(), who.token).status == 200; }},
        {"/v1/live",
         [&](const Login& who) {
             // Zero seconds asks for an answer at once, so the check does not wait for a message.
             return Call("/v1/live", {{"waitSeconds", 0}}, who.token).status == 200;
         }},
        {"/v1/auth/social linking the current player",
         [&](const Login& who) {
             // Linking worked if the login answers with the player who held the token. A refusal
             // gives an empty id and a login as somebody else a different one, and both count as
             // not accepted.
             return Social("link" + std::to_string(identities++), who.token, true).id == who.id;
         }},
        {"/v1/auth/logout",
         [&](const Login& who) { return Call("/v1/auth/logout", Json::object(), who.token).status == 200; }},
    };
    for (const Route& route : routes) {
        // Sessions last 3600 s: a token made at the start serves until 3599 s later and not at 3600.
        now = kStart;
        // Each check makes a session of its own. The logout route ends the session it is given, so
        // a shared one could not serve for both checks.
        Login inside = Device();
        ASSERT_EQ(inside.token.size(), 64u);
        now = kStart + 3599;
        EXPECT_TRUE(route.accepted(inside)) << route.name << " at 3599 s";
        // The clock goes back to the start before the second login. Made at 3599, that session
        // would still be valid at 3600.
        now = kStart;
        Login outside = Device();
        now = kStart + 3600;
        EXPECT_FALSE(route.accepted(outside)) << route.name << " at 3600 s";
    }
}

TEST_P(Ownership, ASocialAccessTokenLogsInUntilTheSecondOfItsExpiry) {
    // A token expiring one second from now logs in; one expiring now or a second ago does not.
    for (const auto& [expiry, status] :
         {std::pair{kStart + 1, 200}, std::pair{kStart, 401}, std::pair{kStart - 1, 401}}) {
        now = kStart;
        // The distance from the start is part of the name, so the three tokens belong to three
        // identities and none can log in as a player made by another.
        const std::string identity =
            "expiry" + std::to_string(expiry - kStart) + "-" + std::to_string(::getpid());
        // The token is good only while its expiry is later than the clock, so an expiry equal to
        // the current second is already refused with 401.
        EXPECT_EQ(
            Call("/v1/auth/social",
                 {{"accessToken", SocialToken(identity, expiry)}, {"doNotLinkToCurrentPlayer", true}}, "")
                .status,
            status)
            << expiry - kStart;
    }
}

TEST_P(Ownership, NoRouteActsOnAnotherPlayersMessagesRecordsPicturesOrPurchases) {
    Login ann = Social("20001");
    Login bob = Social("20002");
    Login cid = Social("20003");
    // Three working logins are needed. With an empty token the attempts below would fail for want
    // of a session and prove nothing about ownership.
    ASSERT_FALSE(ann.id.empty() || bob.id.empty() || cid.id.empty());
    std::string error;
    // The flag before the error tells the two kinds of message apart. This one, sent with false,
    // is counted among the unread messages, and the next, sent with true, is delivered by the live
    // route.
    auto message = service->SendMessage(ann.id, "The Team", "Hello", "Welcome!", false, error);
    ASSERT_TRUE(message) << error;
    ASSERT_TRUE(service->SendMessage(ann.id, "Bob", "Hi", "A live hello", true, error)) << error;
    // Fetching a live message does not remove it, since the snapshots below must find it again. It
    // is fetched here for its id, which comes as a string and is sent back as a number.
    Json live = Call("/v1/live", {{"waitSeconds", 0}}, ann.token).body;
    ASSERT_EQ(live["messages"].size(), 1u) << live.dump();
    const int64_t liveId = std::stoll(live["messages"][0]["id"].get<std::string>());
    const Json traits = {{"type", "AmoebaTraits+TraitsValues"}, {"name", "Blobby"}};
    ASSERT_TRUE(Event(ann, {{"eventKey", "UploadAndDeleteGameData"},
                            {"directory", "amoebas"},
                            {"guid", kAmoeba},
                            {"dataFile", "traits"},
                            {"data", traits}})
                    .contains("scriptData"));
    std::string upload = service->HandleUpload(ann.token, "image/png", Png()).body.value("uploadId", "");
    ASSERT_EQ(upload.size(), 32u);
    // Ann needs coins for her purchase, and Bob has to be able to pay as well, so that his attempt
    // under her GUID is not refused merely for lack of funds.
    service->WithStore(
        [&](backend::BackendStore& s) { return s.CreditTransaction(ann.id, "gift", 200, 0, 0); });
    service->WithStore(
        [&](backend::BackendStore& s) { return s.CreditTransaction(bob.id, "gift", 200, 0, 0); });
    service->WithStore(
        [&](backend::BackendStore& s) { return s.CreditTransaction(cid.id, "gift", 200, 0, 0); });
    const Json buy = {
        {"eventKey", "BuyStoreItemWithScore"}, {"sku", "item_ball"}, {"quantity", 1}, {"guid", kPurchase}};
    ASSERT_TRUE(Event(ann, buy)["scriptData"].contains("buy-success"));

    // What Ann has, as she reads it.
    auto annsData = [&] {
        // This snapshot is taken again after each attempt, so it may only use requests that change
        // nothing. Marking a message read or acknowledging it in here would make the comparison
        // fail by itself.
        Json unread = Event(ann, {{"eventKey", "GetUnreadMessages"}})["scriptData"]["unreadMessages"];
        Json waiting = Call("/v1/live", {{"waitSeconds", 0}}, ann.token).body["messages"];
        Json records = Event(ann, {{"eventKey", "DownloadGameDataPaginated"}, {"directory", "amoebas"}});
        Json account = Call("/v1/account", Json::object(), ann.token).body["currencies"];
        auto ledger = service->WithStore([&](backend::BackendStore& s) { return s.Purchases(ann.id); });
        Json purchases = Json::array();
        for (const auto& row : ledger.value_or(std::vector<backend::PurchaseRow>()))
            purchases.push_back({row.instanceGuid, row.sku, row.cost});
        // Only whether an address is given goes into the snapshot, so its text may differ from one
        // request to the next.
        Json address = Call("/v1/uploads/url", {{"uploadId", upload}}, ann.token).body["scriptData"];
        return Json{{"unread", unread}, {"live", waiting},        {"records", records},
                    {"coins", account}, {"purchases", purchases}, {"pictureServed", address.contains("url")}};
    };
    const Json before = annsData();
    // Each part must hold something at the start. An empty list would compare equal after every
    // attempt, even if the attempt could have removed something.
    ASSERT_EQ(before["unread"].size(), 1u) << before.dump();
    ASSERT_EQ(before["live"].size(), 1u) << before.dump();
    ASSERT_EQ(before["purchases"].size(), 1u) << before.dump();
    ASSERT_TRUE(before["pictureServed"].get<bool>());

    // One request made by another player with Ann's ids. The snapshot has to stay the same after
    // each of them, and refused asks for an error in the reply on top of that.
    struct Attempt {
        std::string name;
        std::function<Json()> call;
        bool refused;  // the caller is told no, not only left without effect
    };
    const std::string messageId = std::to_string(*message);
    const std::vector<Attempt> attempts = {
        {"Bob marks Ann's message read",
         [&] {
             return Event(bob, {{"eventKey", "MarkMessagesAsRead"}, {"messages", messageId}});
         },
         false},
        {"Bob acknowledges Ann's live message",
         [&] {
             // The acknowledgement carries the id of Ann's message but Bob's token, so it must not
             // take the message out of Ann's queue.
             return Call("/v1/live", {{"waitSeconds", 0}, {"acknowledged", {liveId}}}, bob.token).body;
         },
         false},
        {"Bob deletes Ann's record",
         [&] {
             return Event(bob, {{"eventKey", "DeleteGameData"},
                                {"directory", "amoebas"},
                                {"guid", kAmoeba},
                                {"dataFile", "traits"}});
         },
         false},
        {"Bob writes over Ann's record",
         [&] {
             // The directory, GUID and data file are the same as Ann's. Records are kept for each
             // player, so this makes a record of Bob's own. It comes after his deletion, which
             // would otherwise remove that record before the check at the end.
             return Event(bob, {{"eventKey", "UploadAndDeleteGameData"},
                                {"directory", "amoebas"},
                                {"guid", kAmoeba},
                                {"dataFile", "traits"},
                                {"data", {{"type", "AmoebaTraits+TraitsValues"}, {"name", "Stolen"}}}});
         },
         false},
        {"Bob buys again under Ann's purchase", [&] { return Event(bob, buy); }, true},
        {"Cid asks for the address of Ann's picture",
         [&] {
             return Call("/v1/uploads/url", {{"uploadId", upload}}, cid.token).body;
         },
         true},
        {"Cid downloads Ann's amoeba",
         [&] {
             return Event(
                 cid,
                 {{"eventKey", "DownloadPlayerAmoeba"}, {"targetPlayerId", ann.id}, {"amoebaGUID", kAmoeba}});
         },
         true},
    };
    // Comparing after each attempt, and not once at the end, names the attempt that changed
    // something. The attempts run in the order of the list on the same backend.
    for (const Attempt& attempt : attempts) {
        Json reply = attempt.call();
        if (attempt.refused) {
            EXPECT_TRUE(reply.contains("error")) << attempt.name << ": " << reply.dump();
        }
        EXPECT_EQ(annsData(), before) << attempt.name;
    }
    // Bob's own record was written beside Ann's, and Ann's own calls still act.
    Json bobs = Event(bob, {{"eventKey", "DownloadGameDataPaginated"}, {"directory", "amoebas"}});
    EXPECT_NE(bobs.dump().find("Stolen"), std::string::npos) << bobs.dump();
    // The request that had no effect with Bob's token is sent again with Ann's. It now empties her
    // list, which proves that the message id was right and that the owner made the difference.
    Event(ann, {{"eventKey", "MarkMessagesAsRead"}, {"messages", messageId}});
    EXPECT_TRUE(Event(ann, {{"eventKey", "GetUnreadMessages"}})["scriptData"]["unreadMessages"].empty());
}

// The parameter is only compared with "postgres" in SetUp, and any other value runs on a temporary
// SQLite file.
INSTANTIATE_TEST_SUITE_P(Sqlite, Ownership, ::testing::Values("sqlite"));
INSTANTIATE_TEST_SUITE_P(Postgres, Ownership, ::testing::Values("postgres"));

}  // namespace
