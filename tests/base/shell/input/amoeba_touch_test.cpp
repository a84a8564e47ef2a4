/*
 * Checks which box AmoebaTouch gives a touch to and when it holds a touch back. Tests place boxes,
 * step the game once, script a finger or mouse at a pixel, step again and count what the listener
 * on each box wrote down. At 100 pixels per unit, pixel (500, 500) is the world origin, and a box
 * 2 units wide covers it while its centre is less than 1 unit away, so several boxes can lie under
 * one finger and the choosing rule decides. Dispatcher settings have to be in place before the
 * step that delivers the touch.
 */
#include <gtest/gtest.h>

#include "base/shell/constants/global_tags.h"
#include "base/shell/constants/global_values.h"
#include "base/shell/input/in_store_display_gate.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "touch_scene.h"

namespace {

class AmoebaTouchTest : public touch_test::TouchScene {
protected:
    // Steps once after the press and once after the lift, so that each is delivered in a frame of
    // its own. Finger 0 is up again on return, which lets a test call this repeatedly.
    void TouchAt(engine::Vector2 pixels) {
        script().TouchDown(0, pixels);
        game.Step();
        script().TouchUp(0);
        game.Step();
    }
};

TEST_F(AmoebaTouchTest, WithoutClosestChoiceTheNearestInDepthGetsTheTouch) {
    // The centre of front is 50 pixels from the finger and that of back is right under it, yet
    // depth -1 comes before depth 1.
    auto& front = Box("front", 0.5f, 0, -1);
    auto& back = Box("back", 0, 0, 1);
    game.Step();
    TouchAt({500, 500});  // nearer back's centre
    EXPECT_EQ(Heard(front).Count("down"), 1);
    EXPECT_EQ(Heard(back).Count("down"), 0);
}

TEST_F(AmoebaTouchTest, ClosestChoiceSkipsLowPreferenceAndColliderWithoutHandler) {
    Dispatcher().calculateClosestToTouch = true;
    // This box is first in depth and exactly under the finger, so its tag is the one thing that
    // can make it lose.
    auto& low = Box("low", 0, 0, -2);
    low.setTag(GlobalTags::PlaygroundItemLowTouch);
    Box("bare", 0.1f, 0, -1, 2, false);  // closest that counts, but no handler above it
    auto& far = Box("far", 0.6f, 0, 0);
    game.Step();
    TouchAt({500, 500});
    EXPECT_EQ(Heard(low).Count("down"), 0) << "a low-touch item loses even when its centre is closer";
    EXPECT_EQ(Heard(far).Count("down"), 1);
}

TEST_F(AmoebaTouchTest, OnlyTheFirstTwentyInDepthAreCandidates) {
    Dispatcher().calculateClosestToTouch = true;
    // The deeper the box, the closer its centre to the finger; the 21st is the closest of all.
    std::vector<engine::GameObject*> boxes;
    // The inclusive bound makes one box more than the limit. With a limit of 20, the last box is
    // at 0.5 - 0.02 * 20 = 0.1 and the one before it at 0.12, the closest that may still win.
    for (int i = 0; i <= AmoebaTouch::maxTouchTestColliders; ++i)
        boxes.push_back(&Box("box" + std::to_string(i), 0.5f - 0.02f * float(i), 0, float(i)));
    game.Step();
    TouchAt({500, 500});
    EXPECT_EQ(Heard(*boxes.back()).Count("down"), 0);
    EXPECT_EQ(Heard(*boxes[size_t(AmoebaTouch::maxTouchTestColliders - 1)]).Count("down"), 1);
}

struct PreferenceCase {
    const char* name;
    bool frontCloser;  // the front box's centre is the closer one to the finger
    bool preferFront;  // the box on a preferred layer
    bool preferBack;
    bool frontWins;
};

class PreferenceTest : public AmoebaTouchTest, public ::testing::WithParamInterface<PreferenceCase> {};

// Candidates are weighed in depth order: a preferred one keeps the touch against closer ones that
// are not preferred, but a preferred one that comes later does not take it from a closer one.
TEST_P(PreferenceTest, PreferredLayersAreWeighedInDepthOrder) {
    const PreferenceCase& c = GetParam();
    Dispatcher().calculateClosestToTouch = true;
    // The setting is a bit mask of layers: bit 8 matches the setLayer(8) calls below.
    Dispatcher().preferentialLayersForClosestTouch = 1u << 8;
    // The closer centre is 10 pixels from the finger and the other 60; both boxes cover it, and
    // front stays first in depth in every case.
    auto& front = Box("front", c.frontCloser ? 0.1f : 0.6f, 0, -1);
    auto& back = Box("back", c.frontCloser ? 0.6f : 0.1f, 0, 1);
    if (c.preferFront) front.setLayer(8);
    if (c.preferBack) back.setLayer(8);
    game.Step();
    TouchAt({500, 500});
    EXPECT_EQ(Heard(front).Count("down"), c.frontWins ? 1 : 0);
    EXPECT_EQ(Heard(back).Count("down"), c.frontWins ? 0 : 1);
}

// The two middle cases show the order at work: a preferred front at 60 pixels holds off back at
// 10, while a preferred back at 60 pixels cannot displace front at 10.
INSTANTIATE_TEST_SUITE_P(
    Layers, PreferenceTest,
    ::testing::Values(PreferenceCase{"CloserWins", false, false, false, false},
                      PreferenceCase{"EarlierPreferredStays", false, true, false, true},
                      PreferenceCase{"LaterPreferredDoesNotReplace", true, false, true, true},
                      PreferenceCase{"LaterPreferredCloserWins", false, false, true, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(AmoebaTouchTest, IgnoredDepthLastsUntilTheEndOfTheNextStep) {
    auto& deep = Box("deep", 0, 0, 5);
    auto& shallow = Box("shallow", 3, 0, 4);
    game.Step();
    Dispatcher().IgnoreTouchDownNextFrame(0, 5);
    // Finger 1 lands on shallow, since 3 units right of the origin is pixel 800. Its depth of 4
    // differs from the ignored 5, so it shows that other touches in the same step still get
    // through.
    script().TouchDown(0, {500, 500}).TouchDown(1, {800, 500});
    game.Step();
    EXPECT_EQ(Heard(deep).Count("down"), 0);
    EXPECT_EQ(Heard(shallow).Count("down"), 1);
    script().TouchUp(0).TouchUp(1);
    game.Step();
    TouchAt({500, 500});
    EXPECT_EQ(Heard(deep).Count("down"), 1) << "the ignore entry is gone after one step";
}

TEST_F(AmoebaTouchTest, TouchOverTheUiIsNotDispatchedUnlessAsked) {
    auto& box = Box("item", 0, 0);
    auto& canvas = engine::GameObject::Create("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    auto& panel = engine::GameObject::Create("Panel", &canvas.transform());
    engine::ui::RectTransform::Of(panel).setSizeDelta({200, 200});
    panel.AddComponent<engine::ui::Image>();
    game.Step();
    TouchAt({500, 500});
    EXPECT_EQ(Heard(box).Count("down"), 0);
    // The first touch was dropped with the filter at its default; the same touch now reaches the
    // box although the panel still covers it.
    Dispatcher().filterOutTouchesOverUI = false;
    TouchAt({500, 500});
    EXPECT_EQ(Heard(box).Count("down"), 1);
}

TEST_F(AmoebaTouchTest, OffMobileAFingerThatMovesTheMouseTapsOnce) {
    SetMobile(false);
    input().simulateMouseWithTouches = true;
    auto& box = Box("item", 0, 0);
    game.Step();
    TouchAt({500, 500});
    game.Step();
    EXPECT_EQ(Heard(box).Count("down"), 1);
    EXPECT_EQ(Heard(box).Count("tap"), 1);
    EXPECT_EQ(Heard(box).heard.front().pointer, GlobalValues::mouseButtonID) << "the finger is the mouse";
    // The mouse alone still taps.
    script().MouseDown(0, {500, 500});
    game.Step();
    script().MouseUp(0, {500, 500});
    game.Step(2);
    EXPECT_EQ(Heard(box).Count("down"), 2);
    EXPECT_EQ(Heard(box).Count("tap"), 2);
    // A second finger, down while the first is held, presses no mouse: it is a touch of its own.
    script().TouchDown(0, {500, 500});
    game.Step();
    script().TouchDown(1, {520, 500});
    game.Step();
    // Two downs came before; finger 0 adds the third and finger 1, 20 pixels away on the same box,
    // the fourth.
    EXPECT_EQ(Heard(box).Count("down"), 4);
}

TEST_F(AmoebaTouchTest, DisplayModeDispatchesNothing) {
    auto& box = Box("item", 0, 0);
    game.Step();
    InStoreDisplayGate::isInPlayMode = [] { return false; };
    TouchAt({500, 500});
    // The hook is static and would outlive this test, so it is cleared before the checks. With no
    // hook set, the second touch is dispatched as usual.
    InStoreDisplayGate::isInPlayMode = nullptr;
    EXPECT_EQ(Heard(box).Count("down"), 0);
    TouchAt({500, 500});
    EXPECT_EQ(Heard(box).Count("down"), 1);
}

TEST_F(AmoebaTouchTest, RemovingAHandlerCancelsItsTouches) {
    auto& box = Box("item", 0, 0);
    game.Step();
    script().TouchDown(0, {500, 500});
    game.Step();
    Dispatcher().RemoveTouchHandler(*box.GetComponent<TouchHandler>());
    // No step runs between the removal and this check, so the cancel has to be delivered inside
    // RemoveTouchHandler itself.
    EXPECT_EQ(Heard(box).Events(), (std::vector<std::string>{"down", "cancel"}));
    EXPECT_EQ(Dispatcher().touchHandlerCount(), 0);
}

TEST_F(AmoebaTouchTest, MainCameraGoesWhereTheTemplateSays) {
    auto& extraObject = engine::GameObject::Create("extra");
    auto& extra = extraObject.AddComponent<engine::Camera>();
    auto& go = engine::GameObject::Create("Touch");
    // The object stays inactive while the fields are filled in, so that they are set before
    // activation, when the camera list is expected to be ready.
    go.SetActive(false);
    auto& touch = go.AddComponent<AmoebaTouch>();
    touch.additionalCameras.push_back(engine::Ref<engine::Camera>(extra));
    touch.addMainCameraInList = AmoebaTouch::MainCameraLocation::AtEnd;
    go.SetActive(true);
    ASSERT_EQ(touch.cameraList().size(), 2u);
    EXPECT_EQ(touch.cameraList()[0].get(), &extra);
    EXPECT_EQ(touch.cameraList()[1].get(), camera);
    // The camera is already in the list, so adding it again must not make a second entry.
    touch.AddCameraAtStart(extra);
    EXPECT_EQ(touch.cameraList().size(), 2u);
}

}  // namespace
