#pragma once
// The parental settings: the master switch, the feature switches with their help texts, the
// parent's address and the play-time limit switch. Every change is saved at once; while the
// screen is open in the normal group the game does not lock, and closing it runs the lock test.
// Without a passcode and an address the set-up panel shows instead of the settings.

#include <string>
#include <vector>

#include "base/shell/screens/screen_base.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

class ParentalControlsScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "ParentalControlsScreen";

    engine::Ref<engine::ui::RectTransform> settingsPanel;
    engine::Ref<engine::ui::RectTransform> setupPanel;
    engine::Ref<engine::Transform> settingsContainer;
    engine::Ref<engine::Transform> parentalControlsEnabledEntry;
    std::vector<engine::Ref<engine::GameObject>> parentalControlsEnabledObjects;
    engine::Ref<engine::ui::Text> emailLabel;
    std::string initialEmailString;
    engine::Ref<engine::ui::Toggle> parentalControlsEnabledToggle;
    engine::Ref<engine::ui::Text> parentalControlsEnabledText;
    engine::Ref<engine::ui::Toggle> limitPlayTimeToggle;
    engine::Ref<engine::ui::Button> limitPlayTimeSettingsButton;
    engine::Ref<engine::ui::Toggle> disableRealWorldPurchasesToggle;
    engine::Ref<engine::ui::Toggle> disableLogOnOrOffToggle;
    engine::Ref<engine::ui::Toggle> disableSocialSharingToggle;
    engine::Ref<engine::ui::Toggle> disableInsectSquashingToggle;
    engine::Ref<engine::ui::Toggle> disableRewardedVideosToggle;
    engine::Ref<engine::ui::Toggle> disableMiniGamesToggle;
    engine::Ref<engine::ui::Toggle> disableMicrobeDeathsToggle;
    engine::Ref<engine::GameObject> temporaryPlayTimeObject;
    // The help buttons in the order of the settings list, and the button that closes the screen.
    std::vector<engine::Ref<engine::ui::Button>> helpButtons;
    engine::Ref<engine::ui::Button> closeButton;
    // The temporary play-time entry's buttons: ending it and its help.
    engine::Ref<engine::ui::Button> clearTemporaryPlayTimeButton;
    engine::Ref<engine::ui::Button> temporaryPlayTimeHelpButton;
    engine::Ref<engine::ui::Button> setupButton;
    engine::Ref<engine::ui::Button> changeEmailButton;
    bool doNotSave = false;

    void SaveToggles();
    void Populate();
    void UpdateVisiblePanel();
    void UpdateParentalControlsEmail();
    void UpdateParentalControlsEnabledState();
    void ShowTemporaryPlayTimeIfRequired();
    void ShowHelpScreen(const std::string& title, const std::string& instructions);
    void CloseScreen();
    void OnPlayTimesPressed();
    void ClearTemporaryPlayTime();
    void OnToggleButtonPressed() {}
    void OnSetupButtonPressed();
    void OnChangeEmailPressed();

    void ShowLimitPlayTimeHelp();
    void ShowRealWorldPurcahsesHelp();
    void ShowLogOnOrOffHelp();
    void ShowSocialSharingHelp();
    void ShowInsectSquashingHelp();
    void ShowRewardedVideosHep();
    void ShowMiniGamesHelp();
    void ShowMicrobeDeathsHelp();
    void ShowParentalControlsEnabledHelp();
    void ShowParentalControlsEmailHelp();
    void ShowTemporaryPlayTimeHelp();

    void EnteringScreen(bool wasActive) override;
    void Awake() override;
    void Update() override;

    static void RegisterTemplate();
};
