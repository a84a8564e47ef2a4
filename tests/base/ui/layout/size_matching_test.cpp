/*
 * Checks components that derive one element's size from something else: its own other side, other
 * elements, or a sprite. Sizes are read right after a direct layout call, except where the start
 * of the component is itself under test. Several tests also pin down when nothing may happen, such
 * as after a tiny change or without a sprite, by leaving a recognisable size in place and looking
 * for it afterwards.
 */
#include <gtest/gtest.h>

#include "../ui_scene.h"
#include "base/ui/layout/dimension_matcher.h"
#include "base/ui/layout/fit_to_aspect_image.h"
#include "base/ui/layout/image_fill_aspect.h"
#include "base/ui/layout/rect_transform_aspect_layout_element.h"
#include "base/ui/layout/rect_transform_changer.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"

namespace {

namespace ui = engine::ui;
using SizeMatchingTest = ui_scene::UiScene;

TEST_F(SizeMatchingTest, AspectElementSetsTheWidthFromTheHeightAndIgnoresTinyChanges) {
    auto& rt = MakeRect("Aspect", {10, 50});
    auto& le = rt.gameObject().AddComponent<ui::LayoutElement>();
    auto& aspect = rt.gameObject().AddComponent<RectTransformAspectLayoutElement>();
    aspect.aspectRatio = 2;
    aspect.DoLayout();
    // The height of 50 times the ratio 2 gives 100. The height fields stay at −1, not set, so the
    // element does not constrain the side it reads from.
    EXPECT_FLOAT_EQ(le.minWidth(), 100);
    EXPECT_FLOAT_EQ(le.preferredWidth(), 100);
    EXPECT_FLOAT_EQ(le.minHeight(), -1);
    EXPECT_FLOAT_EQ(le.preferredHeight(), -1);
    rt.setSizeDelta({10, 50.005f});
    // The height moved by only 0.005. The mark of 7 would be overwritten with about 100 if that
    // counted as a change.
    le.setPreferredWidth(7);
    aspect.DoLayout();
    EXPECT_FLOAT_EQ(le.preferredWidth(), 7);  // not laid out again
    // Changing the direction must bring a new layout even though the rectangle is the same as at
    // the last call.
    aspect.adjustWidth = false;
    aspect.DoLayout();
    EXPECT_FLOAT_EQ(le.preferredHeight(), 5);  // 10 wide / 2
}

TEST_F(SizeMatchingTest, DimensionMatcherAppliesItsRulesInOrder) {
    auto& wide = MakeRect("Wide", {80, 10});
    auto& narrow = MakeRect("Narrow", {60, 30});
    auto& own = MakeRect("Own", {5, 5});
    auto& matcher = own.gameObject().AddComponent<DimensionMatcher>();
    using T = DimensionMatcher::MatchType;
    // The width starts at 5: at least 80 raises it to 80, then at most 60 lowers it to 60. With
    // the same rules swapped below, 60 is raised to 80, so the last rule wins when two conflict.
    matcher.widthMatchesInOrder = {{&wide, T::AtLeastWidth, 1}, {&narrow, T::AtMostWidth, 1}};
    matcher.RecalculateSize();
    EXPECT_FLOAT_EQ(own.rect().width, 60);
    matcher.widthMatchesInOrder = {{&narrow, T::AtMostWidth, 1}, {&wide, T::AtLeastWidth, 1}};
    matcher.RecalculateSize();
    EXPECT_FLOAT_EQ(own.rect().width, 80);
    EXPECT_FLOAT_EQ(own.rect().height, 5);  // an empty height list leaves it

    matcher.heightMatchesInOrder = {{&narrow, T::Height, 1}};
    // Scaling multiplies the stored factors and so builds up: 1 × 0.5 × 0.5 = 0.25. It also
    // applies the size itself, 30 × 0.25 = 7.5, with no separate recalculation here.
    matcher.ScaleAllHeights(0.5f);
    matcher.ScaleAllHeights(0.5f);
    EXPECT_FLOAT_EQ(matcher.heightMatchesInOrder[0].matchMultiplier, 0.25f);
    EXPECT_FLOAT_EQ(own.rect().height, 7.5f);
}

TEST_F(SizeMatchingTest, ImageFillAspectCoversTheElement) {
    struct Case {
        engine::Vector2 element;
        engine::Vector2 expected;
    };
    // A square sprite must cover the element, so the longer side sets both dimensions and the
    // image overhangs on the shorter one. Fitting inside would give 100 by 100.
    for (const Case& c : {Case{{300, 100}, {300, 300}}, Case{{100, 300}, {300, 300}}}) {
        auto& own = MakeRect("Fill", c.element);
        auto& imageRT = MakeRect("Image", {1, 1}, &own.gameObject());
        auto& image = imageRT.gameObject().AddComponent<ui::Image>();
        image.sprite = MakeSprite(64, 64);
        auto& fill = own.gameObject().AddComponent<ImageFillAspect>();
        fill.image = &image;
        fill.DoLayout();
        EXPECT_FLOAT_EQ(imageRT.sizeDelta().x, c.expected.x);
        EXPECT_FLOAT_EQ(imageRT.sizeDelta().y, c.expected.y);
        EXPECT_EQ(imageRT.anchorMin(), engine::Vector2(0.5f, 0.5f));
    }
}

TEST_F(SizeMatchingTest, FitToAspectImageTakesTheWidthTheSpriteNeeds) {
    auto& imageRT = MakeRect("Image", {10, 40});
    auto& image = imageRT.gameObject().AddComponent<ui::Image>();
    image.sprite = MakeSprite(200, 100);
    auto& own = MakeRect("Fit", {5, 5});
    auto& fit = own.gameObject().AddComponent<FitToAspectImage>();
    fit.fitToImage = &image;
    fit.Layout();
    // 40 high at 200 by 100 needs 40 × 2 = 80. The fitted element takes only its width from the
    // image; its height delta becomes 0.
    EXPECT_FLOAT_EQ(own.sizeDelta().x, 80);
    EXPECT_FLOAT_EQ(own.sizeDelta().y, 0);
}

// As the details screen adds one to each bar's icon: added by code, told its image after, laid
// out at its start without a word in the log.
TEST_F(SizeMatchingTest, FitToAspectImageAddedByCodeWaitsForItsImageUntilItsStart) {
    auto& imageRT = MakeRect("Image", {10, 40});
    auto& image = imageRT.gameObject().AddComponent<ui::Image>();
    image.sprite = MakeSprite(200, 100);
    auto& own = MakeRect("Fit", {5, 5});
    errors.clear();
    own.gameObject().AddComponent<FitToAspectImage>().fitToImage = &image;
    // No layout call is made here: the component's own start has to do it, after the image was
    // assigned.
    game.Step();
    EXPECT_FLOAT_EQ(own.sizeDelta().x, 80);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SizeMatchingTest, AMissingSpriteLogsOnceAndChangesNothing) {
    auto& imageRT = MakeRect("Image", {10, 40});
    auto& image = imageRT.gameObject().AddComponent<ui::Image>();
    auto& own = MakeRect("Fit", {5, 5});
    errors.clear();
    auto& fit = own.gameObject().AddComponent<FitToAspectImage>();
    fit.fitToImage = &image;
    fit.Layout();
    // The second call must neither change the size nor repeat the message, as a layout may run
    // many times.
    fit.Layout();
    EXPECT_EQ(own.sizeDelta(), engine::Vector2(5, 5));
    // Counted before the next component is added, so that only messages from the first are
    // included.
    EXPECT_EQ(errors.size(), 1u);

    auto& fill = own.gameObject().AddComponent<ImageFillAspect>();
    fill.image = &image;
    fill.DoLayout();
    EXPECT_EQ(imageRT.sizeDelta(), engine::Vector2(10, 40));
}

TEST_F(SizeMatchingTest, ChangerPassesSizeChangesOn) {
    auto& rt = MakeRect("Changing", {10, 10});
    auto& changer = rt.gameObject().AddComponent<RectTransformChanger>();
    int heard = 0;
    // The right rectangle adds 1 and a wrong one 100, so a total from 1 to 99 proves that at least
    // one notice came and none named another element. The exact number of notices is left open.
    changer.onRectTransformChanged.AddListener([&](ui::RectTransform& r) { heard += &r == &rt ? 1 : 100; });
    rt.setSizeDelta({20, 10});
    EXPECT_GE(heard, 1);
    EXPECT_LT(heard, 100);
}

}  // namespace
