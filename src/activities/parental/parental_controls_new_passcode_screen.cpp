/*
 * Replaces a forgotten passcode in three steps that share one keypad entry: the mailed change key,
 * the new passcode, the same passcode again. StartState is the single place that changes the step,
 * and it empties the entry, so what a later step needs is set aside in changeKey and
 * firstPasscodeEntered. Each request checks the connection, shows the wait panel and sends; the
 * reply hides the panel and goes on or calls ShowFailure. The device's own passcode changes only
 * after the backend has accepted the new one.
 */
#include "activities/parental/parental_controls_new_passcode_screen.h"

#include "activities/online/account_manager.h"
#include "activities/parental/parental_controls_manager.h"
#include "base/online_events/log_event_requests.h"
#include "base/shell/components/placeholder_screen_layout.h"
#include "base/ui/store_look.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/services/services.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

namespace {

int Version() {
    const ParentalControlsManager* manager = ParentalControlsManager::Manager();
    return manager ? manager->parentalControlsVersion : 1;
}

// True when requests can be sent: the device is online and the account is authenticated.
// ShowNotReadyDialog tests the same two conditions, so keep them in step, or the keypad could show
// while its buttons refuse.
bool Ready() {
    const AccountManager* account = AccountManager::Manager();
    return engine::Services::Get().device().isInternetReachable() && account && account->isAuthenticated();
}

}  // namespace

void ParentalControlsNewPasscodeScreen::Awake() {
    PasscodeScreen::Awake();
    if (isPreloading) return;
    // Back is handled in Update, where it means one step back and leaves the screen only from the
    // first step.
    popScreenWhenBackPressed = false;
    engine::Ref<ParentalControlsNewPasscodeScreen> self(this);
    if (ui::Button* button = nextButton.get())
        button->onClick.AddListener([self] {
            if (auto* s = self.get()) s->OnNextButtonPressed();
        });
    if (ui::Button* button = prevButton.get())
        button->onClick.AddListener([self] {
            if (auto* s = self.get()) s->OnBackButtonPressed();
        });
    if (ui::Button* button = sendCodeButton.get())
        button->onClick.AddListener([self] {
            if (auto* s = self.get()) s->OnSendCodeButtonPressed();
        });
    StartState(State::ChangeKey);
}

// The panels are checked on each frame without a back press, because the connection and logon can
// change without a call to this screen. A back press counts only while this screen is topmost.
void ParentalControlsNewPasscodeScreen::Update() {
    PasscodeScreen::Update();
    if (isPreloading) return;
    if (ScreenManager::BackPressed(this) && IsTopmostScreen())
        OnBackButtonPressed();
    else
        UpdateVisiblePanel();
}

// Enters a step with an empty keypad. With 123456 entered in NewPasscode, a change to
// PasscodeRepeat puts 123456 in firstPasscodeEntered and leaves currentPasscode_ empty for the
// second entry.
void ParentalControlsNewPasscodeScreen::StartState(State state) {
    currentState = state;
    // Copied before the clear below; otherwise the repeat step would have an empty string to
    // compare with.
    const std::string entered = currentPasscode_;
    currentPasscode_.clear();
    PasscodeChanged();
    const bool first = state == State::ChangeKey;
    if (ui::Text* text = title.get())
        text->setText(state == State::ChangeKey     ? changeKeyTitle
                      : state == State::NewPasscode ? passcodeFirstMessage
                                                    : passcodeRepeatMessage);
    if (ui::Text* text = prevText.get()) text->setText(first ? prevCancelString : prevBackString);
    if (ui::Button* send = sendCodeButton.get()) send->setInteractable(first);
    // Coming back from the repeat step drops the earlier choice, so the next repeat is compared
    // with the newly typed passcode alone.
    if (state == State::NewPasscode) firstPasscodeEntered.clear();
    if (state == State::PasscodeRepeat) firstPasscodeEntered = entered;
    UpdateVisiblePanel();
}

void ParentalControlsNewPasscodeScreen::UpdateVisiblePanel() {
    const bool ready = Ready();
    if (ui::RectTransform* panel = loadingPanel.get()) panel->gameObject().SetActive(!ready);
    if (ui::RectTransform* panel = passcodePanel.get()) panel->gameObject().SetActive(ready);
}

// From the later steps this goes back one, with the entry emptied by StartState, so a parent back
// at the key step has to type and test the key again.
void ParentalControlsNewPasscodeScreen::OnBackButtonPressed() {
    switch (currentState) {
        case State::ChangeKey:
            CancelScreen();
            break;
        case State::NewPasscode:
            StartState(State::ChangeKey);
            break;
        case State::PasscodeRepeat:
            StartState(State::NewPasscode);
            break;
    }
}

void ParentalControlsNewPasscodeScreen::OnNextButtonPressed() {
    switch (currentState) {
        case State::ChangeKey:
            TestPasscodeChangeKey();
            break;
        case State::NewPasscode:
            StartState(State::PasscodeRepeat);
            break;
        case State::PasscodeRepeat:
            if (currentPasscode_ == firstPasscodeEntered)
                SetNewPasscode();
            else
                RefuseDifferentRepeat();
            break;
    }
}

// Returns true when a dialog was shown, and the caller must then send nothing. The internet is
// tested first, so an offline device gets that message even if the account is not authenticated
// either.
bool ParentalControlsNewPasscodeScreen::ShowNotReadyDialog() {
    if (!engine::Services::Get().device().isInternetReachable()) {
        CreateSimpleDialogBox(nullptr, "Please connect to the internet and try again.");
        return true;
    }
    const AccountManager* account = AccountManager::Manager();
    if (!account || !account->isAuthenticated()) {
        CreateSimpleDialogBox(nullptr, "Connecting to server. Please wait a moment and try again.");
        return true;
    }
    return false;
}

void ParentalControlsNewPasscodeScreen::ShowFailure(const std::string& errorMessage,
                                                    const std::string& fallback) {
    changeKey.clear();
    currentPasscode_.clear();
    PasscodeChanged();
    CreateSimpleSupportDialogBox(nullptr, errorMessage.empty() ? fallback : errorMessage);
}

// Success leaves the parent in the key step, ready to type the key from the mail; nothing is
// stored here, as TestPasscodeChangeKey takes the key from the keypad.
void ParentalControlsNewPasscodeScreen::OnSendCodeButtonPressed() {
    if (ShowNotReadyDialog()) return;
    ShowWaitPanel("Requesting Change Key...");
    engine::Ref<ParentalControlsNewPasscodeScreen> self(this);
    LogEventRequest_ParentalControlsRequestPasscodeChange().Set_parentalControlsVersion(Version()).Send(
        [self](const BackendEventResponse& response) {
            // The screen may be gone by the time the reply comes, so the Ref is read again and a
            // null ends the callback.
            ParentalControlsNewPasscodeScreen* screen = self.get();
            if (!screen) return;
            screen->HideWaitPanel();
            std::string successMessage, errorMessage;
            if (ParentalControlsManager::GetResponseResults(response, successMessage, errorMessage))
                screen->CreateSimpleDialogBox(
                    nullptr, successMessage.empty() ? screen->successRequestChangeKey : successMessage);
            else
                screen->ShowFailure(errorMessage, screen->requestChangeKeyUnknownError);
        });
}

void ParentalControlsNewPasscodeScreen::TestPasscodeChangeKey() {
    if (ShowNotReadyDialog()) return;
    // Kept outside the entry because SetNewPasscode has to send the key again after two StartState
    // calls have emptied currentPasscode_.
    changeKey = currentPasscode_;
    ShowWaitPanel("Validating key...");
    engine::Ref<ParentalControlsNewPasscodeScreen> self(this);
    LogEventRequest_ParentalControlsTestPasscodeChangeKey()
        .Set_parentalControlsVersion(Version())
        .Set_changeKey(changeKey)
        .Send([self](const BackendEventResponse& response) {
            ParentalControlsNewPasscodeScreen* screen = self.get();
            if (!screen) return;
            screen->HideWaitPanel();
            std::string successMessage, errorMessage;
            if (ParentalControlsManager::GetResponseResults(response, successMessage, errorMessage))
                screen->StartState(State::NewPasscode);
            else
                screen->ShowFailure(errorMessage, screen->passcodeTestUnknownError);
        });
}

void ParentalControlsNewPasscodeScreen::SetNewPasscode() {
    if (ShowNotReadyDialog()) return;
    ShowWaitPanel("Changing passcode...");
    // Copied, and captured by value, so that the passcode stored on success is the one whose
    // digest was sent, even if the keypad entry changes before the reply.
    const std::string entry = currentPasscode_;
    engine::Ref<ParentalControlsNewPasscodeScreen> self(this);
    LogEventRequest_ParentalControlsSetPasscode()
        .Set_parentalControlsVersion(Version())
        .Set_newPasscode(ParentalControlsManager::PasscodeHash(entry))
        .Set_changeKey(changeKey)
        .Send([self, entry](const BackendEventResponse& response) {
            ParentalControlsNewPasscodeScreen* screen = self.get();
            if (!screen) return;
            screen->HideWaitPanel();
            std::string successMessage, errorMessage;
            if (ParentalControlsManager::GetResponseResults(response, successMessage, errorMessage)) {
                // Stored on the device only now, after the backend has accepted it; storing it
                // earlier would leave device and backend with different passcodes if the request
                // failed.
                if (ParentalControlsManager* manager = ParentalControlsManager::Manager())
                    manager->SetPasscode(entry);
                // Text and group are copied out before the pop, so the dialog needs nothing from a
                // screen that is closing.
                const std::string text = successMessage.empty() ? screen->successNewPasscode : successMessage;
                // The dialog stands in the group the screen leaves.
                ScreenManager* screens = ScreenManager::Manager();
                const ScreenManager::ScreenGroup group = screen->screenGroup;
                screen->PopScreen(screen, true);
                if (screens) screens->CreateSimpleDialogBox(group, nullptr, text);
                return;
            }
            const bool invalidKey = response.HasErrors && response.Errors.is_object() &&
                                    response.Errors.value("invalidChangeKey", false);
            screen->ShowFailure(errorMessage, screen->newPasscodeUnknownError);
            // Retyping the passcode can't help when the backend refuses the key, so the parent
            // starts over with the key.
            if (invalidKey) screen->StartState(State::ChangeKey);
        });
}

void ParentalControlsNewPasscodeScreen::ShowWaitPanel(const std::string& message) {
    ShowRequestWaitPanel(waitPanel, message);
}

void ParentalControlsNewPasscodeScreen::HideWaitPanel() {
    HideRequestWaitPanel(waitPanel);
}

void ParentalControlsNewPasscodeScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "New Passcode");
        auto& screen = root.AddComponent<ParentalControlsNewPasscodeScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);

        engine::GameObject& loading = ui::Child(content, "LoadingPanel", {0.05f, 0.4f}, {0.95f, 0.6f});
        ui::AddLabel(loading, "Connecting to the server...", {.size = 30, .color = store_look::ink});
        screen.loadingPanel = &ui::RectTransform::Of(loading);

        const PasscodeSteps steps = PasscodeScreen::BuildPasscodeSteps(screen, content, screen.changeKeyTitle,
                                                                       22, 0.16f, screen.prevCancelString);
        screen.passcodePanel = steps.passcodePanel;
        screen.title = steps.title;
        screen.prevButton = steps.prevButton;
        screen.prevText = steps.prevText;
        screen.nextButton = steps.nextButton;
        screen.okButton = screen.nextButton;
        // Placed under content and not under the passcode panel, so UpdateVisiblePanel doesn't
        // hide it while offline; OnSendCodeButtonPressed does its own readiness check.
        engine::GameObject& send = ui::Child(content, "SendCode", {0.36f, 0.01f}, {0.64f, 0.11f});
        screen.sendCodeButton = &store_look::AddButton(send, "ui/badge_ok_button",
                                                       engine::Color(0.3f, 0.45f, 0.7f, 1), "Send Code", 28);
    });
}
