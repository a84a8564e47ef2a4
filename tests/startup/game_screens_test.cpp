// The game's own screens in a whole start of "Main": each that allows ads lists its banner areas,
// and the screen in front lays itself out below a banner that is shown. Banners name an amoeba by
// the name in its traits.

#include <gtest/gtest.h>

#include "activities/economy/score_manager.h"
#include "activities/toys/insect_maker.h"
#include "engine/core/game_object.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/life_links.h"
#include "world/amoeba/life/random_name_generator.h"

#include "base/shell/managers/singleton_manager.h"
#include "base/shell/screens/screen_banner_ad.h"
#include "base/shell/screens/screen_base.h"
#include "base/shell/screens/screen_links.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene.h"
#include "engine/input/screen.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine_test/headless_engine.h"
#include "startup/game_scenes.h"

namespace {

class ShownBanner final : public ScreenBannerAd {
public:
    float height = 0;
    bool hidden = false;
    float BannerAdHeight() const override { return hidden ? 0.0f : height; }
    bool TemporaryHide() const override { return hidden; }
    void SetTemporaryHide(bool hide) override { hidden = hide; }
    void ShowBannerAd(bool) override {}
};

class GameScreensTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        engine::Preferences::ResetForTests();
        engine::Screen::SetResolution(1280, 720);
        GameScenes::Register();
        ScreenLinks::mainBannerAd = [this]() -> ScreenBannerAd* { return &banner; };
    }
    void TearDown() override {
        ScreenLinks::mainBannerAd = nullptr;
        engine::Log::SetEnabled(true);
        engine::Preferences::ResetForTests();
        engine::Screen::Reset();
    }
    void StartTheGame() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
        for (int i = 0;
             i < 900 && !(SingletonManager::Manager() && SingletonManager::Manager()->hasFullyLoaded()); ++i)
            game.Step();
        ASSERT_TRUE(SingletonManager::Manager()->hasFullyLoaded());
        game.Step(2);
    }
    ShownBanner banner;
};

TEST_F(GameScreensTest, EveryScreenThatAllowsAdsListsItsBannerAreas) {
    StartTheGame();
    ASSERT_NE(ScreenManager::Manager(), nullptr);
    EXPECT_TRUE(ScreenManager::Manager()->templatesWithoutBannerAreas().empty());
}

TEST_F(GameScreensTest, TheScreenInFrontKeepsClearOfAShownBanner) {
    StartTheGame();
    ScreenBase* front = ScreenManager::Manager()->GetCurrentScreen(ScreenManager::ScreenGroup::Normal);
    ASSERT_NE(front, nullptr);
    ASSERT_TRUE(front->allowAds);
    ASSERT_EQ(front->bannerAdAdjustRectTransforms.size(), 1u);

    banner.height = 72;
    game.Step(2);

    // The banner takes the top 72 pixels of the 720: the content ends at 648.
    auto* content = front->bannerAdAdjustRectTransforms[0].get();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(engine::ui::RectTransformUtility::ScreenRect(*content), engine::Rect(0, 0, 1280, 648));

    banner.height = 0;
    game.Step(2);
    EXPECT_EQ(engine::ui::RectTransformUtility::ScreenRect(*content), engine::Rect(0, 0, 1280, 720));
}

TEST_F(GameScreensTest, ABannerNamesTheAmoebaByTheNameInItsTraits) {
    // Kept switched off: only its records are asked for, its body is never built.
    auto& amoeba = engine::GameObject::Create("Amoeba");
    amoeba.SetActive(false);
    auto& maker = amoeba.AddComponent<AmoebaMaker>();
    maker.traits = std::make_unique<AmoebaTraits>();
    maker.traits->traitsRawValues.name = "Blobby";
    auto& eye = engine::GameObject::Create("Eye", &amoeba.transform());
    auto& stranger = engine::GameObject::Create("Stranger");
    ASSERT_TRUE(ScreenLinks::amoebaName);

    EXPECT_EQ(ScreenLinks::amoebaName(maker), "Blobby");
    EXPECT_EQ(ScreenLinks::amoebaName(eye.transform()), "Blobby") << "a part of the amoeba names it too";
    EXPECT_EQ(ScreenLinks::amoebaName(stranger.transform()), "");
}

TEST_F(GameScreensTest, TheLifeModelReachesTheEconomyTheWildlifeAndTheNameLists) {
    StartTheGame();
    EXPECT_FLOAT_EQ(LifeLinks::PlaygroundCoinsPeriod(2), 40);
    EXPECT_FLOAT_EQ(LifeLinks::PlaygroundCoinsPeriod(3), 60);
    LifeLinks::AddScoreWithID("collectpoo", 2);
    ASSERT_TRUE(ScoreManager::Manager());
    EXPECT_EQ(ScoreManager::Manager()->ScoreWithID("collectpoo"), 2);
    EXPECT_FALSE(LifeLinks::InsectSquashingDisabled());
    // The monitor's insects go to the insect maker above it (the whole-game test of three days
    // away sees them come); without the playground's pools it makes none.
    ASSERT_TRUE(LifeLinks::createRandomInsect);
    auto& enclosure = engine::GameObject::Create("Enclosure");
    enclosure.AddComponent<InsectMaker>();
    auto& amoeba = engine::GameObject::Create("Amoeba", &enclosure.transform());
    LifeLinks::CreateRandomInsect(amoeba.transform());
    EXPECT_TRUE(engine::GameObject::FindObjectsOfType<InsectItem>(true).empty());
    EXPECT_TRUE(RandomNameGenerator::HasInitialized());
    EXPECT_FALSE(RandomNameGenerator::GetRandomName(Gender::Male).empty());
}

}  // namespace
