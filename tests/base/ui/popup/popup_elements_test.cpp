/*
 * Checks the layout numbers that the popup building blocks work out on a 1080 x 1920 view. Most
 * tests make a panel from the dark template, add a row and a column, let the column create
 * buttons, texts, spacers or progress bars, and then read the resulting paddings and preferred
 * sizes. The expected values follow from the view size, the role font sizes and glyphs half as
 * wide as the font size. Elements that no column method makes here are instantiated straight from
 * their template.
 */
#include <gtest/gtest.h>

#include "base/ui/popup/info_button.h"
#include "base/ui/popup/info_column.h"
#include "base/ui/popup/info_horizontal_spacer.h"
#include "base/ui/popup/info_multi_line_text.h"
#include "base/ui/popup/info_row.h"
#include "base/ui/popup/info_single_line_text.h"
#include "base/ui/popup/info_vertical_progress.h"
#include "base/ui/popup/info_vertical_spacer.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "popup_scene.h"

namespace {

namespace ui = engine::ui;

// On 1080 x 1920 the button role is 0.04 x 1920 = 77 pixels (rounded), the content role 67.
class PopupElementsTest : public popup_scene::PopupScene {
protected:
    // A new panel is made on each call, so two calls give columns of different panels. Keep the
    // reference when several elements must share a column.
    InfoColumn& Column() { return *MakePanel().AddRow()->AddColumn(); }

    // Lists the direct children in sibling order, which is the order in which they are laid out.
    // "text" is the fallback: a child that is neither a spacer nor a button counts as text,
    // whatever it holds.
    std::vector<std::string> ChildKinds(InfoColumn& column) {
        std::vector<std::string> kinds;
        for (int i = 0; i < column.transform().childCount(); ++i) {
            auto& child = column.transform().GetChild(i)->gameObject();
            if (child.GetComponent<InfoVerticalSpacer>())
                kinds.push_back("spacer");
            else if (child.GetComponent<InfoButton>())
                kinds.push_back("button");
            else
                kinds.push_back("text");
        }
        return kinds;
    }
};

// The slack becomes padding on the side away from the alignment: 150.2 gives 150 on one side, or
// 75.1 cut to 75 on both when centred. Paddings are whole pixels, so the fraction is lost.
TEST_F(PopupElementsTest, FittedButtonsStandByTheirAlignment) {
    InfoRow* row = MakePanel().AddRow();
    struct Case {
        InfoButton::HorizontalAlignment alignment;
        int left, right;
    };
    // "OK" in the button role (77 pixels): 77 wide, plus 2 x 0.5 x the button's height
    // (0.09 x 1920 = 172.8): 249.8; in a column 400 wide the slack is 150.2.
    const Case cases[] = {{InfoButton::HorizontalAlignment::Left, 0, 150},
                          {InfoButton::HorizontalAlignment::Center, 75, 75},
                          {InfoButton::HorizontalAlignment::Right, 150, 0}};
    for (const Case& c : cases) {
        // Each case gets its own column of the shared row, so the paddings of one case cannot
        // affect the next.
        InfoColumn* column = row->AddColumn();
        column->SetWidth(400);
        InfoButton* button = column->AddButton("OK", false);
        button->setFitText(true);
        button->setHorizontalAlignment(c.alignment);
        EXPECT_EQ(button->horizontalLayoutGroup()->padding.left, c.left);
        EXPECT_EQ(button->horizontalLayoutGroup()->padding.right, c.right);
        EXPECT_EQ(button->horizontalLayoutGroup()->padding.top, 0);
    }
}

// The 23 letters at 38.5 pixels are about 885 wide, far more than the column's 100. The slack
// would be negative, and the padding must then stay at zero.
TEST_F(PopupElementsTest, AWideFittedButtonFillsItsColumnAndAnUnfittedOneHasNoPadding) {
    InfoColumn& column = Column();
    column.SetWidth(100);
    InfoButton* button = column.AddButton("A very long button text", false);
    button->setFitText(true);
    EXPECT_EQ(button->horizontalLayoutGroup()->padding, ui::RectOffset{});
    button->setFitText(false);
    EXPECT_EQ(button->horizontalLayoutGroup()->padding, ui::RectOffset{});
    // The height comes from the screen height alone, 172.8 pixels, and does not depend on whether
    // the text is fitted.
    EXPECT_FLOAT_EQ(button->layoutElement()->preferredHeight(), 0.09f * 1920);
}

// Fitting needs the width of the owning column. A button made directly under the parent has none,
// so it logs that and leaves its padding as it was.
TEST_F(PopupElementsTest, AFittedButtonOutsideAColumnKeepsItsPadding) {
    auto& object =
        *engine::Templates::Instantiate(InfoPopupTemplates::Name("Button", "Dark"), &parent->transform());
    auto* button = object.GetComponent<InfoButton>();
    // The 5 is a marker: a recalculated padding would overwrite it.
    button->horizontalLayoutGroup()->padding.left = 5;
    button->setFitText(true);
    EXPECT_EQ(button->horizontalLayoutGroup()->padding.left, 5);
    EXPECT_TRUE(Logged("NO COLUMN"));
}

// The last argument asks for spacing, but its place depends on the element. The title gives text
// and spacer, the button spacer and button, the wrapped text again text and spacer, so two spacers
// meet at positions 1 and 2.
TEST_F(PopupElementsTest, SpacingComesAfterTextsAndBeforeButtons) {
    InfoColumn& column = Column();
    InfoSingleLineText* title = column.AddTitle("Hello", true);
    column.AddButton("OK", true);
    column.AddMultiLineText("Wrapped text", 0.3f, -1, true);
    std::vector<std::string> expected = {"text", "spacer", "spacer", "button", "text", "spacer"};
    EXPECT_EQ(ChildKinds(column), expected);
    auto* titleSpacer = column.transform().GetChild(1)->gameObject().GetComponent<InfoVerticalSpacer>();
    // The three spacers scale with different things: this one with the title's padded line height,
    // the button's with the screen height (28.8 pixels) and the wrapped text's with the content
    // font size (13.4 pixels).
    EXPECT_FLOAT_EQ(titleSpacer->exactHeight(), 0.15f * title->PaddedScreenHeight());
    auto* buttonSpacer = column.transform().GetChild(2)->gameObject().GetComponent<InfoVerticalSpacer>();
    EXPECT_FLOAT_EQ(buttonSpacer->exactHeight(), 0.015f * 1920);
    auto* textSpacer = column.transform().GetChild(5)->gameObject().GetComponent<InfoVerticalSpacer>();
    EXPECT_FLOAT_EQ(textSpacer->exactHeight(), 0.2f * 67);
}

// A spacer is sized either by a fraction of the screen or by an exact number of pixels. Setting
// one puts the other to -1, which marks it as not in use.
TEST_F(PopupElementsTest, SpacersKeepOneOfFractionAndExactSize) {
    InfoColumn& column = Column();
    InfoVerticalSpacer* spacer = column.AddVerticalSpacer(30);
    auto* le = spacer->gameObject().GetComponent<ui::LayoutElement>();
    EXPECT_FLOAT_EQ(spacer->heightFrac(), -1);
    EXPECT_FLOAT_EQ(le->preferredHeight(), 30);
    spacer->setHeightFrac(0.01f);
    EXPECT_FLOAT_EQ(spacer->exactHeight(), -1);
    EXPECT_FLOAT_EQ(le->preferredHeight(), 19.2f);

    auto& hObject = *engine::Templates::Instantiate(InfoPopupTemplates::Name("HorizontalSpacer", "Dark"),
                                                    &column.transform());
    auto* h = hObject.GetComponent<InfoHorizontalSpacer>();
    h->setExactWidth(12);
    EXPECT_FLOAT_EQ(h->widthFrac(), -1);
    EXPECT_FLOAT_EQ(hObject.GetComponent<ui::LayoutElement>()->preferredWidth(), 12);
    // Width fractions are taken of the screen width, 0.1 x 1080 = 108, just as height fractions
    // are taken of the screen height.
    h->setWidthFrac(0.1f);
    EXPECT_FLOAT_EQ(hObject.GetComponent<ui::LayoutElement>()->preferredWidth(), 108);
}

TEST_F(PopupElementsTest, AnEmptyLineStillHasThePaddedFontHeight) {
    InfoColumn& column = Column();
    InfoSingleLineText* line = column.AddSingleLineText("", false);
    // The padding fraction counts above and below the line: 67 x (1 + 2 x 0.25) = 100.5.
    line->setVertPaddingFrac(0.25f);
    EXPECT_FLOAT_EQ(line->layoutElement()->preferredHeight(), 67 * 1.5f);
    EXPECT_FLOAT_EQ(line->layoutElement()->preferredWidth(), 0);
    // The right padding is a fraction of the padded height, not of the font size, so 1 gives 100.5
    // and not 67.
    line->setRightPadFrac(1);
    EXPECT_FLOAT_EQ(line->layoutElement()->preferredWidth(), 67 * 1.5f);
}

TEST_F(PopupElementsTest, MultiLineTextWrapsAtItsWidth) {
    InfoColumn& column = Column();
    InfoMultiLineText* text = column.AddMultiLineText("one two three four five six seven", 0.1f, -1, false);
    auto* le = text->gameObject().GetComponent<ui::LayoutElement>();
    EXPECT_FLOAT_EQ(le->preferredWidth(), 108);
    // The 33 characters at 33.5 pixels are about 1105 wide in one line, over ten times the width
    // of 108, so more than three lines are certain.
    EXPECT_GT(le->preferredHeight(), 67 * 3);  // wrapped onto several lines
    // Wrapping does not change the text that is handed back: no line breaks are put into it.
    EXPECT_EQ(text->GetText(), "one two three four five six seven");
}

TEST_F(PopupElementsTest, ProgressBarsAreHeldWithinTheirBackground) {
    struct Case {
        float percent;
        float fraction;
    };
    // Percentages outside 0 to 100 are clamped: 150 fills the background and -10 leaves the bar
    // empty.
    for (const Case& c : {Case{150, 1.0f}, Case{-10, 0.0f}, Case{40, 0.4f}}) {
        InfoColumn& column = Column();
        column.SetHeight(300);
        InfoVerticalProgress* bar = column.AddVerticalProgress("Mood", c.percent, 80, {1, 0, 0, 1});
        // A height of 50 that no case asks for shows whether the bar has already been updated.
        bar->coloredBar->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Vertical, 50);
        game.Step(2);
        float before = bar->coloredBar->rect().height;
        EXPECT_FLOAT_EQ(before, 50);  // two frames skipped
        game.Advance(5.0);
        float background = bar->backgroundBar->rect().height;
        // Without this check a background of no height would let every case pass, since any
        // fraction of 0 is 0.
        EXPECT_GT(background, 0);
        EXPECT_FLOAT_EQ(bar->coloredBar->rect().height, background * c.fraction) << c.percent;
        EXPECT_EQ(bar->text(), "Mood");
    }
}

TEST_F(PopupElementsTest, MultiColumnsGoIntoANewRowOfThePanel) {
    InfoPopupPanel& panel = MakePanel();
    InfoColumn* column = panel.AddRow()->AddColumn();
    std::vector<InfoColumn*> columns = column->AddMultiColumns({0.1f, 0.2f});
    ASSERT_EQ(columns.size(), 2u);
    // The fractions are of the screen width: 0.2 x 1080 = 216.
    EXPECT_FLOAT_EQ(columns[1]->layoutElement()->preferredWidth(), 216);
    // The first row and the new one are siblings under the panel's contents; the new columns are
    // not nested in the column that was asked for them.
    EXPECT_EQ(panel.contents->transform().childCount(), 2);
}

}  // namespace
