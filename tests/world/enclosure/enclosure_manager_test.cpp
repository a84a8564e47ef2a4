// The enclosure manager: the model templates and the daily-alien settings over a fake backend.

#include <nlohmann/json.hpp>

#include "base/online_events/backend_event_response.h"
#include "enclosure_scene_fixture.h"

namespace {

using nlohmann::json;

// The defaults make a complete record, so a test passes just the value it later looks for and can
// erase or replace a field to break it.
json Parameters(float item = 0.5f, int average = 20, int max = 40, int min = 5, float dev = 3.0f,
                float food = 0.25f) {
    return {{"awardItemProbability", item}, {"awardCoinsAverage", average}, {"awardCoinsMax", max},
            {"awardCoinsMin", min},         {"awardCoinsStdDev", dev},      {"awardFoodProbability", food}};
}

BackendEventResponse Reply(json settings) {
    BackendEventResponse reply;
    reply.ScriptData = {{"settings", std::move(settings)}};
    return reply;
}

// Runs the manager against links that read online and loggedIn at each call, and a sender that
// only records the request and keeps its callback. The test thus decides when an answer arrives,
// or that none does.
class AlienSettingsTest : public EnclosureSceneTest {
protected:
    void SetUp() override {
        EnclosureSceneTest::SetUp();
        EnclosureLinks::isInternetReachable = [this] { return online; };
        EnclosureLinks::isAuthenticated = [this] { return loggedIn; };
        EnclosureLinks::numberOfLaunches = [] { return int64_t(7); };
        EnclosureLinks::numberOfUniqueDayLaunches = [] { return int64_t(3); };
        EnclosureManager::SetAlienRequestSender(
            [this](const LogEventRequest& request, std::function<void(const BackendEventResponse&)> done) {
                requests.push_back(request.request());
                pending = std::move(done);
            });
    }
    // Answers the request in flight.
    void Answer(const BackendEventResponse& reply) {
        ASSERT_TRUE(pending);
        auto done = std::move(pending);
        // Emptied before the callback runs, so that a request sent from inside the callback keeps
        // its own entry here instead of being wiped afterwards.
        pending = {};
        done(reply);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game.Step();
    }

    bool online = true;
    bool loggedIn = true;
    std::vector<json> requests;
    std::function<void(const BackendEventResponse&)> pending;
};

TEST_F(AlienSettingsTest, OfflineOrLoggedOutNeverSends) {
    online = false;
    Frames(5);
    online = true;
    loggedIn = false;
    Frames(5);
    EXPECT_TRUE(requests.empty());
    // Logging in is enough for the next frame to send; nothing answers during the three frames, so
    // the later two must not send again.
    loggedIn = true;
    Frames(3);
    ASSERT_EQ(requests.size(), 1u);  // one in flight
    const json& sent = requests[0];
    EXPECT_EQ(sent["eventKey"], "GetBonusSettings");
    EXPECT_EQ(sent["bonusId"], "dailyalien");
    EXPECT_EQ(sent["bonusVersion"], 0);
    EXPECT_EQ(sent["bonusOccurrence"], 0);
    EXPECT_EQ(sent["numberOfLaunches"], 7);
    EXPECT_EQ(sent["numberOfUniqueDayLaunches"], 3);
}

TEST_F(AlienSettingsTest, ADuplicateKeyGivesTwoEntriesAndOneSetAndIndexesClamp) {
    Frames(1);
    Answer(Reply({{"settingskeys", {"first", "first", "third"}},
                  {"first", Parameters(0.1f)},
                  {"third", Parameters(0.9f)}}));
    ASSERT_TRUE(manager->alienSettings);
    EXPECT_EQ(manager->alienSettings->settingsKeys.size(), 3u);
    EXPECT_EQ(manager->alienSettings->settingsParameters.size(), 2u);
    struct Case {
        int occurrence;
        float item;
    };
    // Occurrences index the key list, duplicates included: 1 is the second "first" and 2 is
    // "third". Values outside clamp to the ends, so -3 reads entry 0 and 99 reads entry 2.
    for (const Case& c : {Case{-3, 0.1f}, Case{0, 0.1f}, Case{1, 0.1f}, Case{2, 0.9f}, Case{99, 0.9f}}) {
        const AlienParameters* p = manager->GetAlienParemeters(c.occurrence);
        ASSERT_TRUE(p) << c.occurrence;
        EXPECT_FLOAT_EQ(p->awardItemProbability, c.item) << c.occurrence;
    }
    EXPECT_EQ(manager->alienSettings->hash.size(), 32u);
    // Saved, never uploaded; no further request in this run.
    AmoebaFile::FlushPendingSaves();
    EXPECT_EQ(LastUpload("generalal.dat")->priority, UploadPriority::Never);
    Frames(5);
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(AlienSettingsTest, AMissingValueDropsTheRecordAndAsksNoMore) {
    Frames(1);
    json broken = Parameters();
    broken.erase("awardCoinsMin");
    Answer(Reply({{"settingskeys", {"a", "b"}}, {"a", Parameters()}, {"b", broken}}));
    // One incomplete record discards the whole reply, the good "a" included, yet the reply counts
    // as retrieved and no new request follows.
    EXPECT_FALSE(manager->alienSettings);
    EXPECT_TRUE(log.Contains("Invalid alien sub settings for b"));
    EXPECT_TRUE(manager->hasRetrievedAlienSettings);
    Frames(5);
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(AlienSettingsTest, UnusableRepliesAreLoggedAndKeepTheSettings) {
    struct Case {
        json script;
        const char* message;
    };
    const Case cases[] = {
        {json::object(), "No settings returned for alien"},
        {{{"settings", {{"settingskeys", {"a"}}}}}, "Alien settings does not contain sub settings for a"},
        {{{"settings", {{"keys", {"a"}}}}}, "Error processing alien settings: "},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that a single frame sends a fresh request for the next reply to
        // answer.
        manager->hasRetrievedAlienSettings = false;
        Frames(1);
        BackendEventResponse reply;
        reply.ScriptData = c.script;
        Answer(reply);
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        EXPECT_FALSE(manager->alienSettings) << c.message;
    }
}

TEST_F(AlienSettingsTest, WithoutKeysThereAreNoParameters) {
    EXPECT_EQ(manager->GetAlienParemeters(0), nullptr);
    // A record without keys must behave like no record at all: clamping has no entry to settle on,
    // so the lookup gives null.
    manager->alienSettings = AlienSettings();
    EXPECT_EQ(manager->GetAlienParemeters(0), nullptr);
    EXPECT_EQ(EnclosureManager::CalculatedHash(*manager->alienSettings), "");
}

TEST_F(AlienSettingsTest, ErrorRepliesAreRetriedAfterTenSecondsNotEachFrame) {
    Frames(1);
    BackendEventResponse error;
    error.HasErrors = true;
    error.Errors = {{"error", "timeout"}};
    Answer(error);
    EXPECT_TRUE(log.Contains("Error retrieving alien bonus settings: "));
    // The steps of 9.9 and 0.2 seconds put the two checks on either side of the ten second wait.
    game.Advance(9.9);
    EXPECT_EQ(requests.size(), 1u);
    game.Advance(0.2);
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(AlienSettingsTest, NoReplyInSixtySecondsCountsAsAnError) {
    Frames(1);
    // A copy of the callback is kept because the next request overwrites pending, and the old one
    // is called at the end.
    auto late = pending;
    game.Advance(59.9);
    EXPECT_EQ(requests.size(), 1u);
    game.Advance(0.2);
    EXPECT_FALSE(manager->isRetrievingAlienSettings);
    // The ten second wait starts when the request is given up at sixty seconds, so the second
    // request goes out about seventy seconds after the first.
    game.Advance(10.1);
    EXPECT_EQ(requests.size(), 2u);
    // The answer to the abandoned request is ignored.
    late(Reply({{"settingskeys", {"a"}}, {"a", Parameters()}}));
    EXPECT_FALSE(manager->alienSettings);
}

TEST_F(AlienSettingsTest, AnEditedCacheFailsItsCheckAtTheNextStart) {
    Frames(1);
    Answer(Reply({{"settingskeys", {"a", "b"}}, {"a", Parameters()}, {"b", Parameters(0.3f, 50)}}));
    AmoebaFile::FlushPendingSaves();
    AlienSettings saved = *AmoebaFile::LoadAlienSettings<AlienSettings>();
    ASSERT_TRUE(EnclosureManager::IsHashValid(saved));

    // The untouched cache has to be accepted first; otherwise the refusals below would prove
    // nothing about the edits.
    manager->Start();
    EXPECT_TRUE(manager->alienSettings);

    struct Edit {
        const char* what;
        std::function<void(AlienSettings&)> change;
    };
    const Edit edits[] = {
        {"key", [](AlienSettings& s) { s.settingsKeys[1] = "c"; }},
        {"coins", [](AlienSettings& s) { s.settingsParameters["b"].awardCoinsMax += 1; }},
        {"chance", [](AlienSettings& s) { s.settingsParameters["a"].awardFoodProbability += 0.01f; }},
        {"no hash", [](AlienSettings& s) { s.hash.clear(); }},
    };
    for (const Edit& edit : edits) {
        // Each edit starts from the good record, so a refusal can be put down to that one change.
        AlienSettings changed = saved;
        edit.change(changed);
        // The record goes out with the hash it already carries, which no longer fits the edited
        // values; Start then recognises the mismatch and leaves the settings empty.
        AmoebaFile::SaveAlienSettings(changed);
        AmoebaFile::FlushPendingSaves();
        manager->Start();
        EXPECT_FALSE(manager->alienSettings) << edit.what;
    }
}

TEST_F(AlienSettingsTest, ParametersReadTheirSixValues) {
    AlienParameters p = EnclosureManager::ReadAlienParameters(Parameters(0.5f, 20, 40, 5, 3.0f, 0.25f));
    EXPECT_TRUE(p.isValid);
    EXPECT_EQ(p.ToString(),
              "awardCoinsAverage: 20, awardCoinsMin: 5, awardCoinsMax: 40, awardCoinsStdDev: 3, "
              "awardItemProbability: 0.5, awardFoodProbability: 0.25");
    json text = Parameters();
    // Text in place of a number makes the record invalid in the same way as a missing value,
    // without an exception reaching the caller.
    text["awardCoinsMax"] = "lots";
    EXPECT_FALSE(EnclosureManager::ReadAlienParameters(text).isValid);
}

TEST_F(AlienSettingsTest, ModelTemplatesAreFoundBySKUAndIndex) {
    EXPECT_EQ(manager->GetNumberOfEnclosures(), 2);
    EXPECT_EQ(manager->GetFirstEnclosureSKU(), "enclosure_basic");
    EXPECT_EQ(manager->GetEnclosurePrefabBySKU("enclosure_meadow"), "enclosure_meadow");
    // SKUs are compared with case. An unknown SKU gives an empty string, while an index outside
    // the list gives an empty optional.
    EXPECT_EQ(manager->GetEnclosurePrefabBySKU("enclosure_Meadow"), "");
    EXPECT_EQ(manager->GetModelSKUAtIndex(1), "enclosure_meadow");
    EXPECT_FALSE(manager->GetModelSKUAtIndex(2));
    EXPECT_FALSE(manager->GetModelSKUAtIndex(-1));
    EXPECT_EQ(manager->GetEnclosureInfoAtIndex(0), "Basic Enclosure");
}

}  // namespace

namespace {

// The alien settings' hash is the one earlier versions of the game wrote, so their cached
// settings stay trusted: one visit kind with the alien ship's own awards.
TEST(AlienSettingsHash, StaysTheHashEarlierVersionsWrote) {
    AlienSettings settings;
    settings.settingsKeys = {"visit"};
    AlienParameters visit;
    visit.awardItemProbability = 0.02f;
    visit.awardCoinsAverage = 250;
    visit.awardCoinsMax = 500;
    visit.awardCoinsMin = 100;
    visit.awardCoinsStdDev = 100.0f;
    visit.awardFoodProbability = 0.15f;
    visit.isValid = true;
    settings.settingsParameters["visit"] = visit;
    // Pins the exact text that is hashed. Another order of fields or another way of writing floats
    // would change the digest, and caches already on disk would then fail their check at the next
    // Start.
    EXPECT_EQ(EnclosureManager::CalculatedHash(settings), "ed27dcd3190b3251d5abfbe14ac814e4");
}

}  // namespace
