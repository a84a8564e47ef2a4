/*
 * Builds popup panels from rows, columns, texts and buttons, places them beside targets or on the
 * screen, and checks the resulting rectangles, arrows, animations and dismissals. A placement call
 * settles the panel's position and, where it is given a target and a start point, its arrow;
 * stepping the game then plays out an entering or leaving motion. Expected values are worked out
 * in screen pixels with y growing upwards, so arrow points, which are stored from the view's
 * centre, are converted before they are compared. The fixtures remember the buttons of the panel
 * built last, so those pointers have to be read before another panel with buttons is made.
 */
#include "base/ui/popup/info_popup_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "base/ui/popup/arrow_maker.h"
#include "base/ui/popup/info_button.h"
#include "base/ui/popup/info_column.h"
#include "base/ui/popup/info_multi_line_text.h"
#include "base/ui/popup/info_row.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "popup_scene.h"

namespace {

namespace ui = engine::ui;
using engine::Rect;
using engine::Vector2;

// On 1080 x 1920: contents padding left and right int(0.022 x 1920) = 42, top int(0.02 x 1920) = 38,
// bottom 42; view margins 0.05 x 1920 = 96 at the sides and top, 0.03 x 1920 = 57.6 at the bottom.
class InfoPopupPanelTest : public popup_scene::PopupScene {
protected:
    // A panel with one text 0.3 of the screen width (324) and, when asked, a button row under it.
    InfoPopupPanel& MakeTextPanel(bool withButton, float widthFrac = 0.3f) {
        InfoPopupPanel& panel = MakePanel();
        InfoColumn* column = panel.AddRow()->AddColumn();
        column->AddMultiLineText("Feed your amoebas every day", widthFrac, -1, withButton);
        if (withButton) {
            InfoColumn* buttons = panel.AddRow()->AddColumn();
            // The column is given a fixed 200 pixels and the fitted button sits at its right,
            // which leaves space on the button's left for an arrow to start in.
            buttons->SetWidth(200);
            button = buttons->AddButton("OK", true);
            button->setFitText(true);
            button->setHorizontalAlignment(InfoButton::HorizontalAlignment::Right);
        }
        return panel;
    }

    ui::RectTransform& Target(Vector2 centre, Vector2 size) {
        auto& rt = MakeRect("Target", size, parent);
        // Both anchors sit at the parent's lower left corner, so the anchored position can be
        // given directly as the target's centre in screen pixels.
        rt.setAnchors({0, 0}, {0, 0});
        rt.setAnchoredPosition(centre);
        return rt;
    }

    static Rect ScreenRect(ui::RectTransform& rt) { return InfoPopupPanel::RectTransformScreenCoords(rt); }

    // An arrow's line point (from the view's centre) in screen pixels.
    static Vector2 OnScreen(Vector2 linePoint) { return linePoint + Vector2(540, 960); }

    // Counts the arrows of the whole scene, not those of one panel, so an arrow left behind by an
    // earlier placement shows up here.
    size_t ArrowCount() const { return engine::GameObject::FindObjectsOfType<ArrowMaker>().size(); }

    // Set only when a panel is made with a button; it then points into that newest panel.
    InfoButton* button = nullptr;
};

TEST_F(InfoPopupPanelTest, MeasuringTakesTheRowsAndThePaddings) {
    InfoPopupPanel& panel = MakeTextPanel(false);
    // The sizes are read straight after this call, without stepping a frame, so the layout has to
    // be up to date when it returns.
    panel.ForceRebuildLayout();
    EXPECT_FLOAT_EQ(panel.PanelWidth(), 42 + 324 + 42);
    InfoMultiLineText* text = panel.GetComponentInChildren<InfoMultiLineText>();
    // The text's height depends on how the words are laid out, so it is read back and used in the
    // sum instead of being written as a number.
    float textHeight = ui::RectTransform::Of(text->gameObject()).rect().height;
    EXPECT_GT(textHeight, 0);
    EXPECT_FLOAT_EQ(panel.PanelHeight(), 38 + textHeight + 42);
    EXPECT_FLOAT_EQ(panel.rectTransform().rect().width, panel.PanelWidth());
}

TEST_F(InfoPopupPanelTest, ArrowFromTheLeftEdgeWithoutButtons) {
    InfoPopupPanel& panel = MakeTextPanel(false);
    auto& target = Target({150, 900}, {100, 100});
    // The target spans x 100 to 200, so with the gap of 240 the panel's left edge lands on 440.
    // Its arrow starts 5.4 pixels inside that edge, at 445.4.
    panel.SetPositionOnRight(target, std::nullopt, InfoPopupPanel::VerticalAlignment::Center,
                             InfoPopupPanel::ArrowEndpointPosition::Default,
                             InfoPopupPanel::ArrowEndpointPosition::Default);
    ASSERT_TRUE(panel.arrow);
    Rect p = ScreenRect(panel.rectTransform());
    // Right of the target by 0.125 x 1920 = 240, centred on it.
    EXPECT_FLOAT_EQ(p.xMin(), 200 + 240);
    EXPECT_NEAR(p.center().y, 900, 0.01f);
    Vector2 start = OnScreen(panel.arrow->points().front());
    EXPECT_NEAR(start.x, p.xMin() + 0.005f * 1080, 1e-3f);
    EXPECT_NEAR(start.y, p.center().y, 1e-3f);
    // It ends on the target shrunk to 0.7, at the point nearest the start.
    Vector2 end = OnScreen(panel.arrow->points().back());
    // Half of the target's 100 pixels shrunk to 0.7 is 35, so the end lies at x 185, inside the
    // visible right edge at 200. The start is level with the centre, which keeps the end at y 900.
    EXPECT_NEAR(end.x, 150 + 35, 1e-3f);
    EXPECT_NEAR(end.y, 900, 1e-3f);
}

TEST_F(InfoPopupPanelTest, ArrowFromTheLeftEdgeWithAButtonStartsBesideIt) {
    InfoPopupPanel& panel = MakeTextPanel(true);
    auto& target = Target({150, 900}, {100, 100});
    panel.SetPositionOnRight(target, std::nullopt, InfoPopupPanel::VerticalAlignment::Top,
                             InfoPopupPanel::ArrowEndpointPosition::LeftEdge,
                             InfoPopupPanel::ArrowEndpointPosition::Default);
    Rect p = ScreenRect(panel.rectTransform());
    Rect b = ScreenRect(ui::RectTransform::Of(button->gameObject()));
    Vector2 start = OnScreen(panel.arrow->points().front());
    // With a button in the panel the start moves into the gap between the panel's left edge and
    // the button's, and takes the button's mid height instead of the panel's.
    EXPECT_NEAR(start.x, (b.xMin() + p.xMin()) / 2, 1e-3f);
    EXPECT_NEAR(start.y, b.center().y, 1e-3f);
    // The target's top is 900 + 50.
    EXPECT_FLOAT_EQ(p.yMax(), 950);  // top-aligned with the target
}

// A hint like the playground's first ones: a text 0.4 of the screen wide (432, so the panel is
// 42 + 432 + 42 = 516 wide) over an action button on the left and a "Next>" button on the right.
class TwoButtonPanelTest : public InfoPopupPanelTest {
protected:
    InfoPopupPanel& MakeHint(float widthFrac = 0.4f) {
        InfoPopupPanel& panel = MakePanel();
        panel.AddRow()->AddColumn()->AddMultiLineText("Edit the playground", widthFrac, -1, true);
        InfoRow* row = panel.AddRow();
        for (auto [text, alignment] : {std::pair{"Edit Now", InfoButton::HorizontalAlignment::Left},
                                       std::pair{"Next>", InfoButton::HorizontalAlignment::Right}}) {
            InfoColumn* column = row->AddColumn();
            // Two equal columns share the width of the text above: 0.4 x 1080 / 2 = 216 each, so
            // the row does not make the panel wider.
            column->SetWidth(widthFrac * 1080 / 2);
            InfoButton* b = column->AddButton(text, true);
            b->setFitText(true);
            b->setHorizontalAlignment(alignment);
            (alignment == InfoButton::HorizontalAlignment::Left ? actionButton : nextButton) = b;
        }
        return panel;
    }

    // The arrow starts halfway between the "Next>" button's right edge and the panel's, at the
    // button's mid height, and no point of its line lies on that button.
    void ExpectArrowFromBesideNext(InfoPopupPanel& panel) {
        // The panel has to be the hint made last, since the button is looked up through the
        // fixture. A failure here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(panel.arrow);
        Rect p = ScreenRect(panel.rectTransform());
        Rect next = ScreenRect(ui::RectTransform::Of(nextButton->gameObject()));
        Vector2 start = OnScreen(panel.arrow->points().front());
        EXPECT_NEAR(start.x, (next.xMax() + p.xMax()) / 2, 1e-3f);
        EXPECT_NEAR(start.y, next.center().y, 1e-3f);
        // Points on the button are counted so that a bad line gives one failure with the number of
        // points, not one failure for each of them.
        int onNext = 0;
        for (Vector2 point : panel.arrow->points()) onNext += next.Contains(OnScreen(point)) ? 1 : 0;
        EXPECT_EQ(onNext, 0) << "line points on the Next> button";
    }

    InfoButton* actionButton = nullptr;
    InfoButton* nextButton = nullptr;
};

TEST_F(TwoButtonPanelTest, LeftOfTheTargetTheArrowStartsBesideTheRightmostButton) {
    struct Case {
        const char* name;
        bool placedOnRight;
        Vector2 centre, size;
        float panelRight;  // the target's left edge less 0.125 x 1920 = 240
    };
    // In the first case the panel spans x 144 to 660 and clears the left margin of 96. In the
    // second the target reaches 1080, so the right side would have to begin at 1320, outside the
    // view; on the left the panel spans 184 to 700.
    const Case cases[] = {
        {"placed on the left", false, {950, 900}, {100, 100}, 900 - 240},
        // On the right the margin of 0.05 x 1920 would push the panel back over a target at the
        // view's right edge (to 1080 - 96 - 516 = 468): it stands on the target's left instead.
        {"asked for the right at the view's right edge", true, {1010, 1700}, {140, 100}, 940 - 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InfoPopupPanel& panel = MakeHint();
        auto& target = Target(c.centre, c.size);
        if (c.placedOnRight)
            panel.SetPositionOnRight(target, std::nullopt, InfoPopupPanel::VerticalAlignment::Center,
                                     InfoPopupPanel::ArrowEndpointPosition::Default,
                                     InfoPopupPanel::ArrowEndpointPosition::Default);
        else
            panel.SetPositionOnLeft(target, InfoPopupPanel::VerticalAlignment::Center,
                                    InfoPopupPanel::ArrowEndpointPosition::Default);
        Rect p = ScreenRect(panel.rectTransform());
        EXPECT_FLOAT_EQ(p.xMax(), c.panelRight);
        EXPECT_FLOAT_EQ(p.width, 516);
        ExpectArrowFromBesideNext(panel);
        // It ends on the target's left side, shrunk to 0.7 about its centre.
        EXPECT_NEAR(OnScreen(panel.arrow->points().back()).x, c.centre.x - 0.35f * c.size.x, 1e-3f);
        // Removes the panel at once, so the next case starts without it in the scene.
        engine::DestroyImmediate(panel.gameObject());
    }
}

TEST_F(TwoButtonPanelTest, OnTheOtherSideOnlyWhenItClearsTheTargetThere) {
    // Asked for the left of a target at the view's left edge, the panel stands right of it, 240
    // away, and the arrow starts between the panel's left edge and the action button's.
    InfoPopupPanel& panel = MakeHint();
    // The target spans x 0 to 140. A panel on its left would have to end at -240, while on the
    // right it spans 380 to 896 and stays within the right margin at 984.
    auto& target = Target({70, 900}, {140, 100});
    panel.SetPositionOnLeft(target, InfoPopupPanel::VerticalAlignment::Center,
                            InfoPopupPanel::ArrowEndpointPosition::Default);
    Rect p = ScreenRect(panel.rectTransform());
    EXPECT_FLOAT_EQ(p.xMin(), 140 + 240);
    Rect action = ScreenRect(ui::RectTransform::Of(actionButton->gameObject()));
    Vector2 start = OnScreen(panel.arrow->points().front());
    EXPECT_NEAR(start.x, (action.xMin() + p.xMin()) / 2, 1e-3f);
    EXPECT_NEAR(start.y, action.center().y, 1e-3f);
    engine::DestroyImmediate(panel.gameObject());

    // A panel 42 + 864 + 42 = 948 wide has room on neither side of a target in the middle: it keeps
    // the asked side, pinned at the left margin of 96, and its arrow starts from its left edge.
    InfoPopupPanel& wide = MakeHint(0.8f);
    // The target spans x 490 to 590. On the right the panel would run from 830 to 1778, and on the
    // left it would have to end at 250, far less than its width of 948. Even the 888 pixels
    // between the two margins are too few, so the pinned panel ends at 1044, past the right
    // margin.
    auto& middle = Target({540, 900}, {100, 100});
    wide.SetPositionOnRight(middle, std::nullopt, InfoPopupPanel::VerticalAlignment::Center,
                            InfoPopupPanel::ArrowEndpointPosition::Default,
                            InfoPopupPanel::ArrowEndpointPosition::Default);
    p = ScreenRect(wide.rectTransform());
    EXPECT_FLOAT_EQ(p.xMin(), 96);
    EXPECT_FLOAT_EQ(p.width, 948);
    // The fixture's pointer now refers to the wide panel's button, because making that hint
    // replaced it.
    action = ScreenRect(ui::RectTransform::Of(actionButton->gameObject()));
    EXPECT_NEAR(OnScreen(wide.arrow->points().front()).x, (action.xMin() + p.xMin()) / 2, 1e-3f);
}

TEST_F(TwoButtonPanelTest, APlacementDuringAnEnterAnimationIsWhereThePanelEnds) {
    // Shown sliding in from the top, then placed beside the target before the slide is over.
    InfoPopupPanel& panel = MakeHint();
    auto& target = Target({950, 1700}, {100, 100});
    panel.SetPositionTopCenterOfScreen(true);
    // Three frames are 0.05 seconds, so the slide is still under way when the next placement
    // comes.
    game.Step(3, 1.0f / 60.0f);
    panel.SetPositionOnLeft(target, InfoPopupPanel::VerticalAlignment::Center,
                            InfoPopupPanel::ArrowEndpointPosition::Default);
    // Taken straight after the placement and compared again once time has passed: an old animation
    // target that survived would pull the panel away from here.
    Rect placed = ScreenRect(panel.rectTransform());
    EXPECT_FLOAT_EQ(placed.xMax(), 900 - 240);
    game.Advance(3.0);
    EXPECT_FALSE(panel.IsAnimating());
    Rect p = ScreenRect(panel.rectTransform());
    EXPECT_FLOAT_EQ(p.xMin(), placed.xMin());
    EXPECT_FLOAT_EQ(p.yMax(), placed.yMax());
    ExpectArrowFromBesideNext(panel);

    // Placed again in the centre without animation, it stays in the centre.
    panel.SetPositionTopCenterOfScreen(true);
    // The centring has to end the slide begun on the line before it, or the panel would drift back
    // to the top during the following three seconds.
    panel.SetPositionCenteredOnScreen(false);
    EXPECT_FALSE(panel.IsAnimating());
    game.Advance(3.0);
    EXPECT_NEAR(ScreenRect(panel.rectTransform()).center().x, 540, 1e-3f);
    EXPECT_NEAR(ScreenRect(panel.rectTransform()).center().y, 960, 1e-3f);
}

TEST_F(InfoPopupPanelTest, ATouchDuringTheEnterAnimationIsIgnored) {
    InfoPopupPanel& panel = MakeTextPanel(false);
    int dismissed = 0;
    // Starts as true so that the final check proves the listener ran and found no pressed button.
    bool byButton = true;
    panel.onDismiss.AddListener([&](InfoPopupPanel& p) {
        ++dismissed;
        byButton = bool(p.buttonPressed);
    });
    panel.SetPositionTopCenterOfScreen(true);
    EXPECT_TRUE(panel.IsAnimating());
    // The point is near the lower left corner, away from the panel, where a touch would dismiss it
    // if it were at rest. The press and the release fall in different frames, hence the two steps
    // that follow.
    script().TouchDown(0, {10, 10}).NextFrame().TouchUp(0);
    game.Step(2);
    EXPECT_EQ(dismissed, 0);
    game.Advance(3.0);
    ASSERT_FALSE(panel.IsAnimating());
    // The same touch is repeated once the panel rests, which shows that the animation alone held
    // the first one back.
    script().TouchDown(0, {10, 10}).NextFrame().TouchUp(0);
    game.Step(2);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(byButton);
}

TEST_F(InfoPopupPanelTest, AButtonPressedDuringAnAnimationLeavesNoTrace) {
    InfoPopupPanel& panel = MakeTextPanel(true);
    int dismissed = 0;
    // -1 stands for no button, and the listener writes it too when it finds none, so the 7 at the
    // end can only come from the pressed button.
    int pressedId = -1;
    panel.onDismiss.AddListener([&](InfoPopupPanel& p) {
        ++dismissed;
        pressedId = p.buttonPressed ? p.buttonPressed->buttonID : -1;
    });
    button->buttonID = 7;
    panel.SetPositionBottomCenterOfScreen(true);
    button->button()->Press();
    EXPECT_EQ(dismissed, 0);
    // Checking the counter alone would miss a press that was remembered and later reported with
    // another dismissal.
    EXPECT_FALSE(panel.buttonPressed);
    game.Advance(3.0);
    button->button()->Press();
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(pressedId, 7);
}

TEST_F(InfoPopupPanelTest, APanelWiderThanTheViewIsPinnedAtTheLeftMargin) {
    // 1.2 x 1080 = 1296 for the text and 84 for the paddings make 1380 pixels. Centred on the
    // target the panel would begin at -150, so the left margin takes precedence over the
    // alignment.
    InfoPopupPanel& panel = MakeTextPanel(false, 1.2f);
    auto& target = Target({540, 900}, {100, 100});
    panel.SetPositionBelow(target, InfoPopupPanel::HorizontalAlignment::Center,
                           InfoPopupPanel::ArrowEndpointPosition::Default);
    EXPECT_FLOAT_EQ(ScreenRect(panel.rectTransform()).xMin(), 96);
}

TEST_F(InfoPopupPanelTest, TwoPlacementsLeaveOneArrowAndNoneWithoutAStart) {
    InfoPopupPanel& panel = MakeTextPanel(false);
    auto& target = Target({540, 300}, {100, 100});
    panel.SetPositionAbove(target, std::nullopt, InfoPopupPanel::HorizontalAlignment::Center,
                           InfoPopupPanel::ArrowEndpointPosition::Default,
                           InfoPopupPanel::ArrowEndpointPosition::Default);
    // Asks for another alignment and other arrow ends than the first call, so the surviving arrow
    // can be told apart: it must end on the target's top edge.
    panel.SetPositionAbove(target, std::nullopt, InfoPopupPanel::HorizontalAlignment::Left,
                           InfoPopupPanel::ArrowEndpointPosition::RightOfBottomEdge,
                           InfoPopupPanel::ArrowEndpointPosition::TopEdge);
    // Lets a frame pass before counting, by which time the first placement's arrow has to be gone.
    game.Step();
    EXPECT_EQ(ArrowCount(), 1u);
    // An explicit top edge means the full, unshrunk target: 300 + 50 = 350, where a target shrunk
    // to 0.7 would give 335.
    EXPECT_EQ(OnScreen(panel.arrow->points().back()), Vector2(540, 350));

    InfoPopupPanel& other = MakeTextPanel(false);
    other.SetPositionOnLeft(target, InfoPopupPanel::VerticalAlignment::Center,
                            InfoPopupPanel::ArrowEndpointPosition::None);
    EXPECT_FALSE(other.arrow);

    engine::Destroy(panel.gameObject());
    // Destroy takes effect as the frame passes, unlike DestroyImmediate, so the count is read
    // after a step. The second panel is still there and, having no arrow, adds nothing to it.
    game.Step();
    EXPECT_EQ(ArrowCount(), 0u);  // the arrow goes with its panel
}

TEST_F(InfoPopupPanelTest, ArrowFollowsThePanelsActivation) {
    InfoPopupPanel& panel = MakeTextPanel(false);
    auto& target = Target({540, 300}, {100, 100});
    panel.SetPositionAbove(target, std::nullopt, InfoPopupPanel::HorizontalAlignment::Center,
                           InfoPopupPanel::ArrowEndpointPosition::Default,
                           InfoPopupPanel::ArrowEndpointPosition::Default);
    panel.gameObject().SetActive(false);
    // The arrow object's own flag is read, so the panel has to pass its activation on to the arrow
    // in both directions.
    EXPECT_FALSE(panel.arrow->gameObject().activeSelf());
    panel.gameObject().SetActive(true);
    EXPECT_TRUE(panel.arrow->gameObject().activeSelf());
}

TEST_F(InfoPopupPanelTest, BesideAWorldObjectNearTheLeftAndTop) {
    InfoPopupPanel& panel = MakeTextPanel(false);
    float w = 0, h = 0;
    // 192 pixels per world unit; the object's centre 2.4 units left of the view's centre: x 79.2.
    engine::Bounds nearLeft{{-2.4f, 0, 0}, {0.3f, 0.3f, 0}};
    panel.SetPositionAroundWorldBounds(nearLeft);
    // Size is read after the placement, which has laid the panel out by then; the height is needed
    // for the vertical check.
    w = panel.PanelWidth();
    h = panel.PanelHeight();
    Rect r = ScreenRect(panel.rectTransform());
    // The object's edge is taken 0.2 units from its centre instead of 0.3. This gives x 117.6,
    // less than the left margin of 0.15 x 1920 = 288, so the margin decides the panel's position
    // in this case.
    float bx = 540 + (-2.4f + 0.2f) * 192;  // the shrunk object's right edge
    EXPECT_NEAR(r.xMin(), std::max(bx, 0.15f * 1920), 0.05f);
    // 1 / 1.33 is about 0.75, so roughly three quarters of the panel stand above the object's
    // centre and one quarter below it.
    EXPECT_NEAR(r.yMax(), 960 + h / 1.33f, 0.05f);

    // The centre is at y 960 + 4.9 x 192 = 1900.8, so the usual offset would put the panel's top
    // out of view and it is held at 1862.4. On the right the panel would begin at 866.4 and, being
    // 408 wide, run past 1080, so it goes to the left and ends at 789.6.
    engine::Bounds nearTop{{1.5f, 4.9f, 0}, {0.3f, 0.3f, 0}};
    panel.SetPositionAroundWorldBounds(nearTop);
    r = ScreenRect(panel.rectTransform());
    EXPECT_NEAR(r.yMax(), 1920 - 0.03f * 1920, 0.05f);        // below the top margin (no banner)
    EXPECT_NEAR(r.xMax(), 540 + (1.5f - 0.2f) * 192, 0.05f);  // left of the object
    EXPECT_FLOAT_EQ(r.width, w);
}

TEST_F(InfoPopupPanelTest, BesideAWorldObjectThePanelKeepsALeftMarginOfFifteenHundredthsOfTheHeight) {
    // A narrow panel, which fits right of the object too.
    InfoPopupPanel& panel = MakeTextPanel(false, 0.15f);
    // This first placement only gets the panel laid out, so that its width can be used to work out
    // the cases.
    panel.SetPositionAroundWorldBounds({{0, 0, 0}, {0.3f, 0.3f, 0}});
    const float w = panel.PanelWidth();
    // The margin is 0.15 x 1920 = 288 pixels; the panel's left edge would lie `left` pixels in.
    struct Case {
        float left;
        bool leftOfTheObject;
    };
    // The two cases lie 2 pixels on either side of the 288 margin: at 286 the left side is refused
    // and the panel goes right, at 290 it is taken.
    for (Case c : {Case{286, false}, Case{290, true}}) {
        const float shrunkLeft = c.left + w;  // the shrunk object's left edge on screen
        // Turns the wanted screen edge back into a world position: pixels from the view's centre
        // over 192, plus the 0.2 units from the shrunk edge to the object's centre. With a width
        // of 246 and left at 286 the edge is 532 and the centre about 0.158.
        const float centre = (shrunkLeft - 540) / 192 + 0.2f;
        panel.SetPositionAroundWorldBounds({{centre, 0, 0}, {0.3f, 0.3f, 0}});
        const Rect r = ScreenRect(panel.rectTransform());
        // Makes sure that the panel would also fit on the right, so the left margin alone decides
        // the side.
        ASSERT_LT(shrunkLeft + 0.4f * 192 + w, 1080 - 0.03f * 1920);
        if (c.leftOfTheObject) {
            EXPECT_NEAR(r.xMin(), c.left, 0.05f) << c.left;
        } else {
            EXPECT_NEAR(r.xMin(), shrunkLeft + 0.4f * 192, 0.05f) << c.left;
        }
    }
}

TEST_F(InfoPopupPanelTest, AnimationSnapsWhenTheStepIsSmall) {
    InfoPopupPanel& panel = MakeTextPanel(false);
    panel.SetPositionCenteredOnScreen(true);
    Vector2 home = panel.rectTransform().anchoredPosition();
    game.Advance(3.0);
    ASSERT_FALSE(panel.IsAnimating());
    // Read again after the animation has ended, so that the last check compares with the resting
    // height.
    home = panel.rectTransform().anchoredPosition();
    // The value is the panel's left edge, while the anchored position is its centre, which is why
    // half of the width is added in the final check.
    panel.UpdateAnimationTargetX(100, false);
    EXPECT_TRUE(panel.IsAnimating());
    // One frame may move the panel by at most 0.04 of the screen width, 43.2 pixels here, however
    // far away the target is.
    float limit = 0.04f * 1080;
    Vector2 before = panel.rectTransform().anchoredPosition();
    game.Step(1, 1.0f / 60.0f);
    Vector2 after = panel.rectTransform().anchoredPosition();
    EXPECT_LE(std::abs(after.x - before.x), limit + 1e-3f);
    game.Advance(3.0);
    EXPECT_FALSE(panel.IsAnimating());
    EXPECT_FLOAT_EQ(panel.rectTransform().anchoredPosition().x, 100 + panel.PanelWidth() / 2);
    EXPECT_FLOAT_EQ(panel.rectTransform().anchoredPosition().y, home.y);
}

TEST_F(InfoPopupPanelTest, TextColourFollowsTheScheme) {
    InfoPopupPanel& dark = MakePanel();
    EXPECT_EQ(dark.TextColor().r, 1.0f);
    InfoPopupPanel& light = MakePanel(InfoPopupTemplates::lightPanel);
    EXPECT_EQ(light.TextColor().r, 0.0f);
    // A value outside the known schemes must still give a usable colour: it falls back to white
    // and logs the number.
    light.colorScheme = InfoPopupPanel::ColorScheme(9);
    EXPECT_EQ(light.TextColor().r, 1.0f);
    EXPECT_TRUE(Logged("Missing case for color scheme: 9"));
}

}  // namespace

namespace {

using engine::Vector2;

class PopupAnimationTest : public popup_scene::PopupScene {
protected:
    // Gives a panel already at rest with its left edge at 200 and its top at 1500, since the
    // direction None places it without animation.
    InfoPopupPanel& Placed() {
        InfoPopupPanel& panel = MakePanel();
        panel.AddRow()->AddColumn()->AddMultiLineText("A banner", 0.3f, -1, false);
        panel.SetPositionRelativeToParentTopLeft(200, 1500, InfoPopupPanel::AnimateDirection::None, false);
        return panel;
    }
};

TEST_F(PopupAnimationTest, RelativePlacementEntersAgainstItsDirectionOfMotion) {
    InfoPopupPanel& panel = Placed();
    Vector2 home = panel.rectTransform().anchoredPosition();
    EXPECT_FALSE(panel.IsAnimating());
    EXPECT_FLOAT_EQ(panel.rectTransform().offsetMin().x, 200);
    EXPECT_FLOAT_EQ(panel.rectTransform().offsetMax().y, 1500);

    panel.SetPositionRelativeToParentTopLeft(200, 1500, InfoPopupPanel::AnimateDirection::Up, false);
    // A panel that moves up starts with its centre half a height below the view, so its top edge
    // just touches the bottom of the screen.
    EXPECT_FLOAT_EQ(panel.rectTransform().anchoredPosition().y, -panel.PanelHeight() / 2);  // from below
    // The destination is kept apart from the current position, so it already equals the resting
    // place while the panel is still outside.
    EXPECT_EQ(panel.targetAnchoredPosition, home);
    // Given while the upward entry is still running. The panel now starts with its left edge at x
    // 1080, and the final comparison covers y as well, so nothing of the first entry may remain.
    panel.SetPositionRelativeToParentTopLeft(200, 1500, InfoPopupPanel::AnimateDirection::Left, false);
    EXPECT_FLOAT_EQ(panel.rectTransform().anchoredPosition().x,
                    1080 + panel.PanelWidth() / 2);  // from the right
    game.Advance(3.0);
    EXPECT_EQ(panel.rectTransform().anchoredPosition(), home);
}

TEST_F(PopupAnimationTest, LeavingDoesNotDestroyAndSizeAnimationsGrowToThePanel) {
    InfoPopupPanel& panel = Placed();
    Vector2 lowerLeft = panel.rectTransform().offsetMin(), upperRight = panel.rectTransform().offsetMax();
    panel.AnimateBottomRightSize();
    // Both corners begin at the lower right one, so the panel has no size at first and grows up
    // and to the left until the saved corners are reached again.
    EXPECT_EQ(panel.rectTransform().offsetMin(), Vector2(upperRight.x, lowerLeft.y));
    EXPECT_EQ(panel.rectTransform().offsetMax(), Vector2(upperRight.x, lowerLeft.y));
    game.Advance(3.0);
    EXPECT_FALSE(panel.IsAnimating());
    EXPECT_EQ(panel.rectTransform().offsetMin(), lowerLeft);
    EXPECT_EQ(panel.rectTransform().offsetMax(), upperRight);

    panel.AnimateLeaveBottom();
    game.Advance(3.0);
    EXPECT_FALSE(panel.IsAnimating());
    // With its centre at -height / 1.5, the top edge lies a sixth of the height below the screen,
    // so the panel is wholly out of view yet still active.
    EXPECT_FLOAT_EQ(panel.rectTransform().anchoredPosition().y, -panel.PanelHeight() / 1.5f);
    EXPECT_TRUE(panel.gameObject().activeSelf());
}

TEST_F(PopupAnimationTest, AnimationsStandStillWithoutGameTime) {
    InfoPopupPanel& panel = Placed();
    panel.AnimateEnterLeft();
    Vector2 start = panel.rectTransform().anchoredPosition();
    engine::Time::setTimeScale(0);
    // Twenty frames pass with no game time in them, so the panel must stay exactly where the entry
    // put it.
    game.Step(20);
    EXPECT_EQ(panel.rectTransform().anchoredPosition(), start);
    // The time scale is static and outlives the panel, so it is put back here. The check before it
    // does not stop the test on failure, which means this line is still reached.
    engine::Time::setTimeScale(1);
}

TEST_F(PopupAnimationTest, PressOnThePanelDismissesOnlyWhenAsked) {
    InfoPopupPanel& panel = Placed();
    int dismissed = 0;
    // Keeps the panel alive after a dismissal, so the reference can go on being used and a second
    // press can be counted.
    panel.destroyWhenDismissed = false;
    panel.onDismiss.AddListener([&](InfoPopupPanel&) { ++dismissed; });
    panel.OnPanelPressed();
    EXPECT_EQ(dismissed, 0);
    panel.dismissWhenClickedInside = true;
    panel.OnPanelPressed();
    panel.OnPanelPressed();
    EXPECT_EQ(dismissed, 2);  // not destroyed: may be dismissed again
    // The panel is anchored at the lower left corner, so its anchored position is also its centre
    // in screen pixels and can serve as a touch point.
    EXPECT_FALSE(panel.TestScreenTouch(panel.rectTransform().anchoredPosition()));  // inside
}

}  // namespace
