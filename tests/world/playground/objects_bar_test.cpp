// The objects bar under scripted touches: the strip's cells and content width, which touches take
// which entries, lifting against scrolling, the cannot-place mark, the bar order, the mouse as a
// touch, and the strip hiding while the view is pushed against its bottom limit.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/shell/input/camera_manager.h"
#include "base/shell/input/touch_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input_module.h"
#include "engine/input/screen.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/ui/ui_module.h"
#include "engine_test/headless_engine.h"
#include "world/playground/objects_bar.h"

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {

// An entry that writes down the drag steps it is given.
class RecordingEntry : public ObjectsBarItem {
public:
    RecordingEntry(engine::GameObject& object, ObjectsBar& bar, std::vector<std::string>& steps)
        : ObjectsBarItem(object, bar, false), steps_(steps) {}
    // Each override notes its step and then runs the base, so the entry behaves like a plain one
    // while the test reads the order of the calls.
    void BeginDrag(int id, Vector2 at) override {
        steps_.push_back("began");
        ObjectsBarItem::BeginDrag(id, at);
    }
    void ContinueDrag(Vector2 at) override {
        steps_.push_back("moved");
        ObjectsBarItem::ContinueDrag(at);
    }
    void EndDrag() override {
        steps_.push_back("ended");
        ObjectsBarItem::EndDrag();
    }

private:
    std::vector<std::string>& steps_;
};

// The numbers in the tests follow from this set-up. The camera shows 50 units either side of the
// middle on 600 pixels of height, which makes 6 pixels per unit, and world (0, 0) is screen (400,
// 300). Touches are mostly handed straight to HandleTouch, so no frame has to pass between them.
class Bar : public ::testing::Test {
protected:
    static constexpr int screenWidth = 800;
    static constexpr int screenHeight = 600;

    void SetUp() override {
        // The screen is static state that outlives a test, so it is reset both here and in
        // TearDown.
        engine::Screen::Reset();
        ASSERT_TRUE(engine::RenderDevice::OpenHeadless(screenWidth, screenHeight));
        engine::Screen::SetResolution(screenWidth, screenHeight);
        engine::ui::UiModule::Get();
        auto& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.setTag("MainCamera");
        cameraObject.transform().setPosition({0, 0, -10});
        mainCamera = &cameraObject.AddComponent<engine::Camera>();
        mainCamera->orthographicSize = 50.0f;
        cameraObject.AddComponent<CameraManager>();
        // The bar comes last, once the screen has its size and the tagged main camera exists. The
        // step then runs a first frame before a test touches anything.
        barObject = &engine::GameObject::Create("Bar");
        bar = &barObject->AddComponent<ObjectsBar>();
        game.Step();
    }
    void TearDown() override {
        engine::RenderDevice::Close();
        engine::Screen::Reset();
    }

    engine::GameObject& Thing(const std::string& name, Vector3 at) {
        auto& object = engine::GameObject::Create(name);
        object.transform().setPosition(at);
        // The collider gives the entry its size and gives touches something to hit.
        object.AddComponent<engine::BoxCollider2D>().setSize({10.0f, 10.0f});
        return object;
    }
    std::shared_ptr<ObjectsBarItem> Add(const std::string& name, Vector3 at, bool onBar) {
        auto entry = std::make_shared<ObjectsBarItem>(Thing(name, at), *bar, false);
        bar->AddItem(entry, onBar);
        // Laying out moves the objects, and the physics sees moved transforms only after a sync.
        // Without both, a touch in the same frame could miss the entry.
        bar->LayoutItems(true);
        engine::Physics2D::SyncTransforms();
        return entry;
    }
    Vector2 OnScreen(const ObjectsBarItem& entry) const {
        // Entries on the bar and in the world are seen through different cameras, so the bar is
        // asked which one applies before converting to pixels.
        engine::Camera* camera = bar->CameraForItem(entry);
        const Vector3 p = camera->WorldToScreenPoint(entry.GetCurrentWorldPosition());
        return {p.x, p.y};
    }
    bool Dragging(const ObjectsBarItem& entry) const {
        for (const auto& e : bar->draggingItems)
            if (e.get() == &entry) return true;
        return false;
    }
    engine::ScriptedInput& script() { return game.engine().RequireModule<engine::InputModule>().scripted(); }

    engine_test::HeadlessEngine game;
    engine::LogCapture log;
    engine::Camera* mainCamera = nullptr;
    engine::GameObject* barObject = nullptr;
    ObjectsBar* bar = nullptr;
};

TEST_F(Bar, CellsAreSquareAndAnEmptyBarLaysOutATenthOfACell) {
    const float w = bar->OnBarItemWidth();
    ASSERT_GT(w, 0.0f);
    EXPECT_FLOAT_EQ(bar->OnBarItemHeight(), w);
    bar->LayoutItems(true);
    // The content is the cells plus a margin of 0.05 w at either end: no entries give 0.1 w, two
    // give 2.1 w.
    EXPECT_NEAR(bar->scrollContentView->rect().width, 0.1f * w, 1e-3f);
    Add("a", {0, 0, 0}, true);
    Add("b", {0, 0, 0}, true);
    EXPECT_NEAR(bar->scrollContentView->rect().width, 2.1f * w, 1e-3f);
    // The first cell's centre: a margin of 0.05 w and half a cell in, half a cell down.
    EXPECT_NEAR(bar->onBarItems[0]->targetPosition.x, 0.55f * w, 1e-3f);
    EXPECT_NEAR(bar->onBarItems[0]->targetPosition.y, -0.5f * w, 1e-3f);
    // One cell further along: 0.05 + 1 + 0.5 = 1.55.
    EXPECT_NEAR(bar->onBarItems[1]->targetPosition.x, 1.55f * w, 1e-3f);
}

TEST_F(Bar, AnEntryOnTheBarFitsNinetyPercentOfTheCellWidthAndEightyOfItsHeight) {
    auto entry = Add("a", {0, 0, 0}, true);
    // The larger of the two ratios has to be 1, so the entry fills the tighter limit and stays
    // within the other. For a square thing that is the height: at 0.8 w a side it takes 0.8 / 0.8
    // = 1 of the height allowed and 0.8 / 0.9, about 0.89, of the width.
    const Vector3 size = entry->GetCurrentSize();
    // Bar camera units are screen pixels.
    EXPECT_NEAR(std::max(size.x / (0.9f * bar->OnBarItemWidth()), size.y / (0.8f * bar->OnBarItemHeight())),
                1.0f, 1e-3f);
    // Back in the world the entry has its natural scale again.
    entry->MovePositionOnBar(false);
    EXPECT_EQ(entry->targetScale, Vector3(1.0f));
}

TEST_F(Bar, ATouchOnTheVisibleStripNeverTakesAWorldObjectUnderIt) {
    // World y -45 is 30 pixels up the screen, inside the strip.
    auto under = Add("under", {0, -45, 0}, false);
    auto above = Add("above", {0, 20, 0}, false);
    const Vector2 underStrip = OnScreen(*under);
    ASSERT_TRUE(bar->ScreenPointOnBar(underStrip));
    bar->HandleTouch(TouchPhase::Began, 1, underStrip);
    // The strip swallows the touch even though none of its own entries lies there.
    EXPECT_TRUE(bar->draggingItems.empty());
    bar->HandleTouch(TouchPhase::Began, 2, OnScreen(*above));
    EXPECT_TRUE(Dragging(*above));
    // An entry in the world moves with the finger from the start, whereas one on the bar waits for
    // its first move to show a direction.
    EXPECT_TRUE(above->isMovingWithTouch);
    bar->HandleTouch(TouchPhase::Ended, 2, OnScreen(*above));
    // With the strip hidden the same touch reaches the object.
    bar->ShowBarWithoutAnimation(false);
    // A new touch at the very pixel that was refused before, so only the strip's visibility makes
    // the difference.
    bar->HandleTouch(TouchPhase::Began, 3, underStrip);
    EXPECT_TRUE(Dragging(*under));
}

// The moves are given in cell widths, which keeps the cases valid whatever size the cells come out
// at. The three flags are what must hold after that single move.
struct FirstMove {
    float dxCells, dyCells;
    bool stillTracking, lifted, scrollIgnoresTouch;
};

class BarFirstMove : public Bar, public ::testing::WithParamInterface<FirstMove> {};

TEST_P(BarFirstMove, SidewaysReleasesTheEntryToTheScrollingAndUpwardLiftsIt) {
    const FirstMove c = GetParam();
    auto entry = Add("a", {0, 0, 0}, true);
    const Vector2 down = OnScreen(*entry);
    bar->HandleTouch(TouchPhase::Began, 4, down);
    ASSERT_TRUE(Dragging(*entry));
    // At this point the entry is tracked but not yet lifted, as the touch may still turn out to be
    // a scroll.
    EXPECT_FALSE(entry->isMovingWithTouch);
    const float w = bar->OnBarItemWidth();
    bar->HandleTouch(TouchPhase::Moved, 4, down + Vector2(c.dxCells * w, c.dyCells * w));
    EXPECT_EQ(entry->isTrackingTouch, c.stillTracking);
    EXPECT_EQ(Dragging(*entry), c.stillTracking);
    EXPECT_EQ(entry->isMovingWithTouch, c.lifted);
    // A lifted entry's touch must be on the scroll rect's list of ended drags, or the strip would
    // scroll along with the entry. A sideways touch must stay off it so that scrolling can go on.
    const auto& ignored = bar->scrollRect->terminatedDragTouchIDs;
    EXPECT_EQ(std::find(ignored.begin(), ignored.end(), 4) != ignored.end(), c.scrollIgnoresTouch);
    // Lifting alone does not take an entry off the bar: even 0.2 of a cell up, the finger is still
    // over the strip.
    EXPECT_TRUE(entry->isInBar);
}

// The cases close in on the limits from both sides: 0.14 of a cell decides nothing in either
// direction and 0.16 does. Sideways ends the tracking, upward keeps it and lifts.
INSTANTIATE_TEST_SUITE_P(Thresholds, BarFirstMove,
                         ::testing::Values(FirstMove{0.14f, 0.0f, true, false, false},
                                           FirstMove{0.16f, 0.0f, false, false, false},
                                           FirstMove{0.0f, 0.14f, true, false, false},
                                           FirstMove{0.0f, 0.16f, true, true, true},
                                           // Both at once: the upward test comes first.
                                           FirstMove{0.2f, 0.2f, true, true, true}));

TEST_F(Bar, AnEntryThatCannotGoOnTheBarShowsTheMarkAndStaysInTheWorld) {
    auto entry = Add("fixed", {0, 20, 0}, false);
    entry->cannotPlaceOnBar = true;
    engine::GameObject& mark = bar->cannotPlaceOnBarObject->gameObject();
    EXPECT_FALSE(mark.activeSelf());
    bar->HandleTouch(TouchPhase::Began, 5, OnScreen(*entry));
    ASSERT_TRUE(Dragging(*entry));
    // Pixel y 30 is on the strip and y 300 is the middle of the screen. The mark has to follow the
    // finger in and out, not just appear once.
    bar->HandleTouch(TouchPhase::Moved, 5, {400.0f, 30.0f});
    EXPECT_TRUE(mark.activeSelf());
    EXPECT_FALSE(entry->isInBar);
    bar->HandleTouch(TouchPhase::Moved, 5, {400.0f, 300.0f});
    EXPECT_FALSE(mark.activeSelf());
    bar->HandleTouch(TouchPhase::Moved, 5, {400.0f, 30.0f});
    EXPECT_TRUE(mark.activeSelf());
    // Letting go over the strip is the critical moment: the mark goes away and the entry is still
    // refused.
    bar->HandleTouch(TouchPhase::Ended, 5, {400.0f, 30.0f});
    EXPECT_FALSE(mark.activeSelf());
    EXPECT_FALSE(entry->isInBar);
    EXPECT_TRUE(bar->onBarItems.empty());
}

TEST_F(Bar, AWorldEntryDraggedOntoTheStripJoinsTheBarAndLeavesItAgain) {
    auto entry = Add("ball", {0, 20, 0}, false);
    bar->HandleTouch(TouchPhase::Began, 6, OnScreen(*entry));
    // Joining happens during the move, before the release: the entry changes lists and gets the
    // bar's parent at once.
    bar->HandleTouch(TouchPhase::Moved, 6, {400.0f, 30.0f});
    EXPECT_TRUE(entry->isInBar);
    ASSERT_EQ(bar->onBarItems.size(), 1u);
    EXPECT_TRUE(bar->notOnBarItems.empty());
    EXPECT_EQ(entry->item->transform().parent(), bar->ParentForOnBarItem());
    bar->HandleTouch(TouchPhase::Moved, 6, {400.0f, 300.0f});
    EXPECT_FALSE(entry->isInBar);
    // Things are created without a parent, so leaving the bar brings the entry back to none.
    EXPECT_EQ(entry->item->transform().parent(), nullptr);
    // Released in the world, it stays where it was let go: the middle of the screen.
    bar->HandleTouch(TouchPhase::Ended, 6, {400.0f, 300.0f});
    // The touch began on the entry's centre, so there is no grab offset and screen (400, 300)
    // becomes world (0, 0). Half a unit of tolerance is 3 pixels.
    EXPECT_NEAR(entry->GetCurrentWorldPosition().x, 0.0f, 0.5f);
    EXPECT_NEAR(entry->GetCurrentWorldPosition().y, 0.0f, 0.5f);
    EXPECT_FALSE(entry->isTrackingTouch);
}

TEST_F(Bar, DraggingAlongTheStripReordersTheBar) {
    auto a = Add("a", {0, 0, 0}, true);
    auto b = Add("b", {0, 0, 0}, true);
    auto c = Add("c", {0, 0, 0}, true);
    const Vector2 down = OnScreen(*b);
    const float w = bar->OnBarItemWidth();
    bar->HandleTouch(TouchPhase::Began, 7, down);
    // The entry is lifted first, with 0.2 of a cell upward. A sideways first move would hand the
    // touch to the scrolling and nothing could be reordered.
    bar->HandleTouch(TouchPhase::Moved, 7, down + Vector2(0.0f, 0.2f * w));
    ASSERT_TRUE(b->isMovingWithTouch);
    ASSERT_TRUE(b->isInBar);
    // Left of the first cell: index 0.
    bar->HandleTouch(TouchPhase::Moved, 7, {2.0f, down.y + 0.2f * w});
    EXPECT_EQ(bar->onBarItems[0], b);
    EXPECT_EQ(bar->onBarItems[1], a);
    // Beyond the last cell: appended.
    bar->HandleTouch(TouchPhase::Moved, 7, {790.0f, down.y + 0.2f * w});
    EXPECT_EQ(bar->onBarItems[0], a);
    EXPECT_EQ(bar->onBarItems[1], c);
    EXPECT_EQ(bar->onBarItems[2], b);
}

// The engine's input lets a button change once per frame, so a press and a release written into one
// frame arrive in two.
TEST_F(Bar, AMouseClickIsBeganMovedEnded) {
    std::vector<std::string> steps;
    auto entry = std::make_shared<RecordingEntry>(Thing("a", {0, 0, 0}), *bar, steps);
    bar->AddItem(entry, true);
    bar->LayoutItems(true);
    engine::Physics2D::SyncTransforms();
    const Vector2 at = OnScreen(*entry);
    // This goes through the engine's input and not through HandleTouch, so the bar has to pick the
    // mouse up in its own frame.
    script().MouseDown(0, at).MouseUp(0, at);
    game.Step();
    // The frame of the press gives both a begin and a move. That move covers no distance, so it
    // neither lifts the entry nor starts a scroll.
    EXPECT_EQ(steps, (std::vector<std::string>{"began", "moved"}));
    game.Step();
    EXPECT_EQ(steps, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_TRUE(bar->draggingItems.empty());
}

TEST_F(Bar, TheStripHidesOnlyAfterMoreThanAFiftiethOfASecondOfPushingAndComesBackAboveFiveUnits) {
    auto& view = mainCamera->gameObject().AddComponent<TouchCamera>();
    game.Step();
    // With the component off, its own update leaves the camera alone and the test decides the
    // position. The limits are therefore worked out by an explicit call.
    view.setEnabled(false);
    view.CalculateCameraLimits();
    bar->setTouchCamera(&view);
    const float bottom = view.limitsBottomLeft.y;
    mainCamera->transform().setPosition({0.0f, bottom, -10.0f});
    // Each frame asks for a view 3 units below the limit and then lets 1/64 s pass. That fraction
    // is exact in binary, so the summed times carry no rounding error near the limit.
    auto push = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            view.ClampPosition({0.0f, bottom - 3.0f, -10.0f});
            game.Step(1, 1.0f / 64.0f);
        }
    };
    push(3);  // 0.046875 s
    EXPECT_EQ(bar->scrollViewTargetYOffset, 0.0f);
    // The fourth frame takes the pushing past the limit, which lies between the two times.
    push(1);  // 0.0625 s
    EXPECT_EQ(bar->scrollViewTargetYOffset, bar->BarOffscreenYOffset());
    // Touches are refused as soon as the target changes, without waiting for the strip to slide
    // out.
    EXPECT_FALSE(bar->BarInteractable());
    // Exactly 5 units above the bottom limit is not enough to bring the strip back; 5.5 is.
    mainCamera->transform().setPosition({0.0f, bottom + 5.0f, -10.0f});
    game.Step();
    EXPECT_EQ(bar->scrollViewTargetYOffset, bar->BarOffscreenYOffset());
    mainCamera->transform().setPosition({0.0f, bottom + 5.5f, -10.0f});
    game.Step();
    EXPECT_EQ(bar->scrollViewTargetYOffset, 0.0f);
    // The strip eases back into place.
    game.Step(60);
    EXPECT_NEAR(bar->scrollView->offsetMin().y, 0.0f, 0.01f);
}

TEST_F(Bar, BookkeepingMistakesAreLoggedAndChangeNothing) {
    auto entry = Add("a", {0, 20, 0}, false);
    // The same entry a second time: it must not appear twice in either list.
    bar->AddItem(entry, false);
    EXPECT_TRUE(log.Contains("Attempted to add object bar item that already exists in allItems!"));
    EXPECT_EQ(bar->allItems.size(), 1u);
    EXPECT_EQ(bar->notOnBarItems.size(), 1u);
    // No touch ever began on this entry, so there is no drag to continue and the call reports
    // false.
    EXPECT_FALSE(bar->ContinueDragWithTouchID(1, *entry, {0, 0}));
    EXPECT_TRUE(log.Contains("Item in ContinueDrag has not been added with BeginDrag."));
    // Neither colliders nor a renderer: the size falls back to one by one.
    auto& bare = engine::GameObject::Create("bare");
    ObjectsBarItem empty(bare, *bar, false);
    EXPECT_TRUE(log.Contains("ObjectsBarItem must have a renderer or collider to determine its size!"));
    EXPECT_EQ(empty.GetCurrentSize(), Vector3(1.0f, 1.0f, 0.0f));
    // An inactive object keeps its previous target scale.
    entry->targetScale = Vector3(3.0f);
    entry->item->SetActive(false);
    EXPECT_EQ(entry->CalculateTargetScale(true), Vector3(3.0f));
}

}  // namespace
