// The vial: holding and letting go of an amoeba, fitting into a rectangle, taps and long presses,
// the tag icon and the blocking overlay.

#include <memory>

#include "engine/core/templates.h"
#include "engine/ui/ui_build.h"
#include "screens_fixture.h"
#include "world/amoeba/life/screens/screen_art.h"

namespace {

// Instantiates the vial from its template with a known camera scale and radius, so that sizes and
// touch distances can be worked out in pixels. Touch tests hand it records through its touch
// methods in the order a finger would cause them, and step the game where selection or icon
// scaling needs frames. A held amoeba hangs under the vial's container, paused, while its former
// parent is remembered for the release. Tests that need a selected press call AllowTaps first.
class AmoebaVialTest : public screens_fixture::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        engine::GameObject* object = engine::Templates::Instantiate(AmoebaVial::TemplateName);
        ASSERT_NE(object, nullptr);
        vial = object->GetComponent<AmoebaVial>();
        vial->setCam(camera);
        // Runs the vial's first frame with its camera already set, before the test gives it a
        // size.
        game.Step();
        // One unit is 24 pixels (a view 80 units high over 1920 pixels): a radius of 5 is 120 px.
        vial->SetRadius(5.0f);
    }
    // The touch is aimed at the vial's own collider. Tests move the finger by changing
    // touchPosition on the same record, so down, move and up belong to one touch.
    TouchHandler::TouchInfo Touch(engine::Vector2 position) {
        TouchHandler::TouchInfo touch(1, position, engine::TouchPhase::Began, &vial->gameObject(),
                                      TouchHandler::TouchType::Amoeba, vial->vialCollider.get());
        touch.touchPosition = position;
        return touch;
    }
    void AllowTaps() {
        vial->setAllowVialSelection(true);
        // A press made right after allowing selection, or one frame later, is accepted but does
        // not select the vial.
        game.Step(2);
    }
    // The middle of a 1080 by 1920 screen, in front of a vial at the world origin.
    static constexpr engine::Vector2 centre{540, 960};
    AmoebaVial* vial = nullptr;
};

TEST_F(AmoebaVialTest, HoldingPausesAndCentresAndTheSameAmoebaAgainRecordsItsNewCentre) {
    AmoebaMaker& amoeba = MakeAmoeba();
    // Moved away from the amoeba, so that centring has to carry the amoeba along to x = 10.
    vial->transform().setPosition({10, 0, 0});
    vial->SetContainedAmoeba(&amoeba, true, false);
    EXPECT_EQ(amoeba.transform().parent(), vial->amoebaContainer.get());
    EXPECT_EQ(vial->containedAmoebaOriginalParent(), &enclosure->transform());
    EXPECT_TRUE(amoeba.amoebaController()->paused);
    // The body's centre is measured, not the transform's position, since the two need not
    // coincide.
    const engine::Vector3 centred = amoeba.GetAmoebaWorldCenterPosition(false);
    EXPECT_NEAR(centred.x, 10.0f, 0.01f);

    // Holding the same amoeba again neither lets it go nor unpauses it, but the recorded starting
    // centre is now the one inside the vial.
    vial->SetContainedAmoeba(&amoeba, true, false);
    EXPECT_EQ(amoeba.transform().parent(), vial->amoebaContainer.get());
    EXPECT_NEAR(vial->initialAmoebaCenter().x, centred.x, 0.01f);
    EXPECT_TRUE(amoeba.amoebaController()->paused);
}

TEST_F(AmoebaVialTest, LettingGoWithRestoreReturnsTheAmoebaToItsPlaceAndParentUnpaused) {
    AmoebaMaker& amoeba = MakeAmoeba();
    // Taken before the vial holds the amoeba; the restore is measured against this place.
    const engine::Vector3 before = amoeba.GetAmoebaWorldCenterPosition(false);
    vial->transform().setPosition({25, 5, 0});
    vial->SetContainedAmoeba(&amoeba, true, false);
    game.Step();
    // With no new amoeba and the last flag true, the old one goes back to its recorded place as
    // well as to its parent.
    vial->SetContainedAmoeba(nullptr, false, true);
    EXPECT_EQ(amoeba.transform().parent(), &enclosure->transform());
    EXPECT_FALSE(amoeba.amoebaController()->paused);
    const engine::Vector3 after = amoeba.GetAmoebaWorldCenterPosition(false);
    EXPECT_NEAR(after.x, before.x, 0.05f);
    EXPECT_NEAR(after.y, before.y, 0.05f);
    EXPECT_EQ(vial->containedAmoeba(), nullptr);
}

TEST_F(AmoebaVialTest, LayoutOnAnEmptyRectangleChangesNothing) {
    auto& canvasObject = engine::GameObject::Create("Canvas");
    auto& canvas = canvasObject.AddComponent<engine::ui::Canvas>();
    // The canvas uses the vial's camera, so the rectangle and the vial can be compared in the same
    // view.
    canvas.setRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
    canvas.worldCamera = camera;
    canvas.planeDistance = 5;
    // Both anchors have y = 0.5, which gives the rectangle half the screen's width and no height
    // at all.
    auto& rect =
        engine::ui::RectTransform::Of(engine::ui::Child(canvasObject, "Spot", {0.25f, 0.5f}, {0.75f, 0.5f}));
    game.Step();
    const engine::Vector3 position = vial->transform().position();
    // A rectangle without area is refused with false before position or radius is touched.
    EXPECT_FALSE(vial->LayoutVial(camera, &rect));
    EXPECT_EQ(vial->transform().position(), position);
    EXPECT_FLOAT_EQ(vial->WorldRadius(), 5.0f);

    // 540 by 480 px is 22.5 by 20 units: a radius of 10, centred across, at the top.
    rect.setAnchorMax({0.75f, 0.75f});
    // The canvas needs a frame to work out the rectangle from its new anchors before the vial is
    // fitted to it.
    game.Step();
    EXPECT_TRUE(vial->LayoutVial(camera, &rect));
    EXPECT_NEAR(vial->WorldRadius(), 10.0f, 0.01f);
    EXPECT_NEAR(vial->transform().position().x, 0.0f, 0.01f);
    // The rectangle runs from 0 to 20 units above the screen's middle. Against its top edge the
    // centre is at 20 - 10 = 10.
    EXPECT_NEAR(vial->transform().position().y, 10.0f, 0.01f);
    // 540 by 768 px is 22.5 by 32 units: at the top, or in the middle without layoutToTop.
    rect.setAnchorMax({0.75f, 0.9f});
    game.Step();
    EXPECT_TRUE(vial->LayoutVial(camera, &rect));
    // Now the width is the smaller side, so the radius is 22.5 / 2. The top edge lies at 32, which
    // puts the centre at 20.75.
    EXPECT_NEAR(vial->WorldRadius(), 11.25f, 0.01f);
    EXPECT_NEAR(vial->transform().position().y, 32.0f - 11.25f, 0.01f);
    vial->layoutToTop = false;
    EXPECT_TRUE(vial->LayoutVial(camera, &rect));
    EXPECT_NEAR(vial->transform().position().y, 16.0f, 0.01f);
}

TEST_F(AmoebaVialTest, ATapThatLeavesTheCircleBeforeLiftingRaisesNoClick) {
    int clicks = 0;
    vial->onClick.AddListener([&](AmoebaVial*) { ++clicks; });
    AllowTaps();
    auto touch = Touch(centre);
    EXPECT_TRUE(vial->HandleTouchDown(touch));
    EXPECT_TRUE(vial->vialSelected());
    // One pixel inside the 120-pixel circle, then one pixel outside it.
    touch.touchPosition = {centre.x + 119, centre.y};
    vial->HandleTouchMove(touch);
    EXPECT_TRUE(vial->vialSelected());
    touch.touchPosition = {centre.x + 121, centre.y};
    vial->HandleTouchMove(touch);
    EXPECT_FALSE(vial->vialSelected());
    // The press was dropped when the finger left the circle, so lifting finds nothing selected and
    // raises no click.
    vial->HandleTouchUp(touch);
    EXPECT_EQ(clicks, 0);

    // A fresh touch shows that the dropped one leaves no state behind that would block later taps.
    auto second = Touch(centre);
    vial->HandleTouchDown(second);
    vial->HandleTouchUp(second);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(vial->vialSelected());
}

TEST_F(AmoebaVialTest, TapsCountFromTheSecondFrameStepAndLongPressesAlways) {
    int clicks = 0, longPresses = 0;
    vial->onClick.AddListener([&](AmoebaVial*) { ++clicks; });
    vial->onLongPress.AddListener([&](AmoebaVial*) { ++longPresses; });
    vial->setAllowVialSelection(true);
    // Tries a press in the frame where selection is allowed and in the one after it. Both are
    // accepted without selecting, so lifting raises no click, while a long press needs no
    // selection.
    for (int step = 0; step < 2; ++step) {
        auto touch = Touch(centre);
        EXPECT_TRUE(vial->HandleTouchDown(touch));
        EXPECT_FALSE(vial->vialSelected()) << "step " << step;
        vial->HandleTouchUp(touch);
        EXPECT_TRUE(vial->HandleLongPress(touch));
        game.Step();
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(longPresses, 2);
    // Two steps have passed since selection was allowed, so this same tap counts.
    auto touch = Touch(centre);
    vial->HandleTouchDown(touch);
    vial->HandleTouchUp(touch);
    EXPECT_EQ(clicks, 1);
}

TEST_F(AmoebaVialTest, ATagIconWithoutASpriteScalesOut) {
    vial->SetAndShowTagIcon(true, ScreenArt::Star());
    EXPECT_TRUE(vial->tagIcon->gameObject().activeSelf());
    // Enough frames for the scaling to finish, so the scale read next is the final one.
    game.Step(60);
    EXPECT_FALSE(vial->scalingTagIcon());
    const engine::Vector3 shown = vial->tagIcon->transform().localScale();
    EXPECT_GT(shown.x, 0.01f);

    // Without a sprite the icon starts to shrink at once, even though the call asks to show it.
    vial->SetAndShowTagIcon(true, nullptr);
    EXPECT_TRUE(vial->scalingTagIcon());
    game.Step(60);
    EXPECT_FALSE(vial->scalingTagIcon());
    // The shrinking ends at a tiny scale and not at zero.
    EXPECT_FLOAT_EQ(vial->tagIcon->transform().localScale().x, 0.0001f);
    // Not hidden at the end of the scale-out.
    EXPECT_TRUE(vial->tagIcon->gameObject().activeSelf());
}

TEST_F(AmoebaVialTest, ShowingTheOverlayDeselectsAPressedVial) {
    AllowTaps();
    auto touch = Touch(centre);
    vial->HandleTouchDown(touch);
    // Without a selected press first, the check after the overlay would pass for nothing.
    ASSERT_TRUE(vial->vialSelected());
    // The second flag shows the loader and the third the cancel button.
    vial->ShowBlockingOverlay(true, true, false);
    EXPECT_FALSE(vial->vialSelected());
    EXPECT_TRUE(vial->BlockingOverlayShown());
    EXPECT_TRUE(vial->loader->activeSelf());
    EXPECT_FALSE(vial->cancelButton->gameObject().activeSelf());

    // The overlay is still up from the call before; the error swaps the loader for the cancel
    // button, so the user can leave.
    vial->ShowErrorMessageAndBlockingOverlay("Oops", "Try again");
    EXPECT_FALSE(vial->loader->activeSelf());
    EXPECT_TRUE(vial->cancelButton->gameObject().activeSelf());
    EXPECT_EQ(vial->errorMessageText->text(), "Oops");
    EXPECT_EQ(vial->errorMessageSubText->text(), "Try again");
    EXPECT_TRUE(vial->errorMessageSubText->gameObject().activeSelf());
}

}  // namespace
