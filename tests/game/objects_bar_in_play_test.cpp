// Edit mode's objects bar in the real playground, after the first pond: the player drags the ball
// down onto the strip, and on the next visit drags it off the strip into the enclosure, where it
// stands, seen, and is still there after a restart.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "aim_at_items.h"
#include "base/shell/constants/global_layers.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "startup/launch_payload.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/care/bed_item.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/ball_items.h"
#include "world/playground/playground_item.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/playground_placement.h"
#include "world/playground/playground_placement_item.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;

const auto At = game_run::ScriptPoint;

// A tap in the middle of a UI rectangle.
std::string TapOn(const engine::ui::RectTransform& rect) {
    const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(rect);
    return "down 0 " + game_run::ScriptPixel(box.x + box.width / 2.0f, box.y + box.height / 2.0f) +
           "\nwait 2\nup 0\n";
}

bool InEditMode() {
    return PlaygroundInFront() && PlaygroundInFront()->IsInEditMode() &&
           PlaygroundInFront()->currentCanvas == AmoebaPlayground::Canvases::EditMode;
}

bool OpenEditMode(GameRun& run) {
    if (!run.Play(TapOn(*PlaygroundInFront()->editButton))) return false;
    if (!run.FramesUntil(InEditMode, 300)) return false;
    run.Frames(30);
    return true;
}

bool EndEditMode(GameRun& run) {
    return run.Play(TapOn(engine::ui::RectTransform::Of(PlaygroundInFront()->doneButton->gameObject()))) &&
           run.FramesUntil(InPlay, 600);
}

BallItem* Ball() {
    for (BallItem* ball : engine::GameObject::FindObjectsOfType<BallItem>(true))
        if (ball->container.get() && ball->container->sku() == "item_ball") return ball;
    return nullptr;
}

std::shared_ptr<PlaygroundPlacementItem> EntryOfBall() {
    BallItem* ball = Ball();
    PlaygroundPlacement* placement = PlaygroundInFront()->GetPlacement();
    if (!ball || !ball->container.get() || !placement) return nullptr;
    return placement->EntryOf(*ball->container);
}

// A finger moving slowly from one script point to another, in ten steps.
std::string Moves(const std::string& from, const std::string& to) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::sscanf(from.c_str(), "%f %f", &x0, &y0);
    std::sscanf(to.c_str(), "%f %f", &x1, &y1);
    std::string script;
    for (int i = 1; i <= 10; ++i) {
        const float t = float(i) / 10.0f;
        char line[64];
        std::snprintf(line, sizeof line, "move 0 %.4f %.4f\nwait 2\n", double(x0 + (x1 - x0) * t),
                      double(y0 + (y1 - y0) * t));
        script += line;
    }
    return script;
}

// Down, the moves, held still, then lifted.
std::string Drag(const std::string& from, const std::string& to) {
    return "down 0 " + from + "\nwait 5\n" + Moves(from, to) + "wait 10\nup 0\nwait 30\n";
}

// Where the bar's camera shows a point on the strip, as script fractions.
std::string OnStrip(const PlaygroundPlacement& bar, const engine::Vector3& world) {
    const engine::Vector3 p = bar.objectsBarCamera->WorldToScreenPoint(world);
    return game_run::ScriptPixel(p.x, p.y);
}

// In edit mode, the ball where the player can take it: a ball that rolled to the foot of the
// enclosure lies under the strip, so the player leaves edit mode, drags it up into the middle of
// the view in play, and comes back.
::testing::AssertionResult BallInReach(GameRun& run) {
    if (game_run::Seen(Ball()->gameObject())) return ::testing::AssertionSuccess();
    if (!EndEditMode(run)) return ::testing::AssertionFailure() << "edit mode did not end";
    if (!Ball()) return ::testing::AssertionFailure() << "no ball in play";
    const engine::Vector2 ball = game_run::PixelOnItem(*Ball());
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    if (!run.Play(Drag(game_run::ScriptPixel(ball.x, ball.y), game_run::ScriptPixel(w * 0.5f, h * 0.5f))) ||
        !OpenEditMode(run) || !Ball())
        return ::testing::AssertionFailure() << "edit mode did not open again";
    return game_run::Seen(Ball()->gameObject());
}

TEST(ObjectsBarInPlay, TheBallDraggedOffTheStripStandsInTheEnclosureAndIsThereOnTheNextVisit) {
    engine::LogCapture log;
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    const engine::Guid enclosure = PlaygroundInFront()->enclosureGUID;

    // Down onto the strip along the bottom of the view: the ball lies in a cell, seen there.
    ASSERT_TRUE(OpenEditMode(run));
    ASSERT_NE(Ball(), nullptr);
    ASSERT_TRUE(BallInReach(run));
    ASSERT_TRUE(run.Play(Drag(At(Ball()->transform().position()), "0.5 0.93")));
    auto entry = EntryOfBall();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsInBar());
    run.Frames(30);
    EXPECT_TRUE(game_run::Seen(entry->ItemContainer()->gameObject()));
    ASSERT_TRUE(EndEditMode(run));
    EXPECT_EQ(Ball(), nullptr) << "a ball left on the strip is not in the enclosure";

    // The next visit's edit mode shows it on the strip again; dragged up and into the middle of the
    // enclosure, it stands there.
    run.Quit();
    run.Start(LaunchPayload::MakeEnclosurePayload(enclosure));
    ASSERT_TRUE(run.FramesUntil(InPlay, 900));
    ASSERT_TRUE(OpenEditMode(run));
    entry = EntryOfBall();
    ASSERT_NE(entry, nullptr) << "the strip does not hold the ball";
    ASSERT_TRUE(entry->IsInBar());
    PlaygroundPlacement& bar = *PlaygroundInFront()->GetPlacement();
    EXPECT_TRUE(game_run::Seen(entry->ItemContainer()->gameObject()));
    const engine::Vector3 target(-30.0f, 20.0f, 0.0f);
    ASSERT_TRUE(run.Play(Drag(OnStrip(bar, entry->GetCurrentWorldPosition()), At(target))));
    EXPECT_FALSE(entry->IsInBar());
    ASSERT_NE(Ball(), nullptr);
    EXPECT_NEAR(Ball()->transform().position().x, target.x, 4.0f);
    EXPECT_NEAR(Ball()->transform().position().y, target.y, 4.0f);
    ASSERT_TRUE(EndEditMode(run));
    run.Frames(10);
    ASSERT_NE(Ball(), nullptr);
    EXPECT_TRUE(Ball()->gameObject().activeInHierarchy());
    EXPECT_TRUE(game_run::Seen(Ball()->gameObject()));

    run.Quit();
    run.Start(LaunchPayload::MakeEnclosurePayload(enclosure));
    ASSERT_TRUE(run.FramesUntil(InPlay, 900));
    ASSERT_NE(Ball(), nullptr) << "the ball is not in the enclosure on the visit after";
    EXPECT_NEAR(Ball()->transform().position().x, target.x, 4.0f);
    EXPECT_NEAR(Ball()->transform().position().y, target.y, 4.0f);
    EXPECT_TRUE(game_run::Seen(Ball()->gameObject()));
    // One finger is taken once, and an ad request is no fault.
    for (const engine::LogCapture::Entry& line : log.entries()) {
        EXPECT_NE(line.message, "Already dragging item");
        if (line.message == "Making ad request") {
            EXPECT_NE(line.level, engine::LogLevel::Error);
        }
    }
}

}  // namespace

// Every entry of the bar measures itself: a first pond and its edit mode, then the same pond three
// days on (poo, eggs and whatever the amoebas made meanwhile) and its edit mode once more.
TEST(ObjectsBarInPlay, EveryEntryOfAPondMeasuresItselfFromTheFirstPondToThreeDaysOn) {
    engine::LogCapture log;
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ASSERT_TRUE(OpenEditMode(run));
    ASSERT_TRUE(EndEditMode(run));
    run.PassTime(3 * 86400.0, 1800);
    ASSERT_TRUE(run.FramesUntil(InPlay, 900));
    ASSERT_TRUE(OpenEditMode(run));
    ASSERT_TRUE(EndEditMode(run));
    for (const engine::LogCapture::Entry& entry : log.entries()) {
        EXPECT_EQ(entry.message.find("must have a renderer or collider"), std::string::npos) << entry.message;
        EXPECT_NE(entry.message, "Could not calcalate size");
    }
}

// The store ids of the items the store shows, to stand in a playground: its "item_" rows whose
// eighth column (ShowInStore) reads Y.
std::vector<std::string> ItemsTheStoreSells() {
    std::vector<std::string> skus;
    std::istringstream table(engine::Files::ReadAllText(ZINDELO_STORE_TABLE).value_or(""));
    std::string line;
    while (std::getline(table, line)) {
        std::vector<std::string> columns;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) columns.push_back(cell);
        if (columns.size() > 7 && columns[0].rfind("item_", 0) == 0 && columns[7] == "Y")
            skus.push_back(columns[0]);
    }
    return skus;
}

// Every item the store sells measures itself as an entry of the edit bar, from a picture or a
// shape of its own: put down in the first pond's playground, its entry is as large as the shapes
// of the item it holds, and nothing says it cannot measure itself.
TEST(ObjectsBarInPlay, EveryItemTheStoreSellsMeasuresItselfAsAnEntryOfTheBar) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    AmoebaPlayground* playground = PlaygroundInFront();
    ASSERT_NE(playground, nullptr);
    Enclosure* enclosure = playground->GetEnclosure();
    ASSERT_NE(enclosure, nullptr);
    PlaygroundPlacement* placement = enclosure->placement.get();
    ASSERT_NE(placement, nullptr);
    const std::vector<std::string> skus = ItemsTheStoreSells();
    ASSERT_GE(skus.size(), 30u) << "the store's table";
    const engine::Vector3 middle = engine::Camera::main()->ViewportToWorldPoint({0.5f, 0.5f, 0});
    for (const std::string& sku : skus) {
        engine::LogCapture log;
        PlaygroundItemContainer* container =
            enclosure->AddTransientPlaygroundItem(sku, engine::Vector3(middle.x, middle.y, 0), false);
        ASSERT_NE(container, nullptr) << sku;
        const std::shared_ptr<PlaygroundPlacementItem> entry = placement->EntryOf(*container);
        ASSERT_NE(entry, nullptr) << sku;
        for (const engine::LogCapture::Entry& line : log.entries()) {
            EXPECT_EQ(line.message.find("must have a renderer or collider"), std::string::npos)
                << sku << ": " << line.message;
            EXPECT_NE(line.message, "Could not calcalate size") << sku;
        }
        // The entry's size covers the item's own solid shapes, whose box is at least a unit wide.
        engine::Bounds2D shapes{};
        bool any = false;
        if (PlaygroundItem* item = container->playgroundItem.get())
            for (engine::Collider2D* shape :
                 item->gameObject().GetComponentsInChildren<engine::Collider2D>(false)) {
                if (shape->isTrigger() || !shape->isInWorld()) continue;
                const engine::Bounds2D box = shape->bounds();
                shapes = any ? engine::Bounds2D{glm::min(shapes.min, box.min), glm::max(shapes.max, box.max)}
                             : box;
                any = true;
            }
        if (any) {
            EXPECT_GE(entry->startingSize.x, 0.9f * (shapes.max.x - shapes.min.x)) << sku;
            EXPECT_GE(entry->startingSize.y, 0.9f * (shapes.max.y - shapes.min.y)) << sku;
        }
    }
}

// Edit mode opened with an amoeba in sight in it, which the player takes: an amoeba at the foot of
// the enclosure lies under the strip, so the player plays on until one has come up (a minute at
// most) and opens edit mode again. None when none came.
AmoebaMaker* AmoebaInReachInEditMode(GameRun& run) {
    const auto inSight = []() -> AmoebaMaker* {
        for (AmoebaMaker* each : game_run::LiveAmoebas())
            if (game_run::Seen(each->gameObject())) return each;
        return nullptr;
    };
    for (int tries = 0; tries < 12; ++tries) {
        if (!OpenEditMode(run)) return nullptr;
        if (AmoebaMaker* amoeba = inSight()) return amoeba;
        if (!EndEditMode(run)) return nullptr;
        run.Frames(300);
    }
    return nullptr;
}

// In edit mode a finger on an amoeba takes its bed, which carries the amoeba where the finger goes;
// after Done the amoeba plays on from there.
TEST(ObjectsBarInPlay, AnAmoebaDraggedInEditModeIsCarriedByItsBedAndStaysWhereItWasLetGo) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ASSERT_FALSE(game_run::LiveAmoebas().empty());
    AmoebaMaker* amoeba = AmoebaInReachInEditMode(run);
    ASSERT_NE(amoeba, nullptr) << "no amoeba came out from under the strip" << game_run::Doings();
    BedItem* bed = nullptr;
    for (PlaygroundItem* start : PlaygroundInFront()->GetPlacement()->GetStartPositions())
        if (auto* candidate = dynamic_cast<BedItem*>(start); candidate && candidate->amoeba.get() == amoeba)
            bed = candidate;
    ASSERT_NE(bed, nullptr) << "the amoeba has no bed in edit mode";
    const engine::Vector3 from = amoeba->GetSphereAveragePosition();
    // A third of the way across the enclosure from where it lies, kept inside the walls.
    const engine::Vector3 target(from.x > 0 ? from.x - 40.0f : from.x + 40.0f,
                                 from.y > 0 ? from.y - 25.0f : from.y + 25.0f, 0.0f);
    ASSERT_TRUE(run.Play(Drag(At(from), At(target))));
    EXPECT_NEAR(amoeba->GetSphereAveragePosition().x, target.x, 6.0f);
    EXPECT_NEAR(amoeba->GetSphereAveragePosition().y, target.y, 6.0f);
    EXPECT_TRUE(game_run::Seen(amoeba->gameObject()));
    ASSERT_TRUE(EndEditMode(run));
    run.Frames(10);
    EXPECT_NEAR(amoeba->GetSphereAveragePosition().x, target.x, 8.0f);
    EXPECT_NEAR(amoeba->GetSphereAveragePosition().y, target.y, 8.0f);
    // A hint that came back in play may stand over it: the player hides it and looks.
    game_run::CloseShownHints(run);
    EXPECT_TRUE(game_run::Seen(amoeba->gameObject()));

    // Dragged down onto the strip it stays in the enclosure, seen: a bed never goes on the bar.
    ASSERT_TRUE(OpenEditMode(run));
    ASSERT_TRUE(run.Play(Drag(At(amoeba->GetSphereAveragePosition()), "0.5 0.93")));
    auto entry = PlaygroundInFront()->GetPlacement()->EntryOf(*bed->container);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->IsInBar());
    ASSERT_TRUE(EndEditMode(run));
    run.Frames(10);
    EXPECT_LT(std::abs(amoeba->GetSphereAveragePosition().y), 150.0f);
    // A banner that came meanwhile goes by itself; the player looks once it has.
    run.FramesUntil([] { return !game_run::BannerShown(); }, 60 * 20);
    EXPECT_TRUE(game_run::Seen(amoeba->gameObject()));
}

// The items that stood in the enclosure when the visit began had their entries made while play
// mode kept their containers switched off; in edit mode each entry that can go onto the strip has
// its container's size, and the ball goes down onto the strip and off it again beside the left
// wall, where it stands as it was let go, kept inside the walls by its own size.
TEST(ObjectsBarInPlay, EntriesMadeWhileTheirContainersWereOffTakeTheContainersSize) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ASSERT_TRUE(OpenEditMode(run));
    PlaygroundPlacement& bar = *PlaygroundInFront()->GetPlacement();
    int measured = 0;
    for (const auto& held : bar.allItems) {
        auto entry = std::dynamic_pointer_cast<PlaygroundPlacementItem>(held);
        if (!entry || entry->IsInBar() || entry->cannotPlaceOnBar || !entry->ItemContainer()) continue;
        const engine::Bounds own = entry->ItemContainer()->ContainerBounds();
        SCOPED_TRACE(entry->ItemContainer()->sku());
        EXPECT_NEAR(entry->startingSize.x, own.size().x, 0.5f);
        EXPECT_NEAR(entry->startingSize.y, own.size().y, 0.5f);
        ++measured;
    }
    EXPECT_GT(measured, 0);

    ASSERT_NE(Ball(), nullptr);
    ASSERT_TRUE(BallInReach(run));
    auto entry = EntryOfBall();
    ASSERT_NE(entry, nullptr);
    const engine::Bounds own = entry->ItemContainer()->ContainerBounds();
    ASSERT_TRUE(run.Play(Drag(At(Ball()->transform().position()), "0.5 0.93")));
    ASSERT_TRUE(entry->IsInBar());
    EnclosureMaker* walls = PlaygroundInFront()->GetEnclosure()->enclosureMaker();
    ASSERT_NE(walls, nullptr);
    const engine::Vector2 lo = walls->GetMinimumInnerBoundary(), hi = walls->GetMaximumInnerBoundary();
    // The left wall's inner edge is jagged, its points up to 15 inside the inner rectangle: the
    // player lets the ball go beside it where no point of the wall reaches over the ball, the
    // nearest such place to the wall's middle.
    const int wallLayer = engine::Layers::NameToLayer(GlobalLayers::Wall);
    ASSERT_GE(wallLayer, 0);
    const float x = lo.x + own.extents.x + 4.0f;
    std::optional<engine::Vector3> clear;
    for (float dy = 0.0f; dy < (hi.y - lo.y) * 0.3f && !clear; dy += 2.0f)
        for (const float y : {(lo.y + hi.y) * 0.5f + dy, (lo.y + hi.y) * 0.5f - dy})
            if (!clear &&
                !engine::Physics2D::OverlapBox(engine::Vector2(x, y), 2.0f * engine::Vector2(own.extents),
                                               0.0f, 1u << wallLayer))
                clear = engine::Vector3(x, y, 0.0f);
    ASSERT_TRUE(clear.has_value()) << "no room beside the left wall";
    const engine::Vector3 target = *clear;
    ASSERT_TRUE(run.Play(Drag(OnStrip(bar, entry->GetCurrentWorldPosition()), At(target))));
    EXPECT_FALSE(entry->IsInBar());
    ASSERT_NE(Ball(), nullptr);
    EXPECT_NEAR(Ball()->transform().position().x, target.x, 4.0f);
    EXPECT_NEAR(Ball()->transform().position().y, target.y, 4.0f);
    EXPECT_TRUE(game_run::Seen(Ball()->gameObject()));
}
