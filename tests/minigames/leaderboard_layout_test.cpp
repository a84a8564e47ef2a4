// The leaderboard panels as the player sees them, in a game played across (Vevidi Zaru) and in
// games played upright (Veri vad Uveduz, Doduvavere): the list of level leaderboards shows every
// level's card whole on the panel, each card opens its level's leaderboard, and that panel's Back
// and period buttons and its lists are drawn over the game's own display, none of it covered.

#include <gtest/gtest.h>

#include <string>

#include "../game/script_steps.h"
#include "activities/minigames/mini_game_leaderboards.h"
#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "mini_game_harness.h"

namespace {

using game_run::GameRun;
using minigame_run::MiniGameId;

// Looks the object up by name below root and gives null when none is shown, which is why
// SeenAndLegible takes a pointer and tests it first.
engine::GameObject* Find(engine::GameObject& root, const std::string& name) {
    return minigame_run::FindShown(root, name);
}

::testing::AssertionResult SeenAndLegible(engine::GameObject* object, const std::string& what) {
    // A missing object becomes a failure carrying its description, so the result of Find can be
    // passed straight in.
    if (!object) return ::testing::AssertionFailure() << what << " is not shown";
    if (auto seen = game_run::Seen(*object, 0.9f); !seen) return seen << " (" << what << ")";
    // The false leaves inactive children out of the search. An object with no active text passes
    // on being seen alone.
    if (auto* text = object->GetComponentInChildren<engine::ui::Text>(false))
        if (auto legible = game_run::Legible(*text); !legible) return legible << " (" << what << ")";
    return ::testing::AssertionSuccess();
}

// Box and cards are both measured through here, so their rectangles share one coordinate space and
// can be compared directly.
engine::Rect ScreenRect(engine::GameObject& object) {
    return engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(object));
}

// One game to visit, with the number of cards its list must hold and whether its view must be
// taller than wide.
struct Case {
    MiniGameId game;
    size_t levels;
    bool upright;
};

// All three games are visited in a single run, so each pass has to close its panels and leave its
// game before the next launch. A failed ASSERT ends the whole test, including the games still to
// come.
TEST(LeaderboardLayout, EveryCardAndButtonOfBothPanelsIsSeenOverTheGamesDisplayAcrossAndUpright) {
    GameRun run;
    ASSERT_TRUE(minigame_run::StartAtHomeScreen(run));
    const Case cases[] = {{StupidFishGame::gameId, 4, false},
                          {FlipBobbleGame::gameId, 5, true},
                          {DoduvavereGame::gameId, 3, true}};
    for (const Case& c : cases) {
        // Adds the game's id to any failure inside this pass, since the same checks run for each
        // game.
        SCOPED_TRACE(int(c.game));
        MiniGame::MiniGameManager* game = minigame_run::LaunchFromGamesPanel(run, c.game);
        ASSERT_NE(game, nullptr);
        run.Frames(60);
        // Comparing with the flag checks both directions: a 1280 by 720 view gives false, which is
        // right only for a case with upright false.
        EXPECT_EQ(engine::Screen::width() < engine::Screen::height(), c.upright);
        engine::GameObject* open = Find(game->gameObject(), "LeaderboardsButton");
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(run.Play(minigame_run::TapOn(*open)));
        run.Frames(5);
        MiniGame::MiniGameSelectLeaderboard* select = game->selectLeaderboard;
        ASSERT_NE(select, nullptr);
        // Stops here on a wrong count, because the loops below walk the entries and card 0 is
        // opened by index.
        ASSERT_EQ(select->entries.size(), c.levels);
        minigame_run::SaveFrame(run, "leaderboards_select_" + std::to_string(int(c.game)));
        EXPECT_TRUE(SeenAndLegible(Find(select->gameObject(), "BackButton"), "the list's Back"));
        engine::GameObject* box = Find(select->gameObject(), "Box");
        ASSERT_NE(box, nullptr);
        const engine::Rect panel = ScreenRect(*box);
        for (size_t i = 0; i < select->entries.size(); ++i) {
            MiniGame::MiniGameSelectLeaderboardEntry* entry = select->entries[i].get();
            ASSERT_NE(entry, nullptr);
            EXPECT_TRUE(SeenAndLegible(&entry->gameObject(), "card " + std::to_string(i)));
            const engine::Rect card = ScreenRect(entry->gameObject());
            // Touching edges count as inside. With a panel at x 100 and 400 wide, a card at x 350
            // and 200 wide ends at 550, past 500, and fails.
            EXPECT_TRUE(card.x >= panel.x && card.y >= panel.y &&
                        card.x + card.width <= panel.x + panel.width &&
                        card.y + card.height <= panel.y + panel.height)
                << "card " << i << " at " << card.x << "," << card.y << " " << card.width << "x"
                << card.height << " lies on the panel at " << panel.x << "," << panel.y << " " << panel.width
                << "x" << panel.height;
        }
        // Tapping starts only after every card has been measured, because opening a leaderboard
        // takes the list off the screen.
        for (size_t i = 0; i < select->entries.size(); ++i) {
            const std::string card = "card " + std::to_string(i);
            ASSERT_TRUE(run.Play(minigame_run::TapOn(select->entries[i]->gameObject())));
            // Read again after each tap, since closing a leaderboard destroys it and the next pick
            // makes a new one.
            MiniGame::MiniGameLeaderboard* board = select->leaderboard.get();
            ASSERT_NE(board, nullptr) << card << " opens its leaderboard";
            EXPECT_EQ(board->leaderboardID(), select->entries[i]->leaderboardID());
            run.FramesUntil([&] { return board->globalPopulator->isPopulated; }, 300);
            run.Frames(5);
            ASSERT_TRUE(board->gameObject().activeInHierarchy()) << card;
            ASSERT_TRUE(run.Play(minigame_run::TapOn(*Find(board->gameObject(), "BackButton"))));
            run.Frames(2);
            // The list must be showing again before the next pass can tap its card.
            ASSERT_TRUE(select->gameObject().activeInHierarchy()) << card << "'s Back leads to the list";
        }
        // One level's panel looked at closely (every card opens the same panel).
        {
            const std::string card = "card 0";
            ASSERT_TRUE(run.Play(minigame_run::TapOn(select->entries[0]->gameObject())));
            MiniGame::MiniGameLeaderboard* board = select->leaderboard.get();
            ASSERT_NE(board, nullptr);
            run.FramesUntil([&] { return board->globalPopulator->isPopulated; }, 300);
            run.Frames(5);
            minigame_run::SaveFrame(run, "leaderboards_board_" + std::to_string(int(c.game)));
            EXPECT_TRUE(SeenAndLegible(Find(board->gameObject(), "BackButton"), card + "'s Back"));
            EXPECT_TRUE(SeenAndLegible(Find(board->gameObject(), "PeriodButton"), card + "'s period"));
            // Both lists use the same child names, so each line is searched for within its own
            // list. A list that isn't shown is skipped, but a shown list lacking its Heading or
            // Stats fails.
            for (const char* list : {"Friends", "Players"})
                for (const char* line : {"Heading", "Stats"})
                    if (engine::GameObject* area = Find(board->gameObject(), list)) {
                        EXPECT_TRUE(SeenAndLegible(Find(*area, line), card + "'s " + list + " " + line));
                    }
            ASSERT_TRUE(run.Play(minigame_run::TapOn(*Find(board->gameObject(), "BackButton"))));
            run.Frames(2);
            ASSERT_TRUE(select->gameObject().activeInHierarchy()) << card << "'s Back leads to the list";
        }
        // The first escape closes the list of leaderboards, the second leaves the game from its
        // home screen.
        ASSERT_TRUE(run.Play("key escape\nwait 2\nkey escape\nwait 2\n"));
        ASSERT_TRUE(minigame_run::WaitForExit(run, c.game)) << "the game's home screen's back key leaves it";
        run.Frames(30);
    }
    // The prefix is the one shared by the select and board frames saved above.
    game_run::KeepPictures(run, "leaderboards_");
}

}  // namespace
