// The whole game through its own start, as a new player meets it: the first pond played by the
// script the pictures use, then quitting and starting again, and time moving on in between.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/economy/store/store_screen.h"
#include "base/records/enclosure_meta_data.h"
#include "base/shell/managers/singleton_manager.h"
#include "base/shell/screens/screen_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/date_time.h"
#include "game_run/game_run.h"
#include "startup/launch_payload.h"
#include "startup/startup_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/playground/amoeba_home_screen.h"
#include "world/playground/amoeba_playground.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;
using game_run::ScreenInFront;
using Group = ScreenManager::ScreenGroup;

const std::string firstPond = game_run::InputScriptPath("first_pond.txt");

std::vector<std::string> Names(const AmoebaPlayground& p) {
    std::vector<std::string> names;
    for (AmoebaMaker* amoeba : p.LiveAmoebas()) names.push_back(amoeba->traits->traitsRawValues.name);
    return names;
}

TEST(GameRunTest, TheFirstPondEndsInThePlaygroundWithTwoSavedAmoebas) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFile(firstPond));
    AmoebaPlayground* playground = PlaygroundInFront();
    ASSERT_NE(playground, nullptr);
    ASSERT_TRUE(run.FramesUntil([&] { return InPlay(); }, 600));
    playground = PlaygroundInFront();
    EXPECT_EQ(Names(*playground).size(), 2u);
    EXPECT_EQ(run.shots().size(), 4u);  // pond, caught, names, playground

    auto meta = AmoebaFile::LoadEnclosureMetaData<EnclosureMetaData>(playground->enclosureGUID);
    ASSERT_TRUE(meta.has_value());
    auto group = AmoebaFile::LoadAmoebaGroup(meta->amoebaGroupGUID);
    ASSERT_TRUE(group.has_value());
    EXPECT_EQ(group->amoebaGUIDs.size(), 2u);
}

TEST(GameRunTest, AStartFromTheReminderOpensTheSameEnclosureWithTheSameAmoebas) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFile(firstPond));
    ASSERT_TRUE(run.FramesUntil([&] { return InPlay(); }, 600));
    const std::vector<std::string> before = Names(*PlaygroundInFront());
    const engine::Guid enclosure = PlaygroundInFront()->enclosureGUID;
    run.Quit();

    run.Start(LaunchPayload::MakeEnclosurePayload(enclosure));
    ASSERT_TRUE(run.FramesUntil([&] { return InPlay(); }, 900));
    EXPECT_EQ(PlaygroundInFront()->enclosureGUID, enclosure);
    EXPECT_EQ(Names(*PlaygroundInFront()), before);
}

// The home screen up with no playground in front: a start without a launch from a reminder.
bool HomeScreenInFront(GameRun& run) {
    const auto home = [] {
        ScreenManager* screens = ScreenManager::Manager();
        return screens && screens->GetActiveScreen<AmoebaHomeScreen>(Group::Normal) != nullptr;
    };
    return run.FramesUntil(home, 900) && PlaygroundInFront() == nullptr;
}

TEST(GameRunTest, ALaunchFromTheReminderOpensItsPlaygroundOnThatStartOnly) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    const engine::Guid enclosure = PlaygroundInFront()->enclosureGUID;
    run.Quit();
    run.Start(LaunchPayload::MakeEnclosurePayload(enclosure));
    ASSERT_TRUE(run.FramesUntil([&] { return InPlay(); }, 900));
    run.Quit();

    run.Start();
    EXPECT_TRUE(HomeScreenInFront(run));
}

TEST(GameRunTest, APayloadAnEarlierRunLeftInTheProcessOpensNothing) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    const engine::Guid enclosure = PlaygroundInFront()->enclosureGUID;
    run.Quit();
    // A reminder received while the earlier run played, which that run never used.
    StartupManager::payload = LaunchPayload::MakeEnclosurePayload(enclosure);

    run.Start();
    EXPECT_TRUE(HomeScreenInFront(run));
}

TEST(GameRunTest, TheScriptsClockCommandMovesTheGamesDateOn) {
    GameRun run;
    run.Start();
    run.Frames(2);
    const engine::DateTime before = run.Now();
    ASSERT_TRUE(run.Play("clock +86400\nwait 1\nclock +0.5\n"));
    const double passed = (run.Now() - before).TotalSeconds();
    // A day and half a second, plus the three frames' own time.
    EXPECT_NEAR(passed, 86400.5 + 3.0 / 60.0, 1e-3);
}

// A script's tap finds what it names where the game has put it; a name nothing on the view bears
// fails the run and touches nothing.
TEST(GameRunTest, AScriptsTapLandsOnWhatItNamesAndANameNotShownFailsTheRun) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(run.Play("tap No Such Button\nwait 5\n")),
                            "tap No Such Button: nothing on the view is named so");
    EXPECT_TRUE(game_run::InPlay());
    ASSERT_TRUE(run.Play("tap Store\nwait 120\n"));
    EXPECT_NE(dynamic_cast<StoreScreen*>(game_run::ScreenInFront()), nullptr);
}

// A script's aim moves the touches that follow onto what it names, keeping their shape: the next
// touch lands on it, or they move by as far as it stands from where the script expects it. A name
// nothing on the view bears fails the run.
TEST(GameRunTest, AScriptsAimMovesItsTouchesOntoWhatItNamesAndANameNotShownFailsTheRun) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    EXPECT_NONFATAL_FAILURE(
        EXPECT_FALSE(run.Play("aim No Such Button\nwait 3\ndown 0 0.5 0.5\nwait 3\nup 0\n")),
        "aim No Such Button: nothing on the view is named so");
    run.Frames(30);
    ASSERT_TRUE(game_run::InPlay());
    // The lower left corner of the view, aimed at the store button.
    ASSERT_TRUE(run.Play("aim Store\ndown 0 0.02 0.98\nwait 3\nup 0\nwait 120\n"));
    EXPECT_NE(dynamic_cast<StoreScreen*>(game_run::ScreenInFront()), nullptr);
    ASSERT_TRUE(run.Play("key escape\nwait 120\n"));
    ASSERT_TRUE(game_run::InPlay());
    // Where the script expects the button: a touch a little beside that lands on the button too.
    ASSERT_TRUE(run.Play("aim Store 0.1 0.9\ndown 0 0.105 0.905\nwait 3\nup 0\nwait 120\n"));
    EXPECT_NE(dynamic_cast<StoreScreen*>(game_run::ScreenInFront()), nullptr);
}

TEST(GameRunTest, PassingTimeMovesTheClockFrameByFrame) {
    GameRun run;
    run.Start();
    const engine::DateTime before = run.Now();
    run.PassTime(7200, 60);
    // 120 frames of a minute each, and their own sixtieths of a second.
    EXPECT_NEAR((run.Now() - before).TotalSeconds(), 7200 + 120.0 / 60.0, 1e-3);
}

}  // namespace
