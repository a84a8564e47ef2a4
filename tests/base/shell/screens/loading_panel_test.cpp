// The loading panel's dots and the loading screen's bar.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/shell/input/camera_manager.h"
#include "base/shell/screens/loading_panel.h"
#include "base/shell/screens/loading_screen.h"
#include "base/shell/screens/screen_banner_ad.h"
#include "base/shell/screens/screen_links.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine_test/headless_engine.h"

namespace {

// Drives a headless engine frame by frame and checks the state that the panel and the loading
// screen leave in their components. MakePanel builds an active panel under a 400 by 300 parent,
// game.Step moves time on, and Dots reads the result back from the text. The loading screen is
// made from its registered template instead. The ad test reaches the panel through ScreenLinks and
// the screen resolution, both global, so it puts them back at its end. The frame length is a power
// of two, so four frames add up to exactly half a second without rounding.
constexpr float kFrame = 0.125f;

class LoadingPanelTest : public engine_test::EngineTest {
protected:
    // The panel's object stays inactive until the text and the animate flag are set, so whatever
    // the panel does on being switched on already finds them. No frame has run when it returns.
    LoadingPanel& MakePanel(bool animate = true) {
        engine::GameObject& parent = engine::GameObject::Create("Parent");
        engine::ui::RectTransform::Of(parent).setSizeDelta({400.0f, 300.0f});
        engine::GameObject& object = engine::GameObject::Create("Panel", &parent.transform());
        object.SetActive(false);
        engine::GameObject& dots = engine::GameObject::Create("Dots", &object.transform());
        auto& panel = object.AddComponent<LoadingPanel>();
        auto& text = dots.AddComponent<engine::ui::Text>();
        panel.progressText = engine::Ref<engine::ui::Text>(text);
        panel.setAnimateDots(animate);
        object.SetActive(true);
        return panel;
    }
    // One dot is one character, so the length of the text is the number of dots.
    static size_t Dots(const LoadingPanel& panel) { return panel.progressText->text().size(); }
};

TEST_F(LoadingPanelTest, DotsStepFromFiveThroughNoneEveryHalfSecondOfUnscaledTime) {
    LoadingPanel& panel = MakePanel();
    engine::Time::setTimeScale(0.0f);  // a paused game still animates
    // This single frame puts each sample one frame after a change: the samples fall on frames 1,
    // 5, 9 and so on, the changes on frames 4, 8, 12.
    game.Step(1, kFrame);
    std::vector<size_t> seen{Dots(panel)};
    for (int step = 0; step < 6; ++step) {
        game.Step(4, kFrame);
        seen.push_back(Dots(panel));
    }
    // The time scale is global, so it goes back to 1 before the result is checked.
    engine::Time::setTimeScale(1.0f);
    EXPECT_EQ(seen, (std::vector<size_t>{5, 0, 1, 2, 3, 4, 5}));
}

// The panel starts on its first frame, whose time already counts towards the first dot.
TEST_F(LoadingPanelTest, TheFirstChangeComesOnceHalfASecondHasCounted) {
    LoadingPanel& panel = MakePanel();
    game.Step(3, kFrame);
    EXPECT_EQ(Dots(panel), 5u);
    game.Step(1, kFrame);
    EXPECT_EQ(Dots(panel), 0u);
}

// In frames of 1/128 s the half second between dots is exactly 64 frames.
TEST_F(LoadingPanelTest, ADotChangeComesAtHalfASecondToTheFrame) {
    LoadingPanel& panel = MakePanel();
    game.Step(63, 1.0f / 128.0f);
    EXPECT_EQ(Dots(panel), 5u);
    game.Step(1, 1.0f / 128.0f);
    EXPECT_EQ(Dots(panel), 0u);
    game.Step(63, 1.0f / 128.0f);
    EXPECT_EQ(Dots(panel), 0u);
    game.Step(1, 1.0f / 128.0f);
    EXPECT_EQ(Dots(panel), 1u);
}

TEST_F(LoadingPanelTest, WithoutAnimationFiveDotsStay) {
    LoadingPanel& panel = MakePanel(false);
    game.Step(20, kFrame);
    EXPECT_EQ(Dots(panel), 5u);
}

TEST_F(LoadingPanelTest, SwitchingOnAgainRestartsAtFiveDots) {
    LoadingPanel& panel = MakePanel();
    // Six frames are 0.75 s: the change at 0.5 s leaves no dots, and 0.25 s is counted towards the
    // next one. That remainder is what the restart must clear.
    game.Step(6, kFrame);
    ASSERT_EQ(Dots(panel), 0u);
    panel.gameObject().SetActive(false);
    panel.gameObject().SetActive(true);
    // No frame runs after the switch, so the reset has to happen during activation itself.
    EXPECT_EQ(Dots(panel), 5u);
    EXPECT_EQ(panel.timeSinceLastDot, 0.0f);
}

TEST_F(LoadingPanelTest, ThePanelFillsItsParent) {
    LoadingPanel& panel = MakePanel();
    game.Step(1, kFrame);
    engine::ui::RectTransform& rect = panel.rectTransform();
    EXPECT_EQ(rect.anchorMin(), engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(rect.anchorMax(), engine::Vector2(1.0f, 1.0f));
    EXPECT_EQ(rect.offsetMin(), engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(rect.offsetMax(), engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(panel.MakeDots(3), "...");
    // The height has to fall back to 0 here, because this test makes no ScreenManager and links no
    // banner.
    EXPECT_EQ(panel.CurrentAdHeight(), 0.0f) << "no screen stack, no banner";
}

TEST_F(LoadingPanelTest, TheLoadingScreenShowsPercentOnItsSlider) {
    LoadingScreen::RegisterTemplate();
    engine::GameObject* made = engine::Templates::Instantiate(LoadingScreen::TemplateName);
    ASSERT_NE(made, nullptr);
    auto* screen = made->GetComponent<LoadingScreen>();
    ASSERT_NE(screen, nullptr);
    // Percent runs from 0 to 100 and the slider from 0 to 1, so 40 is stored as 0.4 and read back
    // as 40.
    screen->SetProgressPercent(40.0f);
    EXPECT_FLOAT_EQ(screen->progressSlider->value(), 0.4f);
    EXPECT_FLOAT_EQ(screen->ProgressPercent(), 40.0f);
    screen->ShowProgressSlider(false);
    EXPECT_FALSE(screen->progressSlider->gameObject().activeSelf());
    engine::Templates::Clear();
}

// A banner whose height the test sets directly. It never counts as hidden and ignores requests to
// hide or show.
class FixedBanner : public ScreenBannerAd {
public:
    float height = 0.0f;
    float BannerAdHeight() const override { return height; }
    bool TemporaryHide() const override { return false; }
    void SetTemporaryHide(bool) override {}
    void ShowBannerAd(bool) override {}
};

TEST_F(LoadingPanelTest, TheAdRectangleShrinksFromTheTopInTheFrameAfterTheBannerChanges) {
    engine::Screen::SetResolution(1080, 1920);
    engine::GameObject::Create("Camera").AddComponent<CameraManager>();
    engine::GameObject::Create("Screens").AddComponent<ScreenManager>();
    FixedBanner banner;
    ScreenLinks::mainBannerAd = [&banner] { return &banner; };

    LoadingPanel& panel = MakePanel();
    engine::GameObject& content = engine::GameObject::Create("Content", &panel.transform());
    auto& rect = engine::ui::RectTransform::Of(content);
    rect.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    panel.resizeForAds = engine::Ref<engine::ui::RectTransform>(rect);
    game.Step(1, kFrame);
    EXPECT_EQ(rect.anchorMax(), engine::Vector2(1.0f, 1.0f)) << "no banner: fills the parent";

    banner.height = 192.0f;
    game.Step(1, kFrame);
    // The banner takes 192 of the screen's 1920 units, a tenth, so the top anchor drops to 0.9.
    // Measured against the parent's height of 300 it would be 0.36.
    EXPECT_FLOAT_EQ(rect.anchorMax().y, 0.9f);
    EXPECT_EQ(rect.anchorMin(), engine::Vector2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(panel.adHeight, 192.0f);

    // The link holds a reference to the local banner, so it must go before the banner does.
    ScreenLinks::mainBannerAd = {};
    engine::Screen::Reset();
}

}  // namespace
