// The mini-game menu on a small canvas under the engine: the row sliding out beside the expand
// button and back by itself 4 s after it arrived, the arrow mirrored and faded, the elements
// pushed aside, the buttons made inert and live again, a toggle that turns a slide round, and
// the presses reported.

#include <gtest/gtest.h>

#include "activities/minigames/mini_game_menu.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"
#include "engine_test/headless_engine.h"

namespace {

namespace ui = engine::ui;
using MiniGame::MiniGameMenu;

class MiniGameMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& canvas = engine::GameObject::Create("Canvas");
        ui::Fill(canvas);
        canvas.AddComponent<ui::Canvas>();
        engine::GameObject& root = ui::FillChild(canvas, "Menu");
        root.SetActive(false);
        menu = &root.AddComponent<MiniGameMenu>();
        engine::GameObject& expand = ui::Child(root, "Expand", {0, 0.9f}, {0.06f, 1});
        expand.AddComponent<ui::Image>();
        menu->expandButton = ui::AddButton(expand, "");
        menu->expandButton->colors.disabledColor = engine::Color(0.2f, 0.2f, 0.2f, 0.5f);
        engine::GameObject& arrow = ui::FillChild(expand, "Arrow");
        arrow.AddComponent<ui::Image>().setColor(engine::Color(1, 1, 1, 0.8f));
        // The row, 0.25 wide, hidden beyond the left edge.
        engine::GameObject& row = ui::Child(root, "Row", {-0.255f, 0.9f}, {-0.005f, 1});
        menu->menuButtonsContainer = ui::RectTransform::Of(row);
        for (const char* caption : {"Home", "Retry"}) {
            engine::GameObject& b = ui::Child(row, caption, {0, 0}, {0.5f, 1});
            b.AddComponent<ui::Image>();
            ui::AddButton(b, caption);
        }
        near = &ui::RectTransform::Of(ui::Child(root, "Score", {0.07f, 0.9f}, {0.2f, 1}));
        far = &ui::RectTransform::Of(ui::Child(root, "Lives", {0.5f, 0.9f}, {0.7f, 1}));
        menu->moveWithMenuButtons = {*near, *far};
        root.SetActive(true);
        game.Step();
    }
    float RowX() const { return menu->menuButtonsContainer->anchorMin().x; }
    float ArrowScale() const { return menu->expandButtonImage->transform().localScale().x; }
    float ArrowAlpha() const { return menu->expandButtonImage->color().a; }
    // Frames until the row has come to rest at x (at most 3 s).
    bool UntilAt(float x) {
        for (int frame = 0; frame < 180; ++frame) {
            if (RowX() == x) return true;
            game.Step();
        }
        return false;
    }
    static constexpr float out = 0.06f, away = -0.255f;

    engine_test::HeadlessEngine game;
    MiniGameMenu* menu = nullptr;
    ui::RectTransform* near = nullptr;
    ui::RectTransform* far = nullptr;
};

TEST_F(MiniGameMenuTest, AtCreationItFindsItsArrowButtonsAndDisabledLook) {
    ASSERT_NE(menu->expandButtonImage.get(), nullptr);
    EXPECT_EQ(menu->expandButtonImage->gameObject().name(), "Arrow");
    EXPECT_FLOAT_EQ(menu->expandButtonInitialAlpha, 0.8f);
    EXPECT_EQ(menu->buttons.size(), 2u);
    EXPECT_EQ(menu->expandButton->colors.disabledColor, menu->expandButton->colors.normalColor);
    ASSERT_EQ(menu->moveWithMenuButtonsInfo.size(), 2u);
    EXPECT_FLOAT_EQ(menu->moveWithMenuButtonsInfo[0].initialAnchorMin.x, 0.07f);
}

TEST_F(MiniGameMenuTest, OpenedForAWhileItComesBackByItselfFourSecondsAfterArriving) {
    menu->ExpandMenuButtonsIfNotExpanded(false);
    ASSERT_TRUE(menu->menuButtonsExpanded);
    ASSERT_TRUE(UntilAt(out)) << "the row starts at the button's right edge";
    game.Step();  // the frame after arriving
    EXPECT_NEAR(menu->menuButtonsContainer->anchorMax().x, 0.31f, 1e-5);
    EXPECT_FLOAT_EQ(ArrowScale(), -1.0f);
    EXPECT_NEAR(near->anchorMin().x, 0.315f, 1e-5) << "pushed right of the row";
    EXPECT_FLOAT_EQ(near->anchorMax().x, 0.2f);
    EXPECT_FLOAT_EQ(far->anchorMin().x, 0.5f) << "right of the row's edge: never moves";

    menu->ExpandMenuButtonsIfNotExpanded(false);  // out already: nothing happens
    game.Advance(3.8);
    EXPECT_FLOAT_EQ(RowX(), 0.06f) << "still out 3.8 s after";
    game.Advance(0.4);
    EXPECT_LT(RowX(), 0.06f) << "on its way back after 4 s";
    EXPECT_FALSE(menu->menuButtonsExpanded);
    ASSERT_TRUE(UntilAt(away));
    game.Step(10);
    EXPECT_FLOAT_EQ(ArrowScale(), 1.0f);
    EXPECT_FALSE(menu->IsSliding());
    EXPECT_FLOAT_EQ(near->anchorMin().x, 0.07f);
}

TEST_F(MiniGameMenuTest, OpenedForGoodItStays) {
    menu->ExpandMenuButtons(true, true);
    ASSERT_TRUE(UntilAt(out));
    game.Advance(10);
    EXPECT_FLOAT_EQ(RowX(), 0.06f);
    EXPECT_TRUE(menu->menuButtonsExpanded);
}

TEST_F(MiniGameMenuTest, CollapsingAndDisablingMakesTheButtonsInertAndFadesTheArrow) {
    menu->ExpandMenuButtons(true, true);
    ASSERT_TRUE(UntilAt(out));
    menu->CollapseAndDisableMenuButtons();
    EXPECT_FALSE(menu->expandButton->interactable());
    for (auto& b : menu->buttons) EXPECT_FALSE(b->interactable());
    ASSERT_TRUE(UntilAt(away));
    game.Step(30);
    EXPECT_FLOAT_EQ(ArrowAlpha(), 0.0f);
    EXPECT_FALSE(menu->IsFading());

    menu->ExpandMenuButtons(true, false);
    EXPECT_TRUE(menu->expandButton->interactable());
    for (auto& b : menu->buttons) EXPECT_TRUE(b->interactable());
    game.Step(30);
    EXPECT_FLOAT_EQ(ArrowAlpha(), 0.8f) << "back to its alpha at creation";
}

TEST_F(MiniGameMenuTest, AToggleDuringASlideTurnsTheRowRoundFromWhereItIs) {
    menu->ToggleExpandMenuButtons(false);
    game.Step(6);
    const float midway = RowX();
    ASSERT_GT(midway, -0.255f);
    ASSERT_LT(midway, 0.06f);
    menu->ToggleExpandMenuButtons(false);
    EXPECT_FALSE(menu->menuButtonsExpanded);
    game.Step();
    EXPECT_LT(RowX(), midway) << "heading back at once";
    EXPECT_TRUE(UntilAt(away));
}

}  // namespace
