/*
 * Queues scripted touches, mouse buttons, keys, text and focus changes, steps the headless engine,
 * and reads back what Input reports for that frame. Queued events have no effect until a step
 * plays them, so the queries come after it. The screen tests need no running game: they work on
 * static screen state, which they reset so that one test's size does not leak into the next.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/input/screen.h"
#include "engine/render/render_device.h"
#include "engine_test/headless_engine.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

class InputTest : public engine_test::EngineTest {
protected:
    // The script belongs to the input module of the running engine. Its calls can be chained, and
    // what they queue is played by the following steps.
    engine::ScriptedInput& script() { return game.engine().RequireModule<engine::InputModule>().scripted(); }
};

TEST_F(InputTest, TouchGoesThroughItsPhasesFrameByFrame) {
    script().TouchDown(3, {10, 20});
    game.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // GetTouch takes a place in the list of current touches, not a finger id, so finger 3 is found
    // at index 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    // Nothing is queued for this frame, so a finger that is still down becomes Stationary.
    game.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    script().TouchMove(3, {15, 26});
    game.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the previous position: (15 - 10, 26 - 20) = (5, 6).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 6));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(15, 26));

    script().TouchUp(3);
    game.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays in the list for the frame in which it ends and is dropped in the next
    // one.
    game.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, PressAndReleaseQueuedTogetherAreSeenInTwoFrames) {
    // The release of a finger or button pressed in the same frame is held over to the next frame.
    // Otherwise game code that polls once per frame could miss a quick tap or click.
    script().TouchDown(0, {5, 5}).TouchUp(0).MouseDown(1, {1, 1}).MouseUp(1, {1, 1});
    game.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
    game.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, FramesWrittenAheadArePlayedOneByOne) {
    // The two frame marks put the press in the first frame, nothing in the second and the release
    // in the third.
    script().MouseDown(0, {100, 50}).NextFrame().NextFrame().MouseUp(0, {120, 60});
    game.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 50));
    game.Step();
    // The down query is true only in the frame of the press, while the held query stays true until
    // the release.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    game.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(120, 60));
}

TEST_F(InputTest, OutOfRangeIdsAndKeysAreIgnored) {
    engine::LogCapture log;
    // Three kinds of bad input: a finger id below zero, a mouse button beyond the supported ones,
    // and Count, which marks the end of the key codes and is not a key. Queries with the same bad
    // values must return false as well.
    script().TouchDown(-1, {5, 5}).MouseDown(7, {5, 5}).KeyDown(KeyCode::Count);
    game.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonDown(7));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Count));
    EXPECT_FALSE(Input::GetKey(KeyCode::Count));
    EXPECT_TRUE(log.Contains("negative finger id"));
}

TEST_F(InputTest, FirstFingerDrivesTheMouseButton) {
    script().TouchDown(0, {30, 40}).TouchDown(1, {200, 200});
    game.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The pointer follows the first finger at (30, 40); the second one at (200, 200) does not pull
    // it away.
    EXPECT_EQ(Input::mousePosition(), Vector2(30, 40));
    // Lifting the second finger must leave the button held, since only the first finger drives it.
    script().TouchUp(1);
    game.Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    script().TouchUp(0);
    game.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, BackKeyIsPressedForOneFrame) {
    // One call queues both press and release. They are seen in separate frames: down in the first,
    // up in the second, and no longer held by the third.
    script().KeyPress(KeyCode::Escape);
    game.Step();
    EXPECT_TRUE(Input::backKeyPressed());
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    game.Step();
    EXPECT_FALSE(Input::backKeyPressed());
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    game.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, TypedTextArrivesOnlyWhileTextInputIsOn) {
    game.engine().RequireModule<engine::InputModule>();
    script().Type("ab");
    game.Step();
    // Text typed while text input is off is thrown away, not stored: "ab" does not turn up after
    // input is started either.
    EXPECT_EQ(Input::inputString(), "");
    Input::StartTextInput();
    script().Type("ä").Type("x");
    game.Step();
    // Text typed within one frame is joined in order, and a character of more than one byte comes
    // through whole. The string lasts for that frame only.
    EXPECT_EQ(Input::inputString(), "äx");
    game.Step();
    EXPECT_EQ(Input::inputString(), "");
    Input::StopTextInput();
}

TEST_F(InputTest, QuickSecondTapNearbyCountsTwo) {
    // The second touch lands 5 across and 2 down or up from the first and only two frames after
    // it, so it counts as the second tap of a pair.
    script().TouchDown(0, {50, 50}).NextFrame().TouchUp(0).NextFrame().TouchDown(0, {55, 52});
    game.Step(3);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    script().TouchUp(0);
    game.Step();
    // The long pause breaks the series, so a touch at the very same spot starts again at 1.
    game.Advance(1.0);
    script().TouchDown(0, {55, 52});
    game.Step();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

// Keeps every focus message in order, so a test can check how many arrived as well as their
// values.
struct FocusListener : engine::Component {
    std::vector<bool> seen;
    void OnApplicationFocus(bool focused) override { seen.push_back(focused); }
};

TEST_F(InputTest, LosingFocusTellsComponentsAndCancelsTouches) {
    auto& go = engine::GameObject::Create("Listener");
    auto& listener = go.AddComponent<FocusListener>();
    script().TouchDown(0, {1, 1});
    game.Step();
    script().Focus(false);
    game.Step();
    // The braces make a list with the single element false, so exactly one message is expected and
    // none for the focus held at the start.
    EXPECT_EQ(listener.seen, std::vector<bool>{false});
    // The finger never lifted, so its touch is reported as Canceled, which lets a game tell it
    // from a finished tap.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST(ScreenTest, ResizeTellsListenersAndOrientationFollowsTheAspect) {
    engine::Screen::Reset();
    int calls = 0;
    int token = engine::Screen::AddResizeListener([&](int w, int h) {
        ++calls;
        EXPECT_EQ(w, 1920);
        EXPECT_EQ(h, 1080);
    });
    EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::Portrait);
    engine::Screen::SetResolution(1920, 1080);
    // Setting the size already in force is not a change, so the listener is not called a second
    // time.
    engine::Screen::SetResolution(1920, 1080);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
    // The listener captures a local counter by reference and must be removed before that counter
    // goes out of scope.
    engine::Screen::RemoveResizeListener(token);
    engine::Screen::Reset();
}

// A desktop has no device to turn: a portrait request stands the surface on its side and a
// landscape request lays it down again; a request the surface already meets changes nothing.
struct TurnCase {
    int width, height;
    engine::ScreenOrientation asked;
    int expectedWidth, expectedHeight;
};

TEST(ScreenTest, AnOrientationRequestTurnsTheSurfaceWhenItFacesTheOtherWay) {
    const TurnCase cases[] = {
        {1280, 720, engine::ScreenOrientation::Portrait, 720, 1280},
        {1280, 720, engine::ScreenOrientation::PortraitUpsideDown, 720, 1280},
        {720, 1280, engine::ScreenOrientation::Portrait, 720, 1280},
        {720, 1280, engine::ScreenOrientation::LandscapeLeft, 1280, 720},
        {1280, 720, engine::ScreenOrientation::LandscapeLeft, 1280, 720},
        {800, 800, engine::ScreenOrientation::Portrait, 800, 800},
    };
    for (const TurnCase& c : cases) {
        engine::Screen::Reset();
        engine::Screen::SetResolution(c.width, c.height);
        int heard = 0;
        // The listener is added after the starting size is set, so it counts only what the
        // orientation request causes.
        const int token = engine::Screen::AddResizeListener([&](int, int) { ++heard; });
        engine::Screen::SetOrientation(c.asked);
        EXPECT_EQ(engine::Screen::width(), c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(engine::Screen::height(), c.expectedHeight) << c.width << "x" << c.height;
        // The requested orientation is reported back even where the size cannot show it, as for
        // upside-down portrait or the 800 by 800 square.
        EXPECT_EQ(engine::Screen::orientation(), c.asked);
        // In these cases the width differs from the expected one exactly when the sides are
        // swapped: 1280 by 720 asked for portrait is heard once, asked for landscape not at all.
        EXPECT_EQ(heard, c.width != c.expectedWidth ? 1 : 0) << "listeners hear a turn";
        engine::Screen::RemoveResizeListener(token);
    }
    engine::Screen::Reset();
}

TEST(ScreenTest, TheHeadlessSurfaceTurnsWithTheScreen) {
    // Remembers whether this test opened the device, so that at the end it closes only its own and
    // leaves one that was already open.
    const bool opened = !engine::RenderDevice::IsOpen();
    if (opened && !engine::RenderDevice::OpenHeadless(1280, 720)) GTEST_SKIP() << "no headless renderer here";
    // A device that was already open may have another size, so device and screen are both brought
    // to 1280 by 720 before the turn.
    engine::RenderDevice::Resize(1280, 720);
    engine::Screen::SetResolution(1280, 720);
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    EXPECT_EQ(engine::RenderDevice::width(), 720);
    EXPECT_EQ(engine::RenderDevice::height(), 1280);
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(engine::RenderDevice::width(), 1280);
    EXPECT_EQ(engine::RenderDevice::height(), 720);
    engine::Screen::Reset();
    if (opened) engine::RenderDevice::Close();
}

}  // namespace
