// The piano and the whack-a-mole board in the running game: bought in the store with the coins on
// the player's account and put down in the playground (tools/input_scripts/toys_1.txt), then
// played: fingers on the keys, a tap that calls an amoeba to the piano, which plays its notes; a
// tap on the board that calls an amoeba to a game, a mole hit by touch, and the record saved.
//
// The toys are put down at a free place of the playground's choosing, so the touches after the
// purchase are aimed at where each toy stands.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/toys/activity/piano/piano_behavior.h"
#include "activities/toys/activity/piano/piano_item.h"
#include "activities/toys/activity/whackamole/whack_a_mole_behavior.h"
#include "activities/toys/activity/whackamole/whack_a_mole_item.h"
#include "backend/sql_database.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "game_run/game_run.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"

namespace {

using engine::Vector3;
using game_run::GameRun;

// The game's own backend database in the run's data folder.
struct Ledger {
    explicit Ledger(const std::string& dataFolder) {
        std::string error;
        db = backend::SqlDatabase::OpenSqlite(dataFolder + "/backend.sqlite", error);
        EXPECT_TRUE(db) << error;
    }
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<backend::SqlRow> rows;
        std::string error;
        EXPECT_TRUE(db && db->Exec(sql, {}, &rows, error)) << error;
        std::vector<std::string> values;
        for (const auto& row : rows) values.push_back(!row.empty() && row[0] ? *row[0] : std::string());
        return values;
    }
    std::unique_ptr<backend::SqlDatabase> db;
};

// The lines of toys_1.txt from the one starting with `from` to the one before `to`.
std::string ScriptBetween(const std::string& from, const std::string& to) {
    const std::string whole =
        engine::Files::ReadAllText(game_run::InputScriptPath("toys_1.txt")).value_or("");
    const size_t start = from.empty() ? 0 : game_run::InputScriptUpTo("toys_1.txt", from).size();
    const size_t end = game_run::InputScriptUpTo("toys_1.txt", to).size();
    return start < end ? whole.substr(start, end - start) : std::string();
}

std::string TapAt(const Vector3& world) {
    return "down 0 " + game_run::ScriptPoint(world) + "\nwait 3\nup 0\nwait 2\n";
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
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    run.Quit();
    Ledger(run.dataFolder()).Column("UPDATE players SET coins = 1000");
    run.Start();

    // ---- The piano: bought and standing in the playground.
    ASSERT_TRUE(run.Play(ScriptBetween("", "# A tap on the piano")));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 600));
    PianoItem* piano = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (piano = PlacedToy<PianoItem>()) != nullptr; }, 300));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases"),
              std::vector<std::string>{"item_piano"});
    ASSERT_EQ(piano->keys.size(), 25u);
    ASSERT_NE(piano->keys[0].audio, nullptr);
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        EXPECT_EQ(amoeba->behaviorManager()->GetBehavior<PianoBehavior>()->songs.size(), 6u);

    // A finger slides over five white keys: each lights up as it sounds.
    std::string slide;
    const PianoItem::Keys whites[] = {PianoItem::Keys::C, PianoItem::Keys::D, PianoItem::Keys::E,
                                      PianoItem::Keys::F, PianoItem::Keys::G};
    const float low = -0.35f * piano->whiteKeyDim.y;
    const Vector3 down = piano->transform().TransformDirection(Vector3(0, 1, 0)) * low;
    for (size_t i = 0; i < 5; ++i)
        slide += (i == 0 ? "down 0 " : "move 0 ") +
                 game_run::ScriptPoint(piano->KeyboardKeyPosition(whites[i], 0) + down) + "\nwait 2\n";
    slide += "up 0\n";
    ASSERT_TRUE(run.Play(slide));
    for (size_t i = 0; i < 5; ++i) {
        const auto& key = piano->keys[size_t(piano->KeyIndex(whites[i], 0))];
        EXPECT_NE(key.sprite.get()->color, key.naturalColor) << i;
    }
    // A tap on the case calls the nearest amoeba, which plays its song on the keys.
    ASSERT_TRUE(run.Play(TapAt(piano->transform().position() + piano->GetPlayDirection() * 12.0f)));
    PianoBehavior* player = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (player = RunningBehavior<PianoBehavior>()) != nullptr; }, 60));
    EXPECT_TRUE(run.FramesUntil(
        [&] {
            return player->IsRunning() && player->currentState == PianoBehavior::PianoState::PlayPullBack &&
                   player->songPosition >= 1;
        },
        60 * 30))
        << int(player->currentState);
    EXPECT_EQ(player->pianoItem.get(), piano);

    // ---- The whack-a-mole board: bought and standing beside the piano.
    ASSERT_TRUE(run.Play(ScriptBetween("# ---- The whack-a-mole board", "# A tap on the board")));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 600));
    WhackAMoleItem* board = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (board = PlacedToy<WhackAMoleItem>()) != nullptr; }, 300));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY sku"),
              (std::vector<std::string>{"item_piano", "item_whackamole"}));
    ASSERT_EQ(board->moles.size(), 6u);

    // A tap on the board's score strip calls an amoeba and asks for a game; the amoeba steps up to
    // its holes and the game starts when it is ready.
    ASSERT_TRUE(run.Play(TapAt(board->transform().TransformPoint(Vector3(0, 16, 0)))));
    EXPECT_TRUE(board->HasBegan);
    WhackAMoleBehavior* mole = nullptr;
    ASSERT_TRUE(
        run.FramesUntil([&] { return (mole = RunningBehavior<WhackAMoleBehavior>()) != nullptr; }, 60));
    ASSERT_TRUE(run.FramesUntil([&] { return board->IsPlaying(); }, 60 * 30)) << int(mole->currentState);

    // The player hits a mole as it stands: one point.
    WhackAMoleMole* standing = nullptr;
    ASSERT_TRUE(run.FramesUntil(
        [&] {
            for (const auto& m : board->moles)
                if (m.get() && m.get()->currentState == WhackAMoleMole::State::WaitForHit &&
                    m.get()->CanHit())
                    standing = m.get();
            return standing != nullptr;
        },
        60 * 10));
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
