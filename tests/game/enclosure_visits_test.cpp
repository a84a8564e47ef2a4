// What is placed in an enclosure is there on every later visit, as it was saved: the same items,
// shown or hidden as they were left, each at its saved place. The amoebas may push things about
// after the last save; the next visit starts from the record, not from where they rolled since.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/records/enclosure_meta_data.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "startup/launch_payload.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/screens/enclosure_amoebas_list.h"
#include "world/playground/amoeba_home_screen.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item.h"
#include "world/playground/playground_item_container.h"

#include "aim_at_items.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::ListedRow;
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

std::vector<std::string> AmoebaGuids() {
    std::vector<std::string> guids;
    for (AmoebaMaker* amoeba : PlaygroundInFront()->LiveAmoebas()) guids.push_back(amoeba->guid.ToString());
    std::sort(guids.begin(), guids.end());
    return guids;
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
        EnclosureAmoebasListEntry* row = nullptr;
        ASSERT_TRUE(run.FramesUntil([&] { return (row = ListedRow(enclosure)) != nullptr; }, 600))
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

// The program's run of the first pond ends one frame after its last picture. Started again, from
// the new enclosure's reminder, then plainly (it opens the enclosure last shown) and once more
// from the home screen's list after leaving through Home, the program shows the same two amoebas,
// each back on one of the beds, and the ball and the beds as they were saved.
TEST(EnclosureVisits, ASecondStartShowsTheAmoebasOnTheirBedsAndTheBallAgain) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFile(firstPond));
    ASSERT_TRUE(PlaygroundInFront());
    const engine::Guid enclosure = PlaygroundInFront()->enclosureGUID;
    const std::vector<std::string> amoebas = AmoebaGuids();
    ASSERT_EQ(amoebas.size(), 2u);
    const std::vector<Placed> shown = PlacedItems();
    run.Quit();
    const std::vector<Placed> left = SavedItems(enclosure, shown);
    std::vector<Placed> beds;
    std::copy_if(left.begin(), left.end(), std::back_inserter(beds),
                 [](const Placed& p) { return p.sku == "item_amoebabed"; });
    ASSERT_EQ(beds.size(), 2u) << Describe(left);
    ASSERT_EQ(std::count_if(left.begin(), left.end(),
                            [](const Placed& p) { return p.sku == "item_ball" && p.active; }),
              1)
        << Describe(left);

    const auto expectAsLeft = [&](const std::vector<Placed>& saved, int visit) {
        ExpectAsLeft(PlacedItems(), saved, visit);
        EXPECT_EQ(AmoebaGuids(), amoebas) << "visit " << visit;
        std::vector<bool> taken(beds.size(), false);
        for (AmoebaMaker* amoeba : PlaygroundInFront()->LiveAmoebas()) {
            const engine::Vector3 at = amoeba->GetSphereAveragePosition();
            bool onABed = false;
            for (size_t b = 0; b < beds.size() && !onABed; ++b)
                if (!taken[b] && std::abs(at.x - beds[b].x) < 5.0f && std::abs(at.y - beds[b].y) < 5.0f)
                    taken[b] = onABed = true;
            EXPECT_TRUE(onABed) << "visit " << visit << ": an amoeba at (" << at.x << ", " << at.y << ")\n"
                                << Describe(beds);
        }
    };

    // From the reminder.
    run.Start(LaunchPayload::MakeEnclosurePayload(enclosure));
    ASSERT_TRUE(run.FramesUntil(InPlay, 900));
    expectAsLeft(left, 2);
    run.Quit();

    // Started plainly, the program opens the home screen, whose row of the enclosure leads back in.
    run.Start();
    EnclosureAmoebasListEntry* listed = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (listed = ListedRow(enclosure)) != nullptr; }, 900))
        << "in front: " << (ScreenInFront() ? typeid(*ScreenInFront()).name() : "nothing");
    EXPECT_EQ(PlaygroundInFront(), nullptr);
    run.Frames(30);
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(listed->gameObject()))));
    ASSERT_TRUE(run.FramesUntil(InPlay, 900));
    EXPECT_EQ(PlaygroundInFront()->enclosureGUID, enclosure);
    expectAsLeft(left, 3);

    // Home, and back from the home screen's list.
    const std::vector<Placed> shownAgain = PlacedItems();
    engine::ui::RectTransform* home = PlaygroundInFront()->homeButton.get();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(run.Play(TapOn(*home)));
    EnclosureAmoebasListEntry* row = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (row = ListedRow(enclosure)) != nullptr; }, 600));
    const std::vector<Placed> leftAgain = SavedItems(enclosure, shownAgain);
    run.Frames(30);
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(row->gameObject()))));
    ASSERT_TRUE(run.FramesUntil(InPlay, 900));
    EXPECT_EQ(PlaygroundInFront()->enclosureGUID, enclosure);
    expectAsLeft(leftAgain, 4);
}

// A world point as the input script's view fractions from the top left.
const auto At = game_run::ScriptPoint;

// The player moves the ball in edit mode and ends edit mode; after a restart the ball stands where
// it was put.
TEST(EnclosureVisits, AnItemMovedInEditModeStandsWhereItWasPutAfterARestart) {
    GameRun run;
    const engine::Guid enclosure = FirstVisit(run);
    ASSERT_FALSE(enclosure.IsEmpty());
    const auto openEditMode = [&run] {
        return run.Play(TapOn(*PlaygroundInFront()->editButton)) &&
               run.FramesUntil([] { return PlaygroundInFront() && PlaygroundInFront()->IsInEditMode(); },
                               300) &&
               (run.Frames(30), true);
    };
    const auto endEditMode = [&run] {
        return run.Play(
                   TapOn(engine::ui::RectTransform::Of(PlaygroundInFront()->doneButton->gameObject()))) &&
               run.FramesUntil(InPlay, 600);
    };
    const auto ballItem = []() -> PlaygroundItem* {
        for (PlaygroundItem* item : engine::GameObject::FindObjectsOfType<PlaygroundItem>(false))
            if (item->gameObject().activeInHierarchy() && item->container.get() &&
                item->container->sku() == "item_ball")
                return item;
        return nullptr;
    };
    ASSERT_TRUE(openEditMode());
    // A ball that rolled to the foot of the enclosure lies under the edit mode's strip: the player
    // drags it up into the middle of the view in play first.
    if (ballItem() && !game_run::Seen(ballItem()->gameObject())) {
        ASSERT_TRUE(endEditMode());
        ASSERT_NE(ballItem(), nullptr);
        const engine::Vector2 ball = game_run::PixelOnItem(*ballItem());
        std::string up = "down 0 " + game_run::ScriptPixel(ball.x, ball.y) + "\nwait 5\n";
        for (int step = 1; step <= 10; ++step)
            up += "move 0 " +
                  game_run::ScriptPixel(ball.x, ball.y + (float(engine::Screen::height()) * 0.5f - ball.y) *
                                                             float(step) / 10.0f) +
                  "\nwait 2\n";
        ASSERT_TRUE(run.Play(up + "wait 10\nup 0\nwait 30\n"));
        ASSERT_TRUE(openEditMode());
        ASSERT_NE(ballItem(), nullptr);
        ASSERT_TRUE(game_run::Seen(ballItem()->gameObject()));
    }
    auto ballNow = [] {
        for (const Placed& p : PlacedItems())
            if (p.sku == "item_ball") return engine::Vector3(p.x, p.y, 0.0f);
        return engine::Vector3(1e9f, 1e9f, 0.0f);
    };
    const engine::Vector3 from = ballNow();
    const engine::Vector3 to(-70.0f, 50.0f, 0.0f);
    std::string drag = "down 0 " + At(from) + "\nwait 5\n";
    for (int step = 1; step <= 10; ++step)
        drag += "move 0 " + At(from + (to - from) * (float(step) / 10.0f)) + "\nwait 1\n";
    drag += "wait 5\nup 0\nwait 30\n";
    ASSERT_TRUE(run.Play(drag));
    EXPECT_NEAR(ballNow().x, to.x, 3.0f);
    EXPECT_NEAR(ballNow().y, to.y, 3.0f);
    ASSERT_TRUE(endEditMode());
    // Ending edit mode saved the enclosure with the ball where it was put.
    const std::vector<Placed> left = SavedItems(enclosure, PlacedItems());
    auto ball = std::find_if(left.begin(), left.end(), [](const Placed& p) { return p.sku == "item_ball"; });
    ASSERT_NE(ball, left.end()) << Describe(left);
    EXPECT_NEAR(ball->x, to.x, 3.0f);
    EXPECT_NEAR(ball->y, to.y, 3.0f);
    run.Quit();
    run.Start(LaunchPayload::MakeEnclosurePayload(enclosure));
    ASSERT_TRUE(run.FramesUntil(InPlay, 900));
    ExpectAsLeft(PlacedItems(), left, 2);
}

}  // namespace
