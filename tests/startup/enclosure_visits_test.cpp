// What is placed in an enclosure is there on every later visit, as it was saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/shell/screens/screen_manager.h"
#include "engine/core/game_object.h"
#include "game_run/game_run.h"
#include "startup/launch_payload.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item.h"
#include "world/playground/playground_item_container.h"

namespace {

using game_run::GameRun;

// The path is built from the source folder, so the script is found whatever folder the test runs
// in.
const std::string firstPond = std::string(ZINDELO_SOURCE_DIR) + "/tools/input_scripts/first_pond.txt";

// Null both while there is no screen manager and while the screen in front is of another type, so
// it can be asked at any moment of a start.
AmoebaPlayground* PlaygroundInFront() {
    ScreenManager* screens = ScreenManager::Manager();
    return screens ? dynamic_cast<AmoebaPlayground*>(
                         screens->GetCurrentScreen(ScreenManager::ScreenGroup::Normal))
                   : nullptr;
}

// Polled frame by frame as the condition of FramesUntil, and false until the playground is in
// front, its amoebas are ready and its own canvas is showing.
bool InPlay() {
    AmoebaPlayground* p = PlaygroundInFront();
    return p && p->amoebasReady && p->IsInPlaygroundMode() &&
           p->currentCanvas == AmoebaPlayground::Canvases::Playground;
}

// Plain values rather than pointers to items, because a record is compared after the run it came
// from has quit.
struct Placed {
    std::string sku;
    bool active;
    float x, y;
};

// The owned items of the enclosure as they stand, by store identifier.
std::vector<Placed> PlacedItems() {
    std::vector<Placed> placed;
    // The argument true takes in switched-off objects too, so a hidden item is still listed, with
    // active set to false.
    for (PlaygroundItem* item : engine::GameObject::FindObjectsOfType<PlaygroundItem>(true)) {
        PlaygroundItemContainer* box = item->container.get();
        // Items without a container, or whose container is not an owned one, are left out.
        if (!box || !box->ownedInstance()) continue;
        const engine::Vector3 p = item->transform().position();
        placed.push_back({box->sku(), item->gameObject().activeInHierarchy(), p.x, p.y});
    }
    // Sorting by sku lets two lists be compared index by index, whatever order the search returns
    // the objects in.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.sku < b.sku; });
    return placed;
}

std::string Describe(const std::vector<Placed>& items) {
    std::string text;
    for (const Placed& p : items) {
        char line[128];
        std::snprintf(line, sizeof line, "%s%s at (%.1f, %.1f)\n", p.sku.c_str(), p.active ? "" : " (hidden)",
                      p.x, p.y);
        text += line;
    }
    return text;
}

TEST(EnclosureVisits, EveryPlacedItemIsWhereItWasLeftOnEachOfThreeVisits) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFile(firstPond));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    // Taken while the first run is still alive, since the later runs need it for their launch
    // payload.
    const engine::Guid enclosure = PlaygroundInFront()->enclosureGUID;
    run.Frames(120);
    std::vector<Placed> left = PlacedItems();
    ASSERT_FALSE(left.empty());
    // The script made the first visit, so the loop counts its three returns as 2 to 4.
    for (int visit = 2; visit <= 4; ++visit) {
        run.Quit();
        run.Start(LaunchPayload::MakeEnclosurePayload(enclosure));
        ASSERT_TRUE(run.FramesUntil(InPlay, 900)) << "visit " << visit;
        const std::vector<Placed> found = PlacedItems();
        // This has to stop the test on a mismatch, as the loop below uses one index for both
        // lists.
        ASSERT_EQ(found.size(), left.size()) << "visit " << visit << ":\n"
                                             << Describe(found) << "left:\n"
                                             << Describe(left);
        for (size_t i = 0; i < left.size(); ++i) {
            EXPECT_EQ(found[i].sku, left[i].sku) << "visit " << visit;
            EXPECT_EQ(found[i].active, left[i].active) << found[i].sku << " on visit " << visit;
            EXPECT_NEAR(found[i].x, left[i].x, 2.0f) << found[i].sku << " on visit " << visit;
            EXPECT_NEAR(found[i].y, left[i].y, 2.0f) << found[i].sku << " on visit " << visit;
        }
        // Items may move while the amoebas play; the next visit starts from where they are now.
        run.Frames(5);
        left = PlacedItems();
    }
}

}  // namespace
