// The photo frame: its layout for a hole 400 high on a view 1024 pixels wide, the capture
// rectangle rounded inwards to whole pixels, the amoebas of a photo found in the frame shrunk by
// 2.5 units on each side, two presses before the frame is drawn giving one photo and one gallery
// entry, and a photo whose file could not be written giving none.

#include <gtest/gtest.h>

#include "../../world/amoeba/life/screens/screens_fixture.h"
#include "activities/media/capture_overlay.h"
#include "activities/media/media_manager.h"
#include "base/shell/input/camera_manager.h"
#include "base/ui/layout/rect_transform_calculations.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/vertical_layout_group.h"

namespace {

namespace ui = engine::ui;

// Runs the overlay on a canvas of its own, with a MediaManager to receive its photos. A test sizes
// the frame with FrameHeight, which also runs Layout, then requests a capture, steps the game and
// reads the result from the manager's entries. The layout and rounding tests ask for no capture
// and read rectangles directly.
class CaptureOverlayTest : public screens_fixture::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // A view 1024 pixels wide.
        engine::RenderDevice::Close();
        // The device and the Screen get the same size, set before the camera manager and the
        // overlay exist, so the expected numbers below hold from the start.
        ASSERT_TRUE(engine::RenderDevice::OpenHeadless(1024, 768));
        engine::Screen::SetResolution(1024, 768);
        camera->gameObject().AddComponent<CameraManager>();
        mediaObject = &engine::GameObject::Create("Managers");
        media = &mediaObject->AddComponent<MediaManager>();
        canvasObject = &engine::GameObject::Create("CaptureCanvas");
        ui::Fill(*canvasObject);
        canvasObject->AddComponent<ui::Canvas>();
        overlay = &CaptureOverlay::Build(*canvasObject);
        game.Step(2);
    }
    void TearDown() override {
        engine::DestroyImmediate(*canvasObject);
        engine::DestroyImmediate(*mediaObject);
        ScreensTest::TearDown();
        // CameraManager is reached through static calls, so what it holds would outlast this
        // fixture and reach the next test.
        CameraManager::Reset();
    }
    // The frame around the hole: a fixed box `height` high.
    void FrameHeight(float frameHeight) {
        ui::RectTransform& frame = ui::RectTransform::Of(overlay->holeRT->transform().parent()->gameObject());
        // With both anchors on one point, sizeDelta is the size itself and does not depend on the
        // canvas.
        frame.setAnchorMin({0.5f, 0.5f});
        frame.setAnchorMax({0.5f, 0.5f});
        frame.setSizeDelta({900.0f, frameHeight});
        game.Step();
        // Called by hand so that the hole's new geometry can be read as soon as this helper
        // returns.
        overlay->Layout();
    }

    engine::GameObject* mediaObject = nullptr;
    MediaManager* media = nullptr;
    engine::GameObject* canvasObject = nullptr;
    CaptureOverlay* overlay = nullptr;
};

TEST_F(CaptureOverlayTest, TheLayoutOfA400HoleOnA1024View) {
    ASSERT_EQ(CameraManager::mainPixelWidth(), 1024);
    FrameHeight(400.0f);
    // Three capture buttons.
    for (int i = 0; i < 2; ++i) {
        // Together with the button the overlay is built with, these two make the three that the
        // container's expected height rests on.
        auto& extra = engine::GameObject::Create("Extra", &overlay->buttonContainer->transform());
        ui::RectTransform::Of(extra);
        overlay->captureButtons.push_back(&extra.AddComponent<ui::Image>());
    }
    overlay->Layout();
    // The frame is 900 wide and 400 high, so the hole takes its width from the height and is
    // square.
    EXPECT_FLOAT_EQ(overlay->holeRT->rect().width, 400.0f);
    EXPECT_FLOAT_EQ(overlay->holeBorderRT->sizeDelta().x, overlay->holeRT->sizeDelta().x + 12.0f);
    EXPECT_FLOAT_EQ(overlay->holeBorderRT->sizeDelta().y, overlay->holeRT->sizeDelta().y + 12.0f);
    // From -202 to 210 is 412 units, the width of the hole with its border (400 + 12).
    EXPECT_EQ(overlay->holeShadowRT->offsetMin(), engine::Vector2(-202.0f, -10.0f));
    EXPECT_EQ(overlay->holeShadowRT->offsetMax(), engine::Vector2(210.0f, 2.0f));
    EXPECT_EQ(overlay->buttonContainer->offsetMin(), engine::Vector2(165.0f, -310.0f));
    EXPECT_EQ(overlay->buttonContainer->offsetMax(), engine::Vector2(265.0f, 15.0f));
    EXPECT_FLOAT_EQ(overlay->buttonContainer->gameObject().GetComponent<ui::VerticalLayoutGroup>()->spacing,
                    5.0f);

    // A hole of height 0 leaves the layout as it was.
    FrameHeight(0.0f);
    overlay->Layout();
    EXPECT_EQ(overlay->buttonContainer->offsetMin(), engine::Vector2(165.0f, -310.0f));
}

TEST_F(CaptureOverlayTest, TheCaptureRectangleIsRoundedInwards) {
    auto& object = engine::GameObject::Create("Location", &canvasObject->transform());
    ui::RectTransform& location = ui::RectTransform::Of(object);
    location.setAnchorMin({0.0f, 0.0f});
    location.setAnchorMax({0.0f, 0.0f});
    // The pivot is a corner, so the anchored position turns up unchanged as the x and y of the
    // screen rectangle.
    location.setPivot({0.0f, 1.0f});
    location.setSizeDelta({100.5f, 50.5f});
    location.setAnchoredPosition({10.4f, 20.6f});
    game.Step();
    const engine::Rect screen = RectTransformCalculations::RectTransformToScreenRect(location);
    ASSERT_NEAR(screen.x, 10.4f, 1e-3f);
    ASSERT_NEAR(screen.y, 20.6f, 1e-3f);
    // In x the rectangle runs from 10.4 to 110.9, inwards 11 to 110, so 99 wide; in y from 20.6 to
    // 71.1, inwards 21 to 71, so 50 high. Rounding the width by itself, 100.5 to 100, would end at
    // 111, outside the rectangle.
    const engine::Rect rect = CaptureOverlay::GetCaptureRect(location);
    EXPECT_EQ(rect.x, 11.0f);
    EXPECT_EQ(rect.y, 21.0f);
    EXPECT_EQ(rect.width, 99.0f);
    EXPECT_EQ(rect.height, 50.0f);
}

TEST_F(CaptureOverlayTest, TwoPressesInOneFrameGiveOnePhoto) {
    FrameHeight(300.0f);
    overlay->RequestCaptureScreenshot(*overlay->holeRT);
    overlay->RequestCaptureScreenshot(*overlay->holeRT);
    // Read before a frame has passed: the request itself hides the buttons, and the photo follows
    // in the next frames.
    EXPECT_EQ(overlay->captureButtons[0]->color().a, 0.0f) << "the buttons are not in the photo";
    game.Step(2);
    ASSERT_EQ(media->GetAllEntries().size(), 1u);
    const MediaManager::Entry& photo = media->GetAllEntries()[0];
    EXPECT_EQ(photo->mediaType, MediaManager::MediaType::Screenshot);
    EXPECT_EQ(photo->title, "Photo");
    // Searching backwards from position 0 can match just there, so this tests how the path starts.
    EXPECT_EQ(photo->path.rfind("/screenshots/screenshot-", 0), 0u);
    EXPECT_EQ(photo->path.substr(photo->path.size() - 12), "-300x300.jpg");
    EXPECT_TRUE(engine::Files::FileExists(photo->GetFullPath()));
    EXPECT_TRUE(photo->amoebaGUIDs.empty());
    EXPECT_TRUE(overlay->snapImage->gameObject().activeSelf()) << "the flash";
    for (int i = 0; i < 60; ++i) game.Step();
    EXPECT_FALSE(overlay->snapImage->gameObject().activeSelf());
    EXPECT_EQ(overlay->captureButtons[0]->color().a, 1.0f);
    EXPECT_FALSE(overlay->captureGIFButton->gameObject().activeSelf());
}

// Each case moves the camera so that the right edge of the frame, shrunk by 2.5 units on each
// side, lies `gap` units left of the amoeba's outline box (a negative gap overlaps it).
TEST_F(CaptureOverlayTest, AnAmoebaCountsWhenItsBoxReachesTheFrameShrunkByTwoAndAHalfUnits) {
    FrameHeight(300.0f);
    overlay->setAmoebaMaster(master);
    AmoebaMaker& amoeba = MakeAmoeba();
    ASSERT_TRUE(amoeba.HasBounds());
    const engine::Bounds box = amoeba.GetAmoebaBounds();
    const engine::Rect r = RectTransformCalculations::RectTransformToScreenRect(*overlay->snapImageRT);
    const engine::Vector3 start = camera->transform().position();
    const engine::Vector3 b = camera->ScreenToWorldPoint({r.x, r.y, 0.0f});
    const engine::Vector3 t = camera->ScreenToWorldPoint({r.x + r.width, r.y + r.height, 0.0f});
    const float halfWidth = (t.x - b.x) / 2.0f;
    // With the shrunk frame wider than the box, its right edge alone decides the cases below.
    ASSERT_GT(halfWidth, 2.5f + box.extents.x) << "the amoeba fits the frame";
    struct Case {
        float gap;
        bool inside;
    };
    for (const Case c : {Case{-0.001f, true}, Case{0.001f, false}, Case{2.4f, false}, Case{-1.0f, true}}) {
        SCOPED_TRACE(c.gap);
        // Solves centre + (halfWidth - 2.5) = box's left edge - gap. With a left edge of 10,
        // halfWidth 12.5 and gap 2.4, the centre is -2.4 and the shrunk edge 7.6. The full edge
        // would be 10.1 and overlap the box, so this case fails if the frame is not shrunk.
        const float frameCentreX = box.center.x - box.extents.x - c.gap - (halfWidth - 2.5f);
        // Offsets are taken from the starting position, so cases do not add up; y is centred on
        // the amoeba to leave x as the deciding axis.
        camera->transform().setPosition({start.x + frameCentreX - (b.x + t.x) / 2.0f,
                                         start.y + box.center.y - (b.y + t.y) / 2.0f, start.z});
        const std::vector<AmoebaMaker*> found = overlay->GetAmoebasInArea(*overlay->snapImageRT, 0.0f);
        EXPECT_EQ(found, c.inside ? std::vector<AmoebaMaker*>{&amoeba} : std::vector<AmoebaMaker*>{});
    }
}

TEST_F(CaptureOverlayTest, APhotoWhoseFileWasNotWrittenAddsNoEntry) {
    FrameHeight(300.0f);
    // A file where the photos' folder should be.
    engine::Files::WriteAllBytes(AmoebaFile::CurrentRoot() + "/screenshots", std::vector<uint8_t>(4, 1));
    engine::LogCapture log;
    overlay->RequestCaptureScreenshot(*overlay->holeRT);
    game.Step(2);
    EXPECT_TRUE(media->GetAllEntries().empty());
    EXPECT_TRUE(log.Contains("The photo was not written, so it is not added to the gallery"));
    EXPECT_TRUE(overlay->snapImage->gameObject().activeSelf()) << "the flash still shows";
}

}  // namespace
