// The identifiers of whole-game runs: every start makes new ones, whether it is a later start on
// the same folder, a start on a copy of a played folder or a second player's start beside the
// first, and the same runs played again make the same ones.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/guid.h"
#include "engine_test/temp_folder.h"
#include "game_run/game_run.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"

namespace {

namespace fs = std::filesystem;
using engine::Guid;
using game_run::GameRun;

// The identifiers the game would give its next records, drawn after a start: enough of them that
// two starts drawing from one stream, however many each made before, would share some.
std::vector<Guid> NextIdentifiers() {
    std::vector<Guid> made;
    for (int n = 0; n < 1000; ++n) made.push_back(Guid::NewGuid());
    return made;
}

// What a series of starts made, start by start: the first pond's amoebas and enclosure, then the
// identifiers drawn after each start.
struct Made {
    std::vector<Guid> pond;
    std::vector<std::vector<Guid>> starts;
};

// The first pond and a second start on its folder; a second player's first start beside it; then,
// with both runs gone, a start on a copy of the first folder.
Made PlayStarts() {
    Made made;
    engine_test::TempFolder kept;
    {
        GameRun run;
        run.Start();
        EXPECT_TRUE(run.PlayFirstPond());
        for (AmoebaMaker* amoeba : game_run::LiveAmoebas()) made.pond.push_back(amoeba->guid);
        if (AmoebaPlayground* playground = game_run::PlaygroundInFront())
            made.pond.push_back(playground->GetEnclosure()->enclosureMetaData.enclosureGUID());
        made.starts.push_back(NextIdentifiers());
        run.Quit();
        run.Start();
        run.Frames(60);
        made.starts.push_back(NextIdentifiers());
        run.Quit();

        GameRun beside;
        beside.Start();
        beside.Frames(60);
        made.starts.push_back(NextIdentifiers());
        beside.Quit();
        fs::copy(run.dataFolder(), kept.path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    GameRun copy;
    fs::copy(kept.path(), copy.dataFolder(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    copy.Start();
    copy.Frames(60);
    made.starts.push_back(NextIdentifiers());
    copy.Quit();
    return made;
}

TEST(GameRunIdentifiers, EachStartMakesNewIdentifiersAndAReplayTheSameOnes) {
    const Made first = PlayStarts();
    ASSERT_EQ(first.pond.size(), 3u) << "two amoebas and their enclosure";
    ASSERT_EQ(first.starts.size(), 4u);

    std::set<Guid> distinct(first.pond.begin(), first.pond.end());
    size_t count = first.pond.size();
    for (const std::vector<Guid>& start : first.starts) {
        distinct.insert(start.begin(), start.end());
        count += start.size();
    }
    EXPECT_EQ(distinct.size(), count) << "an identifier came back at a later start";

    const Made again = PlayStarts();
    EXPECT_EQ(again.pond, first.pond);
    EXPECT_EQ(again.starts, first.starts);
}

}  // namespace
