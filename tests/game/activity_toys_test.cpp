// The piano and the whack-a-mole board in the running game: bought in the store with the coins on
// the player's account after the pong table and put down in the playground
// (tools/input_scripts/toys_1.txt, whose pong section tests/game/pong_in_play_test.cpp checks),
// then played: a tap that calls an amoeba to the piano, which plays its notes, and a finger sliding
// over the keys; a tap on the board that calls an amoeba to a game, a mole hit by touch, and the
// record saved.
//
// The toys are put down at a free place of the playground's choosing: the script's touches on a toy
// are moved to where it stands, keeping their shape and timing.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "activities/toys/activity/piano/piano_behavior.h"
#include "activities/toys/activity/piano/piano_item.h"
#include "activities/toys/activity/whackamole/whack_a_mole_behavior.h"
#include "activities/toys/activity/whackamole/whack_a_mole_item.h"
#include "aim_at_items.h"
#include "backend/sql_database.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "game_run/game_run.h"
#include "game_run/store_rows.h"
#include "ledger.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"

namespace {

using engine::Vector3;
using game_run::GameRun;

using game_run::Ledger;

// The lines of toys_1.txt from the one starting with `from` to the one before `to`.
std::string ScriptBetween(const std::string& from, const std::string& to) {
    const std::string whole =
        engine::Files::ReadAllText(game_run::InputScriptPath("toys_1.txt")).value_or("");
    const size_t start = from.empty() ? 0 : game_run::InputScriptUpTo("toys_1.txt", from).size();
    const size_t end = to.empty() ? whole.size() : game_run::InputScriptUpTo("toys_1.txt", to).size();
    return start < end ? whole.substr(start, end - start) : std::string();
}

// The screen pixels of the script's `down` and `move` lines for finger `finger`.
std::vector<engine::Vector2> FingerPoints(const std::string& script, int finger) {
    std::vector<engine::Vector2> points;
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string command;
        int id = -1;
        float x = 0, y = 0;
        if (words >> command >> id >> x >> y && (command == "down" || command == "move") && id == finger)
            points.push_back(
                {x * float(engine::Screen::width()), (1.0f - y) * float(engine::Screen::height())});
    }
    return points;
}

// The frames of the waits that end `section`, which GameRun::Play leaves out but for one: the
// next section then starts on the frame it starts on in the whole script.
void PlayClosingWait(GameRun& run, const std::string& section) {
    const int rest = game_run::ScriptSteps::ClosingWait(section) - 2;
    if (rest > 0) run.Frames(rest);
}

// The section of toys_1.txt from the line starting with `rowMarker` to the one before `to`, its
// first tap (the one on the store's row) made on the row titled `name` where it stands.
::testing::AssertionResult BuyAtRow(GameRun& run, const std::string& rowMarker, const std::string& to,
                                    const std::string& name) {
    const std::string section = ScriptBetween(rowMarker, to);
    if (section.empty()) return ::testing::AssertionFailure() << "no step after " << rowMarker;
    if (::testing::AssertionResult tapped = game_run::TapStoreRow(run, name); !tapped) return tapped;
    run.Frames(game_run::ScriptSteps::kTapClosingFrames);
    if (!run.Play(game_run::ScriptSteps::AfterFirstTap(section)))
        return ::testing::AssertionFailure() << "buying " << name;
    return ::testing::AssertionSuccess();
}

template <class Item>
Item* PlacedToy() {
    for (Item* item : engine::GameObject::FindObjectsOfType<Item>(false))
        if (item->IsInPlaygroundMode() && item->gameObject().activeInHierarchy()) return item;
    return nullptr;
}

template <class Behavior>
Behavior* RunningBehavior() {
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (BehaviorManager* manager = amoeba->behaviorManager())
            if (Behavior* b = manager->GetActiveBehavior<Behavior>(); b && b->IsRunning()) return b;
    return nullptr;
}

TEST(ActivityToys, ThePianoAndTheWhackAMoleBoardAreBoughtPutDownAndPlayed) {
    GameRun run;
    ASSERT_TRUE(game_run::StartAfterFirstPondWithCoins(run, 1000));

    // ---- The piano: bought and standing in the playground.
    ASSERT_TRUE(game_run::ScriptSteps::PlayAsWhole(
        run, game_run::ScriptSteps::BeforeLastTap(ScriptBetween("", "# Buy, and yes"))));
    ASSERT_TRUE(game_run::TapStoreRow(run, "Pong"));
    ASSERT_TRUE(run.Play(ScriptBetween("# Buy, and yes", "# ---- The piano")));
    ASSERT_TRUE(run.Play(ScriptBetween("# ---- The piano", "# The piano's row")));
    PlayClosingWait(run, ScriptBetween("# ---- The piano", "# The piano's row"));
    ASSERT_TRUE(BuyAtRow(run, "# The piano's row", "# The piano's hint", "Piano"));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 600));
    game_run::CloseShownHints(run);
    PianoItem* piano = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (piano = PlacedToy<PianoItem>()) != nullptr; }, 300));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY rowid"),
              (std::vector<std::string>{"item_pong", "item_piano"}));
    ASSERT_EQ(piano->keys.size(), 25u);
    ASSERT_NE(piano->keys[0].audio, nullptr);
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        EXPECT_EQ(amoeba->behaviorManager()->GetBehavior<PianoBehavior>()->songs.size(), 6u);

    // A tap on the case calls the nearest amoeba, which plays its song on the keys.
    const Vector3 caseAt = piano->transform().position() + piano->GetPlayDirection() * 12.0f;
    ASSERT_TRUE(run.Play(game_run::AimedAt(ScriptBetween("# A tap on the piano's case", "# A finger slides"),
                                           game_run::PixelOf(caseAt))));
    PianoBehavior* player = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (player = RunningBehavior<PianoBehavior>()) != nullptr; }, 60))
        << "case at " << game_run::ScriptPoint(caseAt);
    EXPECT_EQ(player->pianoItem.get(), piano);

    // A finger slides over five white keys from the lowest C: each lights up as it sounds.
    const Vector3 lowC =
        piano->KeyboardKeyPosition(PianoItem::Keys::C, 0) +
        piano->transform().TransformDirection(Vector3(0, 1, 0)) * (-0.35f * piano->whiteKeyDim.y);
    const engine::Vector2 keysBy =
        game_run::PixelOf(lowC) - FingerPoints(ScriptBetween("# A finger slides", "# Two fingers"), 0).at(0);
    const std::string slide = game_run::Shifted(ScriptBetween("# A finger slides", "# Two fingers"), keysBy);
    ASSERT_TRUE(run.Play(slide));
    std::set<const PianoItem::KeyEntry*> slid;
    for (const engine::Vector2& point : FingerPoints(slide, 0)) {
        const PianoItem::KeyEntry* key = piano->GetKeyEntryFromScreenPosition(point);
        ASSERT_NE(key, nullptr) << "white keys at " << game_run::ScriptPoint(lowC);
        EXPECT_TRUE(PianoItem::IsWhiteKey(key->key));
        EXPECT_NE(key->sprite.get()->color, key->naturalColor) << int(key->key);
        slid.insert(key);
    }
    EXPECT_EQ(slid.size(), 5u);

    // Two fingers strike a chord, and the amoeba plays on through its song.
    ASSERT_TRUE(run.Play(game_run::Shifted(
        ScriptBetween("# Two fingers", "# The player's new level that the piano"), keysBy)));
    game_run::CloseShownHints(run);
    ASSERT_TRUE(run.Play("shot toys_piano.png\n"));
    EXPECT_TRUE(run.FramesUntil(
        [&] {
            return player->IsRunning() && player->currentState == PianoBehavior::PianoState::PlayPullBack &&
                   player->songPosition >= 1;
        },
        60 * 30))
        << int(player->currentState);
    game_run::KeepPictures(run, "toys_piano");

    // ---- The whack-a-mole board: bought and standing beside the piano.
    ASSERT_TRUE(run.Play(ScriptBetween("shot toys_piano.png", "# The board's row")));
    PlayClosingWait(run, ScriptBetween("shot toys_piano.png", "# The board's row"));
    ASSERT_TRUE(BuyAtRow(run, "# The board's row", "# A tap on the board", "Whack-A-Mole"));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 600));
    // The game puts it down where it finds room; when it finds none, it says so and keeps the board
    // in the inventory, and the player puts it down from edit mode's objects bar where the view
    // shows room.
    WhackAMoleItem* board = nullptr;
    if (!run.FramesUntil([&] { return (board = PlacedToy<WhackAMoleItem>()) != nullptr; }, 300)) {
        ASSERT_TRUE(game_run::PutDownFromTheBar(run, "item_whackamole"));
    }
    ASSERT_TRUE(run.FramesUntil([&] { return (board = PlacedToy<WhackAMoleItem>()) != nullptr; }, 300));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY rowid"),
              (std::vector<std::string>{"item_pong", "item_piano", "item_whackamole"}));
    ASSERT_EQ(board->moles.size(), 6u);

    // A tap on the board's score strip calls an amoeba and asks for a game; the amoeba steps up to
    // its holes and the game starts when it is ready.
    const std::string boardTap = ScriptBetween("# A tap on the board", "# The hint that comes meanwhile");
    const Vector3 stripAt = board->transform().TransformPoint(Vector3(0, 16, 0));
    const engine::Vector2 boardBy = game_run::PixelOf(stripAt) - game_run::FirstTouch(boardTap).value();
    ASSERT_TRUE(run.Play(game_run::Shifted(boardTap, boardBy)));
    EXPECT_TRUE(board->HasBegan) << "board at " << game_run::ScriptPoint(stripAt);
    WhackAMoleBehavior* mole = nullptr;
    ASSERT_TRUE(
        run.FramesUntil([&] { return (mole = RunningBehavior<WhackAMoleBehavior>()) != nullptr; }, 60));
    ASSERT_TRUE(run.FramesUntil([&] { return board->IsPlaying(); }, 60 * 30)) << int(mole->currentState);
    game_run::CloseShownHints(run);
    ASSERT_TRUE(run.Play(
        game_run::Shifted(ScriptBetween("# Taps on the holes", "shot toys_whackamole.png"), boardBy)));

    // A mole up on the picture; then the player hits a mole as it stands: one point.
    const auto standingMole = [&] {
        for (const auto& m : board->moles)
            if (m.get() && m.get()->currentState == WhackAMoleMole::State::WaitForHit && m.get()->CanHit())
                return m.get();
        return static_cast<WhackAMoleMole*>(nullptr);
    };
    ASSERT_TRUE(run.FramesUntil([&] { return standingMole() != nullptr; }, 60 * 10));
    ASSERT_TRUE(run.Play("shot toys_whackamole.png\n"));
    game_run::KeepPictures(run, "toys_whackamole");
    WhackAMoleMole* standing = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (standing = standingMole()) != nullptr; }, 60 * 10));
    const int before = board->score;
    ASSERT_TRUE(
        run.Play("down 0 " + game_run::ScriptPoint(standing->transform().position()) + "\nwait 1\nup 0\n"));
    EXPECT_GE(board->score, before + 1);
    EXPECT_TRUE(standing->hit || standing->currentState != WhackAMoleMole::State::WaitForHit);

    // The game's end keeps the score as the account's record.
    ASSERT_TRUE(run.FramesUntil([&] { return board->GameEnded; }, 60 * 25));
    run.Frames(2);
    const auto saved = AmoebaFile::LoadWhackAMoleData();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->record, board->score);
    EXPECT_GE(saved->record, 1);
}

}  // namespace
