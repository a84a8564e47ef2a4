// The region and privacy screens and the settings list's labels, on a screen manager with the
// screens' own templates.

#include <gtest/gtest.h>

#include "../../base/shell/screens/screen_test_fixture.h"
#include "activities/ads/advertising_manager.h"
#include "activities/media/gif_service.h"
#include "activities/online/privacy_manager.h"
#include "activities/online/screens/privacy_settings_screen.h"
#include "activities/online/screens/region_settings_screen.h"
#include "activities/parental/parental_controls_manager.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/screen_templates.h"
#include "engine/services/services.h"
#include "engine/ui/rect_transform.h"

namespace {

using Group = ScreenManager::ScreenGroup;

// Puts the region and privacy screens on a real screen manager, above a home screen, with a
// privacy manager that they read from and write to. Tests push a screen, run a frame or two so
// that it is set up, act on its controls, then check the manager's settings and the screen now on
// top.
class PrivacyScreensTest : public screens_test::ScreenTest {
protected:
    void SetUp() override {
        // The base fixture comes first: it supplies the camera and screen manager used below.
        ScreenTest::SetUp();
        // The camera manager keeps static state, so it is reset before a new one is added and
        // again in TearDown, while the base fixture's objects still exist.
        CameraManager::Reset();
        camera->gameObject().AddComponent<CameraManager>();
        // Registering comes before the manager is given the templates, because AddScreenTemplate
        // refers to them by name.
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
        // The cast gives null when another kind of screen is on top, so a null result means "not
        // this screen" and does not mean that the stack is empty.
        return dynamic_cast<T*>(manager->GetCurrentScreen(Group::Normal));
    }
    // Picks the entry by its text without telling the dropdown's listeners, so the screen has to
    // read the selection when OK is pressed. A name not in the list leaves the selection as it
    // was.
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
    // North America is the selection when no region is stored; a stored one takes its place, as
    // the next test shows.
    EXPECT_EQ(screen->SelectedRegion(), "North America");
    EXPECT_FALSE(screen->backButton->gameObject().activeSelf());
    // Four rows of 0.083 of the screen's 600 pixels.
    float row = 600 * 0.083f;
    // One row is 600 * 0.083 = 49.8 pixels, so the list's height is 199.2, less than its nine
    // entries need at once.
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
    // The region screen is gone after OK. Two frames are run because the screen stack changes
    // during frames, not inside the button call.
    EXPECT_EQ(Top<RegionSettingsScreen>(), nullptr);

    screen = Push<RegionSettingsScreen>();
    game.Step(2);
    EXPECT_EQ(screen->SelectedRegion(), "Oceania");  // the stored region comes preselected
    Choose(*screen, "Europe");
    screen->OnOKButtonPressed();
    game.Step(2);
    // Europe needs a type from the player, so the privacy screen follows. It has no back button
    // here, which keeps the player from leaving the choice open.
    auto* next = Top<PrivacySettingsScreen>();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->allowBackButton());
    EXPECT_FALSE(next->backButton->gameObject().activeSelf());
}

TEST_F(PrivacyScreensTest, OnePrivacyOptionIsChosenAndOkWaitsForIt) {
    // The settings are filled before the push because the screen takes its first selection from
    // them. With None stored, no option is on and OK stays disabled.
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
    // The options exclude each other: turning Essential on turns the earlier one off. The test
    // then switches back, so OK must store the last choice and not the first.
    screen->toggleEssential->setIsOn(true);
    EXPECT_FALSE(screen->toggleNonPersonalized->isOn());
    screen->toggleNonPersonalized->setIsOn(true);
    screen->OnOKButtonPressed();
    game.Step(2);
    EXPECT_EQ(privacy->UserPrivacyType(), PrivacyType::NonPersonalized);
    // OK stores the text of the chosen option along with the type, so the record shows what the
    // player was told.
    EXPECT_EQ(privacy->UserPrivacyMessage(), "Non-Personalized / Ads not chosen for you");
    EXPECT_EQ(Top<PrivacySettingsScreen>(), nullptr);
}

TEST_F(PrivacyScreensTest, AScreenWithoutTheEssentialOptionNeverChoosesIt) {
    privacy->privacySettings.privacyType = PrivacyType::Essential;
    auto* screen = Push<PrivacySettingsScreen>();
    // The toggle is destroyed and its reference cleared, then Awake is run by hand to gather the
    // toggles again, now two instead of three. The stored Essential has no toggle left to match,
    // so nothing is selected and OK is disabled.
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
    // The labels are told which texts to fill before the first frame, when they write to them.
    labels.category = engine::Ref<engine::ui::Text>(&category);
    labels.description = engine::Ref<engine::ui::Text>(&description);
    auto& typeObject = engine::GameObject::Create("Type");
    auto& typeText = typeObject.AddComponent<engine::ui::Text>();
    // Added to the object that already holds the text, since this component gets no reference and
    // fills the text beside it.
    typeObject.AddComponent<PopulatePrivacyType>();
    privacy->SetRegion("North America");
    // The labels pick up a change during a frame, so each change of settings is followed by a step
    // before the texts are read.
    game.Step();
    EXPECT_EQ(category.text(), "Region:");
    EXPECT_EQ(description.text(), "North America");
    EXPECT_EQ(typeText.text(), "Personalized");
    privacy->SetRegion("Europe");
    privacy->SetPrivacyInfo(PrivacyType::NonPersonalized, "");
    game.Step();
    // In Europe the row shows the privacy type, which the player can choose there; for North
    // America above it shows the region.
    EXPECT_EQ(category.text(), "Privacy Setting:");
    EXPECT_EQ(description.text(), "Non-Personalized");
    EXPECT_EQ(typeText.text(), "Non-Personalized");
}

// The features the privacy choice gates refuse with the dialog whose "Change" leads to the
// settings: at once, or with parental controls on only after the passcode.
class PrivacyRefusalTest : public PrivacyScreensTest {
protected:
    void SetUp() override {
        PrivacyScreensTest::SetUp();
        ScreenTemplates::Register();
        // The dialog box is made from its registered template, so Register has to run first. The
        // refusals below show their text in this dialog.
        manager->dialogBoxPrefab = engine::Ref<DialogBox>(
            manager->AddTemplateObject(ScreenTemplates::dialogBox)->GetComponent<DialogBox>());
        auto& managers = engine::GameObject::Create("Managers");
        ads = &managers.AddComponent<AdvertisingManager>();
        gif = &managers.AddComponent<GifService>();
        parental = &managers.AddComponent<ParentalControlsManager>();
        game.Step();
    }
    // Gives an empty string when the top screen is not a dialog or has no text, so a comparison
    // fails with a readable message instead of a crash.
    std::string DialogText() {
        auto* dialog = Top<DialogBox>();
        return dialog && dialog->messageText ? dialog->messageText->text() : std::string();
    }
    // The assertion leaves only this helper, not the test that called it, so callers check for
    // themselves which screen came up.
    void PressChange() {
        auto* dialog = Top<DialogBox>();
        ASSERT_NE(dialog, nullptr);
        dialog->buttonYes->onClick.Invoke();
        game.Step(2);
    }
    AdvertisingManager* ads = nullptr;
    GifService* gif = nullptr;
    ParentalControlsManager* parental = nullptr;
};

TEST_F(PrivacyRefusalTest, EssentialInEuropeRefusesVideosAndGifsAndChangeOpensThePrivacyScreen) {
    privacy->SetRegion("Europe");
    privacy->SetPrivacyInfo(PrivacyType::Essential, "");
    // The refusal returns false at once and asks for the dialog; the frame after it brings the
    // dialog to the top, where DialogText can read it.
    EXPECT_FALSE(ads->ShowRewardedAd());
    game.Step();
    EXPECT_EQ(DialogText(),
              "You must change your privacy settings to \"Personalized\" or \"Non-Personalized\" to view "
              "rewarded videos.");
    PressChange();
    EXPECT_NE(Top<PrivacySettingsScreen>(), nullptr);
    // The screen is closed so that the later null check cannot be confused by the one opened here.
    Top<PrivacySettingsScreen>()->PopScreen(nullptr, false);
    game.Step(2);

    // This is more than a query: when the gate is closed it also shows the refusal dialog.
    EXPECT_FALSE(gif->PrivacyAllowsSharing());
    game.Step();
    EXPECT_EQ(DialogText(),
              "You must change your privacy settings to \"Personalized\" or \"Non-Personalized\" to share "
              "animated GIFs.");
    // With parental controls on, "Change" waits for the passcode.
    parental->SetPasscode("123456");
    parental->setParentalControlsEmail("parent@example.com");
    PressChange();
    // Null here shows that "Change" has not opened the settings yet. PasscodeEntered stands in for
    // the player typing the code, and only after it does the screen appear.
    EXPECT_EQ(Top<PrivacySettingsScreen>(), nullptr);
    parental->PasscodeEntered();
    game.Step(2);
    EXPECT_NE(Top<PrivacySettingsScreen>(), nullptr);
}

TEST_F(PrivacyRefusalTest, AnUnknownRegionAsksForTheRegionAndAnOpenGateShowsNoRefusal) {
    // No region has been set, so the player is asked for the region first, and "Change" leads to
    // the region screen instead of the privacy screen.
    EXPECT_FALSE(ads->ShowRewardedAd());
    game.Step();
    EXPECT_EQ(DialogText(), "You must specify your region before viewing rewarded videos.");
    PressChange();
    EXPECT_NE(Top<RegionSettingsScreen>(), nullptr);
    Top<RegionSettingsScreen>()->PopScreen(nullptr, false);
    game.Step(2);

    privacy->SetRegion("Europe");
    privacy->SetPrivacyInfo(PrivacyType::NonPersonalized, "");
    // With the gate open this returns true, and the ad request below gets past the privacy check
    // to the next obstacle.
    EXPECT_TRUE(gif->PrivacyAllowsSharing());
    // No video is loaded in this form: the player is told so, not asked to change the choice.
    EXPECT_FALSE(ads->ShowRewardedAd());
    game.Step();
    // rfind with position 0 can match only at the start, so this checks how the text begins and
    // leaves the rest of the message free.
    EXPECT_EQ(DialogText().rfind("A video isn't available to watch at this time.", 0), 0u) << DialogText();
}

// Network ad requests follow the type: none for "Not Specified" and "Essential Only",
// non-personalised for "Not Specified" and "Non-Personalized"; always for families.
TEST_F(PrivacyRefusalTest, AdRequestsFollowThePrivacyType) {
    // The two columns are separate: for None, network ads are off, but a request built anyway
    // still carries npa "1". For Essential they are off as well and npa is empty.
    const struct {
        PrivacyType type;
        bool networkAds;
        const char* npa;
    } cases[] = {{PrivacyType::None, false, "1"},
                 {PrivacyType::Personalized, true, ""},
                 {PrivacyType::NonPersonalized, true, "1"},
                 {PrivacyType::Essential, false, ""}};
    // Set once before the loop. Europe keeps whatever type is set, so each row's type is the one
    // in force.
    privacy->SetRegion("Europe");
    for (const auto& c : cases) {
        SCOPED_TRACE(PrivacyManager::GetDescriptivePrivacyType(c.type));
        privacy->SetPrivacyInfo(c.type, "");
        EXPECT_EQ(AdvertisingManager::NetworkAdsAllowed(), c.networkAds);
        const engine::AdRequest request = AdvertisingManager::AdRequestBuilder();
        // The child-directed tag and the families extra are expected in each row, because they do
        // not depend on the type.
        EXPECT_TRUE(request.tagForChildDirectedTreatment);
        EXPECT_EQ(request.Extra("is_designed_for_families"), "1");
        EXPECT_EQ(request.Extra("npa"), c.npa);
    }
}

// Analytics is off without its gate, the analytics service's collection with it.
TEST_F(PrivacyRefusalTest, AnalyticsFollowsItsGate) {
    privacy->SetRegion("Europe");
    privacy->SetPrivacyInfo(PrivacyType::Essential, "");
    // Both switches change inside SetPrivacyInfo, with no frame in between, so nothing is
    // collected between the choice and the next update.
    EXPECT_TRUE(AmoebaAnalytics::disableAllAnalytics);
    EXPECT_FALSE(engine::Services::Get().analytics().collectionEnabled());
    privacy->SetPrivacyInfo(PrivacyType::NonPersonalized, "");
    EXPECT_FALSE(AmoebaAnalytics::disableAllAnalytics);
    EXPECT_TRUE(engine::Services::Get().analytics().collectionEnabled());
    privacy->SetPrivacyInfo(PrivacyType::None, "");
    EXPECT_TRUE(AmoebaAnalytics::disableAllAnalytics);
    // Oceania opens the gate although the type was None a moment ago, so a change of region must
    // update analytics just as a change of type does.
    privacy->SetRegion("Oceania");
    EXPECT_FALSE(AmoebaAnalytics::disableAllAnalytics);
}

}  // namespace
