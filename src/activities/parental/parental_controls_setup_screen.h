#pragma once
// The parental controls' set-up: the parent's address, a new passcode and the same again, stored
// on the backend and then on this device. Opened to change the address only, it asks for the
// current passcode instead, with a way out to a new passcode when that is forgotten.

#include <string>

#include "activities/parental/passcode_screen.h"
#include "base/shell/screens/wait_panel.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class ParentalControlsSetupScreen : public PasscodeScreen {
public:
    static constexpr const char* TemplateName = "ParentalControlsSetupScreen";
    enum class State { Loading = 0, Email = 1, Passcode = 2, PasscodeRepeat = 3 };

    engine::Ref<engine::ui::RectTransform> loadingPanel;
    engine::Ref<engine::ui::RectTransform> emailPanel;
    engine::Ref<engine::ui::RectTransform> passcodePanel;
    engine::Ref<engine::ui::Text> passcodeTitle;
    engine::Ref<engine::ui::InputField> emailField;
    engine::Ref<engine::ui::Text> prevText;
    engine::Ref<engine::ui::Button> prevButton;
    engine::Ref<engine::ui::Button> nextButton;
    engine::Ref<engine::ui::Button> forgotButton;
    bool updateEmailOnly = false;
    std::string firstEnteredPasscode;
    std::string email;
    bool emailValid = false;
    State currentState = State::Email;
    engine::Ref<WaitPanel> waitPanel;

    std::string unknownErrorMessage =
        "There was an error sending your settings to be updated. Please try again or contact support.";
    std::string prevCancelString = "Cancel";
    std::string prevBackString = "< Back";
    std::string passcodeFirstMessage = "Enter a 6-digit passcode below";
    std::string passcodeRepeatMessage = "Re-enter your passcode for validation";
    std::string passcodeForEmailChangeMessage = "Enter your passcode to update your email";

    void OnEmailChanged();
    void OnNextButtonPressed();
    void OnBackButtonPressed();
    void OnForgotButtonPressed();
    void StartState(State state);
    void HandleLoadingPanel();
    void UpdateVisiblePanel();
    void UpdateNextButton();
    bool SendParentalControlsSettings();
    void ShowWaitPanel(const std::string& message);
    void HideWaitPanel();

    void PasscodeChanged() override;
    void Awake() override;
    void Update() override;

    static void RegisterTemplate();

private:
    void SetPrevText(const std::string& text);
};
