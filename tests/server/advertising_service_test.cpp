// The backend's side of the ads: the general settings carry the mini games' ad pacing (the
// defaults when the settings file names none, the file's own otherwise), and a rewarded video's
// success is kept once per request however often the durable request arrives.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "backend/advertising_service.h"
#include "backend/backend_service.h"

namespace {

using Json = nlohmann::json;

// The process id keeps parallel test runs apart and the counter keeps databases apart within one
// run, so the first two calls in a process end in "-0.sqlite" and "-1.sqlite".
std::string TempDatabase() {
    static int counter = 0;
    auto path = std::filesystem::temp_directory_path() /
                ("zindelo-ads-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".sqlite");
    // A file left under the same name, possible once a process id is reused, would bring old rows
    // into the counts; removing a path that does not exist is no error.
    std::filesystem::remove(path);
    return path.string();
}

// Opens a backend on its own fresh database and registers one device, so a test starts with a
// signed-in player whose token accompanies each Event call.
struct Backend {
    explicit Backend(backend::BackendSettings settings = {}) {
        std::string error;
        service = backend::BackendService::Open(TempDatabase(), std::move(settings), error);
        EXPECT_TRUE(service) << error;
        // Registration has to come first: its reply supplies the token Event sends and the player
        // id Videos counts by.
        Json reply = Call("/v1/auth/device", {{"deviceId", std::string(32, '7')},
                                              {"deviceSecret", std::string(64, 'a')},
                                              {"displayName", "Ann"}});
        token = reply.value("authToken", "");
        player = reply.value("userId", "");
    }
    Json Call(const std::string& path, const Json& body, const std::string& with = {}) {
        return service->Handle(path, with, body.dump()).body;
    }
    Json Event(const Json& request) { return Call("/v1/event", request, token); }
    // Reads the count straight from the store, so a test checks what was kept and not just what
    // the reply said.
    int64_t Videos() {
        return service->WithStore(
            [&](auto& s) { return backend::AdvertisingService::RewardedVideos(s, player); });
    }
    std::unique_ptr<backend::BackendService> service;
    std::string token;
    std::string player;
};

TEST(AdvertisingService, TheGeneralSettingsCarryThePacingDefaultsOrTheFilesOwn) {
    Backend plain;
    const Json pacing =
        plain.Event({{"eventKey", "GetGeneralSettings"}})["scriptData"]["miniGameAdvertisingSettings"];
    EXPECT_EQ(pacing["pointsForFirstAd"], 100);
    EXPECT_EQ(pacing["pointsForSubsequentAd"], 100);
    EXPECT_EQ(pacing["showInternalAdEveryN"], 5);
    EXPECT_EQ(pacing["allowSkipAfter"], 5);
    EXPECT_TRUE(pacing["miniGames"].is_array());

    backend::BackendSettings settings;
    // The extra brace level around the "miniGame" pair makes "miniGames" an array holding one
    // object, which is why it is read back through index 0.
    settings.generalSettings = {
        {"miniGameAdvertisingSettings",
         {{"pointsForFirstAd", 15}, {"miniGames", {{{"miniGame", "InsectSquasher"}}}}}}};
    Backend own(std::move(settings));
    const Json mine =
        own.Event({{"eventKey", "GetGeneralSettings"}})["scriptData"]["miniGameAdvertisingSettings"];
    EXPECT_EQ(mine["pointsForFirstAd"], 15);
    // The defaults are not merged in key by key: naming only pointsForFirstAd leaves
    // pointsForSubsequentAd absent, not 100.
    EXPECT_FALSE(mine.contains("pointsForSubsequentAd")) << "the file's object as it stands";
    EXPECT_EQ(mine["miniGames"][0]["miniGame"], "InsectSquasher");
}

TEST(AdvertisingService, ARewardedVideoIsKeptOncePerRequest) {
    Backend b;
    const Json success = {{"eventKey", "RegisterRewardedVideoSuccess"},
                          {"requestId", "rv-1"},
                          {"coins", 25},
                          {"date", "2026-03-02T10:00:00"},
                          {"numberOfLaunches", 3},
                          {"numberOfUniqueDayLaunches", 2},
                          {"platform", "Android"}};
    EXPECT_FALSE(b.Event(success).contains("error"));
    EXPECT_FALSE(b.Event(success).contains("error")) << "a repeat is answered as done";
    EXPECT_EQ(b.Videos(), 1);
    // Only the request id differs, so the count rising from 1 to 2 shows that the id alone tells
    // two successes apart.
    Json next = success;
    next["requestId"] = "rv-2";
    b.Event(next);
    EXPECT_EQ(b.Videos(), 2);

    // A fresh id makes sure the refusal comes from the coins value and not from the handling of
    // repeats.
    Json bad = success;
    bad["requestId"] = "rv-3";
    bad["coins"] = "many";
    EXPECT_EQ(b.Event(bad)["error"]["coins"], "INVALID");
    bad["coins"] = -1;
    EXPECT_EQ(b.Event(bad)["error"]["coins"], "INVALID");
    // Neither refused request left a row: the two kept are rv-1 and rv-2.
    EXPECT_EQ(b.Videos(), 2);
}

}  // namespace
