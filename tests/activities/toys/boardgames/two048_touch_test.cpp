// The player's swipes on the 2048 board: the threshold of 0.065 of the view's width, vertical on
// equal sides, one slide per swipe, a swipe during a slide sliding later in the same touch, and
// the freeze set only by a slide that moved something.

#include <gtest/gtest.h>

#include "base/shell/input/camera_manager.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "two048_fixture.h"

namespace {

using Direction = Two048Item::SlideDirection;
using engine::Vector2;
using engine::Vector3;

// Adds a main camera of known pixel size to the board fixture, and helpers that play one finger
// with id 3 by calling the board's touch handlers directly.
class Two048TouchTest : public Two048Test {
protected:
    void SetUp() override {
        // The threshold is a fraction of the camera's width in pixels: a view of 1280 x 720.
        if (!engine::RenderDevice::IsOpen()) {
            ASSERT_TRUE(engine::RenderDevice::OpenHeadless(1280, 720));
        }
        // Needed even when the device is already open, since it may have been left at another size
        // and the swipe distances below assume 1280 pixels.
        engine::RenderDevice::Resize(1280, 720);
        auto& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.setTag("MainCamera");
        cameraObject.transform().setPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->orthographicSize = 40;
        cameraObject.AddComponent<CameraManager>();
        // The camera and its manager are in place before the board is built; TearDown goes the
        // other way round and resets the manager last.
        Two048Test::SetUp();
    }
    void TearDown() override {
        Two048Test::TearDown();
        CameraManager::Reset();
    }
    Vector2 Centre() const {
        const Vector3 p = camera->WorldToScreenPoint(board->PlayAreaCenterPosition());
        return {p.x, p.y};
    }
    TouchHandler::TouchInfo Down(Vector2 at) {
        TouchHandler::TouchInfo info(3, at, engine::TouchPhase::Began, &board->gameObject(),
                                     TouchHandler::TouchType::PlaygroundItem, nullptr);
        info.touchPosition = at;
        board->HandleTouchDown(info);
        return info;
    }
    void MoveBy(TouchHandler::TouchInfo& info, Vector2 by) {
        // The offset counts from where the finger went down, not from the last move, so repeated
        // calls do not add up.
        info.touchPosition = info.touchDownPosition + by;
        info.touchPhase = engine::TouchPhase::Moved;
        board->HandleTouchMove(info);
    }
    // Where the lone tile of the middle of the board went.
    Direction WhereTheTileWent() const {
        // Works for a tile that started at (1, 1), and has to be asked before Settle: the new tile
        // could land in one of these four cells and be taken for the moved one.
        if (board->EntryAtIndex(0, 1)) return Direction::Left;
        if (board->EntryAtIndex(3, 1)) return Direction::Right;
        if (board->EntryAtIndex(1, 0)) return Direction::Up;
        if (board->EntryAtIndex(1, 3)) return Direction::Down;
        return Direction::None;
    }
    engine::Camera* camera = nullptr;
};

TEST_F(Two048TouchTest, ASwipeBeyondTheThresholdSlidesOnceAndEqualSidesCountAsVertical) {
    ASSERT_EQ(camera->pixelWidth(), 1280);
    // 1280 * 0.065 = 83.2 pixels, so 85 is just over the threshold and 82 just under it.
    const float t = 1280 * 0.065f;
    struct Case {
        Vector2 by;
        Direction expected;
    };
    // Whole pixels, so that equal sides stay equal after the touch's own arithmetic.
    const float over = 85, under = 82, diagonal = 88;
    ASSERT_GT(over, t);
    ASSERT_LT(under, t);
    const Case cases[] = {
        {{-over, 0}, Direction::Left},
        {{over, 0}, Direction::Right},
        {{0, over}, Direction::Up},
        {{0, -over}, Direction::Down},
        {{under, 0}, Direction::None},
        {{0, -under}, Direction::None},
        {{diagonal, diagonal}, Direction::Up},
        {{-diagonal, -diagonal}, Direction::Down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.by.x) + " " + std::to_string(c.by.y));
        Lay({{0, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
        // Clears the freeze set by the case before, which would otherwise make the CanAmoebaSlide
        // check fail for swipes that are too short.
        board->userInteractionFreezeTime = engine::DateTime::MinValue();
        TouchHandler::TouchInfo info = Down(Centre());
        ASSERT_EQ(board->slideTouchId, 3);
        MoveBy(info, c.by);
        EXPECT_EQ(WhereTheTileWent(), c.expected);
        EXPECT_EQ(board->CanAmoebaSlide(), c.expected == Direction::None) << "a slide freezes the amoebas";
        // The same swipe going on does not slide again.
        Settle();
        // Taken after the slide has settled, so its new tile is included and a second slide would
        // show up as one more.
        const int tiles = TileCount();
        MoveBy(info, c.by * 2.0f);
        Settle();
        // The short swipes are left out: doubled, 82 becomes 164 and passes the threshold, so for
        // them this second move is a first slide.
        if (c.expected != Direction::None) {
            EXPECT_EQ(TileCount(), tiles);
        }
        board->HandleTouchUp(info);
        // -100 is the id held while no touch is being followed.
        EXPECT_EQ(board->slideTouchId, -100);
    }
}

TEST_F(Two048TouchTest, ASwipeDuringASlideSlidesLaterInTheSameTouch) {
    Lay({{0, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    ASSERT_TRUE(board->BeginSlide(Direction::Up));  // the tile is still moving
    const float t = float(camera->pixelWidth()) * 0.065f;
    TouchHandler::TouchInfo info = Down(Centre());
    // Ten pixels past the threshold, so the distance cannot be the reason for the refusal.
    MoveBy(info, {0, -(t + 10)});
    EXPECT_EQ(board->slideTouchId, 3) << "refused while tiles move: the touch keeps trying";
    Settle();
    MoveBy(info, {0, -(t + 20)});
    // A slide that starts lets go of the touch at once, without waiting for the finger to lift.
    EXPECT_EQ(board->slideTouchId, -100);
    // The new tile of the first slide may stand in this column too; the bottom cell is filled
    // either way.
    EXPECT_NE(board->EntryAtIndex(1, 3), nullptr) << "slid down once the tiles had stopped";
}

TEST_F(Two048TouchTest, ASwipeThatMovesNothingSetsNoFreezeAndATouchOutsideThePlayAreaNeverSlides) {
    // The tile already touches the left wall, so the swipe to the left is long enough but has
    // nothing to move.
    Lay({{0, 0, 0, 0}, {2, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    const float t = float(camera->pixelWidth()) * 0.065f;
    TouchHandler::TouchInfo info = Down(Centre());
    MoveBy(info, {-(t + 10), 0});
    EXPECT_TRUE(board->CanAmoebaSlide()) << "nothing moved, no freeze";
    board->HandleTouchUp(info);
    // This point, 26 units above the board's origin, must count as outside the play area, so the
    // touch is not taken up and the id stays at -100.
    const Vector3 strip = camera->WorldToScreenPoint(board->transform().TransformPoint({0, 26, 0}));
    TouchHandler::TouchInfo outside = Down({strip.x, strip.y});
    EXPECT_EQ(board->slideTouchId, -100);
    MoveBy(outside, {t + 10, 0});
    // No Settle is needed: a slide changes the grid at once, so a tile sent to the right would
    // already have left this cell.
    EXPECT_NE(board->EntryAtIndex(0, 1), nullptr);
}

}  // namespace
