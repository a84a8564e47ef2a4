// The backend's side of the animated GIFs: the award contests of the settings file, sent with the
// general settings and on their own (an empty list without any), a settings file whose list is
// not a list of objects refused, and share ids that count up over all players, each kept with
// the amoeba names and launch counts it came with.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "backend/backend_service.h"
#include "backend/backend_store.h"

namespace {

using Json = nlohmann::json;

// Serves both the databases and the settings files, told apart by the extension; the shared
// counter gives each call a new name.
std::string TempPath(const char* extension) {
    static int counter = 0;
    auto path = std::filesystem::temp_directory_path() /
                ("zindelo-gif-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + extension);
    std::filesystem::remove(path);
    return path.string();
}

// The service runs with the log and clock of the settings it is given, as these tests depend on
// neither.
struct Backend {
    explicit Backend(backend::BackendSettings settings = {}) {
        std::string error;
        service = backend::BackendService::Open(TempPath(".sqlite"), std::move(settings), error);
        EXPECT_TRUE(service) << error;
    }
    // A new device player; its session token.
    std::string Player(char device) {
        // Each character stands for a device and so for a player of its own. The user ids are kept
        // in the order of the logins, which lets a test look up in the store what a player shared.
        Json reply = Call("/v1/auth/device", {{"deviceId", std::string(32, device)},
                                              {"deviceSecret", std::string(64, 'a')},
                                              {"displayName", std::string("Player ") + device}});
        players.push_back(reply.value("userId", ""));
        return reply.value("authToken", "");
    }
    Json Call(const std::string& path, const Json& body, const std::string& with = {}) {
        return service->Handle(path, with, body.dump()).body;
    }
    std::unique_ptr<backend::BackendService> service;
    std::vector<std::string> players;
};

// A valid contest, compared as a whole below, so a field dropped or changed on the way to the game
// would fail the test.
const Json kAwards = Json::array({{{"title", "Best Dance"},
                                   {"shareMessage", "Dancing zindelos! #Zindelo"},
                                   {"instructions", "Record your zindelos dancing."},
                                   {"deadline", "2026-06-01T17:00:00"},
                                   {"coins", 2500},
                                   {"numWinners", 3}}});

TEST(GifShareService, AwardsComeWithTheGeneralSettingsAndOnTheirOwnFromTheSettings) {
    struct Case {
        const char* name;
        Json settings;
        Json awards;
    };
    // Without a list in the settings, both replies must hold an empty array rather than leave the
    // key out.
    const Case cases[] = {{"no list", Json::object(), Json::array()},
                          {"the file's list", {{"animatedGIFAwards", kAwards}}, kAwards}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend::BackendSettings settings;
        // The settings are filled in directly, so this test covers only the replies; reading the
        // list from a file is tested separately below.
        settings.generalSettings = c.settings;
        Backend b(std::move(settings));
        const std::string token = b.Player('1');
        const Json general = b.Call("/v1/event", {{"eventKey", "GetGeneralSettings"}}, token);
        EXPECT_EQ(general["scriptData"]["animatedGIFAwards"], c.awards);
        // The contests can be asked for without the rest of the general settings, and both ways
        // must give the same list.
        const Json own = b.Call(
            "/v1/event", {{"eventKey", "GetAnimatedGIFAwardsInfo"}, {"animatedGIFAwardsVersion", 1}}, token);
        EXPECT_FALSE(own.contains("error"));
        EXPECT_EQ(own["scriptData"]["animatedGIFAwards"], c.awards);
    }
}

TEST(GifShareService, ASettingsFileWhoseAwardsAreNotAListOfObjectsIsRefused) {
    // A deadline the game would not read: longer than its 64 characters.
    const Json longDeadline =
        Json::array({{{"title", "T"}, {"deadline", std::string(50000, ' ') + "2026-06-01"}}});
    // 54 spaces and the 10 characters of the date make exactly 64, the longest deadline that still
    // loads.
    const Json atTheLimit =
        Json::array({{{"title", "T"}, {"deadline", std::string(54, ' ') + "2026-06-01"}}});
    // The values fail in different ways: a string, a list of numbers, an object in place of the
    // list, and two deadlines that are too long, the last by a single character.
    for (const Json& awards : {Json("soon"), Json::array({1, 2}), Json(Json::object()), longDeadline,
                               Json::array({{{"deadline", std::string(65, '1')}}})}) {
        SCOPED_TRACE(awards.dump());
        const std::string path = TempPath(".json");
        std::ofstream(path) << Json{{"animatedGIFAwards", awards}}.dump();
        backend::BackendSettings settings;
        std::string error;
        EXPECT_FALSE(settings.LoadGeneralSettings(path, error));
        // The message has to name the key, which shows that the list was the reason for the
        // refusal.
        EXPECT_NE(error.find("animatedGIFAwards"), std::string::npos) << error;
    }
    // After the refusals, a proper list must load and arrive unchanged, or a loader that refused
    // everything would pass.
    const std::string path = TempPath(".json");
    std::ofstream(path) << Json{{"animatedGIFAwards", kAwards}}.dump();
    backend::BackendSettings settings;
    std::string error;
    ASSERT_TRUE(settings.LoadGeneralSettings(path, error)) << error;
    EXPECT_EQ(settings.generalSettings["animatedGIFAwards"], kAwards);
    // The same file is overwritten and loaded into the same settings, this time with the deadline
    // at its limit.
    std::ofstream(path) << Json{{"animatedGIFAwards", atTheLimit}}.dump();
    ASSERT_TRUE(settings.LoadGeneralSettings(path, error)) << error;
}

TEST(GifShareService, ShareIdsCountUpOverAllPlayersAndKeepTheNames) {
    Backend b;
    const std::string ann = b.Player('1');
    const std::string bob = b.Player('2');
    // Everything but the token and the names stays the same, so the ids can differ only by who
    // shares and in what order.
    auto share = [&](const std::string& token, const std::string& names) {
        return b.Call("/v1/event",
                      {{"eventKey", "GetAnimatedGIFShareID"},
                       {"animatedGIFShareVersion", 1},
                       {"amoebaNames", names},
                       {"firstLaunch", "2026-03-02T10:00:00"},
                       {"numberOfLaunches", 7},
                       {"numberOfUniqueDayLaunches", 3}},
                      token);
    };
    // Ann's second share gets 3 and not 2, because Bob's share in between took a number from the
    // same count. His empty names are accepted.
    EXPECT_EQ(share(ann, "Bob & Jess")["scriptData"]["shareid"], 1);
    EXPECT_EQ(share(bob, "")["scriptData"]["shareid"], 2);
    EXPECT_EQ(share(ann, "Tim")["scriptData"]["shareid"], 3);
    // players[0] is Ann, the first to log in. Her list holds ids 1 and 3 in that order, and Bob's
    // 2 must not appear in it.
    const auto kept =
        b.service->WithStore([&](backend::BackendStore& store) { return store.GifShares(b.players[0]); });
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), 2u);
    EXPECT_EQ((*kept)[0].id, 1);
    EXPECT_EQ((*kept)[0].amoebaNames, "Bob & Jess");
    EXPECT_EQ((*kept)[0].firstLaunch, "2026-03-02T10:00:00");
    EXPECT_EQ((*kept)[0].numberOfLaunches, 7);
    EXPECT_EQ((*kept)[0].numberOfUniqueDayLaunches, 3);
    EXPECT_EQ((*kept)[1].id, 3);
    EXPECT_EQ((*kept)[1].amoebaNames, "Tim");

    // Text that is too long is refused with an error and not shortened to fit.
    EXPECT_TRUE(share(ann, std::string(1025, 'x')).contains("error")) << "names past the text limit";
    EXPECT_TRUE(b.Call("/v1/event", {{"eventKey", "GetAnimatedGIFShareID"}}).contains("error"))
        << "a share id only for a logged-in player";
}

}  // namespace
