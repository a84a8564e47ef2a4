// The mini games' ad pacing: points from game starts and ends, when an ad is due, which ads are
// the game's own, the bookkeeping after an ad, the repairs of a damaged record and the server's
// pacing values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/ads/advertising_manager.h"
#include "activities/ads/mini_game_advertising_settings.h"
#include "engine/core/game_object.h"
#include "engine_test/headless_engine.h"

namespace {

// Pins the ad pacing on two levels: first on a bare MiniGameAdvertisingSettings whose fields the
// tests set by hand, then through AdvertisingManager, which fills the same record from a server
// reply. Game starts and ends add points, ShouldShowAd compares them with a threshold that rises
// with the ads shown, ChooseInternalAd picks the kind of ad and CountShownAd books it, so the
// choice has to come before the count. OnDeserialized mends values out of range, and the values of
// a reply end up mended in the same way.
const SingleMiniGameAdvertisingSettings noPoints;

// The threshold is pointsForFirstAd plus numberOfAdsShown times pointsForSubsequentAd, both 100 by
// default. After one ad it is 100 + 1 * 100 = 200, so 199 points are too few and 200 are enough.
TEST(MiniGameAdPacing, AnAdIsDueFromTheThresholdOnAndNeverForAGameWithAnUnplayedEntry) {
    const struct {
        const char* what;
        double points;
        int64_t shown;
        bool withUnplayedEntry;
        bool due;
    } cases[] = {
        {"fresh, below 100", 99.9, 0, false, false},
        {"fresh, exactly 100", 100, 0, false, true},
        {"second ad at 200", 199, 1, false, false},
        {"second ad at 200, reached", 200, 1, false, true},
        {"third ad at 300", 300, 2, false, true},
        {"an entry no game was started of", 5000, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MiniGameAdvertisingSettings settings;
        settings.numberOfPoints = c.points;
        settings.numberOfAdsShown = c.shown;
        // UpdateSettings adds an entry with no games started, and that alone holds the ad back,
        // even at 5000 points.
        if (c.withUnplayedEntry) settings.UpdateSettings("InsectSquasher", 0, 0, 0);
        EXPECT_EQ(settings.ShouldShowAd("InsectSquasher"), c.due);
    }
}

TEST(MiniGameAdPacing, OneStartOfAnEntrysGameLetsThePointsDecide) {
    MiniGameAdvertisingSettings settings;
    settings.UpdateSettings("InsectSquasher", 30, 0, 0);
    settings.numberOfPoints = 100;
    // 100 points already meet the first threshold, so the refusal comes from the unplayed entry
    // and not from the points.
    EXPECT_FALSE(settings.ShouldShowAd("InsectSquasher"));
    EXPECT_TRUE(settings.ShouldShowAd("StupidFish")) << "a game without an entry has no such exception";
    // The entry's own 30 points per session count here, not the defaults handed in: 100 + 30 =
    // 130. The start also raises numberOfGamesStarted from 0 to 1, which lifts the hold on this
    // game's ads.
    settings.MiniGameStarted("InsectSquasher", noPoints);
    EXPECT_EQ(settings.gameSettings[0].numberOfGamesStarted, 1);
    EXPECT_DOUBLE_EQ(settings.numberOfPoints, 130);
    EXPECT_TRUE(settings.ShouldShowAd("InsectSquasher"));
}

TEST(MiniGameAdPacing, AnEndAddsSecondsTimesPointsUpToTheCapAndNothingForANegativeDuration) {
    // After the name come the points per session, the points per second and the cap for one
    // duration: a start is worth 10, an end one point a second up to 60.
    const SingleMiniGameAdvertisingSettings defaults("", 10, 1, 60);
    const struct {
        double duration;
        double added;
    } cases[] = {{-5, 0}, {1000, 60}, {42.5, 42.5}};
    // 1000 seconds would earn 1000 points and are cut to 60, 42.5 seconds stay below the cap, and
    // -5 seconds earn 0 instead of taking points away.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        MiniGameAdvertisingSettings settings;
        settings.MiniGameEnded("StupidFish", c.duration, defaults);
        EXPECT_DOUBLE_EQ(settings.numberOfPoints, c.added);
    }
    MiniGameAdvertisingSettings settings;
    settings.MiniGameStarted("StupidFish", defaults);
    EXPECT_DOUBLE_EQ(settings.numberOfPoints, 10) << "a start without an entry takes the defaults";
}

TEST(MiniGameAdPacing, AnAdShownAt173PointsLeaves100AndTheNextIsDueAt200) {
    MiniGameAdvertisingSettings settings;
    settings.numberOfPoints = 173;
    // Counting an ad sets the points back to the threshold it was shown for, so the 73 points
    // above 100 are lost and the next ad needs a full 100 more.
    settings.CountShownAd(false);
    EXPECT_DOUBLE_EQ(settings.numberOfPoints, 100);
    EXPECT_EQ(settings.numberOfAdsShown, 1);
    settings.numberOfPoints = 199.5;
    EXPECT_FALSE(settings.ShouldShowAd("StupidFish"));
    settings.numberOfPoints = 200;
    EXPECT_TRUE(settings.ShouldShowAd("StupidFish"));
}

// With the service's ad always ready, ads 6 and 11 are the game's own; with none ready every ad
// is, and such an ad starts the count again.
TEST(MiniGameAdPacing, EveryFifthAdAfterTheLastOwnOneIsTheGamesOwn) {
    MiniGameAdvertisingSettings settings;
    std::vector<int> own;
    // The gap runs from one own ad to the next: 6 + 5 = 11, with the four service ads 7 to 10
    // between them. Before the first own ad five service ads go by.
    for (int ad = 1; ad <= 11; ++ad) {
        const bool internal = settings.ChooseInternalAd(true);
        if (internal) own.push_back(ad);
        settings.CountShownAd(internal);
    }
    EXPECT_EQ(own, (std::vector<int>{6, 11}));

    MiniGameAdvertisingSettings restarted;
    restarted.CountShownAd(false);
    restarted.CountShownAd(false);
    // Two ads are fewer than the spacing of five, so the missing service ad alone decides here.
    // Counted as ad 3, this own ad moves the next one to 3 + 5 = 8 instead of 6.
    EXPECT_TRUE(restarted.ChooseInternalAd(false)) << "no service ad ready";
    restarted.CountShownAd(true);
    own.clear();
    for (int ad = 4; ad <= 9; ++ad) {
        const bool internal = restarted.ChooseInternalAd(true);
        if (internal) own.push_back(ad);
        restarted.CountShownAd(internal);
    }
    EXPECT_EQ(own, (std::vector<int>{8}));

    MiniGameAdvertisingSettings never;
    // A spacing of 0 switches the counted own ads off, but a missing service ad still brings one,
    // as the last check shows.
    never.showInternalAdEveryN = 0;
    for (int ad = 1; ad <= 12; ++ad) {
        EXPECT_FALSE(never.ChooseInternalAd(true)) << ad;
        never.CountShownAd(false);
    }
    EXPECT_TRUE(never.ChooseInternalAd(false));
}

TEST(MiniGameAdPacing, ADamagedRecordIsRepairedAfterLoading) {
    const struct {
        const char* what;
        double points;
        int64_t shown;
        double first;
        double subsequent;
        int32_t every;
        double pointsAfter;
        int64_t shownAfter;
        double firstAfter;
        double subsequentAfter;
        int32_t everyAfter;
    } cases[] = {
        {"three ads shown, 50 points", 50, 3, 100, 100, 5, 300, 3, 100, 100, 5},
        {"negative points", -20, 0, 100, 100, 5, 0, 0, 100, 100, 5},
        {"negative thresholds", 0, 0, -1, -2, 5, 0, 0, 100, 100, 5},
        {"negative ad count", 0, -4, 100, 100, 5, 100, 1, 100, 100, 5},
        {"negative spacing", 0, 0, 100, 100, -3, 0, 0, 100, 100, 0},
    };
    // The points may not lie below the threshold of the last ad shown: three ads need 100 + 2 *
    // 100 = 300, so 50 is raised to 300. With no ad shown the floor is 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MiniGameAdvertisingSettings settings;
        settings.numberOfPoints = c.points;
        settings.numberOfAdsShown = c.shown;
        settings.pointsForFirstAd = c.first;
        settings.pointsForSubsequentAd = c.subsequent;
        settings.showInternalAdEveryN = c.every;
        // A count of -4 ends as 1, and the points follow the mended count: one ad shown needs 100.
        // Negative thresholds go back to 100, while a negative spacing becomes 0, which means no
        // counted own ads, and not the default 5.
        settings.OnDeserialized();
        EXPECT_DOUBLE_EQ(settings.numberOfPoints, c.pointsAfter);
        EXPECT_EQ(settings.numberOfAdsShown, c.shownAfter);
        EXPECT_DOUBLE_EQ(settings.pointsForFirstAd, c.firstAfter);
        EXPECT_DOUBLE_EQ(settings.pointsForSubsequentAd, c.subsequentAfter);
        EXPECT_EQ(settings.showInternalAdEveryN, c.everyAfter);
    }
}

// Feeds hand-built replies to an AdvertisingManager inside the headless engine, so no backend is
// needed.
class ServerPacingTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        // The GameObject holds the component; the fixture keeps a borrowed pointer and does not
        // free it.
        ads = &engine::GameObject::Create("AdvertisingManager").AddComponent<AdvertisingManager>();
        game.Step();
    }
    // Wraps the settings under the ScriptData key the manager reads and hands the response
    // straight to it. Replies within one test reach the same manager, so a later one meets the
    // values an earlier one left.
    void Reply(const nlohmann::json& settings) {
        BackendEventResponse response;
        response.ScriptData = {{"miniGameAdvertisingSettings", settings}};
        ads->ProcessMiniGameAdvertisingSettings(response);
    }
    AdvertisingManager* ads = nullptr;
};

TEST_F(ServerPacingTest, TheNewerSpellingWinsAndAnEmptyThresholdFallsBackWhileAnEmptySkipTimeKeeps) {
    ads->miniGameSettings.allowSkipAfter = 8;
    // nlohmann::json sorts the keys of an object, so the newer spelling does not win by being
    // written second. A null counts as no value, with two outcomes: pointsForFirstAd goes to 100,
    // allowSkipAfter stays at the 8 set above.
    Reply({{"showInternalAddEveryN", 3},
           {"showInternalAdEveryN", 7},
           {"pointsForFirstAd", nullptr},
           {"pointsForSubsequentAd", 40},
           {"allowSkipAfter", nullptr},
           {"miniGames", nlohmann::json::array()}});
    EXPECT_EQ(ads->miniGameSettings.showInternalAdEveryN, 7);
    EXPECT_DOUBLE_EQ(ads->miniGameSettings.pointsForFirstAd, 100);
    EXPECT_DOUBLE_EQ(ads->miniGameSettings.pointsForSubsequentAd, 40);
    EXPECT_FLOAT_EQ(ads->miniGameSettings.allowSkipAfter, 8);

    // The 7 of the first reply still stands at this point, so reading 3 afterwards proves that the
    // older spelling is taken when it comes alone.
    Reply({{"showInternalAddEveryN", 3}, {"miniGames", nlohmann::json::array()}});
    EXPECT_EQ(ads->miniGameSettings.showInternalAdEveryN, 3) << "the older spelling alone";
}

TEST_F(ServerPacingTest, NamedGamesAreUpdatedOrAddedWithTheDefaultsForMissingNumbers) {
    ads->defaultMiniGameAdvertisingSettings = SingleMiniGameAdvertisingSettings("", 2, 0.5, 30);
    ads->miniGameSettings.UpdateSettings("StupidFish", 1, 1, 1);
    ads->miniGameSettings.gameSettings[0].numberOfGamesStarted = 4;
    ads->miniGameSettings.UpdateSettings("Board2048", 9, 9, 9);
    // StupidFish has an entry and is changed in place, InsectSquasher has none and is appended,
    // and Board2048 is not named and keeps its nines.
    Reply({{"miniGames",
            {{{"miniGame", "StupidFish"}, {"pointsPerSession", 20}},
             {{"miniGame", "InsectSquasher"}, {"pointsPerSecond", 3}, {"maxPointsForDuration", 90}}}}});
    const auto& games = ads->miniGameSettings.gameSettings;
    ASSERT_EQ(games.size(), 3u) << "the unnamed entry stays";
    EXPECT_EQ(games[0].miniGameName, "StupidFish");
    EXPECT_DOUBLE_EQ(games[0].pointsPerSession, 20);
    // A number the reply leaves out comes from the manager's defaults, 0.5, and not from the
    // entry's former value of 1.
    EXPECT_DOUBLE_EQ(games[0].pointsPerSecond, 0.5);
    EXPECT_DOUBLE_EQ(games[0].maxPointsForDuration, 30);
    // The count of games started survives an update. Were it reset to 0, a game already played
    // would count as unplayed again and its ads would be held back.
    EXPECT_EQ(games[0].numberOfGamesStarted, 4);
    EXPECT_EQ(games[1].miniGameName, "Board2048");
    EXPECT_DOUBLE_EQ(games[1].pointsPerSession, 9);
    EXPECT_EQ(games[2].miniGameName, "InsectSquasher");
    EXPECT_DOUBLE_EQ(games[2].pointsPerSession, 2);
    EXPECT_DOUBLE_EQ(games[2].pointsPerSecond, 3);
    EXPECT_DOUBLE_EQ(games[2].maxPointsForDuration, 90);
    EXPECT_EQ(games[2].numberOfGamesStarted, 0);
}

// The server's values get the file's repairs: a negative threshold or spacing never stands.
TEST_F(ServerPacingTest, DamagedServerValuesAreRepairedAsAStoredRecordWouldBe) {
    Reply({{"pointsForFirstAd", -5},
           {"pointsForSubsequentAd", -1},
           {"showInternalAdEveryN", -2},
           {"miniGames", nlohmann::json::array()}});
    // The same outcome as OnDeserialized gives for a stored record: thresholds of -5 and -1 become
    // 100, a spacing of -2 becomes 0.
    EXPECT_DOUBLE_EQ(ads->miniGameSettings.pointsForFirstAd, 100);
    EXPECT_DOUBLE_EQ(ads->miniGameSettings.pointsForSubsequentAd, 100);
    EXPECT_EQ(ads->miniGameSettings.showInternalAdEveryN, 0);
}

TEST_F(ServerPacingTest, AReplyWithoutTheGamesListKeepsWhatItReadBeforeIt) {
    Reply({{"showInternalAdEveryN", 2}});
    EXPECT_EQ(ads->miniGameSettings.showInternalAdEveryN, 2);
    // A response without any ScriptData changes nothing, so the 2 from the reply before it
    // remains.
    BackendEventResponse none;
    ads->ProcessMiniGameAdvertisingSettings(none);
    EXPECT_EQ(ads->miniGameSettings.showInternalAdEveryN, 2);
}

}  // namespace
