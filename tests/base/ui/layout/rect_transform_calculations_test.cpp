/*
 * Compares rectangles computed from nested UI elements with values worked out by hand, in the
 * parent's space, as fractions of the canvas, on the screen and in a chosen ancestor. Elements sit
 * centred in their parents unless a test gives an offset, so a position is half the difference of
 * the sizes.
 */
#include "base/ui/layout/rect_transform_calculations.h"

#include <gtest/gtest.h>

#include "../ui_scene.h"

namespace {

class RectCalculationsTest : public ui_scene::UiScene {
protected:
    // Width and height differ, so dividing by the wrong side shows in the results.
    engine::Vector2 ScreenSize() const override { return {1000, 500}; }
};

void ExpectRect(const engine::Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-4f);
    EXPECT_NEAR(r.y, y, 1e-4f);
    EXPECT_NEAR(r.width, w, 1e-4f);
    EXPECT_NEAR(r.height, h, 1e-4f);
}

TEST_F(RectCalculationsTest, InParentMeasuresFromTheParentsLowerLeftCorner) {
    auto& parent = MakeRect("Parent", {200, 100});
    auto& element = MakeRect("Element", {50, 20}, &parent.gameObject());
    game.Step();
    // (200 − 50) / 2 = 75 and (100 − 20) / 2 = 40.
    ExpectRect(RectTransformCalculations::RectTransformInParent(element, false), 75, 40, 50, 20);
}

TEST_F(RectCalculationsTest, NormalisedDividesByTheCanvasNotTheParent) {
    auto& parent = MakeRect("Parent", {200, 100});
    auto& element = MakeRect("Element", {50, 20}, &parent.gameObject());
    game.Step();
    // 75 / 1000 and 40 / 500; over the parent's width x would be 0.375.
    ExpectRect(RectTransformCalculations::RectTransformInParent(element, true), 0.075f, 0.08f, 0.05f, 0.04f);
}

TEST_F(RectCalculationsTest, NormalisingOverAZeroCanvasLogsAndStaysInPixels) {
    // This root has no canvas above it, so there is no size to divide by. The pixel values come
    // back unchanged instead of infinities.
    auto& root = engine::GameObject::Create("Loose");
    auto& parentRT = engine::ui::RectTransform::Of(root);
    parentRT.setSizeDelta({200, 100});
    auto& element = MakeRect("Element", {50, 20}, &root);
    engine::Rect r = RectTransformCalculations::RectTransformInParent(element, true);
    ExpectRect(r, 75, 40, 50, 20);
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.width));
    EXPECT_TRUE(Logged("canvas without size"));
}

TEST_F(RectCalculationsTest, ScreenRectScalesByTheWorldScaleAndUsesOneMinusPivotY) {
    auto& element = MakeRect("Element", {50, 20});
    element.transform().setLocalScale({2, 2, 1});
    game.Step();
    engine::Rect r = RectTransformCalculations::RectTransformToScreenRect(element);
    EXPECT_FLOAT_EQ(r.width, 100);
    EXPECT_FLOAT_EQ(r.height, 40);
    engine::Vector3 p = element.transform().position();
    // The scaled size is 100 by 40, and half of each is taken off the position.
    EXPECT_FLOAT_EQ(r.x, p.x - 50);
    EXPECT_FLOAT_EQ(r.y, p.y - 20);
    // A centred pivot cannot tell y from 1 − y. With the pivot at 1 the offset is (1 − 1) × 40 =
    // 0, where using the pivot itself would take off 40.
    element.setPivot({0.5f, 1.0f});
    game.Step();
    EXPECT_FLOAT_EQ(RectTransformCalculations::RectTransformToScreenRect(element).y,
                    element.transform().position().y);
}

TEST_F(RectCalculationsTest, InContainerAppliesEachParentUpToTheContainer) {
    auto& grand = MakeRect("Grand", {400, 200});
    auto& parent = MakeRect("Parent", {200, 100}, &grand.gameObject(), {10, 5});
    auto& element = MakeRect("Element", {50, 20}, &parent.gameObject());
    game.Step();
    engine::Rect rect = element.rect();
    // In the parent: (75, 40); carried into the grandparent's space: the parent's own offset.
    engine::Rect once = RectTransformCalculations::RectTransformInContainer(rect, element, &parent);
    ExpectRect(once, 75, 40, 50, 20);
    engine::Rect twice = RectTransformCalculations::RectTransformInContainer(rect, element, &grand);
    // Half of the grandparent, plus the parent's offset, less half of the element, gives (185,
    // 95).
    ExpectRect(twice, 200 + 10 - 25, 100 + 5 - 10, 50, 20);
    // An element that is its own container has no parent to apply, so its local rectangle comes
    // back.
    ExpectRect(RectTransformCalculations::RectTransformInContainer(rect, element, &element), rect.x, rect.y,
               50, 20);
}

}  // namespace
