// The pieces of a round: the countdown's timeline and sounds, a coin under a touch counted once,
// the coin pool's reuse, the life markers following the count, and the dialogs' slides: a hidden
// dialog's slide-out, one slide-in for two calls, a reversal from where the box is, buttons inert
// while sliding out, and the end screen's texts and layout without a message.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "activities/minigames/mini_game_controller.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_manager.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "base/shell/input/camera_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/input/screen.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_build.h"
#include "engine_test/headless_engine.h"

namespace {

namespace ui = engine::ui;

// A controller that notes its sounds and the countdown's end.
class NotingController : public MiniGame::MiniGameController {
public:
    std::vector<std::string> sounds;
    int finishedAtFrame = -1;
    int frame = 0;
    void PlaySoundEffect(const std::shared_ptr<engine::AudioClip>& clip, float) override {
        sounds.push_back(clip ? clip->name() : "none");
    }
    void CountdownFinished(MiniGame::MiniGameCountdown*) override { finishedAtFrame = frame; }
};

class RoundPieces : public engine_test::EngineTest {
protected:
    void SetUp() override {
        engine::Screen::SetResolution(1280, 720);
        engine::GameObject::Create("Cameras").AddComponent<CameraManager>();
        root = &engine::GameObject::Create("Game");
        root->SetActive(false);
        root->AddComponent<MiniGame::MiniGameManager>();
        controller =
            &engine::GameObject::Create("Controller", &root->transform()).AddComponent<NotingController>();
        root->SetActive(true);
        game.Step(1);
    }
    void TearDown() override { engine::Screen::Reset(); }
    MiniGame::MiniGameCountdown& MakeCountdown(int start) {
        auto& object = engine::GameObject::Create("Countdown", &controller->transform());
        ui::Fill(object);
        object.SetActive(false);
        auto& countdown = object.AddComponent<MiniGame::MiniGameCountdown>();
        countdown.countdownStart = start;
        countdown.text = ui::AddLabel(ui::FillChild(object, "Number"), "");
        countdown.countdownStartAudio = engine::AudioClip::FromSamples("tick", {0.0f}, 1, 48000);
        countdown.countdownGoAudio = engine::AudioClip::FromSamples("go", {0.0f}, 1, 48000);
        object.SetActive(true);
        return countdown;
    }
    // Steps frames of 1/8 s, noting the countdown's text after each.
    std::vector<std::string> Timeline(MiniGame::MiniGameCountdown& countdown, int frames) {
        std::vector<std::string> shown;
        for (int i = 1; i <= frames; ++i) {
            controller->frame = i;
            game.Step(1, 0.125f);
            shown.push_back(countdown.text->gameObject().activeSelf() ? countdown.text->text() : "(hidden)");
        }
        return shown;
    }

    engine::GameObject* root = nullptr;
    NotingController* controller = nullptr;
};

TEST_F(RoundPieces, TheCountdownWaitsThenCountsEveryHalfSecondAndFinishesTheFrameAfterGo) {
    auto& countdown = MakeCountdown(3);
    countdown.StartCountdown();
    const std::vector<std::string> shown = Timeline(countdown, 18);
    // 0.4 s of nothing (the first frame past it is at 0.5 s), then a number every 0.5 s.
    const std::vector<std::string> expected{"(hidden)", "(hidden)", "(hidden)", "3",   "3",   "3",
                                            "3",        "2",        "2",        "2",   "2",   "1",
                                            "1",        "1",        "1",        "GO!", "GO!", "GO!"};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(controller->finishedAtFrame, 17) << "the frame after GO!";
    EXPECT_TRUE(countdown.IsCountdownFinished());
    EXPECT_EQ(controller->sounds, (std::vector<std::string>{"tick", "tick", "tick", "go"}));
    EXPECT_TRUE(countdown.gameObject().activeSelf()) << "the countdown stays until the game hides it";
}

TEST_F(RoundPieces, ACountdownFromZeroShowsOnlyGoAndARestartBeginsAgainFromTheDelay) {
    auto& countdown = MakeCountdown(0);
    countdown.StartCountdown();
    EXPECT_EQ(Timeline(countdown, 5),
              (std::vector<std::string>{"(hidden)", "(hidden)", "(hidden)", "GO!", "GO!"}));
    EXPECT_EQ(controller->finishedAtFrame, 5);

    countdown.countdownStart = 3;
    countdown.StartCountdown();
    EXPECT_FALSE(countdown.IsCountdownFinished());
    EXPECT_EQ(Timeline(countdown, 4), (std::vector<std::string>{"(hidden)", "(hidden)", "(hidden)", "3"}));
    countdown.StopCountdown();
    EXPECT_EQ(Timeline(countdown, 8).back(), "3") << "stopped where it was, text left as it is";
}

class CoinsAndMarkers : public RoundPieces {
protected:
    void SetUp() override {
        RoundPieces::SetUp();
        engine::Templates::Register("Test.Coin", [](engine::GameObject& coinRoot) {
            coinRoot.setTag("Coin");
            auto& coin = coinRoot.AddComponent<MiniGame::MiniGameCoin>();
            coin.circleCollider = coinRoot.AddComponent<engine::CircleCollider2D>(
                engine::CircleCollider2DDef{.radius = 0.5f, .isTrigger = true});
            auto& touchArea = engine::GameObject::Create("TouchArea", &coinRoot.transform());
            touchArea.setTag("Coin");
            coin.expandTouchCollider = touchArea.AddComponent<engine::BoxCollider2D>();
            touchArea.GetComponent<engine::BoxCollider2D>()->setSize({2, 2});
            coin.coinModel = engine::GameObject::Create("Model", &coinRoot.transform());
        });
        engine::Templates::Register("Test.Marker", [](engine::GameObject& markerRoot) {
            ui::Place(markerRoot, {0, 0}, {0, 1});
            markerRoot.AddComponent<MiniGame::MiniGameLifeMarker>();
        });
    }
};

TEST_F(CoinsAndMarkers, ACoinUnderATouchIsCountedOnceEvenWithBothItsAreasHitAndComesBackFromThePool) {
    MiniGame::MiniGameCoin* coin = controller->ScaleInCoin("Test.Coin", &controller->transform(), {3, 4, 0});
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->scalingIn());
    game.Step(30);
    EXPECT_FALSE(coin->scalingIn());
    EXPECT_FLOAT_EQ(coin->currentScale, 1.0f);

    const auto pickUp = engine::AudioClip::FromSamples("pickup", {0.0f}, 1, 48000);
    EXPECT_EQ(controller->ScaleOutOverlappingCoins({3.1f, 4.1f, 0}, 0xffffffffu, "Coin", pickUp), 1);
    EXPECT_EQ(controller->sounds, std::vector<std::string>{"pickup"});
    EXPECT_EQ(controller->ScaleOutOverlappingCoins({3.1f, 4.1f, 0}, 0xffffffffu, "Coin", pickUp), 0)
        << "already leaving";
    EXPECT_EQ(controller->ScaleOutOverlappingCoins({3.1f, 4.1f, 0}, 0xffffffffu, "Other", pickUp), 0);
    game.Step(30);
    EXPECT_FALSE(coin->gameObject().activeSelf());
    EXPECT_TRUE(controller->activeCoinItems.empty());
    ASSERT_EQ(controller->inactiveCoinItems.size(), 1u);

    EXPECT_EQ(controller->ScaleInCoin("Test.Coin", &controller->transform(), {0, 0, 0}), coin) << "reused";
    EXPECT_TRUE(controller->inactiveCoinItems.empty());
    controller->InactivateAllCoins();
    EXPECT_FALSE(coin->gameObject().activeSelf());
    EXPECT_EQ(controller->inactiveCoinItems.size(), 1u);
}

TEST_F(CoinsAndMarkers, LifeMarkersFollowTheCountAndTheDroppedOnesShrinkAway) {
    auto& container = engine::GameObject::Create("Markers", &controller->transform());
    ui::Place(container, {0, 0}, {0, 0}).setSizeDelta({400, 50});
    controller->lifeMarkerContainer = ui::RectTransform::Of(container);
    controller->lifeMarkerPrefab = "Test.Marker";
    controller->UpdateLifeMarkers(4);
    EXPECT_EQ(controller->lifeMarkers.size(), 4u);
    game.Step(60);
    MiniGame::MiniGameLifeMarker* first = controller->lifeMarkers[0].get();
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(ui::RectTransform::Of(first->gameObject()).rect().width, 55.0f) << "1.1 of its height";

    engine::Ref<MiniGame::MiniGameLifeMarker> dropped = controller->lifeMarkers[3];
    controller->UpdateLifeMarkers(2);
    EXPECT_EQ(controller->lifeMarkers.size(), 2u);
    EXPECT_TRUE(dropped->zoomingOutToDestroy);
    game.Step(120);
    EXPECT_EQ(dropped.get(), nullptr) << "shrunk and gone";
    controller->UpdateLifeMarkers(-1);
    EXPECT_TRUE(controller->lifeMarkers.empty());
}

// A dialog that counts its finished slides.
class CountingDialog : public MiniGame::MiniGameDialogBox {
public:
    std::vector<bool> finished;
    void FinishedAnimating(bool animateIn) override {
        finished.push_back(animateIn);
        MiniGameDialogBox::FinishedAnimating(animateIn);
    }
};

class Dialogs : public RoundPieces {
protected:
    template <class Dialog>
    Dialog& MakeDialog(const std::function<void(Dialog&)>& more = {}) {
        auto& object = engine::GameObject::Create("Dialog", &controller->transform());
        ui::Fill(object);
        object.SetActive(false);
        auto& dialog = object.AddComponent<Dialog>();
        auto& back = ui::FillChild(object, "Background");
        back.AddComponent<ui::Image>().setColor(engine::Color(0, 0, 0, 0.5f));
        dialog.background = ui::RectTransform::Of(back);
        auto& slide = ui::FillChild(object, "Contents");
        dialog.contents = ui::RectTransform::Of(slide);
        auto& buttonObject = ui::Child(slide, "Button", {0.4f, 0.4f}, {0.6f, 0.6f});
        buttonObject.setTag(MiniGame::MiniGameDialogBox::disableAnimateOutTag);
        buttonObject.AddComponent<ui::Image>();
        button = &ui::AddButton(buttonObject, "OK");
        if (more) more(dialog);
        object.SetActive(true);
        return dialog;
    }
    ui::Button* button = nullptr;
};

TEST_F(Dialogs, SlidesInOnceOutFromWhereItIsAndItsButtonsRestWhileItLeaves) {
    auto& dialog = MakeDialog<CountingDialog>();
    dialog.gameObject().SetActive(false);
    dialog.Animate(false);
    EXPECT_EQ(dialog.finished, std::vector<bool>{false}) << "a hidden dialog has left already";
    EXPECT_FALSE(dialog.IsAnimating());

    // Each slide takes its first step at once: 4.5 a second of the way, in frames of 1/60 s.
    const float step = 4.5f / 60.0f;
    dialog.Animate(true);
    dialog.Animate(true);
    EXPECT_TRUE(dialog.IsAnimatingIn());
    EXPECT_NEAR(dialog.contents->anchoredPosition().y, 720.0f * (1 - step), 0.01f) << "from a screen high";
    game.Step(6);
    const float halfWay = dialog.contents->anchoredPosition().y;
    const float fadeHalfWay = dialog.fadeImage->color().a;
    ASSERT_GT(halfWay, 2.0f);
    dialog.Animate(false);
    EXPECT_TRUE(dialog.IsAnimatingOut());
    EXPECT_NEAR(dialog.contents->anchoredPosition().y, halfWay + (-720.0f - halfWay) * step, 0.01f)
        << "turned round where it was";
    EXPECT_NEAR(dialog.fadeImage->color().a, fadeHalfWay * (1 - 4.2f / 60.0f), 0.001f)
        << "the background fades on from where it was";
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(button->colors.disabledColor, button->colors.normalColor) << "inert, looking as usual";
    game.Step(120);
    EXPECT_EQ(dialog.finished, (std::vector<bool>{false, false})) << "one slide-in was cut short, no finish";
    EXPECT_FALSE(dialog.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(dialog.contents->anchoredPosition().y, -720.0f) << "exactly at the bottom";

    dialog.Animate(true);
    game.Step(120);
    EXPECT_FLOAT_EQ(dialog.contents->anchoredPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(dialog.fadeImage->color().a, 0.5f);
    EXPECT_TRUE(button->interactable()) << "works again after the next slide-in";
    EXPECT_EQ(dialog.finished.back(), true);
}

TEST_F(Dialogs, TheEndScreenFillsItsFormatsAndAMessageOfSpacesUsesTheLayoutWithoutMessage) {
    auto& end = MakeDialog<MiniGame::MiniGameEndScreen>([](MiniGame::MiniGameEndScreen& screen) {
        auto& slide = screen.contents->gameObject();
        screen.titleText = ui::AddLabel(ui::Child(slide, "Title", {0, 0.8f}, {1, 1}), "");
        screen.messageText = ui::AddLabel(ui::Child(slide, "Message", {0, 0.6f}, {1, 0.8f}), "");
        screen.scoreText = ui::AddLabel(ui::Child(slide, "Score", {0, 0.4f}, {1, 0.6f}), "{0} points");
        screen.coinsText = ui::AddLabel(ui::Child(slide, "Coins", {0, 0.2f}, {1, 0.4f}), "{0} coins");
        screen.titleNoMessagePosition =
            ui::RectTransform::Of(ui::Child(slide, "TitleLow", {0, 0.7f}, {1, 0.9f}));
    });
    end.gameObject().SetActive(false);

    MiniGame::MiniGameLevelInfo level;
    level.setLevelNumber(1);
    const std::string spaces = "   ";
    end.SetDataAndShow(true, &level, 1234, 5, &spaces);
    EXPECT_EQ(end.titleText->text(), "New Record!");
    EXPECT_EQ(end.scoreText->text(), "1234 points");
    EXPECT_EQ(end.coinsText->text(), "5 coins");
    EXPECT_FALSE(end.messageText->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(ui::RectTransform::Of(end.titleText->gameObject()).anchorMin().y, 0.7f);
    game.Step(6);
    EXPECT_FLOAT_EQ(end.contents->anchoredPosition().y, 720.0f) << "the background darkens 0.75 s first";

    const std::string message = "Three in a row";
    end.SetDataAndShow(false, &level, 2, 0, &message);
    EXPECT_EQ(end.titleText->text(), "Game Over!");
    EXPECT_EQ(end.scoreText->text(), "2 points") << "the format is kept from the design";
    EXPECT_TRUE(end.messageText->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(ui::RectTransform::Of(end.titleText->gameObject()).anchorMin().y, 0.8f);
}

}  // namespace
