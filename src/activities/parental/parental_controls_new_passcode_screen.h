#pragma once
// A new passcode for a forgotten one: the backend mails a change key to the parent's address,
// the parent types it in, then chooses the new passcode and types it again. Only the new
// passcode's digest leaves the device.

#include <string>

#include "activities/parental/passcode_screen.h"
#include "base/shell/screens/wait_panel.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

struct BackendEventResponse;

class ParentalControlsNewPasscodeScreen : public PasscodeScreen {
public:
    static constexpr const char* TemplateName = "ParentalControlsNewPasscodeScreen";
    enum class State { ChangeKey = 0, NewPasscode = 1, PasscodeRepeat = 2 };

    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Button> sendCodeButton;
    engine::Ref<engine::ui::Text> prevText;
    engine::Ref<engine::ui::Button> prevButton;
    engine::Ref<engine::ui::Button> nextButton;
    engine::Ref<engine::ui::RectTransform> loadingPanel;
    engine::Ref<engine::ui::RectTransform> passcodePanel;
    engine::Ref<WaitPanel> waitPanel;
    std::string firstPasscodeEntered;
    std::string changeKey;
    State currentState = State::ChangeKey;

    std::string changeKeyTitle =
        "To choose a new passcode, press the \"Send Code\" button. We will send a change key to your email "
        "address. Enter the key below:";
    std::string passcodeFirstMessage = "Enter a 6-digit passcode below";
    std::string passcodeRepeatMessage = "Re-enter your passcode for validation";
    std::string prevCancelString = "Cancel";
    std::string prevBackString = "< Back";
    std::string passcodeTestUnknownError =
        "We could not validate your passcode change key. Please try again or contact support.";
    std::string newPasscodeUnknownError =
        "We could not set your new passcode. Please try again later or contact support.";
    std::string requestChangeKeyUnknownError =
        "There was an error requesting an change key. Please try again later or contact support.";
    std::string successRequestChangeKey =
        "An unlock key has been sent to your email address. It may take several minutes to show up in your "
        "inbox.";
    std::string successNewPasscode = "Successfully changed passcode.";

    void OnNextButtonPressed();
    void OnSendCodeButtonPressed();
    void OnBackButtonPressed();
    void StartState(State state);
    void TestPasscodeChangeKey();
    void SetNewPasscode();
    bool ShowNotReadyDialog();
    void ShowWaitPanel(const std::string& message);
    void HideWaitPanel();
    void UpdateVisiblePanel();

    void Awake() override;
    void Update() override;

    static void RegisterTemplate();

private:
    // A refused request: key and entry emptied, the support dialog with the reply's text or ours.
    void ShowFailure(const std::string& errorMessage, const std::string& fallback);
};
