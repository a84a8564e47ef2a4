// What is placed in an enclosure is there on every later visit, as it was saved: the same items,
// shown or hidden as they were left, each at its saved place. The amoebas may push things about
// after the last save; the next visit starts from the record, not from where they rolled since.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/records/enclosure_meta_data.h"
#include "base/shell/screens/screen_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "startup/launch_payload.h"
#include "world/amoeba/life/screens/enclosure_amoebas_list.h"
#include "world/playground/amoeba_home_screen.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item.h"
#include "world/playground/playground_item_container.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;
using game_run::ScreenInFront;

const std::string firstPond = game_run::InputScriptPath("first_pond.txt");

struct Placed {
    std::string guid;
    std::string sku;
    bool active;
    float x, y;
};

void SortByGuid(std::vector<Placed>& placed) {
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.guid < b.guid; });
}

// The owned items of the enclosure as they stand now.
std::vector<Placed> PlacedItems() {
    std::vector<Placed> placed;
    for (PlaygroundItem* item : engine::GameObject::FindObjectsOfType<PlaygroundItem>(true)) {
        PlaygroundItemContainer* box = item->container.get();
        if (!box || !box->ownedInstance()) continue;
        const engine::Vector3 p = item->transform().position();
        placed.push_back({box->ownedInstance()->guid.ToString(), box->sku(),
                          item->gameObject().activeInHierarchy(), p.x, p.y});
    }
    SortByGuid(placed);
    return placed;
}

// The owned items as the enclosure's record on disk holds them, each shown or hidden as `shown`
// saw it when the player left.
std::vector<Placed> SavedItems(const engine::Guid& enclosure, const std::vector<Placed>& shown) {
    std::vector<Placed> saved;
    auto record = AmoebaFile::LoadEnclosureMetaData<EnclosureMetaData>(enclosure);
    if (!record) {
        ADD_FAILURE() << "the enclosure's record cannot be read";
        return saved;
    }
    for (const EnclosureItem& entry : record->items) {
        if (entry.itemGUID.IsEmpty()) continue;
        const std::string guid = entry.itemGUID.ToString();
        auto live = std::find_if(shown.begin(), shown.end(), [&](const Placed& p) { return p.guid == guid; });
        saved.push_back(
            {guid, entry.itemSKU, live != shown.end() && live->active, entry.position.x, entry.position.y});
    }
    SortByGuid(saved);
    return saved;
}

std::string Describe(const std::vector<Placed>& items) {
    std::string text;
    for (const Placed& p : items) {
        char line[160];
        std::snprintf(line, sizeof line, "%s %s%s at (%.1f, %.1f)\n", p.guid.c_str(), p.sku.c_str(),
                      p.active ? "" : " (hidden)", double(p.x), double(p.y));
        text += line;
    }
    return text;
}

void ExpectAsLeft(const std::vector<Placed>& found, const std::vector<Placed>& left, int visit) {
    ASSERT_EQ(found.size(), left.size()) << "visit " << visit << ":\n"
                                         << Describe(found) << "left:\n"
                                         << Describe(left);
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(found[i].guid, left[i].guid) << "visit " << visit;
        EXPECT_EQ(found[i].sku, left[i].sku) << "visit " << visit;
        EXPECT_EQ(found[i].active, left[i].active) << found[i].sku << " on visit " << visit;
        EXPECT_NEAR(found[i].x, left[i].x, 2.0f) << found[i].sku << " on visit " << visit;
        EXPECT_NEAR(found[i].y, left[i].y, 2.0f) << found[i].sku << " on visit " << visit;
    }
}

// The first pond, then play for two seconds; the enclosure it ends in.
engine::Guid FirstVisit(GameRun& run) {
    run.Start();
    if (!run.PlayFile(firstPond)) return engine::Guid();
    if (!run.FramesUntil(InPlay, 600)) {
        ADD_FAILURE() << "the first pond does not end in play";
        return engine::Guid();
    }
    const engine::Guid enclosure = PlaygroundInFront()->enclosureGUID;
    run.Frames(120);
    return enclosure;
}

// A tap in the middle of a UI rectangle, as the input script's view fractions from the top left.
std::string TapOn(const engine::ui::RectTransform& rect) {
    const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(rect);
    const double x = (box.x + box.width / 2.0f) / 1280.0f;
    const double y = 1.0f - (box.y + box.height / 2.0f) / 720.0f;
    char text[96];
    std::snprintf(text, sizeof text, "down 0 %.4f %.4f\nwait 2\nup 0\n", x, y);
    return text;
}

TEST(EnclosureVisits, EveryPlacedItemIsWhereItWasLeftOnEachOfThreeVisits) {
    GameRun run;
    const engine::Guid enclosure = FirstVisit(run);
    ASSERT_FALSE(enclosure.IsEmpty());
    for (int visit = 2; visit <= 4; ++visit) {
        const std::vector<Placed> left = SavedItems(enclosure, PlacedItems());
        ASSERT_FALSE(left.empty()) << "visit " << visit;
        run.Quit();
        run.Start(LaunchPayload::MakeEnclosurePayload(enclosure));
        ASSERT_TRUE(run.FramesUntil(InPlay, 900)) << "visit " << visit;
        ExpectAsLeft(PlacedItems(), left, visit);
        if (HasFatalFailure()) return;
        run.Frames(5);
    }
}

// The same three visits without quitting: the side bar's Home button to the home screen, and back
// through the home screen's list of enclosures.
TEST(EnclosureVisits, LeavingThroughHomeAndComingBackFromTheListKeepsEveryItemThreeTimes) {
    GameRun run;
    const engine::Guid enclosure = FirstVisit(run);
    ASSERT_FALSE(enclosure.IsEmpty());
    for (int visit = 2; visit <= 4; ++visit) {
        const std::vector<Placed> shown = PlacedItems();
        ASSERT_FALSE(shown.empty()) << "visit " << visit;
        engine::ui::RectTransform* home = PlaygroundInFront()->homeButton.get();
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(run.Play(TapOn(*home)));
        auto homeScreen = [] { return dynamic_cast<AmoebaHomeScreen*>(ScreenInFront()); };
        EnclosureAmoebasListEntry* row = nullptr;
        ASSERT_TRUE(run.FramesUntil(
            [&] {
                AmoebaHomeScreen* screen = homeScreen();
                EnclosureAmoebasList* list = screen ? screen->amoebasList.get() : nullptr;
                row = nullptr;
                if (list)
                    for (EnclosureAmoebasListEntry* entry : list->Rows())
                        if (entry->enclosureGUID == enclosure) row = entry;
                return row != nullptr;
            },
            600))
            << "the home screen lists the enclosure after visit " << visit - 1;
        // Leaving saved the enclosure.
        const std::vector<Placed> left = SavedItems(enclosure, shown);
        ASSERT_FALSE(left.empty()) << "visit " << visit;
        run.Frames(30);
        ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(row->gameObject()))));
        ASSERT_TRUE(run.FramesUntil(InPlay, 900)) << "visit " << visit;
        EXPECT_EQ(PlaygroundInFront()->enclosureGUID, enclosure);
        ExpectAsLeft(PlacedItems(), left, visit);
        if (HasFatalFailure()) return;
        run.Frames(5);
    }
}

}  // namespace
