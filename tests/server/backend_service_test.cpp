// The backend over HTTP on 127.0.0.1 and over its store: logins, sessions, the record events, the
// limits. The store tests run on SQLite and, when ZINDELO_TEST_POSTGRES names a database, on
// PostgreSQL.

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "backend/backend_service.h"
#include "backend/crypto.h"
#include "backend/http_server.h"

namespace {

using Json = nlohmann::json;

// Drives the backend service in process, and partly through its HTTP server, and checks replies,
// status codes and stored rows. A test opens a Backend on a database address, logs a device, user
// name or social identity in, and passes the bearer token it got with the later events. BadInput
// tests take their address from SetUp, which picks SQLite or PostgreSQL by the parameter;
// StoreRoundTrip is handed one. Order matters within a test: a device's new login ends its old
// token, and balances, counts and once-only requests build on what earlier calls stored.
std::string TempDatabase() {
    static int counter = 0;
    // The process id keeps test programs that run side by side apart, and the counter keeps the
    // calls within one process apart, so no two tests open the same file.
    auto path = std::filesystem::temp_directory_path() / ("zindelo-backend-" + std::to_string(::getpid()) +
                                                          "-" + std::to_string(counter++) + ".sqlite");
    // Process ids come round again, so a file left by an earlier run could have this name; its
    // players and records would upset the exact counts. Removing a file that is not there is no
    // error.
    std::filesystem::remove(path);
    return path.string();
}

// Owns one service on one database. Call, DeviceLogin and Event all go through service->Handle, so
// no network is needed; two HTTP tests instead put a server in front of the service member.
class Backend {
public:
    // The settings are taken by value, so a test can go on reading its own copy after they are
    // moved into the service.
    explicit Backend(const std::string& address, backend::BackendSettings settings = {}) {
        std::string error;
        service = backend::BackendService::Open(address, std::move(settings), error);
        // A constructor cannot use ASSERT, which returns a value-less return from the function, so
        // a failed open is recorded here and the object is still built with a null service. Call
        // dereferences it, which is why StoreRoundTrip asserts the service first.
        EXPECT_TRUE(service) << error;
    }
    Json Call(const std::string& path, const Json& body, const std::string& token = {},
              int* status = nullptr) {
        // The body goes in as text, so the service's own parsing is tested along with the handler.
        auto reply = service->Handle(path, token, body.dump());
        // The status is written only when the caller asks for it; tests of events mostly look at
        // the reply alone.
        if (status) *status = reply.status;
        return reply.body;
    }
    // The secret is the same for all logins made here, so a second call with the same deviceId
    // reaches the same player. A refused login gives an empty token instead of an exception.
    std::string DeviceLogin(const std::string& deviceId, const std::string& name = "Ann") {
        Json reply =
            Call("/v1/auth/device",
                 {{"deviceId", deviceId}, {"deviceSecret", std::string(64, 'a')}, {"displayName", name}});
        return reply.value("authToken", "");
    }
    Json Event(const std::string& token, Json request) { return Call("/v1/event", request, token); }
    std::unique_ptr<backend::BackendService> service;
};

// Builds an upload of a single record: dataIsGrouped is 0, so the place is named by directory,
// guid and dataFile beside the data. A grouped upload, as in StoreRoundTrip, names the place
// inside each group entry instead.
Json Upload(const std::string& dir, const std::string& guid, const std::string& file, Json data) {
    return {{"eventKey", "UploadAndDeleteGameData"},
            {"directory", dir},
            {"guid", guid},
            {"dataFile", file},
            {"dataIsGrouped", 0},
            {"data", std::move(data)}};
}

const std::string kGuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

// The store behaviours, run on each database.
void StoreRoundTrip(const std::string& address) {
    // The checks below build on each other: the count of 30 near the end relies on the group
    // upload and on Bob's delete having had no effect.
    Backend b(address);
    ASSERT_TRUE(b.service);
    std::string ann = b.DeviceLogin(std::string(32, '1'));
    std::string bob = b.DeviceLogin(std::string(32, '2'), "Bob");
    // A login that failed gives an empty token, so the length check also stops the run before
    // events are sent without a session.
    ASSERT_EQ(ann.size(), 64u);
    ASSERT_EQ(bob.size(), 64u);
    // A group of 30 records in one request, then pages of the download.
    Json group = {{"type", "RemoteUpdateManager+UpdateToServerGroup"},
                  {"versionCode", 1},
                  {"groupEntries", Json::array()}};
    for (int i = 0; i < 30; ++i) {
        char guid[40];
        // The number is padded to 12 digits, so i = 7 gives a last group of 000000000007 and the
        // whole keeps the 36 characters of a guid. With its closing zero it fits the 40 byte
        // buffer.
        std::snprintf(guid, sizeof guid, "00000000-0000-0000-0000-%012d", i);
        group["groupEntries"].push_back({{"directory", "amoebas"},
                                         {"guid", guid},
                                         {"file", "states"},
                                         {"data", {{"type", "S"}, {"n", i}}}});
    }
    Json reply =
        b.Event(ann, {{"eventKey", "UploadAndDeleteGameData"}, {"dataIsGrouped", 1}, {"data", group}});
    ASSERT_TRUE(reply.contains("scriptData")) << reply.dump();
    int seen = 0;
    std::string page;
    // An empty page asks for the first one, and an empty nextPage ends the download. The bound of
    // five rounds keeps a service that never ends its pages from hanging the test; the sum then
    // shows the error.
    for (int pages = 0; pages < 5; ++pages) {
        reply = b.Event(
            ann, {{"eventKey", "DownloadGameDataPaginated"}, {"directory", "amoebas"}, {"page", page}});
        const Json& success = reply["scriptData"]["download-success"];
        // Records are counted through the data of an entry, not by entries, since one entry may
        // carry several files.
        for (const Json& entry : success["amoebas"]) seen += static_cast<int>(entry["data"].size());
        // The token is copied out before the next round assigns reply, which ends the life of what
        // success refers to.
        page = success["nextPage"];
        if (page.empty()) break;
    }
    EXPECT_EQ(seen, 30);
    // Bob sees none of Ann's records and cannot delete them.
    reply = b.Event(bob, {{"eventKey", "DownloadGameDataPaginated"}, {"directory", "amoebas"}, {"page", ""}});
    EXPECT_TRUE(reply["scriptData"]["download-success"]["amoebas"].empty());
    // The guid is that of the record with i = 1, which exists for the other player. This reply is
    // not looked at; the count of 30 below shows that nothing was deleted.
    b.Event(bob, {{"eventKey", "DeleteGameData"},
                  {"directory", "amoebas"},
                  {"guid", "00000000-0000-0000-0000-000000000001"},
                  {"dataFile", "states"},
                  {"dataIsGrouped", 0},
                  {"data", Json::object()}});
    // A durable start-up applies once.
    Json startup = {{"eventKey", "RegisterStartup"}, {"requestId", "r-1"}, {"version", "1"}};
    // Both requests carry the request id r-1, which marks the second as a repeat; StartupCount
    // must then be 1 and not 2.
    b.Event(ann, startup);
    b.Event(ann, startup);
    // Same device and secret as the first login, so newPlayer must be false. The reply also gives
    // the player id, which the store queries below need.
    Json me = b.Call("/v1/auth/device",
                     {{"deviceId", std::string(32, '1')}, {"deviceSecret", std::string(64, 'a')}});
    std::string annId = me["userId"];
    EXPECT_FALSE(me["newPlayer"].get<bool>());
    // The device's new login ends its earlier session.
    int status = 0;
    // The old token is tried before ann is replaced, as this is the last point where it is still
    // at hand.
    b.Call("/v1/event", {{"eventKey", "GetGeneralSettings"}}, ann, &status);
    EXPECT_EQ(status, 401);
    // From here on the new token must be used; the coin events below would be refused with the old
    // one.
    ann = me["authToken"];
    // The -1 stands for a query that gave no value and cannot be mistaken for a real count, so a
    // store error fails the check.
    EXPECT_EQ(b.service->WithStore([&](auto& s) { return s.RecordCount(annId); }).value_or(-1), 30);
    EXPECT_EQ(b.service->WithStore([&](auto& s) { return s.StartupCount(annId); }).value_or(-1), 1);
    // Offline coins are credited once per transaction, on top of the starting balance of 250.
    Json coins = {{"eventKey", "UnauthenticatedData"},
                  {"dataA", R"({"transactionId":"t1","coins":5,"points":0})"},
                  {"dataB", ""},
                  {"deviceAccountGUID", ""}};
    // dataA is a string that itself holds JSON, hence the raw literal. The first request gives 250
    // + 5 = 255; the second has the same transactionId t1, so the balance stays 255 and does not
    // become 260.
    EXPECT_EQ(b.Event(ann, coins)["scriptData"]["NewNumberOfCoins"], 255);
    EXPECT_EQ(b.Event(ann, coins)["scriptData"]["NewNumberOfCoins"], 255);
}

TEST(BackendStore, SqliteRecordsSessionsAndOnceOnlyRequests) {
    StoreRoundTrip(TempDatabase());
}

TEST(BackendStore, PostgresRecordsSessionsAndOnceOnlyRequests) {
    const char* address = std::getenv("ZINDELO_TEST_POSTGRES");
    // The skip returns from the test, so the null address never reaches StoreRoundTrip.
    if (!address) GTEST_SKIP() << "runs under pg_virtualenv (the server.postgresql test)";
    StoreRoundTrip(address);
}

// Bad input and sizes, refused alike on each store.
class BadInput : public ::testing::TestWithParam<std::string> {
protected:
    // Runs before each BadInput test. The parameter is only a word that selects the store; the
    // address is worked out here. A skip in SetUp also keeps the test body from running.
    void SetUp() override {
        address = TempDatabase();
        if (GetParam() != "postgres") return;
        const char* postgres = std::getenv("ZINDELO_TEST_POSTGRES");
        if (!postgres) GTEST_SKIP() << "runs under pg_virtualenv (the server.postgresql test)";
        address = postgres;
    }
    // A device of this run only, since the PostgreSQL database is shared by the runs.
    static std::string Device(char digit) {
        std::string digits = std::to_string(::getpid());
        // Fills up to 32 characters with the digit and ends with the process id: for digit 3 and
        // process 4321 that is 28 threes and then 4321. Two tests use digit 5 and may meet the
        // same player on PostgreSQL, which works because both send the same secret; a test with
        // another secret needs a digit of its own.
        return std::string(32 - digits.size(), digit) + digits;
    }
    std::string address;
};

// Covers both ways of lacking a session: a token that no login gave out, and a login that must not
// give one.
TEST_P(BadInput, RequestsWithoutAValidSessionAreRefused) {
    Backend b(address);
    int status = 0;
    b.Call("/v1/event", {{"eventKey", "GetGeneralSettings"}}, std::string(64, 'f'), &status);
    EXPECT_EQ(status, 401);
    // Registers the device with its first secret, which ties the two together; without this call
    // the next one would simply make a new player.
    b.Call("/v1/auth/device", {{"deviceId", Device('3')}, {"deviceSecret", std::string(64, 'b')}});
    // The same device with another secret is not that player.
    b.Call("/v1/auth/device", {{"deviceId", Device('3')}, {"deviceSecret", std::string(64, 'c')}}, {},
           &status);
    EXPECT_EQ(status, 401);
}

TEST_P(BadInput, UnknownEventsAndBadPlacesAreErrors) {
    Backend b(address);
    std::string token = b.DeviceLogin(Device('4'));
    // An unknown key is reported in the reply body under eventKey, so the test needs no status
    // here.
    EXPECT_EQ(b.Event(token, {{"eventKey", "NoSuchEvent"}})["error"]["eventKey"], "UNKNOWN");
    struct Case {
        std::string dir, guid, file;
        bool ok;
    };
    // The first two places are allowed, the second with its guid as the file name and no guid of
    // its own. The others fail for one reason each: a directory that is not known, then path steps
    // in the guid, then path steps in the file.
    for (const Case& c : std::vector<Case>{{"amoebas", kGuid, "states", true},
                                           {"inventorydelete", "", kGuid, true},
                                           {"secrets", "", "x", false},
                                           {"amoebas", "../x", "states", false},
                                           {"amoebas", kGuid, "../../etc", false}}) {
        Json reply = b.Event(token, Upload(c.dir, c.guid, c.file, {{"type", "X"}}));
        // A reply has scriptData exactly when the upload was taken, so one comparison serves the
        // accepted and the refused places.
        EXPECT_EQ(reply.contains("scriptData"), c.ok)
            << c.dir << " " << c.guid << " " << c.file << reply.dump();
    }
    // 256 << 10 is 262144, so the text alone is 262145 bytes long. The place is the one accepted
    // in the first case above, so the size is what causes the error.
    Json big = {{"type", "X"}, {"text", std::string((256 << 10) + 1, 'x')}};
    EXPECT_TRUE(b.Event(token, Upload("amoebas", kGuid, "states", big)).contains("error"));
}

// The events the game sends, each to its own handler; a key that only looks like one is refused.
TEST_P(BadInput, EveryEventOfTheGameHasAHandlerAndNoOtherKeyIsAnswered) {
    // Must stay in byte order, because it is compared with a sorted copy of the service's keys.
    // Digits come before letters, so SubmitStupidFish2Score stands before SubmitStupidFishScore.
    const std::vector<std::string> events = {"AccountDetails",
                                             "AddScore",
                                             "BuyAmoebaClothes",
                                             "BuyStoreItemWithScore",
                                             "CanDownloadAmoebas",
                                             "CanLinkWithFacebook",
                                             "DeleteAmoebaSnapshots",
                                             "DeleteGameData",
                                             "DownloadGameDataPaginated",
                                             "DownloadPlayerAmoeba",
                                             "FacebookAccountExists",
                                             "FreeCoins",
                                             "GetAmoebaClothesInfo",
                                             "GetAnimatedGIFAwardsInfo",
                                             "GetAnimatedGIFShareID",
                                             "GetBonusSettings",
                                             "GetGeneralSettings",
                                             "GetMiniGameSettings",
                                             "GetPlayerAmoebaInfoWithBabysitting",
                                             "GetUnreadMessages",
                                             "GetUserBadges",
                                             "ListGameFriendsWithBadges",
                                             "MarkLevelsNotified",
                                             "MarkMessagesAsRead",
                                             "ParentalControlsGetSettings",
                                             "ParentalControlsRequestPasscodeChange",
                                             "ParentalControlsSetPasscode",
                                             "ParentalControlsSetSettings",
                                             "ParentalControlsTestPasscodeChangeKey",
                                             "RedeemCode",
                                             "RegisterBabysit",
                                             "RegisterRewardedVideoSuccess",
                                             "RegisterStartup",
                                             "SetUserPrivacySettings",
                                             "SubmitAlienOrganizerScore",
                                             "SubmitDoduvavereScore",
                                             "SubmitInsectSquasherScore",
                                             "SubmitStupidFish2Score",
                                             "SubmitStupidFishScore",
                                             "SubmitVeriVadUveduzScore",
                                             "TransferDeviceToNewSocialAccount",
                                             "UnauthenticatedData",
                                             "UpdateAccountInfo",
                                             "UpdateSocialProfileInformation",
                                             "UploadAndDeleteGameData",
                                             "ValidateStore"};
    std::vector<std::string> answered = backend::BackendService::EventKeys();
    std::sort(answered.begin(), answered.end());
    // Equality works in both directions: an event the service lost fails here, and so does one it
    // gained that is not in the list.
    EXPECT_EQ(answered, events);

    Backend b(address);
    std::string token = b.DeviceLogin(Device('5'));
    // The exact error of a key without a handler. A handler may well refuse the bare request for a
    // missing field, and that still counts as having been reached.
    const Json unknown = {{"eventKey", "UNKNOWN"}};
    // A reply without an error gives null here, which differs from the unknown error too, so
    // success and a handler's own refusal both pass.
    for (const std::string& key : events)
        EXPECT_NE(b.Event(token, {{"eventKey", key}}).value("error", Json()), unknown) << key;
    // Wrong case, a trailing space, a shared beginning and score events that do not exist must all
    // miss, which shows that keys are matched whole and exactly.
    for (const char* key :
         {"", "freecoins", "FreeCoins ", "SubmitScore", "SubmitPongScore", "Submit", "Event"})
        EXPECT_EQ(b.Event(token, {{"eventKey", key}}).value("error", Json()), unknown) << key;
}

// Each key reaches the handler of its own event: an empty request (or one with a single bad value)
// gets the answer that only that handler gives. Keys that share a handler share its answer.
TEST(BackendService, EachEventKeyIsAnsweredByItsOwnHandler) {
    // The place is a JSON pointer into the reply, and the answer is the value expected there. The
    // rest of the reply is not compared.
    struct Case {
        std::string key;
        Json request;
        std::string place;
        Json answer;
    };
    // Shared by the upload and delete events, which check the directory first when the request is
    // empty.
    const Json noDirectory = {{"data", "unknown directory"}};
    const Json noParentalVersion = {{"parentalControlsVersion", "INVALID"}};
    const Json noLevel = {{"levelID", "INVALID"}};
    // The cases run in this order in one session on one new database, and some answers depend on
    // that. The balance of 250 in AccountDetails and later in UnauthenticatedData holds because no
    // request between them gives or takes coins, and the share id is 1 because it is the first one
    // drawn. A case added here must not disturb these.
    const std::vector<Case> cases = {
        {"AccountDetails", {}, "/scriptData/virtualCurrency1", 250},
        {"AddScore", {}, "/scriptData/result/notnotified", Json::array()},
        {"BuyAmoebaClothes", {}, "/error/errormessage", "The purchase names no clothes items"},
        {"BuyStoreItemWithScore", {}, "/error", {{"guid", "INVALID"}}},
        {"CanDownloadAmoebas", {}, "/scriptData/candownload-response/canDownload", true},
        {"CanLinkWithFacebook", {}, "/scriptData/canlink-response/canLink", true},
        {"DeleteAmoebaSnapshots", {}, "/error", {{"amoebaGuid", "INVALID"}}},
        {"DeleteGameData", {}, "/error", noDirectory},
        {"DownloadGameDataPaginated", {}, "/error", {{"directory", "INVALID"}}},
        {"DownloadPlayerAmoeba", {}, "/error", {{"amoebaGUID", "INVALID"}}},
        {"FacebookAccountExists", {}, "/error", {{"accessToken", "INVALID"}}},
        {"FreeCoins", {}, "/error", {{"NumberOfCoins", "INVALID"}}},
        {"GetAmoebaClothesInfo", {}, "/scriptData", {{"clothes", Json::array()}}},
        {"GetAnimatedGIFAwardsInfo", {}, "/scriptData", {{"animatedGIFAwards", Json::array()}}},
        {"GetAnimatedGIFShareID", {}, "/scriptData/shareid", 1},
        {"GetBonusSettings", {}, "/error", {{"bonusId", "UNKNOWN"}}},
        {"GetGeneralSettings",
         {},
         "/scriptData/playgroundCoinsSettings",
         {{"coinValue", 5}, {"coinPeriod", 40}, {"coin3Period", 60}}},
        {"GetMiniGameSettings", {}, "/scriptData", {{"miniGameSettings", Json::object()}}},
        {"GetPlayerAmoebaInfoWithBabysitting", {}, "/error", {{"targetPlayerId", "NOT_A_FRIEND"}}},
        {"GetUnreadMessages", {}, "/scriptData", {{"unreadMessages", Json::array()}}},
        {"GetUserBadges", {}, "/scriptData/result/userbadges", Json::array()},
        {"ListGameFriendsWithBadges", {}, "/scriptData", {{"friends", Json::array()}}},
        {"MarkLevelsNotified", {}, "/scriptData", {{"levels", ""}}},
        {"MarkMessagesAsRead", {{"messages", "x"}}, "/error", {{"messages", "INVALID"}}},
        {"ParentalControlsGetSettings", {}, "/error", noParentalVersion},
        {"ParentalControlsRequestPasscodeChange", {}, "/error", noParentalVersion},
        {"ParentalControlsSetPasscode", {}, "/error", noParentalVersion},
        {"ParentalControlsSetSettings", {}, "/error", noParentalVersion},
        {"ParentalControlsTestPasscodeChangeKey", {}, "/error", noParentalVersion},
        {"RedeemCode", {}, "/error", {{"code", "INVALID"}}},
        {"RegisterBabysit", {}, "/error", {{"amoebaGUIDs", "INVALID"}}},
        {"RegisterRewardedVideoSuccess", {}, "/error", {{"coins", "INVALID"}}},
        {"RegisterStartup", {{"version", std::string(1025, 'v')}}, "/error", {{"version", "TOO_LONG"}}},
        {"SetUserPrivacySettings", {}, "/error", {{"privacyLevel", "INVALID"}}},
        {"SubmitAlienOrganizerScore", {}, "/error", noLevel},
        {"SubmitDoduvavereScore", {}, "/error", noLevel},
        {"SubmitInsectSquasherScore", {}, "/error", noLevel},
        {"SubmitStupidFish2Score", {}, "/error", noLevel},
        {"SubmitStupidFishScore", {}, "/error", noLevel},
        {"SubmitVeriVadUveduzScore", {}, "/error", noLevel},
        {"TransferDeviceToNewSocialAccount", {}, "/error", {{"toUserId", "INVALID"}}},
        {"UnauthenticatedData", {}, "/scriptData", {{"NewNumberOfCoins", 250}}},
        {"UpdateAccountInfo", {}, "/scriptData", {{"facebookEmailOptIn", true}}},
        {"UpdateSocialProfileInformation", {}, "/error", {{"socialInfo", "INVALID"}}},
        {"UploadAndDeleteGameData", {}, "/error", noDirectory},
        {"ValidateStore", {}, "/error", {{"store", "INVALID"}}},
    };
    // An event key added to the service without a case here fails this check, so the table cannot
    // fall behind unnoticed.
    EXPECT_EQ(cases.size(), backend::BackendService::EventKeys().size());

    Backend b(TempDatabase());
    std::string token = b.DeviceLogin(std::string(32, '9'));
    for (const Case& c : cases) {
        // An empty pair of braces makes a null value, not an object, so such a request is turned
        // into an empty object before the key is set.
        Json request = c.request.is_object() ? c.request : Json::object();
        request["eventKey"] = c.key;
        Json reply = b.Event(token, request);
        // If the place is absent the lookup gives null, so a wrong reply fails the comparison and
        // is printed instead of throwing and ending the test.
        EXPECT_EQ(reply.value(Json::json_pointer(c.place), Json()), c.answer) << c.key << " " << reply.dump();
    }
}

// The limit counts code points and not bytes. The name has 26 code points in 29 bytes, and the 25
// that are kept take 28 bytes; a cut at 25 bytes would split the emoji.
TEST(BackendService, DisplayNamesAreCutToWholeCodePoints) {
    // 24 letters and an emoji of four bytes: 25 code points, kept whole; a 26th is cut.
    std::string name = std::string(24, 'a') + "\xF0\x9F\x98\x80" + "b";
    EXPECT_EQ(backend::BackendService::CleanText(name, 25), std::string(24, 'a') + "\xF0\x9F\x98\x80");
    // The last byte opens a two byte sequence that never ends. It comes back as the three bytes of
    // U+FFFD, so the result is valid UTF-8.
    EXPECT_EQ(backend::BackendService::CleanText("ab\xC3", 25), "ab\xEF\xBF\xBD");
    EXPECT_EQ(backend::BackendService::CleanText(std::string(30, 'x'), 25), std::string(25, 'x'));
}

// Shows that one name means one player: it can be registered once, and later logins reach the same
// id.
TEST(BackendService, UserNamesLogInWithTheirPasswordOnly) {
    Backend b(TempDatabase());
    int status = 0;
    Json made =
        b.Call("/v1/auth/register", {{"userName", "ann"}, {"password", "correct horse"}}, {}, &status);
    EXPECT_EQ(status, 200);
    // The second registration has another password, yet the name alone decides, so the answer is
    // 409 and the first password stays in force, as the next login shows.
    b.Call("/v1/auth/register", {{"userName", "ann"}, {"password", "another one"}}, {}, &status);
    EXPECT_EQ(status, 409);
    Json again = b.Call("/v1/auth/login", {{"userName", "ann"}, {"password", "correct horse"}}, {}, &status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(again["userId"], made["userId"]);
    // The player is the same but the session is new, so the tokens must differ.
    EXPECT_NE(again["authToken"], made["authToken"]);
    b.Call("/v1/auth/login", {{"userName", "ann"}, {"password", "wrong horse"}}, {}, &status);
    EXPECT_EQ(status, 401);
    // A name that does not exist gets the same 401 as a wrong password, so the status does not
    // tell which of the two was wrong.
    b.Call("/v1/auth/login", {{"userName", "bob"}, {"password", "correct horse"}}, {}, &status);
    EXPECT_EQ(status, 401);
}

TEST(BackendService, ASessionIsLimitedInItsRateAndSettingsComeFromTheFile) {
    backend::BackendSettings settings;
    settings.limits.requestBurst = 3;
    // At this rate one more request is earned after 1000 seconds, so nothing noticeable is
    // refilled while the test runs and the burst of 3 is all there is.
    settings.limits.requestsPerSecond = 0.001;
    settings.generalSettings = {{"playgroundCoinsSettings", {{"max", 5}}}};
    Backend b(TempDatabase(), settings);
    std::string token = b.DeviceLogin(std::string(32, '6'));
    int status = 0;
    // These three use up the burst exactly; the login before them does not count against it, or
    // the third would already fail.
    for (int i = 0; i < 3; ++i) {
        Json reply = b.Call("/v1/event", {{"eventKey", "GetGeneralSettings"}}, token, &status);
        EXPECT_EQ(status, 200);
        EXPECT_EQ(reply["scriptData"]["playgroundCoinsSettings"]["max"], 5);
    }
    // The fourth request of the same session finds nothing left and gets 429.
    b.Call("/v1/event", {{"eventKey", "GetGeneralSettings"}}, token, &status);
    EXPECT_EQ(status, 429);
}

// A complete request in which only the bonus id varies, so a refusal can be put down to the id.
Json BonusRequest(const std::string& bonusId) {
    return {{"eventKey", "GetBonusSettings"}, {"bonusVersion", 0},     {"bonusId", bonusId},
            {"bonusOccurrence", 0},           {"numberOfLaunches", 4}, {"numberOfUniqueDayLaunches", 2}};
}

TEST(BackendService, TheDailyAlienHasItsAwardSettingsAndUnknownBonusesAreRefused) {
    Backend b(TempDatabase());
    std::string token = b.DeviceLogin(std::string(32, '7'));
    Json reply = b.Event(token, BonusRequest("dailyalien"));
    ASSERT_FALSE(reply.contains("error")) << reply.dump();
    const Json& settings = reply["scriptData"]["settings"];
    // The keys name the blocks of settings that follow. The check is an ASSERT because visit is
    // looked up next through a const reference, where a missing key is not created.
    ASSERT_EQ(settings["settingskeys"], Json::array({"visit"}));
    const Json& visit = settings["visit"];
    // Fractions are compared with EXPECT_DOUBLE_EQ, which allows for the last bits of rounding;
    // the whole numbers are compared exactly.
    EXPECT_DOUBLE_EQ(visit["awardItemProbability"].get<double>(), 0.02);
    EXPECT_EQ(visit["awardCoinsAverage"], 250);
    EXPECT_EQ(visit["awardCoinsMax"], 500);
    EXPECT_EQ(visit["awardCoinsMin"], 100);
    EXPECT_DOUBLE_EQ(visit["awardCoinsStdDev"].get<double>(), 100.0);
    EXPECT_DOUBLE_EQ(visit["awardFoodProbability"].get<double>(), 0.15);
    for (const std::string& unknown : {std::string("pachinko"), std::string()})
        EXPECT_EQ(b.Event(token, BonusRequest(unknown))["error"], Json({{"bonusId", "UNKNOWN"}})) << unknown;
}

TEST(BackendService, TheSettingsFilesBonusSettingsReplaceTheDailyAliensAndAreNotGeneralSettings) {
    // Reuses the unique name of TempDatabase with another extension; no database is opened under
    // it.
    auto path = std::filesystem::path(TempDatabase()).replace_extension(".json");
    // Two keys that the built-in settings do not have, so the reply shows plainly whose settings
    // were used.
    const Json visits = {{"settingskeys", {"first", "later"}},
                         {"first", {{"awardCoinsAverage", 40}}},
                         {"later", {{"awardCoinsAverage", 60}}}};
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is loaded below.
    std::ofstream(path) << Json({{"bonusSettings", {{"dailyalien", visits}}}, {"other", 1}}).dump();
    backend::BackendSettings settings;
    std::string error;
    ASSERT_TRUE(settings.LoadGeneralSettings(path.string(), error)) << error;
    // The file can go before the service is opened, because the loaded settings hold its contents.
    std::filesystem::remove(path);
    Backend b(TempDatabase(), settings);
    std::string token = b.DeviceLogin(std::string(32, '8'));
    // The whole object must equal the file's, so nothing of the built-in visit block may be mixed
    // in.
    EXPECT_EQ(b.Event(token, BonusRequest("dailyalien"))["scriptData"]["settings"], visits);
    // Held by value on purpose: the reply is a temporary, and a reference to its scriptData would
    // dangle after this statement.
    const Json general = b.Event(token, {{"eventKey", "GetGeneralSettings"}})["scriptData"];
    EXPECT_EQ(general["other"], 1);
    EXPECT_FALSE(general.contains("bonusSettings"));
    // The playground coin settings are answered with their defaults when the file has none.
    EXPECT_EQ(general["playgroundCoinsSettings"],
              Json({{"coinValue", 5}, {"coinPeriod", 40}, {"coin3Period", 60}}));
}

TEST_P(BadInput, OversizeDeepAndMalformedBodiesAreRefused) {
    Backend b(address);
    // The server refers to the service of b, so b is declared first and is destroyed after it.
    backend::BackendHttpServer server(*b.service);
    std::string error;
    // Port 0 lets the system choose a free port, which port() then tells; a fixed number could
    // clash with another test program.
    ASSERT_TRUE(server.Start("127.0.0.1", 0, error)) << error;
    httplib::Client client("127.0.0.1", server.port());
    // An ordinary login first, to show that the server answers good requests; otherwise a server
    // that refuses everything would pass the loop below.
    auto login = client.Post("/v1/auth/device",
                             Json{{"deviceId", Device('5')}, {"deviceSecret", std::string(64, 'a')}}.dump(),
                             "application/json");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 200);
    // 33 nested arrays in well-formed JSON, one level more than the 32 that JsonDepth is checked
    // with below.
    std::string deep = std::string(33, '[') + std::string(33, ']');
    std::string justDeepEnough = std::string(32, '[') + std::string(32, ']');
    EXPECT_EQ(backend::BackendService::JsonDepth(justDeepEnough), 32);
    // One byte more than 1 MiB, then the deep nesting, then JSON that breaks off after a key.
    for (const std::string& body : {std::string((1 << 20) + 1, ' '), deep, std::string("{\"eventKey\":")}) {
        auto reply = client.Post("/v1/auth/device", body, "application/json");
        // A dropped connection gives no result, so this demands a real HTTP answer to the bad
        // body. The exact code is left open, as long as it is an error.
        ASSERT_TRUE(reply);
        EXPECT_GE(reply->status, 400);
    }
    server.Stop();
}

// Each instantiation runs all the TEST_P cases of BadInput once with its word. The prefix becomes
// part of the test names, so a filter can pick one store.
INSTANTIATE_TEST_SUITE_P(Sqlite, BadInput, ::testing::Values("sqlite"));
INSTANTIATE_TEST_SUITE_P(Postgres, BadInput, ::testing::Values("postgres"));

TEST(BackendHttp, AServerStoppedRightAfterItStartedStops) {
    // The stop comes before the listening thread is likely to have begun.
    Backend b(TempDatabase());
    // The race between the start and the stop is not hit each time, so it is tried 50 times. A new
    // server is made in each round over the same service, and a stop that hangs shows as a test
    // that never ends.
    for (int i = 0; i < 50; ++i) {
        backend::BackendHttpServer server(*b.service);
        std::string error;
        ASSERT_TRUE(server.Start("127.0.0.1", 0, error)) << error;
        server.Stop();
    }
}

TEST(BackendService, SignedTestIdentitiesLogInAndForgedOnesDoNot) {
    backend::BackendSettings settings;
    settings.socialSigningKey = "0123456789abcdef-key";
    settings.socialNames["10001"] = "Ann Example";
    Backend b(TempDatabase(), settings);
    // Builds the token from its parts: a version mark, the id in hex, an expiry far ahead and a
    // last field, then a signature over all the text before the final dot. Only the key varies
    // between the two uses.
    auto token = [&](const std::string& key) {
        std::string text = "zt1." + backend::ToHex("10001") + ".99999999999.00ff";
        return text + "." + backend::HmacSha256Hex(key, text);
    };
    int status = 0;
    // The display name must come from socialNames, as the request itself carries none.
    Json reply = b.Call(
        "/v1/auth/social",
        {{"accessToken", token(settings.socialSigningKey)}, {"doNotLinkToCurrentPlayer", true}}, {}, &status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(reply["displayName"], "Ann Example");
    EXPECT_TRUE(reply["newPlayer"].get<bool>());
    // The text is identical and the signature has the right form, so the 401 is due to the key
    // alone.
    b.Call("/v1/auth/social", {{"accessToken", token("another key of the same size!")}}, {}, &status);
    EXPECT_EQ(status, 401);
}

// The default settings have no signing key. The answer is 403 with a reason, which tells a server
// without social login apart from the 401 of a token that fails its check.
TEST(BackendService, WithoutTestIdentitiesASocialLoginIsRefused) {
    Backend b(TempDatabase());
    std::string text = "zt1." + backend::ToHex("10001") + ".99999999999.00ff";
    int status = 0;
    Json reply = b.Call("/v1/auth/social", {{"accessToken", text + "." + std::string(64, '0')}}, {}, &status);
    EXPECT_EQ(status, 403);
    EXPECT_EQ(reply["error"]["authentication"], "social login is not set up on this server");
}

// The README's social identities example, as written there and in the file it names, starts the
// server and signs logins the server takes.
TEST(BackendService, TheReadmeSocialIdentitiesExampleStartsTheServer) {
    // A file that cannot be opened gives an empty string, which the checks after each call turn
    // into a failure.
    auto read = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    std::string source = ZINDELO_SOURCE_DIR;
    std::string readme = read(source + "/README.md");
    // Finds the example by its opening backtick and first key, so in the README it must begin with
    // loginAs right after the backtick and contain no backtick itself.
    size_t start = readme.find("`{\"loginAs\"");
    ASSERT_NE(start, std::string::npos);
    size_t end = readme.find('`', start + 1);
    ASSERT_NE(end, std::string::npos);
    // Takes the text between the backticks: with start 10 and end 15 that is the four characters
    // 11 to 14. The last argument turns exceptions off, so bad JSON gives a discarded value for
    // the next check.
    Json inReadme = Json::parse(readme.substr(start + 1, end - start - 1), nullptr, false);
    ASSERT_FALSE(inReadme.is_discarded());
    std::string examplePath = source + "/docs/social_identities.example.json";
    // Compared as parsed JSON, so spacing and the order of keys may differ between the two copies
    // but no value may.
    EXPECT_EQ(Json::parse(read(examplePath), nullptr, false), inReadme);

    auto written = std::filesystem::path(TempDatabase()).replace_extension(".json");
    std::ofstream(written) << inReadme.dump();
    // Both copies go through the real loader, the example file as it stands and the README text
    // from a temporary file.
    for (const std::string& path : {examplePath, written.string()}) {
        backend::BackendSettings settings;
        std::string error;
        ASSERT_TRUE(settings.LoadSocialIdentities(path, error)) << error;
        // A new database in each round, so the second login does not find the player of the first.
        Backend b(TempDatabase(), settings);
        ASSERT_TRUE(b.service);
        std::string text = "zt1." + backend::ToHex("10001") + ".99999999999.00ff";
        // Signed with the key from the example itself, so the login works only if the loader took
        // over that same key.
        std::string token =
            text + "." + backend::HmacSha256Hex(inReadme["signingKey"].get<std::string>(), text);
        int status = 0;
        Json reply = b.Call("/v1/auth/social", {{"accessToken", token}, {"doNotLinkToCurrentPlayer", true}},
                            {}, &status);
        EXPECT_EQ(status, 200);
        EXPECT_EQ(reply["displayName"], "Ann Example");
    }
    // Removes only the temporary copy; the example file belongs to the source tree.
    std::filesystem::remove(written);
}

}  // namespace
