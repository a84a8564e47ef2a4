/*
 * Checks components that size elements from fractions of the screen or from a sprite's
 * proportions, and two that tie cameras and canvases to their managers. The screen is 1080 by
 * 1920, so a result shows which side a fraction was taken of. Most tests set the public fields and
 * then call the layout method themselves, without waiting for a frame. The group paddings differ:
 * their setters apply the change at once.
 */
#include <gtest/gtest.h>

#include "../ui_scene.h"
#include "base/shell/screens/screen_manager.h"
#include "base/ui/layout/auto_camera.h"
#include "base/ui/layout/auto_canvas.h"
#include "base/ui/layout/auto_children_layout_element.h"
#include "base/ui/layout/auto_delta_size.h"
#include "base/ui/layout/auto_image_aspect.h"
#include "base/ui/layout/auto_image_edge.h"
#include "base/ui/layout/auto_layout_element.h"
#include "base/ui/layout/auto_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/vertical_layout_group.h"

namespace {

namespace ui = engine::ui;
using ScreenFractionTest = ui_scene::UiScene;  // 1080 x 1920

TEST_F(ScreenFractionTest, LayoutElementFractionsAreOfTheScreenHeight) {
    auto& rt = MakeRect("Element", {10, 10});
    auto& le = rt.gameObject().AddComponent<ui::LayoutElement>();
    // A width set beforehand shows that a fraction left unset does not touch its side.
    le.setMinWidth(33);
    auto& fractions = rt.gameObject().AddComponent<AutoLayoutElement>();
    fractions.heightFrac = 0.1f;
    fractions.UpdateSizes();
    // 0.1 × 1920 = 192, given to both the minimum and the preferred height.
    EXPECT_FLOAT_EQ(le.minHeight(), 192);
    EXPECT_FLOAT_EQ(le.preferredHeight(), 192);
    EXPECT_FLOAT_EQ(le.minWidth(), 33);
    fractions.widthFrac = 0.5f;
    fractions.UpdateSizes();
    EXPECT_FLOAT_EQ(le.preferredWidth(), 960);  // not 540
}

TEST_F(ScreenFractionTest, ChildrenLayoutElementsSkipChildrenWithout) {
    auto& parent = MakeRect("Parent", {10, 10});
    auto& withLE = MakeRect("With", {1, 1}, &parent.gameObject());
    auto& le = withLE.gameObject().AddComponent<ui::LayoutElement>();
    // This child has nothing to write to and must be passed over without stopping the update.
    MakeRect("Without", {1, 1}, &parent.gameObject());
    auto& fractions = parent.gameObject().AddComponent<AutoChildrenLayoutElement>();
    fractions.widthFrac = 0.05f;
    fractions.UpdateSizes();
    EXPECT_FLOAT_EQ(le.minWidth(), 96);
    // −1 is the layout element's value for "not set"; no height fraction was given.
    EXPECT_FLOAT_EQ(le.minHeight(), -1);
}

TEST_F(ScreenFractionTest, LayoutGroupPaddingAndSpacing) {
    for (bool vertical : {false, true}) {
        auto& rt = MakeRect("Group", {10, 10});
        ui::HorizontalOrVerticalLayoutGroup* group = nullptr;
        if (vertical)
            group = &rt.gameObject().AddComponent<ui::VerticalLayoutGroup>();
        else
            group = &rt.gameObject().AddComponent<ui::HorizontalLayoutGroup>();
        auto& fractions = rt.gameObject().AddComponent<AutoLayoutGroup>();
        fractions.setLeftFrac(0.05f);
        fractions.setTopFrac(0.01f);
        fractions.setSpacingFrac(0.01f);
        // Left padding is 0.05 × 1080 = 54, a share of the width, while the top is a share of the
        // height. Spacing is 0.01 × 1080 = 10.8 for both kinds of group, even the vertical one.
        EXPECT_EQ(group->padding.left, 54);
        EXPECT_EQ(group->padding.top, 19);  // 19.2 rounded
        EXPECT_FLOAT_EQ(group->spacing, 10.8f);
        // A mark written past the component: it would go back to 19 if the setter applied an
        // unchanged fraction again.
        group->padding.top = 3;
        fractions.setTopFrac(0.01f);  // unchanged input: nothing done
        EXPECT_EQ(group->padding.top, 3);
    }
}

TEST_F(ScreenFractionTest, DeltaSizeFromTheScreenHeight) {
    auto& rt = MakeRect("Sized", {10, 10});
    auto& delta = rt.gameObject().AddComponent<AutoDeltaSize>();
    delta.sizeDeltaFrac = {0.1f, 0.05f};
    delta.UpdateSize();
    // Both sides are shares of the height: 0.1 × 1920 and 0.05 × 1920.
    EXPECT_FLOAT_EQ(rt.sizeDelta().x, 192);
    EXPECT_FLOAT_EQ(rt.sizeDelta().y, 96);
}

TEST_F(ScreenFractionTest, ImageEdgeSpansTheBottomEdge) {
    auto& parent = MakeRect("Parent", {800, 300});
    auto& imageRT = MakeRect("Edge", {5, 5}, &parent.gameObject());
    auto& image = imageRT.gameObject().AddComponent<ui::Image>();
    image.sprite = MakeSprite(400, 20);
    auto& edge = parent.gameObject().AddComponent<AutoImageEdge>();
    edge.image = &image;
    edge.edge = AutoImageEdge::Edge::Bottom;
    edge.Layout();
    EXPECT_EQ(imageRT.anchorMin(), engine::Vector2(0, 0));
    EXPECT_EQ(imageRT.anchorMax(), engine::Vector2(1, 0));
    EXPECT_EQ(imageRT.pivot(), engine::Vector2(0.5f, 0));
    // The anchors already stretch the image along the edge, so no extra width is needed.
    EXPECT_FLOAT_EQ(imageRT.sizeDelta().x, 0);
    // The depth is reckoned from an edge one per cent longer than the parent: 800 × 1.01 = 808,
    // times the sprite's 20 / 400, gives 40.4.
    EXPECT_NEAR(imageRT.sizeDelta().y, 40.4f, 1e-3f);

    edge.edge = AutoImageEdge::Edge::Left;
    edge.Layout();
    EXPECT_EQ(imageRT.anchorMax(), engine::Vector2(0, 1));
    // On a side edge the height is the length, 300 × 1.01 = 303, and the depth follows from the
    // sprite's width over its height: 303 × 400 / 20 = 6060.
    EXPECT_NEAR(imageRT.sizeDelta().x, 400 * 303 / 20.0f, 1e-2f);
}

TEST_F(ScreenFractionTest, ImageAspectFollowsTheWidthOrTheHeight) {
    auto& imageRT = MakeRect("Aspect", {100, 30});
    auto& image = imageRT.gameObject().AddComponent<ui::Image>();
    image.sprite = MakeSprite(200, 100);
    auto& aspect = imageRT.gameObject().AddComponent<AutoImageAspect>();
    aspect.image = &image;
    aspect.adjustHeight = true;
    aspect.Layout();
    // The sprite is twice as wide as it is high, so 100 wide needs 50 high.
    EXPECT_FLOAT_EQ(imageRT.sizeDelta().y, 50);
    aspect.adjustHeight = false;
    // The first layout changed the height to 50. Restoring 30 makes the expected width 30 × 2 = 60
    // rather than 100.
    imageRT.setSizeDelta({100, 30});
    aspect.Layout();
    EXPECT_FLOAT_EQ(imageRT.sizeDelta().x, 60);
}

TEST_F(ScreenFractionTest, ImageComponentsWithoutSpriteChangeNothing) {
    auto& imageRT = MakeRect("NoSprite", {100, 30});
    auto& image = imageRT.gameObject().AddComponent<ui::Image>();
    auto& aspect = imageRT.gameObject().AddComponent<AutoImageAspect>();
    aspect.image = &image;
    // With no sprite there are no proportions to work from, so both components must leave the size
    // as it was.
    aspect.Layout();
    auto& edge = imageRT.gameObject().AddComponent<AutoImageEdge>();
    edge.image = &image;
    edge.Layout();
    EXPECT_EQ(imageRT.sizeDelta(), engine::Vector2(100, 30));
    EXPECT_TRUE(std::isfinite(imageRT.sizeDelta().x));
}

TEST_F(ScreenFractionTest, AutoCameraRegistersWhileItLives) {
    auto& object = engine::GameObject::Create("Extra camera");
    object.AddComponent<engine::Camera>();
    // The count is shared by all cameras, so the test compares with the number before and not with
    // a fixed one.
    size_t before = CameraManager::cameraCount();
    object.AddComponent<AutoCamera>();
    EXPECT_EQ(CameraManager::cameraCount(), before + 1);
    engine::Destroy(object);
    game.Step();
    EXPECT_EQ(CameraManager::cameraCount(), before);
}

TEST_F(ScreenFractionTest, AutoCanvasLeavesACanvasWithACameraAlone) {
    auto& managerObject = engine::GameObject::Create("ScreenManager");
    // The manager exists before either canvas, so it is there when their components come up.
    managerObject.AddComponent<ScreenManager>();
    auto& plain = engine::GameObject::Create("Plain canvas");
    auto& c = plain.AddComponent<ui::Canvas>();
    plain.AddComponent<AutoCanvas>();
    EXPECT_EQ(c.renderMode(), ui::RenderMode::ScreenSpaceCamera);
    // A canvas without a camera of its own is given the scene's camera.
    EXPECT_EQ(c.worldCamera.get(), camera);

    auto& own = engine::GameObject::Create("Own camera canvas");
    // Inactive until its camera is assigned; otherwise the canvas could be taken for one without a
    // camera.
    own.SetActive(false);
    auto& c2 = own.AddComponent<ui::Canvas>();
    auto& otherCamera = engine::GameObject::Create("Other").AddComponent<engine::Camera>();
    c2.worldCamera = &otherCamera;
    own.AddComponent<AutoCanvas>();
    own.SetActive(true);
    // The render mode is the sign that the canvas was left alone: the plain one above was switched
    // to camera space.
    EXPECT_EQ(c2.renderMode(), ui::RenderMode::ScreenSpaceOverlay);
}

}  // namespace
