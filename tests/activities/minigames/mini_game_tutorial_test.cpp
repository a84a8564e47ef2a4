// The mini-game tutorial on a small canvas under the engine: the box glides to each step in
// order with its message and button text, a second tap within half a second of a change is
// ignored and one after it taken, a step's pictures fade in and out with it, and after the last
// step the box glides away and completion is reported once.

#include <gtest/gtest.h>

#include "activities/minigames/mini_game_tutorial.h"
#include "base/ui/layout/rect_transform_calculations.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"
#include "engine_test/headless_engine.h"

namespace {

namespace ui = engine::ui;
using MiniGame::MiniGameTutorialBox;
using MiniGame::MiniGameTutorialInfo;
using MiniGame::MiniGameTutorialScreen;

class MiniGameTutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& canvas = engine::GameObject::Create("Canvas");
        ui::Fill(canvas);
        canvas.AddComponent<ui::Canvas>();
        engine::GameObject& root = ui::FillChild(canvas, "Tutorial");
        root.SetActive(false);
        screen = &root.AddComponent<MiniGameTutorialScreen>();
        engine::GameObject& dim = ui::FillChild(root, "Background");
        dim.AddComponent<ui::Image>().setColor(engine::Color(0, 0, 0, 0.5f));
        screen->background = ui::RectTransform::Of(dim);
        engine::GameObject& contents = ui::FillChild(root, "Contents");
        screen->contents = ui::RectTransform::Of(contents);
        // Steps given out of order: the screen sorts them.
        struct Step {
            int order;
            const char* message;
            const char* button;
            engine::Vector2 min, max;
        };
        const Step places[] = {{2, "Then this.", "Got it", {0.6f, 0.6f}, {0.9f, 0.9f}},
                               {1, "First, this.", "Next", {0.1f, 0.1f}, {0.4f, 0.4f}},
                               {3, "Last.", "Play", {0.35f, 0.35f}, {0.65f, 0.65f}}};
        for (const Step& s : places) {
            engine::GameObject& place = ui::Child(contents, s.message, s.min, s.max);
            place.AddComponent<ui::Image>();
            auto& info = place.AddComponent<MiniGameTutorialInfo>();
            info.tutorialOrder = s.order;
            info.tutorialMessage = s.message;
            info.buttonText = s.button;
            if (s.order == 2) {
                engine::GameObject& picture = ui::Child(contents, "Hint", {0.7f, 0.1f}, {0.8f, 0.2f});
                info.fadeImages.emplace_back(picture.AddComponent<ui::Image>());
                hint = info.fadeImages[0].get();
            }
        }
        engine::GameObject& boxObject = ui::Child(contents, "Box", {0.5f, 0.5f}, {0.5f, 0.5f});
        ui::RectTransform::Of(boxObject).setSizeDelta({400, 200});
        box = &boxObject.AddComponent<MiniGameTutorialBox>();
        box->messageText = ui::AddLabel(ui::Child(boxObject, "Message", {0.05f, 0.35f}, {0.95f, 0.9f}), "");
        engine::GameObject& buttonObject = ui::Child(boxObject, "Button", {0.3f, 0.05f}, {0.7f, 0.3f});
        buttonObject.AddComponent<ui::Image>();
        box->button = ui::AddButton(buttonObject, "");
        box->buttonText = buttonObject.GetComponentInChildren<ui::Text>(true);
        boxObject.SetActive(false);
        screen->onStep.push_back([this](MiniGameTutorialScreen*, int order) { steps.push_back(order); });
        screen->onComplete.push_back([this](MiniGameTutorialScreen*) { ++completions; });
        root.SetActive(true);
        game.Step();
    }
    engine::Vector2 BoxCentre() const {
        return RectTransformCalculations::RectTransformInParent(*box->rectTransform, false).center();
    }
    engine::Vector2 StepCentre(int order) const {
        for (auto& info : screen->allInfo)
            if (info->tutorialOrder == order) return info->GetTargetPosition();
        return engine::Vector2(0);
    }
    bool BoxAt(int order) const {
        const engine::Vector2 d = BoxCentre() - StepCentre(order);
        return d.x * d.x + d.y * d.y < 0.01f;
    }

    engine_test::HeadlessEngine game;
    MiniGameTutorialScreen* screen = nullptr;
    MiniGameTutorialBox* box = nullptr;
    ui::Image* hint = nullptr;
    std::vector<int> steps;
    int completions = 0;
};

TEST_F(MiniGameTutorialTest, TheStepsComeInOrderAndTheNextOneFollowsForNoneAndTheLast) {
    ASSERT_EQ(screen->allInfo.size(), 3u);
    EXPECT_EQ(screen->allInfo[0]->tutorialOrder, 1);
    EXPECT_EQ(screen->allInfo[2]->tutorialOrder, 3);
    EXPECT_EQ(screen->GetTutorialInfoAfter(nullptr), screen->allInfo[0].get());
    EXPECT_EQ(screen->GetTutorialInfoAfter(screen->allInfo[0].get()), screen->allInfo[1].get());
    EXPECT_EQ(screen->GetTutorialInfoAfter(screen->allInfo[2].get()), nullptr);
    EXPECT_FALSE(screen->allInfo[0]->GetComponent<ui::Image>()->enabled()) << "a step's rectangle only marks";
    EXPECT_FLOAT_EQ(hint->color().a, 0.0f) << "step pictures start hidden";
}

TEST_F(MiniGameTutorialTest, TheBoxGlidesFromStepToStepAndAwayAtTheEnd) {
    screen->StartTutorial();
    game.Advance(2.0);
    EXPECT_EQ(steps, std::vector<int>({1}));
    EXPECT_TRUE(BoxAt(1));
    EXPECT_EQ(box->messageText->text(), "First, this.");
    EXPECT_EQ(box->buttonText->text(), "Next");
    EXPECT_FALSE(box->transitioning);

    box->ButtonPressed();
    game.Advance(2.0);
    EXPECT_EQ(steps, std::vector<int>({1, 2}));
    EXPECT_TRUE(BoxAt(2));
    EXPECT_EQ(box->buttonText->text(), "Got it");
    EXPECT_GT(hint->color().a, 0.95f) << "the step's picture faded in";

    box->ButtonPressed();
    game.Advance(2.0);
    EXPECT_TRUE(BoxAt(3));
    EXPECT_LT(hint->color().a, 0.05f) << "and out with its step";
    EXPECT_EQ(completions, 0);

    box->ButtonPressed();
    game.Advance(2.0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(steps, std::vector<int>({1, 2, 3}));
    EXPECT_LT(BoxCentre().y, 0.0f) << "gone below";
    box->ButtonPressed();
    game.Advance(1.0);
    EXPECT_EQ(completions, 1) << "reported once";
}

TEST_F(MiniGameTutorialTest, ASecondTapWithinHalfASecondOfAChangeIsIgnoredOneAfterItTaken) {
    screen->StartTutorial();
    game.Advance(2.0);
    box->ButtonPressed();  // to step 2
    game.Advance(0.4);
    ASSERT_TRUE(box->transitioning);
    box->ButtonPressed();  // 0.4 s after: ignored
    game.Advance(0.2);
    EXPECT_EQ(box->currentInfo->tutorialOrder, 2);
    ASSERT_TRUE(box->transitioning);
    box->ButtonPressed();  // 0.6 s after: taken
    EXPECT_EQ(box->currentInfo->tutorialOrder, 3);
    game.Advance(2.0);
    EXPECT_TRUE(BoxAt(3));
    EXPECT_EQ(steps, std::vector<int>({1, 2, 3}));
    EXPECT_EQ(box->messageText->text(), "Last.");
}

}  // namespace
