#pragma once
// The lock that play-time limits put above every other screen: it tells when play may resume and
// counts down to it, closes the normal screens back to the home screen, ends a running mini game,
// and lifts itself when play is allowed again. Behind the passcode it offers the parental settings.

#include <string>

#include "activities/parental/time_populators.h"
#include "base/shell/screens/screen_base.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class ParentalControlsLockScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "ParentalControlsLockScreen";

    engine::Ref<engine::ui::Text> messageText;
    std::string initialMessageString;
    std::string noPlayTimesString = "Press \"Start Play Time\" to begin!";
    engine::Ref<TimeCountdownPopulator> countdown;
    engine::Ref<engine::ui::Button> settingsButton;
    engine::Ref<engine::ui::Button> addPlaytimeButton;

    void UpdateNextPlayTime();
    void AdjustBackPress();
    void OnSettingsPressed();
    void OnAddPlaytimePressed();

    void EnteringScreen(bool wasActive) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    static void RegisterTemplate();
};

// A title and an instructions text, opened by the help buttons of the parental settings.
class ParentalControlsHelpScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "ParentalControlsHelpScreen";

    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> instructionsText;
    engine::Ref<engine::ui::Button> closeButton;
    void setTitle(const std::string& value);
    void setInstructions(const std::string& value);
    void CloseScreen() { PopScreen(this, false); }

    void Awake() override;
    void Update() override;

    static void RegisterTemplate();
};
