// An amoeba drawing with a crayon in the drawing book: the crayon lost on the way (no painting) or
// while drawing (the page stored), the wait at the book that outlasts the eraser's sweep, and
// each leg of the drawing a new stroke in a new colour from where the tip is.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "activities/toys/activity/drawing/draw_behavior.h"
#include "drawing_fixture.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/playground/picked_up_items.h"

namespace {

using State = DrawBehavior::DrawState;
using engine::Vector3;

// Plays out whole drawing sessions with one amoeba, one crayon and one book, and checks the states
// passed through, the claims on both toys and the page left in the gallery. Begin hands the crayon
// to a session and runs the first frame, and StepUntil then advances the game to the state a test
// needs. DropCrayon takes the crayon away at that point, so the same loss can be compared before
// and during the drawing.
class DrawBehaviorTest : public drawing_test::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        book = &MakeBook({0, -20, 0});
        crayon = &MakeCrayon({12, 10, 0});
        amoeba = &MakeAmoebaAt({0, 15, 0});
        draw = &Get<DrawBehavior>(*amoeba);
    }
    void Begin(bool userInitiated = false) {
        RunAlone(Manager(*amoeba), *draw, std::make_shared<BehaviorSessionInfo>(userInitiated, crayon));
        game.Step();
    }
    // Frames of 1/30 s until `done` (bounded by `seconds`).
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        // The bound is game time: 20 seconds allow at most 600 frames. The condition is asked
        // before each frame, so one that already holds steps nothing, and once more at the end, so
        // success on the last frame counts.
        for (int i = 0; i < int(seconds * 30) && !done(); ++i) game.Step(1, 1.0f / 30);
        return done();
    }
    void DropCrayon() {
        auto* holds = amoeba->GetComponentInChildren<PickedUpItems>(false);
        // A failed ASSERT leaves only this helper; the calling test goes on with the crayon still
        // held.
        ASSERT_NE(holds, nullptr);
        holds->DropItem(crayon->rb.get());
        game.Step();
    }
    DrawingBookItem* book = nullptr;
    CrayonItem* crayon = nullptr;
    AmoebaMaker* amoeba = nullptr;
    DrawBehavior* draw = nullptr;
};

TEST_F(DrawBehaviorTest, WithACrayonAndABookTheAmoebaMayChooseToDrawAndUsesBoth) {
    EXPECT_EQ(draw->allCrayons.size(), 1u);
    EXPECT_EQ(draw->allBooks.size(), 1u);
    EXPECT_GT(draw->GetSelectionWeight(), 0.0f);
    Begin(true);
    ASSERT_TRUE(draw->IsRunning());
    EXPECT_EQ(draw->currentDrawState, State::MoveToCrayon);
    // Both toys are claimed from the start, while the amoeba is still on its way to the crayon and
    // far from using the book.
    EXPECT_TRUE(crayon->IsInUseByAmoeba(*amoeba));
    EXPECT_TRUE(book->IsInUseByAmoeba(*amoeba));
    // The run was started as the player's, which raises the good awards to 2.5 and leaves the bad
    // ones at 1.
    EXPECT_FLOAT_EQ(draw->awardUnitsPerSecondGoodMultiplier, 2.5f);
    EXPECT_FLOAT_EQ(draw->awardUnitsPerSecondBadMultiplier, 1.0f);
}

TEST_F(DrawBehaviorTest, ACrayonLostOnTheWayToTheBookEndsTheDrawingWithoutAPainting) {
    Begin();
    ASSERT_TRUE(StepUntil([&] { return draw->currentDrawState == State::MoveToBook; }, 20))
        << int(draw->currentDrawState);
    EXPECT_EQ(crayon->gameObject().layer(), engine::Layers::NameToLayer("Ignore Raycast"));
    ASSERT_TRUE(draw->IsRunning());
    DropCrayon();
    EXPECT_FALSE(draw->IsRunning());
    EXPECT_FALSE(crayon->IsInUseByAmoeba(*amoeba));
    EXPECT_FALSE(book->IsInUseByAmoeba(*amoeba));
    // The Draw state was not reached, so ending the run must not put a page into the gallery.
    EXPECT_TRUE(media->GetAllEntries().empty());
}

TEST_F(DrawBehaviorTest, TheWaitOutlastsTheSweepAndEachLegIsANewColourFromTheTip) {
    // An old drawing on the page, wiped before the amoeba draws.
    book->StartTouch(1, Vector3(0.5f, 0.5f, 0), false, false, nullptr);
    book->EndTouch(1, Vector3(0.0f));
    Begin();
    ASSERT_TRUE(StepUntil([&] { return draw->currentDrawState == State::WaitToDraw; }, 40))
        << int(draw->currentDrawState);
    EXPECT_TRUE(book->IsErasing());
    const double waitBegan = engine::Time::time();
    ASSERT_TRUE(StepUntil(
        [&] {
            // Checked inside the condition, so it is tested on every frame of the wait. A check
            // after the loop would miss a single frame in which drawing and erasing overlap.
            EXPECT_FALSE(book->IsErasing() && draw->currentDrawState == State::Draw);
            return draw->currentDrawState != State::WaitToDraw;
        },
        20));
    ASSERT_EQ(draw->currentDrawState, State::Draw);
    EXPECT_GE(engine::Time::time() - waitBegan, 0.5);
    EXPECT_FALSE(book->IsErasing());
    EXPECT_EQ(book->gameObject().layer(), engine::Layers::NameToLayer("InertNoPathFinder"));

    const DrawableCanvas::PenEntry* stroke = book->FindPenEntry(draw->drawTouchID);
    ASSERT_NE(stroke, nullptr);
    // The pen's width depends on the amoeba's mass, so the expected size is asked of the book and
    // not written as a number.
    EXPECT_FLOAT_EQ(stroke->size, book->GetPenSizeForMass(amoeba->GetRealWorldMass()));
    for (int leg = 0; leg < 3; ++leg) {
        game.Step(10, 1.0f / 30);
        // The entry is looked up again after each step, because a new leg begins a new stroke and
        // an older pointer may no longer be the current one.
        stroke = book->FindPenEntry(draw->drawTouchID);
        ASSERT_NE(stroke, nullptr) << leg;
        const engine::Color before = stroke->color;
        // The leg's time is up: the next leg starts where the tip is now.
        draw->drawToTargetRemain = 0;
        // Just one frame, so that the new stroke is seen before the tip moves on and draws a line.
        game.Step(1, 1.0f / 30);
        stroke = book->FindPenEntry(draw->drawTouchID);
        ASSERT_NE(stroke, nullptr);
        EXPECT_NE(stroke->color, before) << leg;
        // Equal positions show that the stroke begins as a point. Otherwise a line in the new
        // colour would join it to an earlier place.
        EXPECT_EQ(stroke->previousPos, stroke->currentPos) << leg;
        const Vector3 tip = book->WorldToDrawPoint(crayon->GetTipPosition());
        EXPECT_NEAR(stroke->currentPos.x, tip.x, 0.02f) << leg;
        EXPECT_NEAR(stroke->currentPos.y, tip.y, 0.02f) << leg;
        // The remainder was set to 0 above, so a value from 8.9 to 18 shows that this frame gave
        // the new leg a fresh time.
        EXPECT_GE(draw->drawToTargetRemain, 8.9f);
        EXPECT_LE(draw->drawToTargetRemain, 18.0f);
    }
}

TEST_F(DrawBehaviorTest, ACrayonLostWhileDrawingEndsTheDrawingAndStoresThePage) {
    Begin();
    ASSERT_TRUE(StepUntil([&] { return draw->currentDrawState == State::Draw; }, 40))
        << int(draw->currentDrawState);
    game.Step(5, 1.0f / 30);
    ASSERT_TRUE(draw->IsRunning());
    ASSERT_TRUE(draw->HoldsCrayon());
    DropCrayon();
    EXPECT_FALSE(draw->IsRunning());
    ASSERT_EQ(media->GetAllEntries().size(), 1u);
    EXPECT_EQ(media->GetAllEntries()[0]->amoebaGUIDs, std::vector<engine::Guid>{amoeba->guid});
    // While drawing, the book sits on the "InertNoPathFinder" layer. The end of the run has to put
    // back the layer it had before, even when the run ends by a loss.
    EXPECT_EQ(book->gameObject().layer(), book->originalLayer);
    EXPECT_FALSE(book->IsInUseByAmoeba(*amoeba));
}

TEST_F(DrawBehaviorTest, WithoutABookTheWeightIsZeroAndATapEndsTheDrawingAtOnce) {
    // The container is destroyed at once, and the frame after it lets the behaviour's list of
    // books catch up before the weight is read.
    engine::DestroyImmediate(book->container.get()->gameObject());
    game.Step();
    EXPECT_EQ(draw->GetSelectionWeight(), 0.0f);
    // The tap is accepted although the weight is zero: the weight does not stop a start by the
    // player, and the run ends itself within the next two frames.
    EXPECT_TRUE(crayon->ActivateBehavior(*amoeba, true));
    game.Step(2);
    EXPECT_FALSE(draw->IsRunning());
    EXPECT_FALSE(crayon->IsInUseByAmoeba(*amoeba));
}

}  // namespace
