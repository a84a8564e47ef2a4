/*
 * Checks how TouchHandler turns the raw course of a pointer into down, move, long press, up, tap
 * and cancel notices for its listeners. Some tests go the whole way from scripted input through
 * the dispatcher; others call HandleTouchDown directly, to use chosen pointer ids or to create
 * states that input alone would not give. Time passes only through Step and Advance, so durations
 * can be checked to the frame. Events leaves out the moves, because a held finger produces one in
 * every frame.
 */
#include <gtest/gtest.h>

#include "base/shell/constants/global_values.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "touch_scene.h"

namespace {

using touch_test::RecordingListener;
using StringList = std::vector<std::string>;

class TouchHandlerTest : public touch_test::TouchScene {};

TEST_F(TouchHandlerTest, LongPressComesInTheFirstFrameAfterItsTime) {
    auto& box = Box("item", 0, 0);
    game.Step();
    script().TouchDown(0, {500, 500});
    game.Step();
    auto& heard = Heard(box);
    ASSERT_EQ(heard.Events(), StringList{"down"});
    const double downTime = heard.heard[0].time;

    // Half a second is 30 frames of 1/60 s, enough to pass the 0.45 s a long press needs.
    game.Advance(0.5);
    ASSERT_EQ(heard.Count("long"), 1);
    const double longTime = [&] {
        for (const auto& h : heard.heard)
            if (h.event == "long") return h.time;
        return 0.0;
    }();
    EXPECT_GT(longTime - downTime, 0.45);
    // One frame before the notice, the holding time was still within 0.45 s, so the notice came in
    // the first frame that could give it. The small margin absorbs rounding in the summed time.
    EXPECT_LE(longTime - 1.0 / 60.0 - downTime, 0.45 + 1e-6);
    EXPECT_GE(heard.Count("move"), 29) << "a held finger gets a move notice every frame";

    script().TouchUp(0);
    game.Step();
    // The touch lasts about 0.52 s without moving, which is short enough for a tap, so it is the
    // long press alone that rules the tap out.
    EXPECT_EQ(heard.Events(), (StringList{"down", "long", "up"})) << "a long press is no tap";
}

TEST_F(TouchHandlerTest, DriftBeyondTheLimitRulesOutTheLongPressForGood) {
    auto& box = Box("item", 0, 0);
    game.Step();
    script().TouchDown(0, {500, 500});
    game.Step();
    script().TouchMove(0, {520, 500});  // 20 px, more than 0.05 inch at 160 dpi
    game.Step();
    // The finger returns to its starting point before the long press is due. Comparing just the
    // current distance would let the long press through, so the drift has to be remembered.
    script().TouchMove(0, {500, 500});
    game.Advance(1.0);
    EXPECT_EQ(Heard(box).Count("long"), 0);
}

struct TapCase {
    float seconds;
    float movedPixels;
    bool isTap;
};

class SingleTapTest : public TouchHandlerTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(SingleTapTest, TapNeedsAShortTouchThatStaysNear) {
    const TapCase c = GetParam();
    auto& box = Box("item", 0, 0);
    game.Step();
    // The box spans pixels 400 to 600, so starting at 450 keeps even the 120 pixel move, which
    // ends at 570, on the box.
    script().TouchDown(0, {450, 500});
    game.Step();
    script().TouchMove(0, {450 + c.movedPixels, 500});
    // The lift step below lasts one more frame of 1/60 s, which is taken off here so that the
    // whole touch lasts the given time.
    game.Advance(double(c.seconds) - 1.0 / 60.0);
    script().TouchUp(0);
    game.Step();
    EXPECT_EQ(Heard(box).Count("tap"), c.isTap ? 1 : 0);
    EXPECT_EQ(Heard(box).Count("up"), 1);
}

// The 100 pixel case shows that the distance limit is inclusive. At 0.7 s the touch is both too
// long for a tap and long enough for a long press.
INSTANTIATE_TEST_SUITE_P(Taps, SingleTapTest,
                         ::testing::Values(TapCase{0.3f, 80, true}, TapCase{0.3f, 120, false},
                                           TapCase{0.7f, 0, false}, TapCase{0.3f, 100, true}),
                         [](const ::testing::TestParamInfo<TapCase>& tap) {
                             return std::to_string(int(tap.param.seconds * 1000)) + "ms" +
                                    std::to_string(int(tap.param.movedPixels)) + "px";
                         });

// The boundaries of a long press and of a tap, in frames of 0.01 s: a long press needs more than
// 0.45 s of holding within 0.05 inch (8 pixels at 160 dpi); a tap lasts less than 0.6 s and moves
// at most 100 pixels. The long taps drift 20 pixels, so that no long press comes first.
struct TouchCourse {
    const char* name;
    int frames;  // from the touch-down to the frame that looks (the lift, for a tap)
    float movedPixels;
    bool lift;
    const char* event;  // the event in question
    int count;
};

class TouchBoundaryTest : public TouchHandlerTest, public ::testing::WithParamInterface<TouchCourse> {};

TEST_P(TouchBoundaryTest, TheTimesAndDistancesOfTheTouchRules) {
    const TouchCourse c = GetParam();
    constexpr float kFrame = 0.01f;
    auto& box = Box("item", 0, 0);
    game.Step(1, kFrame);
    script().TouchDown(0, {450, 500});
    game.Step(1, kFrame);
    if (c.movedPixels > 0) script().TouchMove(0, {450 + c.movedPixels, 500});
    // For a tap the last frame is left to the lift step, so 59 frames become 58 of holding and one
    // for the lift, 0.59 s in all.
    game.Step(c.lift ? c.frames - 1 : c.frames, kFrame);
    if (c.lift) {
        script().TouchUp(0);
        game.Step(1, kFrame);
    }
    EXPECT_EQ(Heard(box).Count(c.event), c.count);
}

// No case lies exactly on 45 or 60 frames, where rounding in the summed 0.01 s steps could decide
// the result.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, TouchBoundaryTest,
    ::testing::Values(TouchCourse{"HeldFor400msIsNoLongPress", 40, 0, false, "long", 0},
                      TouchCourse{"HeldFor460msIsALongPress", 46, 0, false, "long", 1},
                      TouchCourse{"HeldWithin8PixelsIsALongPress", 50, 8, false, "long", 1},
                      TouchCourse{"HeldBeyond8PixelsIsNoLongPress", 50, 9, false, "long", 0},
                      TouchCourse{"TapOf590msIsATap", 59, 20, true, "tap", 1},
                      TouchCourse{"TapOf610msIsNoTap", 61, 20, true, "tap", 0},
                      TouchCourse{"TapMoving100PixelsIsATap", 30, 100, true, "tap", 1},
                      TouchCourse{"TapMoving101PixelsIsNoTap", 30, 101, true, "tap", 0}),
    [](const ::testing::TestParamInfo<TouchCourse>& course) { return std::string(course.param.name); });

TEST_F(TouchHandlerTest, TheMouseIsFingerMinusOneOffMobile) {
    SetMobile(false);
    auto& box = Box("item", 0, 0);
    game.Step();
    script().MouseDown(0, {500, 500});
    game.Step();
    script().MouseUp(0, {510, 500});
    game.Step();
    auto& heard = Heard(box);
    // The up notice comes before the tap, so a listener sees the touch end before it learns what
    // it was.
    EXPECT_EQ(heard.Events(), (StringList{"down", "up", "tap"}));
    for (const auto& h : heard.heard) EXPECT_EQ(h.pointer, GlobalValues::mouseButtonID);
}

TEST_F(TouchHandlerTest, TrackedMouseWithoutButtonOrReleaseIsCancelled) {
    SetMobile(false);
    auto& box = Box("item", 0, 0);
    game.Step();
    // The handler is told of a press that the scripted mouse never made. The next step finds
    // neither a held button nor a release for it, and cancels the touch so that it does not stay
    // tracked forever.
    box.GetComponent<TouchHandler>()->HandleTouchDown(GlobalValues::mouseButtonID, {500, 500},
                                                      box.GetComponent<engine::Collider2D>());
    game.Step();
    EXPECT_EQ(Heard(box).Events(), (StringList{"down", "cancel"}));
}

TEST_F(TouchHandlerTest, CancelAllTouchesGoesInTouchDownOrder) {
    auto& box = Box("item", 0, 0);
    game.Step();
    auto& handler = *box.GetComponent<TouchHandler>();
    // The ids are out of numerical order on purpose: a handler that kept its touches sorted by id
    // would cancel 2 before 4.
    for (int finger : {4, 2, 7}) handler.HandleTouchDown(finger, {500, 500}, nullptr);
    handler.CancelAllTouches();
    std::vector<int> cancelled;
    for (const auto& h : Heard(box).heard)
        if (h.event == "cancel") cancelled.push_back(h.pointer);
    EXPECT_EQ(cancelled, (std::vector<int>{4, 2, 7}));
    EXPECT_FALSE(handler.HasTouches());
}

TEST_F(TouchHandlerTest, DuplicatesAreLoggedAndIgnored) {
    auto& box = Box("item", 0, 0);
    game.Step();
    auto& handler = *box.GetComponent<TouchHandler>();
    engine::LogCapture log;
    // Box has already registered this listener. Were it stored twice, the single accepted
    // touch-down would be counted as two.
    handler.AddListener(Heard(box));
    handler.HandleTouchDown(1, {500, 500}, nullptr);
    handler.HandleTouchDown(1, {500, 500}, nullptr);
    EXPECT_TRUE(
        log.Contains("Tried adding the same listener more than once without a call to RemoveListener."));
    EXPECT_TRUE(log.Contains("Multiple touch down events for pointer 1"));
    EXPECT_EQ(Heard(box).Count("down"), 1);
}

TEST_F(TouchHandlerTest, ZeroDpiMeansAnyMovementStopsTheLongPress) {
    // The dpi is set before the box is made, so the handler sees 0 whenever it works out its
    // threshold: 0.05 inch * 0 dpi is 0 pixels, and a move of 1 pixel is already too far.
    engine::Screen::SetDpi(0);
    auto& box = Box("item", 0, 0);
    game.Step();
    script().TouchDown(0, {500, 500});
    game.Step();
    script().TouchMove(0, {501, 500});
    game.Advance(1.0);
    EXPECT_EQ(box.GetComponent<TouchHandler>()->longPressSqrMovementThreshold(), 0.0f);
    EXPECT_EQ(Heard(box).Count("long"), 0);
}

// A listener that, on touch-down, removes another, adds a third and cancels the touch.
TEST_F(TouchHandlerTest, ListenersMayChangeTheListWhileAnEventIsDelivered) {
    auto& box = Box("item", 0, 0);
    auto& handler = *box.GetComponent<TouchHandler>();
    auto& second = box.AddComponent<RecordingListener>();
    auto& third = box.AddComponent<RecordingListener>();
    handler.AddListener(second);
    Heard(box).onEvent = [&](const std::string& event, TouchHandler::TouchInfo& touch) {
        // CancelTouch makes this callback run again with "cancel" while the down is still being
        // delivered. Returning early keeps the list changes and the cancelling to the first call.
        if (event != "down") return;
        handler.RemoveListener(second);
        handler.AddListener(third);
        handler.CancelTouch(touch);
    };
    game.Step();
    handler.HandleTouchDown(3, {500, 500}, nullptr);
    EXPECT_EQ(Heard(box).Events(), (StringList{"down", "cancel"}));
    // It was removed before its turn came, so it must not hear even the down that was already
    // under way.
    EXPECT_TRUE(second.heard.empty());
    EXPECT_EQ(third.Events(), StringList{"cancel"}) << "added during the down, it hears the cancel";
}

TEST_F(TouchHandlerTest, DestroyedListenerIsDroppedAndDestroyedHandlerLeavesTheDispatcher) {
    auto& box = Box("item", 0, 0);
    auto& other = engine::GameObject::Create("other");
    // The listener lives on another object, so it can be destroyed while the handler still has it
    // registered. The reference is dead after that and is not read again.
    auto& gone = other.AddComponent<RecordingListener>();
    box.GetComponent<TouchHandler>()->AddListener(gone);
    game.Step();
    EXPECT_EQ(Dispatcher().touchHandlerCount(), 1);
    engine::Destroy(other);
    game.Step();
    script().TouchDown(0, {500, 500});
    game.Step();
    // The down reaches the remaining listener, which shows that the destroyed one does not break
    // the delivery.
    EXPECT_EQ(Heard(box).Count("down"), 1);

    engine::Destroy(box);
    // The finger is still held when the box goes, so the handler leaves the dispatcher in the
    // middle of a touch.
    game.Step();
    EXPECT_EQ(Dispatcher().touchHandlerCount(), 0);
}

}  // namespace
