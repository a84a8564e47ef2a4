// The region and privacy screens and the settings list's labels, on a screen manager with the
// screens' own templates.

#include <gtest/gtest.h>

#include "../../base/shell/screens/screen_test_fixture.h"
#include "activities/online/privacy_manager.h"
#include "activities/online/screens/privacy_settings_screen.h"
#include "activities/online/screens/region_settings_screen.h"
#include "base/shell/input/camera_manager.h"
#include "engine/ui/rect_transform.h"

namespace {

using Group = ScreenManager::ScreenGroup;

class PrivacyScreensTest : public screens_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        CameraManager::Reset();
        camera->gameObject().AddComponent<CameraManager>();
        RegionSettingsScreen::RegisterTemplate();
        PrivacySettingsScreen::RegisterTemplate();
        manager->AddScreenTemplate(RegionSettingsScreen::TemplateName);
        manager->AddScreenTemplate(PrivacySettingsScreen::TemplateName);
        privacy = &engine::GameObject::Create("Privacy").AddComponent<PrivacyManager>();
        Begin();
        Push<screens_test::HomeScreen>();  // the screen the prompts sit on
        game.Step();
    }
    void TearDown() override {
        CameraManager::Reset();
        ScreenTest::TearDown();
    }
    template <class T>
    T* Top() {
        return dynamic_cast<T*>(manager->GetCurrentScreen(Group::Normal));
    }
    void Choose(RegionSettingsScreen& screen, const std::string& region) {
        const auto& options = screen.regionsDropdown->options;
        for (size_t i = 0; i < options.size(); ++i)
            if (options[i].text == region) screen.regionsDropdown->SetValueWithoutNotify(static_cast<int>(i));
    }

    PrivacyManager* privacy = nullptr;
};

TEST_F(PrivacyScreensTest, TheRegionScreenListsTheSortedRegionsWithNorthAmericaChosen) {
    auto* screen = Push<RegionSettingsScreen>();
    ASSERT_NE(screen, nullptr);
    screen->setAllowBackButton(false);
    game.Step(2);
    ASSERT_EQ(screen->regionsDropdown->options.size(), 9u);
    EXPECT_EQ(screen->regionsDropdown->options.front().text, "Africa");
    EXPECT_EQ(screen->regionsDropdown->options.back().text, "South America");
    EXPECT_EQ(screen->SelectedRegion(), "North America");
    EXPECT_FALSE(screen->backButton->gameObject().activeSelf());
    // Four rows of 0.083 of the screen's 600 pixels.
    float row = 600 * 0.083f;
    EXPECT_NEAR(screen->regionsDropdown->templateRect->sizeDelta().y, 4 * row, 0.01f);
    // The back key does nothing without a back button.
    PressBack();
    EXPECT_EQ(Top<RegionSettingsScreen>(), screen);
}

TEST_F(PrivacyScreensTest, AnotherRegionEndsTheChoiceAndEuropeLeadsToThePrivacyScreen) {
    auto* screen = Push<RegionSettingsScreen>();
    game.Step(2);
    Choose(*screen, "Oceania");
    screen->OnOKButtonPressed();
    game.Step(2);
    EXPECT_EQ(privacy->Region(), "Oceania");
    EXPECT_EQ(privacy->UserPrivacyType(), PrivacyType::Personalized);
    EXPECT_EQ(Top<RegionSettingsScreen>(), nullptr);

    screen = Push<RegionSettingsScreen>();
    game.Step(2);
    EXPECT_EQ(screen->SelectedRegion(), "Oceania");  // the stored region comes preselected
    Choose(*screen, "Europe");
    screen->OnOKButtonPressed();
    game.Step(2);
    auto* next = Top<PrivacySettingsScreen>();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->allowBackButton());
    EXPECT_FALSE(next->backButton->gameObject().activeSelf());
}

TEST_F(PrivacyScreensTest, OnePrivacyOptionIsChosenAndOkWaitsForIt) {
    privacy->privacySettings.region = "Europe";
    privacy->privacySettings.privacyType = PrivacyType::None;
    auto* screen = Push<PrivacySettingsScreen>();
    game.Step(2);
    EXPECT_EQ(screen->SelectedPrivacyType(), PrivacyType::None);
    EXPECT_FALSE(screen->buttonOK->interactable());
    screen->toggleNonPersonalized->setIsOn(true);
    EXPECT_EQ(screen->SelectedPrivacyType(), PrivacyType::NonPersonalized);
    EXPECT_TRUE(screen->buttonOK->interactable());
    EXPECT_FALSE(screen->toggleNonPersonalized->interactable());  // cannot be tapped off
    EXPECT_TRUE(screen->togglePersonalized->interactable());
    EXPECT_EQ(screen->SelectedPrivacyMessage(), "Non-Personalized / Ads not chosen for you");
    screen->toggleEssential->setIsOn(true);
    EXPECT_FALSE(screen->toggleNonPersonalized->isOn());
    screen->toggleNonPersonalized->setIsOn(true);
    screen->OnOKButtonPressed();
    game.Step(2);
    EXPECT_EQ(privacy->UserPrivacyType(), PrivacyType::NonPersonalized);
    EXPECT_EQ(privacy->UserPrivacyMessage(), "Non-Personalized / Ads not chosen for you");
    EXPECT_EQ(Top<PrivacySettingsScreen>(), nullptr);
}

TEST_F(PrivacyScreensTest, AScreenWithoutTheEssentialOptionNeverChoosesIt) {
    privacy->privacySettings.privacyType = PrivacyType::Essential;
    auto* screen = Push<PrivacySettingsScreen>();
    engine::DestroyImmediate(screen->toggleEssential->gameObject());
    screen->toggleEssential = {};
    screen->Awake();
    EXPECT_EQ(screen->toggles.size(), 2u);
    EXPECT_EQ(screen->SelectedPrivacyType(), PrivacyType::None);
    EXPECT_FALSE(screen->buttonOK->interactable());
}

TEST_F(PrivacyScreensTest, TheSettingsLabelsShowRegionOrPrivacyType) {
    auto& object = engine::GameObject::Create("Labels");
    auto& labels = object.AddComponent<PopulatePrivacyAndRegion>();
    auto& category = engine::GameObject::Create("Category").AddComponent<engine::ui::Text>();
    auto& description = engine::GameObject::Create("Description").AddComponent<engine::ui::Text>();
    labels.category = engine::Ref<engine::ui::Text>(&category);
    labels.description = engine::Ref<engine::ui::Text>(&description);
    auto& typeObject = engine::GameObject::Create("Type");
    auto& typeText = typeObject.AddComponent<engine::ui::Text>();
    typeObject.AddComponent<PopulatePrivacyType>();
    privacy->SetRegion("North America");
    game.Step();
    EXPECT_EQ(category.text(), "Region:");
    EXPECT_EQ(description.text(), "North America");
    EXPECT_EQ(typeText.text(), "Personalized");
    privacy->SetRegion("Europe");
    privacy->SetPrivacyInfo(PrivacyType::NonPersonalized, "");
    game.Step();
    EXPECT_EQ(category.text(), "Privacy Setting:");
    EXPECT_EQ(description.text(), "Non-Personalized");
    EXPECT_EQ(typeText.text(), "Non-Personalized");
}

}  // namespace
