// The backend's linking, inbox, live messages, friends and friend downloads, over its handlers and
// over HTTP on 127.0.0.1.

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "backend/backend_service.h"
#include "backend/http_server.h"
#include "backend_client.h"

namespace {

using Json = nlohmann::json;

// One constant serves both sides: SetUp gives it to the backend as the social signing key and to
// the client helper, and SocialToken below signs with it. Were the two sides to differ, the tokens
// built here would no longer match the key the backend is set up with.
const std::string kKey = "a signing key for the friends tests";
const std::string kAmoeba = "0f8fad5b-d9cb-469f-a165-70867728950e";
const std::string kGroup = "11111111-2222-3333-4444-555555555555";

// Process id plus counter gives every call in a run its own path, so a test starts on an empty
// database while several test processes run side by side.
std::string TempDatabase() {
    static int counter = 0;
    auto path = std::filesystem::temp_directory_path() / ("zindelo-social-" + std::to_string(::getpid()) +
                                                          "-" + std::to_string(counter++) + ".sqlite");
    // Process ids are reused, so a file of the same name may be left from an earlier run; it would
    // bring old players and balances into the test. With no such file, remove simply returns
    // false.
    std::filesystem::remove(path);
    return path.string();
}

// Binds the helper to this file's key, so a test names just the identity the token vouches for.
std::string SocialToken(const std::string& id) {
    return backend_test::SocialToken(kKey, id);
}

// Each test runs on SQLite and, when ZINDELO_TEST_POSTGRES names a database, on PostgreSQL.
class SocialBackend : public ::testing::TestWithParam<std::string>, protected backend_test::BackendClient {
protected:
    // Runs before each test. The settings have to be complete before Open, the last step, hands
    // them to the service.
    void SetUp() override {
        signingKey = kKey;
        settings.socialSigningKey = kKey;
        settings.socialNames = {{"10001", "Ann Example"},
                                {"10002", "Bob Example"},
                                {"10003", "Cid Example"},
                                {"10004", "Dee Example"},
                                {"10005", "Eve Example"}};
        // Two separate pairs, 10001 with 10002 and 10004 with 10005, each entered in both
        // directions. 10003 is in neither, which makes that identity the stranger in the tests
        // below.
        settings.socialFriends = {
            {"10001", {"10002"}}, {"10002", {"10001"}}, {"10004", {"10005"}}, {"10005", {"10004"}}};
        // The two limits differ on purpose of the checks: the friends test reads back 7 for giving
        // and 4 for receiving, so a swapped pair would show.
        settings.maxGivingBabysits = 7;
        settings.maxReceivingBabysits = 4;
        // The lowest version allowed to link, and the text sent to older ones; the version test
        // probes 2 and 3 around it.
        settings.canLinkWithFacebook = {3, "Please update Zindelo to link."};
        Open();
    }
    // Chooses the database by the test parameter and opens the service on it. Both the skip and
    // the failed assertion return from this function alone, but GoogleTest does not run the test
    // body after a skip or a fatal failure during SetUp.
    void Open() {
        std::string address = TempDatabase();
        if (GetParam() == "postgres") {
            const char* postgres = std::getenv("ZINDELO_TEST_POSTGRES");
            // Without the variable the PostgreSQL variant counts as skipped, not failed, so the
            // suite can run on a machine that has only SQLite.
            if (!postgres) GTEST_SKIP() << "runs under pg_virtualenv (the server.postgresql test)";
            address = postgres;
        }
        std::string error;
        service = backend::BackendService::Open(address, settings, error);
        ASSERT_TRUE(service) << error;
    }
    // Stores one amoeba in a group through the same event a game would send: three records under
    // the amoeba's GUID (traits, genetics, snapshots) and one group record that lists it. The
    // friends test relies on these values, down to the count of three records in a download.
    void UploadAmoeba(const Login& who, const std::string& amoeba, const std::string& group,
                      const std::string& name) {
        // Json::array states outright that this is a list. A bare brace list becomes an object
        // whenever its elements all look like pairs of a string and a value, which is how the
        // records inside get their keys.
        Json records = Json::array(
            {{{"directory", "amoebas"},
              {"guid", amoeba},
              {"file", "traits"},
              {"data",
               {{"type", "AmoebaTraits+TraitsValues"},
                {"name", name},
                {"dateOfBirth", "2026-01-02T03:04Z"}}}},
             {{"directory", "amoebas"},
              {"guid", amoeba},
              {"file", "genetics"},
              {"data",
               {{"type", "AmoebaGenetics+GeneticsValues"},
                {"bodyColor", {{"type", "Float4"}, {"x", 0.5}, {"y", 0.25}, {"z", 1.0}, {"w", 1.0}}}}}},
             {{"directory", "amoebas"},
              {"guid", amoeba},
              {"file", "amoebasnapshots"},
              {"data",
               {{"type", "AmoebaSnapshots+SnapshotsData"},
                {"snapshots", Json::array({{{"uploadId", "old"}, {"snapshotDate", "2026-01-01T00:00Z"}},
                                           {{"uploadId", "new"}, {"snapshotDate", "2026-02-01T00:00Z"}}})}}}},
             {{"directory", "groups"},
              {"guid", group},
              {"file", "group"},
              {"data",
               {{"type", "AmoebaGroup+AmoebaGroupValues"}, {"amoebaGUIDs", Json::array({amoeba})}}}}});
        // The records travel under groupEntries, together with the flag that marks the data as
        // grouped.
        Json reply = Event(who, {{"eventKey", "UploadAndDeleteGameData"},
                                 {"dataIsGrouped", 1},
                                 {"data", {{"groupEntries", records}}}});
        // A failure here leaves this helper but not the calling test, which goes on and may report
        // further failures that follow from the missing upload.
        ASSERT_TRUE(reply.contains("scriptData")) << reply.dump();
    }

    // Filled in SetUp and passed to the service by Open.
    backend::BackendSettings settings;
};

// Covers the lookup a device account makes before linking: an identity with an account, one
// without, and requests whose token does not prove the identity asked about.
TEST_P(SocialBackend, TheExistingAccountCheckNeedsTheIdentitysOwnToken) {
    Login device = Device('a');
    // The login creates the account that the lookup is to find; its result is not needed.
    Social("10001");
    Json reply = Event(device, {{"eventKey", "FacebookAccountExists"},
                                {"fbUserID", "10001"},
                                {"accessToken", SocialToken("10001")}});
    EXPECT_TRUE(reply["scriptData"]["exists"].get<bool>()) << reply.dump();
    EXPECT_EQ(reply["scriptData"]["displayName"], "Ann Example");
    EXPECT_FALSE(reply["scriptData"]["existingID"].get<std::string>().empty());
    // 10002 has not logged in during this test. With a matching token that is an ordinary answer,
    // exists = false in scriptData, and not an error.
    reply = Event(device, {{"eventKey", "FacebookAccountExists"},
                           {"fbUserID", "10002"},
                           {"accessToken", SocialToken("10002")}});
    EXPECT_FALSE(reply["scriptData"]["exists"].get<bool>());
    // Asking about another identity with one's own token, or without a token, is refused.
    EXPECT_TRUE(Event(device, {{"eventKey", "FacebookAccountExists"},
                               {"fbUserID", "10001"},
                               {"accessToken", SocialToken("10002")}})
                    .contains("error"));
    EXPECT_TRUE(
        Event(device, {{"eventKey", "FacebookAccountExists"}, {"fbUserID", "10001"}}).contains("error"));
}

// Walks a transfer through its refusals first, then the success, then a repeat. The order matters:
// the balance read after the refusals shows that they moved nothing.
TEST_P(SocialBackend, ATransferMovesCoinsOnceFromAProvenDeviceAccount) {
    Login device = Device('b');
    // Two transactions with ids of their own, one worth 40 coins and one worth 7 points, so that
    // the transfer has both kinds to carry over.
    Event(device, {{"eventKey", "UnauthenticatedData"},
                   {"dataA", R"({"transactionId":"t1","coins":40,"points":0})"},
                   {"dataB", R"({"transactionId":"t2","coins":0,"points":7})"},
                   {"deviceAccountGUID", ""}});
    // A second registered device, so the wrong credential used below belongs to an existing
    // account and is refused for not being that of the source account.
    Login other = Device('c');
    Login ann = Social("10001");
    // Reads the balance straight from the store instead of through an event. The lookup's result
    // is dereferenced unchecked, so the id must be that of an existing player.
    auto coins = [&](const std::string& id) {
        return service->WithStore([&](auto& s) { return s.FindPlayer(id)->coins; });
    };
    // The complete, valid request; the refused variants are copies with one aspect changed. The
    // device id and secret are those of the account made by Device('b').
    Json transfer = {{"eventKey", "TransferDeviceToNewSocialAccount"},
                     {"fromUserId", device.id},
                     {"toUserId", ann.id},
                     {"deviceId", std::string(32, 'b')},
                     {"deviceSecret", std::string(64, 'b')}};
    // Another device's credential, another target, or a social account as the source: refused.
    Json wrongDevice = transfer;
    wrongDevice["deviceId"] = std::string(32, 'c');
    wrongDevice["deviceSecret"] = std::string(64, 'c');
    EXPECT_TRUE(Event(ann, wrongDevice).contains("error"));
    Json wrongTarget = transfer;
    // Ann is the caller, but the coins would go to another player.
    wrongTarget["toUserId"] = other.id;
    EXPECT_TRUE(Event(ann, wrongTarget).contains("error"));
    // Each new player starts with 250 coins; the device account's go over with its 40.
    EXPECT_EQ(coins(device.id), 290);
    Json reply = Event(ann, transfer);
    EXPECT_TRUE(reply["scriptData"]["transferred"].get<bool>()) << reply.dump();
    // 250 of Ann's own plus the 290 from the device account.
    EXPECT_EQ(coins(ann.id), 540);
    EXPECT_EQ(coins(device.id), 0);
    // value_or(-1) makes a player without a points entry fail the check visibly.
    EXPECT_EQ(service->WithStore([&](auto& s) { return s.Points(ann.id); }).value_or(-1), 7);
    // The same request again is answered without an error but reports nothing transferred, and Ann
    // stays at 540. A game that lost the first answer can therefore repeat it.
    EXPECT_FALSE(Event(ann, transfer)["scriptData"]["transferred"].get<bool>());
    EXPECT_EQ(coins(ann.id), 540);
}

// Checks both sides of the configured minimum of 3: version 2 is refused with newVersion set and
// the configured text, version 3 is allowed with an empty text.
TEST_P(SocialBackend, VersionChecksFollowTheSettings) {
    Login device = Device('d');
    struct Case {
        int64_t version;
        bool allowed;
    };
    for (Case c : {Case{2, false}, Case{3, true}}) {
        Json reply =
            Event(device, {{"eventKey", "CanLinkWithFacebook"}, {"facebookLinkVersionNumber", c.version}});
        const Json& answer = reply["scriptData"]["canlink-response"];
        EXPECT_EQ(answer["canLink"].get<bool>(), c.allowed) << c.version;
        EXPECT_EQ(answer["newVersion"].get<bool>(), !c.allowed);
        EXPECT_EQ(answer["errorDescription"], c.allowed ? "" : "Please update Zindelo to link.");
    }
    // SetUp leaves the download rule at its default, under which even version 0 may download.
    Json reply = Event(device, {{"eventKey", "CanDownloadAmoebas"}, {"downloadAmoebasVersionNumber", 0}});
    EXPECT_TRUE(reply["scriptData"]["candownload-response"]["canDownload"].get<bool>());
}

// Follows two messages from sending to reading, with the store reached directly for sending and
// through events for listing and marking.
TEST_P(SocialBackend, TheInboxListsUnreadMessagesUntilMarkedRead) {
    Login ann = Social("10001");
    Login bob = Social("10002");
    std::string error;
    // The result holds the new message's id, or nothing on failure. The fifth argument is false
    // here; the live message tests pass true.
    auto first = service->SendMessage(ann.id, "The Team", "Hello", "Welcome!", false, error);
    auto second = service->SendMessage(ann.id, "", "", "Second", false, error);
    ASSERT_TRUE(first && second) << error;
    // Nothing else sends in between, so the ids are consecutive.
    EXPECT_EQ(*second, *first + 1);
    // A player id that does not exist yields no message.
    EXPECT_FALSE(service->SendMessage("nobody", "x", "y", "z", false, error));
    Json reply = Event(ann, {{"eventKey", "GetUnreadMessages"}, {"userMessagesVersion", 1}});
    // A reference into reply: it must not be used once reply is assigned again further down.
    const Json& list = reply["scriptData"]["unreadMessages"];
    ASSERT_EQ(list.size(), 2u) << reply.dump();
    EXPECT_EQ(list[0]["messageid"], *first);
    EXPECT_EQ(list[0]["from"], "The Team");
    EXPECT_EQ(list[0]["subject"], "Hello");
    EXPECT_FALSE(list[0]["read"].get<bool>());
    // Bob cannot mark Ann's message; a malformed id is refused.
    Event(bob, {{"eventKey", "MarkMessagesAsRead"}, {"messages", std::to_string(*first)}});
    // The text begins with a valid number, yet the whole request is refused instead of being read
    // as message 1.
    EXPECT_TRUE(Event(ann, {{"eventKey", "MarkMessagesAsRead"}, {"messages", "1 OR 1=1"}}).contains("error"));
    Event(ann, {{"eventKey", "MarkMessagesAsRead"}, {"messages", std::to_string(*first)}});
    reply = Event(ann, {{"eventKey", "GetUnreadMessages"}});
    // The message Ann marked is gone from the list and the other one remains.
    ASSERT_EQ(reply["scriptData"]["unreadMessages"].size(), 1u);
    EXPECT_EQ(reply["scriptData"]["unreadMessages"][0]["body"], "Second");
}

// Bob uploads, then his friend Ann and the stranger Cid ask for the same things. Ann's download
// has to come before she uploads an amoeba with the same GUID, because from then on that request
// is refused.
TEST_P(SocialBackend, FriendsSeeEachOthersAmoebasAndOthersDoNot) {
    Login ann = Social("10001");
    Login bob = Social("10002");
    Login cid = Social("10003");
    UploadAmoeba(bob, kAmoeba, kGroup, "Blobby");
    Json reply = Event(ann, {{"eventKey", "ListGameFriendsWithBadges"}, {"badgeVersion", 0}});
    const Json& friends = reply["scriptData"]["friends"];
    ASSERT_EQ(friends.size(), 1u) << reply.dump();
    EXPECT_EQ(friends[0]["id"], bob.id);
    EXPECT_EQ(friends[0]["displayName"], "Bob Example");
    EXPECT_TRUE(friends[0]["online"].get<bool>());
    // Bob has scored no points, so the badge key is left out altogether.
    EXPECT_FALSE(friends[0].contains("badge"));
    // A device account has no social identity behind it and gets an empty list, not an error.
    EXPECT_TRUE(
        Event(Device('e'), {{"eventKey", "ListGameFriendsWithBadges"}})["scriptData"]["friends"].empty());

    reply = Event(ann, {{"eventKey", "GetPlayerAmoebaInfoWithBabysitting"}, {"targetPlayerId", bob.id}});
    const Json& info = reply["scriptData"]["info-success"];
    ASSERT_EQ(info["amoebaInfo"].size(), 1u) << reply.dump();
    const Json& amoeba = info["amoebaInfo"][0];
    EXPECT_EQ(amoeba["amoebaGUID"], kAmoeba);
    EXPECT_EQ(amoeba["groupGUID"], kGroup);
    EXPECT_EQ(amoeba["name"], "Blobby");
    EXPECT_EQ(amoeba["dateOfBirth"], "2026-01-02T03:04Z");
    // The upload held x 0.5, y 0.25, z 1.0 and w 1.0; the list carries the first three as a plain
    // array and drops w.
    EXPECT_EQ(amoeba["bodyColor"], Json::array({0.5, 0.25, 1.0}));
    // Of the two uploaded snapshots, "new" has the later date, 1 February against 1 January.
    EXPECT_EQ(amoeba["snapshotUploadId"], "new");
    EXPECT_TRUE(amoeba.contains("lastActiveTime"));
    EXPECT_EQ(info["currentPlayerBabysitInfo"]["maxGivingBabysits"], 7);
    EXPECT_EQ(info["currentPlayerBabysitInfo"]["maxReceivingBabysits"], 4);

    reply = Event(
        ann, {{"eventKey", "DownloadPlayerAmoeba"}, {"targetPlayerId", bob.id}, {"amoebaGUID", kAmoeba}});
    const Json& entries = reply["scriptData"]["download-success"]["amoebas"];
    ASSERT_EQ(entries.size(), 1u) << reply.dump();
    EXPECT_EQ(entries[0]["guid"], kAmoeba);
    // Traits, genetics and snapshots, the records stored under the amoeba's GUID; the group record
    // is not among them.
    EXPECT_EQ(entries[0]["data"].size(), 3u);

    // An amoeba of that GUID among the caller's own is not handed over.
    UploadAmoeba(ann, kAmoeba, kGroup, "Mine");
    EXPECT_EQ(Event(ann, {{"eventKey", "DownloadPlayerAmoeba"},
                          {"targetPlayerId", bob.id},
                          {"amoebaGUID", kAmoeba}})["error"]["amoebaGUID"],
              "YOURS");
    // A player who is not a friend gets neither the list nor the amoeba.
    EXPECT_EQ(Event(cid, {{"eventKey", "GetPlayerAmoebaInfoWithBabysitting"},
                          {"targetPlayerId", bob.id}})["error"]["targetPlayerId"],
              "NOT_A_FRIEND");
    EXPECT_TRUE(
        Event(cid,
              {{"eventKey", "DownloadPlayerAmoeba"}, {"targetPlayerId", bob.id}, {"amoebaGUID", kAmoeba}})
            .contains("error"));
    // Ann is Bob's friend, so it is the malformed GUID that gets this request refused.
    EXPECT_TRUE(
        Event(ann, {{"eventKey", "DownloadPlayerAmoeba"}, {"targetPlayerId", bob.id}, {"amoebaGUID", "../x"}})
            .contains("error"));
}

// Runs a long poll on a second thread while this one sends the message, then checks that a message
// stays until it is acknowledged.
TEST_P(SocialBackend, ALivePollOverHttpEndsWithTheMessageLeftMeanwhile) {
    Login ann = Social("10001");
    backend::BackendHttpServer server(*service);
    std::string error;
    // Port 0 lets the system pick a free port, read back with server.port(), so parallel test runs
    // do not collide.
    ASSERT_TRUE(server.Start("127.0.0.1", 0, error)) << error;
    // launch::async forces a thread of its own; a deferred task would not start before get(). The
    // lambda holds references to ann and server. Since poll is declared after them, its destructor
    // waits for the thread before they go, even when an assertion leaves the test early.
    auto poll = std::async(std::launch::async, [&] {
        httplib::Client client("127.0.0.1", server.port());
        // Longer than the 10 seconds the server may wait, so the client does not give up on a poll
        // that is still being held.
        client.set_read_timeout(30, 0);
        httplib::Headers headers = {{"Authorization", "Bearer " + ann.token}};
        auto reply = client.Post("/v1/live", headers, Json{{"waitSeconds", 10}}.dump(), "application/json");
        // Parsing without exceptions gives a discarded value for a bad body, and no reply gives
        // null; either fails the size check below.
        return reply ? Json::parse(reply->body, nullptr, false) : Json();
    });
    // Whether the poll is already waiting or not, it takes the message.
    ASSERT_TRUE(service->SendMessage(ann.id, "Bob", "Hi", "A live hello", true, error)) << error;
    Json reply = poll.get();
    ASSERT_EQ(reply["messages"].size(), 1u) << reply.dump();
    EXPECT_EQ(reply["messages"][0]["data"]["body"], "A live hello");
    EXPECT_EQ(reply["messages"][0]["data"]["from"], "Bob");
    EXPECT_FALSE(reply["messages"][0]["id"].get<std::string>().empty());
    // Kept until a poll acknowledges it: then gone.
    const int64_t id = std::stoll(reply["messages"][0]["id"].get<std::string>());
    // A second poll without acknowledgement still returns the message: delivery alone does not
    // remove it.
    EXPECT_EQ(Call("/v1/live", {{"waitSeconds", 0}}, ann.token)["messages"].size(), 1u);
    EXPECT_TRUE(
        Call("/v1/live", {{"waitSeconds", 0}, {"acknowledged", {id}}}, ann.token)["messages"].empty());
    EXPECT_TRUE(Call("/v1/live", {{"waitSeconds", 0}}, ann.token)["messages"].empty());
    // A token that belongs to no session is refused with 401.
    EXPECT_EQ(service->Handle("/v1/live", std::string(64, 'f'), "{}").status, 401);
    server.Stop();
}

// A poll whose game went away takes nothing with it: the message it found comes to the next
// poll, of another session of the player, until that one acknowledges it.
TEST_P(SocialBackend, ALiveMessageWhoseAnswerWentNowhereComesAgain) {
    Login first = Social("10001");
    backend::BackendHttpServer server(*service);
    std::string error;
    ASSERT_TRUE(server.Start("127.0.0.1", 0, error)) << error;
    {
        // The game gives up on its poll long before the server's wait ends.
        httplib::Client client("127.0.0.1", server.port());
        // The arguments are seconds and microseconds, so this is 200 ms against the 2 seconds the
        // server is asked to wait.
        client.set_read_timeout(0, 200 * 1000);
        httplib::Headers headers = {{"Authorization", "Bearer " + first.token}};
        // The timeout is the expected outcome; a reply here would mean the poll had not been
        // abandoned.
        EXPECT_FALSE(client.Post("/v1/live", headers, Json{{"waitSeconds", 2}}.dump(), "application/json"));
    }
    // The message comes while the abandoned poll still waits, and it answers into nothing.
    ASSERT_TRUE(service->SendMessage(first.id, "Bob", "Hi", "Still here", true, error)) << error;
    // Longer than the abandoned poll's full 2 seconds, so that poll has ended before the next
    // session asks. A shorter pause could leave it still waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    // Logging in with the same identity leads to the same player, which the next check confirms
    // before the message is expected there.
    Login again = Social("10001");
    ASSERT_EQ(again.id, first.id);
    Json reply = Call("/v1/live", {{"waitSeconds", 0}}, again.token);
    ASSERT_EQ(reply["messages"].size(), 1u) << reply.dump();
    EXPECT_EQ(reply["messages"][0]["data"]["body"], "Still here");
    // A bad acknowledgement is refused and removes nothing.
    for (const Json& bad : {Json("1"), Json::array({0}), Json::array({"1"})})
        EXPECT_EQ(service->Handle("/v1/live", again.token, Json{{"acknowledged", bad}}.dump()).status, 400)
            << bad.dump();
    EXPECT_EQ(Call("/v1/live", {{"waitSeconds", 0}}, again.token)["messages"].size(), 1u);
    server.Stop();
}

// The first bytes of a PNG picture of that size; the backend reads no further.
std::string PngHeader(uint32_t width, uint32_t height) {
    // The explicit length of 16 is required, as the literal contains zero bytes and would
    // otherwise be cut at the first one. It is made up of the 8-byte signature, the 4-byte chunk
    // length and the 4-byte chunk name.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores numbers with the highest byte first: 4096, or 0x1000, becomes 00 00 10 00.
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xff);
    // Padding after the size fields brings the result to 16 + 8 + 40 = 64 bytes.
    return bytes + std::string(40, '\0');
}

// Bob uploads; Ann, his friend, and Cid, a stranger, ask for the address. The rejected uploads
// come first, then one accepted picture is followed through to its download.
TEST_P(SocialBackend, PicturesAreCheckedAndTheirAddressesSignedForFriendsOnly) {
    Login ann = Social("10001");
    Login bob = Social("10002");
    Login cid = Social("10003");
    backend::BackendHttpServer server(*service);
    std::string error;
    ASSERT_TRUE(server.Start("127.0.0.1", 0, error)) << error;
    httplib::Client client("127.0.0.1", server.port());
    auto upload = [&](const std::string& type, const std::string& bytes) {
        httplib::Headers headers = {{"Authorization", "Bearer " + bob.token}};
        auto reply = client.Post("/v1/uploads", headers, bytes, type);
        // Status 0 stands for no reply at all and matches none of the expected codes.
        return reply ? std::make_pair(reply->status, Json::parse(reply->body, nullptr, false))
                     : std::make_pair(0, Json());
    };
    struct Case {
        std::string type, bytes;
        int status;
    };
    // Width 4096 is accepted and 4097 is not. The last case has a valid small size in its header
    // but is 64 + 4,194,304 bytes long, so it is refused for its length with 413 and not with 400.
    for (const Case& c :
         std::vector<Case>{{"image/png", PngHeader(4096, 1), 200},
                           {"image/png", PngHeader(4097, 1), 400},
                           {"image/gif", "GIF89a" + std::string(40, '\0'), 400},
                           {"image/png", PngHeader(8, 8) + std::string((4 << 20), '\0'), 413}})
        EXPECT_EQ(upload(c.type, c.bytes).first, c.status) << c.type << " " << c.bytes.size();
    auto [status, made] = upload("image/png", PngHeader(8, 8));
    ASSERT_EQ(status, 200);
    std::string id = made["uploadId"];
    // The uploader and a friend get a signed address; a stranger learns nothing.
    Json reply = Call("/v1/uploads/url", {{"uploadId", id}}, ann.token);
    std::string url = reply["scriptData"]["url"];
    EXPECT_TRUE(Call("/v1/uploads/url", {{"uploadId", id}}, bob.token).contains("scriptData"));
    // The same answer that the deletion test gets for a removed upload, so Cid cannot tell that
    // this one exists.
    EXPECT_EQ(Call("/v1/uploads/url", {{"uploadId", id}}, cid.token)["error"]["uploadId"], "NOT_FOUND");
    // Sent without an Authorization header: the signed address is enough by itself.
    auto file = client.Get(url);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    EXPECT_EQ(file->body, PngHeader(8, 8));
    // Changes the last character to one that is certain to differ: a final 0 becomes 1, anything
    // else becomes 0. The altered address must then find nothing.
    std::string forged = url.substr(0, url.size() - 1) + (url.back() == '0' ? "1" : "0");
    EXPECT_EQ(client.Get(forged)->status, 404);
    server.Stop();
}

// A multipart form with the field "file" under the upload address: the same checks as a bare
// picture, and once stored the uploader's live messages name it with its posted file name.
TEST_P(SocialBackend, APostedFormIsCheckedAndItsStoredFileIsPushedWithItsName) {
    Login bob = Social("10002");
    backend::BackendHttpServer server(*service);
    std::string error;
    ASSERT_TRUE(server.Start("127.0.0.1", 0, error)) << error;
    Json address = Call("/v1/uploads/address", Json::object(), bob.token);
    ASSERT_EQ(address["scriptData"]["url"], "/v1/uploads") << address.dump();
    httplib::Client client("127.0.0.1", server.port());
    auto post = [&](const std::string& field, const std::string& name, const std::string& bytes) {
        // The form is written by hand so that field name, file name and bytes can vary. The
        // boundary XyZ has to match the one in the content type, and the line break before the
        // closing boundary belongs to the form, not to the picture.
        const std::string body = "--XyZ\r\nContent-Disposition: form-data; name=\"" + field +
                                 "\"; filename=\"" + name + "\"\r\nContent-Type: image/png\r\n\r\n" + bytes +
                                 "\r\n--XyZ--\r\n";
        auto reply = client.Post("/v1/uploads", {{"Authorization", "Bearer " + bob.token}}, body,
                                 "multipart/form-data; boundary=XyZ");
        return reply ? std::make_pair(reply->status, Json::parse(reply->body, nullptr, false))
                     : std::make_pair(0, Json());
    };
    struct Case {
        std::string field, bytes;
        int status;
    };
    // The first case holds a good picture under the wrong field name; the other two have the right
    // field but too wide a picture or too long a body.
    for (const Case& c : std::vector<Case>{{"picture", PngHeader(8, 8), 400},
                                           {"file", PngHeader(4097, 1), 400},
                                           {"file", PngHeader(8, 8) + std::string((4 << 20), '\0'), 413}})
        EXPECT_EQ(post(c.field, "a.png", c.bytes).first, c.status) << c.field << " " << c.bytes.size();
    // Must come before the successful upload, whose own message would otherwise be in the list.
    EXPECT_TRUE(Call("/v1/live", {{"waitSeconds", 0}}, bob.token)["messages"].empty())
        << "refused: no message";

    auto [status, made] = post("file", "0f1e2d3c-aaaa-bbbb-cccc-111122223333.png", PngHeader(8, 8));
    ASSERT_EQ(status, 200) << made.dump();
    const std::string id = made["uploadId"];
    // A wait of 0 is enough, as the message is already there once the upload has been answered.
    Json live = Call("/v1/live", {{"waitSeconds", 0}}, bob.token);
    ASSERT_EQ(live["messages"].size(), 1u) << live.dump();
    const Json& data = live["messages"][0]["data"];
    EXPECT_EQ(data["type"], "uploadComplete");
    EXPECT_EQ(data["uploadId"], id);
    EXPECT_EQ(data["uploadData"]["origFileName"], "0f1e2d3c-aaaa-bbbb-cccc-111122223333.png");
    // The stored file is the form's picture alone.
    std::string url = Call("/v1/uploads/url", {{"uploadId", id}}, bob.token)["scriptData"]["url"];
    auto file = client.Get(url);
    ASSERT_TRUE(file);
    // Full equality shows that neither boundaries nor part headers nor the closing line break were
    // stored.
    EXPECT_EQ(file->body, PngHeader(8, 8));
    server.Stop();
}

// Old portraits go from the server only when they are the caller's own uploads; the reply names
// those deleted.
TEST_P(SocialBackend, DeletingPortraitsRemovesOnlyTheCallersOwnUploads) {
    Login ann = Social("10001");
    Login bob = Social("10002");
    backend::BackendHttpServer server(*service);
    std::string error;
    ASSERT_TRUE(server.Start("127.0.0.1", 0, error)) << error;
    httplib::Client client("127.0.0.1", server.port());
    auto upload = [&](const Login& who) {
        auto reply = client.Post("/v1/uploads", {{"Authorization", "Bearer " + who.token}}, PngHeader(8, 8),
                                 "image/png");
        // A missing reply or id turns into an empty string, which the length checks below catch
        // for first and bobs.
        return reply ? Json::parse(reply->body, nullptr, false).value("uploadId", "") : "";
    };
    const std::string first = upload(ann), second = upload(ann), bobs = upload(bob);
    ASSERT_EQ(first.size(), 32u);
    ASSERT_EQ(bobs.size(), 32u);
    // No amoeba with this GUID is uploaded in this test, yet the deletions work: what counts is
    // who uploaded the picture.
    const std::string amoeba = "22222222-3333-4444-5555-666666666666";
    auto remove = [&](const Login& who, const std::string& ids) {
        return Event(
            who, {{"eventKey", "DeleteAmoebaSnapshots"}, {"amoebaGuid", amoeba}, {"snapshotUploadIDs", ids}});
    };
    // The list mixes Ann's own upload, Bob's, an empty entry and a well-formed id that no upload
    // here returned. The request as a whole succeeds, and the reply names just the first.
    Json reply = remove(ann, first + "," + bobs + ",," + std::string(32, 'a'));
    EXPECT_EQ(reply["scriptData"]["deletedSnapshots"], first) << reply.dump();
    EXPECT_EQ(Call("/v1/uploads/url", {{"uploadId", first}}, ann.token)["error"]["uploadId"], "NOT_FOUND");
    EXPECT_TRUE(Call("/v1/uploads/url", {{"uploadId", second}}, ann.token).contains("scriptData"));
    EXPECT_TRUE(Call("/v1/uploads/url", {{"uploadId", bobs}}, bob.token).contains("scriptData"));
    // Deleting it again is no error; the reply is merely empty.
    EXPECT_EQ(remove(ann, first)["scriptData"]["deletedSnapshots"], "");
    // A malformed id, unlike an unknown one, gets the whole request refused.
    EXPECT_EQ(remove(ann, "../" + second)["error"]["snapshotUploadIDs"], "INVALID");
    EXPECT_EQ(Event(ann, {{"eventKey", "DeleteAmoebaSnapshots"},
                          {"amoebaGuid", "x"},
                          {"snapshotUploadIDs", second}})["error"]["amoebaGuid"],
              "INVALID");
    // Still deletable, so the two refused requests left it in place. Named twice, it is reported
    // once.
    EXPECT_EQ(remove(ann, second + "," + second)["scriptData"]["deletedSnapshots"], second);
    server.Stop();
}

// A babysitting visit of a friend's amoebas pays both players once a day, within the daily limits;
// a stranger's amoebas pay nothing; the friends' list then shows each friend's highest badge.
TEST_P(SocialBackend, ABabysittingVisitIsCreditedOnceAndFriendsShowTheirBadges) {
    Login dee = Social("10004");
    Login eve = Social("10005");
    Login cid = Social("10003");
    const std::string amoeba = "22222222-3333-4444-5555-666666666666";
    // Ties the GUID to Eve; the visit names only the amoeba, and the backend finds the player to
    // reward from it.
    UploadAmoeba(eve, amoeba, kGroup, "Wobbly");
    auto coins = [&](const Login& who) {
        return service->WithStore([&](auto& s) { return s.FindPlayer(who.id)->coins; });
    };
    // Later checks are relative to these balances and so do not depend on the starting amount.
    const int64_t dee0 = coins(dee), eve0 = coins(eve), cid0 = coins(cid);
    const Json visit = {{"eventKey", "RegisterBabysit"}, {"amoebaGUIDs", amoeba}};
    Json reply = Event(dee, visit)["scriptData"];
    EXPECT_EQ(reply["GivingCoins"], 50);
    EXPECT_EQ(reply["ReceivingCoins"], 25);
    EXPECT_EQ(reply["ReceivingNames"], Json::array({"Eve Example"}));
    // Dee, who visits, gets 50 and Eve, whose amoeba it is, gets 25. The reply gives the caller's
    // new balance; Eve's is read from the store.
    EXPECT_EQ(reply["NewNumberOfCoins"], dee0 + 50);
    EXPECT_EQ(coins(eve), eve0 + 25);
    reply = Event(dee, visit)["scriptData"];
    EXPECT_EQ(reply["GivingCoins"], 0) << "one credited visit a day";
    EXPECT_EQ(reply["NewNumberOfCoins"], dee0 + 50);
    EXPECT_EQ(coins(eve), eve0 + 25);
    Json info = Event(dee, {{"eventKey", "GetPlayerAmoebaInfoWithBabysitting"}, {"targetPlayerId", eve.id}});
    // Two visits were sent, but the counts stay at 1 for both sides, since the second was not
    // credited.
    EXPECT_EQ(info["scriptData"]["info-success"]["amoebaInfo"][0]["giverAwardedBabysit"], 1);
    EXPECT_EQ(info["scriptData"]["info-success"]["amoebaInfo"][0]["receiverAwardedBabysit"], 1);
    EXPECT_TRUE(Event(cid, visit).contains("error")) << "not a friend's amoebas";
    EXPECT_TRUE(Event(dee, {{"eventKey", "RegisterBabysit"}, {"amoebaGUIDs", "x"}}).contains("error"));
    EXPECT_EQ(coins(cid), cid0);

    // Eve reaches the first level; Dee's list shows it with the badge's keys.
    Event(eve, {{"eventKey", "AddScore"}, {"points", 100}});
    Json friends = Event(dee, {{"eventKey", "ListGameFriendsWithBadges"}})["scriptData"]["friends"];
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends[0]["badge"]["LevelNo"], 1);
    EXPECT_EQ(friends[0]["badge"]["LevelTitle"], "Pond Visitor");
}

// Every TEST_P above runs once for each of the two parameters. Open compares the value with
// "postgres" and takes anything else as SQLite, so a new parameter needs a branch there.
INSTANTIATE_TEST_SUITE_P(Sqlite, SocialBackend, ::testing::Values("sqlite"));
INSTANTIATE_TEST_SUITE_P(Postgres, SocialBackend, ::testing::Values("postgres"));

}  // namespace
