/*
 * Checks how anchors, pivot, offsets and size turn into a rectangle, and how that rectangle
 * follows its parent and the screen. The table test covers the arithmetic for a fixed parent of
 * 400 x 300; the others change something afterwards, such as the parent's size, the local position
 * or the canvas scale, and read the values derived from it. Local rectangles are measured from the
 * pivot and local positions from the parent's pivot, so negative coordinates are normal.
 */
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "ui_test_fixture.h"

namespace {

using engine::Rect;
using engine::Vector2;
using engine::ui::RectTransform;

struct RectCase {
    const char* name;
    // The size is the anchor span times the parent's size, plus sizeDelta. anchoredPosition is the
    // pivot's distance from the anchor point, or, when the anchors are apart, from the point
    // between them that the pivot's fractions pick.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;              // local rectangle
    Vector2 localPosition;  // pivot in the parent's space (parent 400 x 300, pivot centre)
};

class RectTransformTest : public ui_test::UiTest {};
class RectTransformTable : public ui_test::UiTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectTransformTable, AnchorsPivotAndOffsetsGiveTheRectangle) {
    const RectCase& c = GetParam();
    auto& canvas = MakeCanvas();
    auto& parent = MakeRect("Parent", canvas, {0, 0}, {400, 300});
    // Created directly and not with MakeRect, so the anchors, pivot, size and position are those
    // of the table row.
    auto& child = engine::GameObject::Create("Child", &parent.transform());
    auto& rt = RectTransform::Of(child);
    rt.setAnchors(c.anchorMin, c.anchorMax);
    rt.setPivot(c.pivot);
    rt.setSizeDelta(c.sizeDelta);
    rt.setAnchoredPosition(c.anchoredPosition);
    EXPECT_EQ(rt.rect(), c.rect);
    auto local = child.transform().localPosition();
    EXPECT_FLOAT_EQ(local.x, c.localPosition.x);
    EXPECT_FLOAT_EQ(local.y, c.localPosition.y);
}

// For StretchedWithInset the size is 400 - 20 = 380 by 300 - 40 = 260, and a centre pivot puts the
// lower left corner at (-190, -130). For StretchedHorizontally the anchors meet at the parent's
// top, 150 above its centre, so the pivot lies at 150 - 10 = 140.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectTransformTable,
    ::testing::Values(
        RectCase{"CentredFixed",
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0, 0},
                 {100, 50},
                 {-50, -25, 100, 50},
                 {0, 0}},
        RectCase{
            "BottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {0, 0, 100, 50}, {-190, -130}},
        RectCase{"TopRightPivot", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 40}, {-40, -40, 40, 40}, {195, 145}},
        RectCase{"StretchedWithInset",
                 {0, 0},
                 {1, 1},
                 {0.5f, 0.5f},
                 {0, 0},
                 {-20, -40},
                 {-190, -130, 380, 260},
                 {0, 0}},
        RectCase{"StretchedHorizontally",
                 {0, 1},
                 {1, 1},
                 {0.5f, 1},
                 {0, -10},
                 {0, 30},
                 {-200, -30, 400, 30},
                 {0, 140}},
        RectCase{"HalfWidthLeft", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 200, 300}, {-200, -150}}),
    [](const ::testing::TestParamInfo<RectCase>& p) { return std::string(p.param.name); });

TEST_F(RectTransformTest, OffsetsAreCornersFromTheAnchors) {
    auto& canvas = MakeCanvas();
    auto& parent = MakeRect("Parent", canvas, {0, 0}, {400, 300});
    auto& child = engine::GameObject::Create("Child", &parent.transform());
    auto& rt = RectTransform::Of(child);
    rt.setAnchors({0, 0}, {1, 1});
    // offsetMin is the lower left corner measured from anchorMin, and offsetMax the upper right
    // one from anchorMax, so an inset at the top or right is negative: 400 - 10 - 30 = 360 wide
    // and 300 - 20 - 40 = 240 high.
    rt.setOffsetMin({10, 20});
    rt.setOffsetMax({-30, -40});
    EXPECT_EQ(rt.rect().size(), Vector2(360, 240));
    EXPECT_EQ(rt.offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt.offsetMax(), Vector2(-30, -40));
    // Corner 0 is the lower left and corner 2 the upper right.
    auto corners = rt.GetWorldCorners();
    // The canvas spans the 800 x 600 screen; the parent is centred on it.
    EXPECT_FLOAT_EQ(corners[0].x, 200 + 10);
    EXPECT_FLOAT_EQ(corners[0].y, 150 + 20);
    EXPECT_FLOAT_EQ(corners[2].x, 600 - 30);
    EXPECT_FLOAT_EQ(corners[2].y, 450 - 40);
}

// Counts the size notifications its object receives.
struct SizeWatcher : engine::Component {
    int changes = 0;
    void OnRectTransformDimensionsChange() override { ++changes; }
};

TEST_F(RectTransformTest, ParentResizeMovesAndSizesChildren) {
    auto& canvas = MakeCanvas();
    auto& parent = MakeRect("Parent", canvas, {0, 0}, {400, 300});
    auto& stretched = engine::GameObject::Create("Stretched", &parent.transform());
    auto& s = RectTransform::Of(stretched);
    s.Stretch();
    // Added after Stretch, so that the size change Stretch causes is not counted.
    auto& watcher = stretched.AddComponent<SizeWatcher>();
    auto& corner = engine::GameObject::Create("Corner", &parent.transform());
    auto& c = RectTransform::Of(corner);
    // Both anchors are the parent's lower right corner, so the parent's size moves this child but
    // does not stretch it.
    c.setAnchors({1, 0}, {1, 0});
    c.setSizeDelta({20, 20});
    c.setAnchoredPosition({-10, 10});

    RectTransform::Of(parent).setSizeDelta({600, 100});

    EXPECT_EQ(s.rect().size(), Vector2(600, 100));
    // Width and height change together here, and that must arrive as one notification, not two.
    EXPECT_EQ(watcher.changes, 1);
    // The parent's right edge is now 300 from its centre and its bottom edge 50 below it, so the
    // child moves from (190, -140) to (290, -40).
    EXPECT_FLOAT_EQ(corner.transform().localPosition().x, 300 - 10);
    EXPECT_FLOAT_EQ(corner.transform().localPosition().y, -50 + 10);
    EXPECT_EQ(c.rect().size(), Vector2(20, 20));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    auto& canvas = MakeCanvas();
    auto& box = MakeRect("Box", canvas, {10, 10}, {50, 50});
    // Writing the plain transform must carry over to the anchored position, or the two would
    // disagree about where the box is.
    box.transform().setLocalPosition({40, 60, 0});
    EXPECT_EQ(RectTransform::Of(box).anchoredPosition(), Vector2(40, 60));
}

TEST_F(RectTransformTest, ScreenCanvasFollowsTheScreenSize) {
    auto& canvas = MakeCanvas();
    auto& full = engine::GameObject::Create("Full", &canvas.transform());
    RectTransform::Of(full).Stretch();
    // A headless device left open by an earlier test is the screen: it is resized with it.
    if (engine::RenderDevice::IsOpen()) engine::RenderDevice::Resize(1000, 500);
    engine::Screen::SetResolution(1000, 500);
    // The new resolution has to reach the canvas and its stretched child by the end of this frame.
    game.Step();
    EXPECT_EQ(engine::ui::RectTransformUtility::ScreenRect(RectTransform::Of(full)), Rect(0, 0, 1000, 500));
    // At scale 2 one canvas unit covers two pixels, so the child measures 500 x 250 units but
    // still fills the same 1000 x 500 pixels. No Step follows, so the change must apply at once.
    canvas.GetComponent<engine::ui::Canvas>()->setScaleFactor(2);
    EXPECT_EQ(RectTransform::Of(full).rect().size(), Vector2(500, 250));
    EXPECT_EQ(engine::ui::RectTransformUtility::ScreenRect(RectTransform::Of(full)), Rect(0, 0, 1000, 500));
}

}  // namespace
