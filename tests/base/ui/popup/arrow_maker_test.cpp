// The tutorial arrow: its points, widths, head turn and fade.

#include "base/ui/popup/arrow_maker.h"

#include "base/ui/popup/info_popup_templates.h"
#include "popup_scene.h"

namespace ui = engine::ui;
using engine::Vector2;

namespace {

// On a 1000 x 800 view.
class ArrowMakerTest : public popup_scene::PopupScene {
protected:
    Vector2 ScreenSize() const override { return {1000, 800}; }

    ArrowMaker& MakeArrow() {
        engine::GameObject* object =
            engine::Templates::Instantiate(InfoPopupTemplates::Name("Arrow", "Dark"), &parent->transform());
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<ArrowMaker>();
    }
    static float HeadAngle(const ArrowMaker& arrow) {
        // Euler angles may come back as 0 to 360, so 270 is turned into -90 to compare with signed
        // expectations.
        const float z = arrow.headImage->transform().eulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
};

TEST_F(ArrowMakerTest, ThePointCountFollowsTheStraightDistance) {
    struct Case {
        Vector2 start, end;
        size_t points;
    };
    // A distance of 250 pixels gives 50 points, while 5 pixels and no distance at all both give 3,
    // the fewest seen here.
    for (const Case& c : {Case{{100, 100}, {350, 100}, 50}, Case{{100, 100}, {105, 100}, 3},
                          Case{{300, 300}, {300, 300}, 3}}) {
        ArrowMaker& arrow = MakeArrow();
        // Control points equal to the ends keep the curve on the straight line between them.
        arrow.CreateArrow(c.start, c.start, c.end, c.end);
        EXPECT_EQ(arrow.points().size(), c.points);
        // From the view's centre: the first point is the start, the last the end, exactly.
        EXPECT_EQ(arrow.points().front(), c.start - Vector2(500, 400));
        // The view's centre is (500, 400), so an end at (350, 100) is stored as (-150, -300).
        EXPECT_EQ(arrow.points().back(), c.end - Vector2(500, 400));
    }
}

TEST_F(ArrowMakerTest, TheLineAndTheHeadAreSizedByTheViewHeight) {
    ArrowMaker& arrow = MakeArrow();
    arrow.CreateArrow({100, 100}, {200, 100}, {300, 100}, {400, 100});
    // With the view 800 high, 9.6 is 0.012 of the height and the head's 48 is 0.06 of it, five
    // line widths.
    EXPECT_NEAR(arrow.lineWidth(), 9.6f, 1e-4f);
    ASSERT_NE(arrow.headImage.get(), nullptr);
    ui::RectTransform& head = ui::RectTransform::Of(arrow.headImage->gameObject());
    EXPECT_NEAR(head.offsetMax().x - head.offsetMin().x, 48.0f, 1e-3f);
    // Centred on the end, measured from the view's centre.
    EXPECT_NEAR((head.offsetMin().x + head.offsetMax().x) / 2, 400 - 500, 1e-3f);
    EXPECT_NEAR((head.offsetMin().y + head.offsetMax().y) / 2, 100 - 400, 1e-3f);
}

TEST_F(ArrowMakerTest, TheHeadTurnsAlongTheLastStroke) {
    struct Case {
        Vector2 control2, end;
        float degrees;
    };
    const Vector2 start{500, 400};
    // The second control point sets the final direction. An unturned head points up, so ending to
    // the right needs -90 and ending to the left 90.
    for (const Case& c : {Case{{600, 400}, {700, 400}, -90}, Case{{400, 400}, {300, 400}, 90},
                          Case{{500, 300}, {500, 200}, 180}, Case{{500, 500}, {500, 600}, 0}}) {
        ArrowMaker& arrow = MakeArrow();
        arrow.CreateArrow(start, start, c.control2, c.end);
        const float angle = HeadAngle(arrow);
        // Pointing straight down may be reported as 180 or -180, which are the same turn, so only
        // the magnitude is compared.
        if (c.degrees == 180)
            EXPECT_NEAR(std::abs(angle), 180.0f, 1e-2f);
        else
            EXPECT_NEAR(angle, c.degrees, 1e-2f);
    }
}

TEST_F(ArrowMakerTest, TheFadeRunsHalfASecondOnce) {
    ArrowMaker& arrow = MakeArrow();
    arrow.CreateArrow({100, 100}, {200, 100}, {300, 100}, {400, 100});
    EXPECT_FALSE(arrow.InitiatedFadeIn());
    arrow.StartFadeIn();
    EXPECT_TRUE(arrow.InitiatedFadeIn());
    // Starting the fade makes the arrow transparent at once, before a frame has passed.
    EXPECT_FLOAT_EQ(arrow.color().a, 0.0f);
    game.Step(1, 0.25f);
    // A step of 0.25 seconds is half of the fade, and the line and the head image must share the
    // same alpha.
    EXPECT_NEAR(arrow.color().a, 0.5f, 1e-4f);
    EXPECT_NEAR(arrow.headImage->color().a, 0.5f, 1e-4f);
    arrow.StartFadeIn();  // restarts nothing
    EXPECT_NEAR(arrow.color().a, 0.5f, 1e-4f);
    game.Step(1, 0.25f);
    EXPECT_FLOAT_EQ(arrow.color().a, 1.0f);
    // The remaining time rests at -1 once the fade is over, and the later steps and the later
    // start must leave the arrow opaque.
    EXPECT_FLOAT_EQ(arrow.fadeInRemain, -1.0f);
    game.Step(3, 0.25f);
    EXPECT_FLOAT_EQ(arrow.color().a, 1.0f);
    arrow.StartFadeIn();
    EXPECT_FLOAT_EQ(arrow.color().a, 1.0f);
}

}  // namespace
