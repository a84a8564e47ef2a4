/*
 * Leads a parent through entering an address and a passcode, sends both to the server and stores
 * them locally only once the server has accepted them. StartState moves between the steps, while
 * UpdateVisiblePanel and UpdateNextButton derive what is shown and enabled from currentState. A
 * full set-up asks for the passcode twice; with updateEmailOnly set, the existing passcode is
 * asked for once to confirm a new address. Next and Back drive the steps, and
 * SendParentalControlsSettings ends the flow when its reply reports success.
 */
#include "activities/parental/parental_controls_setup_screen.h"

#include "activities/online/account_manager.h"
#include "activities/parental/parental_controls_manager.h"
#include "activities/parental/parental_controls_new_passcode_screen.h"
#include "activities/parental/test_email.h"
#include "base/online_events/log_event_requests.h"
#include "base/shell/components/placeholder_screen_layout.h"
#include "base/ui/store_look.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/services/services.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

namespace {

void Show(const engine::Ref<ui::RectTransform>& panel, bool shown) {
    if (ui::RectTransform* present = panel.get()) present->gameObject().SetActive(shown);
}

}  // namespace

void ParentalControlsSetupScreen::Awake() {
    PasscodeScreen::Awake();
    if (isPreloading) return;
    // Back must go one step back here instead of closing the screen, so Update handles the key
    // itself.
    popScreenWhenBackPressed = false;
    engine::Ref<ParentalControlsSetupScreen> self(this);
    if (ui::InputField* field = emailField.get())
        field->onValueChanged.AddListener([self](const std::string&) {
            if (auto* s = self.get()) s->OnEmailChanged();
        });
    if (ui::Button* button = nextButton.get())
        button->onClick.AddListener([self] {
            if (auto* s = self.get()) s->OnNextButtonPressed();
        });
    if (ui::Button* button = prevButton.get())
        button->onClick.AddListener([self] {
            if (auto* s = self.get()) s->OnBackButtonPressed();
        });
    if (ui::Button* button = forgotButton.get())
        button->onClick.AddListener([self] {
            if (auto* s = self.get()) s->OnForgotButtonPressed();
        });
    // Comes after the listeners are attached and leaves the screen on the address step, because
    // the loading step ends at once.
    StartState(State::Loading);
}

void ParentalControlsSetupScreen::Update() {
    PasscodeScreen::Update();
    if (isPreloading) return;
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) {
        OnBackButtonPressed();
        // The Back step may have cancelled the screen, so nothing more is done with it in this
        // frame.
        return;
    }
    HandleLoadingPanel();
    // Repeated each frame, so a change to updateEmailOnly from outside shows up without a change
    // of step.
    UpdateVisiblePanel();
}

void ParentalControlsSetupScreen::SetPrevText(const std::string& text) {
    if (ui::Text* label = prevText.get()) label->setText(text);
}

// Enters a step and prepares its texts and entries. currentState is set first, since the helpers
// called below read it and not the parameter.
void ParentalControlsSetupScreen::StartState(State state) {
    currentState = state;
    switch (state) {
        case State::Loading:
            // This call re-enters StartState and moves on to Email before it returns. The two
            // lines after it are harmless then: Email uses the same cancel text, and the panels
            // follow currentState, which is already Email.
            HandleLoadingPanel();
            SetPrevText(prevCancelString);
            UpdateVisiblePanel();
            break;
        case State::Email:
            SetPrevText(prevCancelString);
            UpdateVisiblePanel();
            break;
        case State::Passcode:
            SetPrevText(prevBackString);
            // Also reached by going back from the repeat, so both entries are dropped and the
            // passcode is typed afresh. PasscodeChanged has to follow the clearing so that Next is
            // disabled again.
            currentPasscode_.clear();
            PasscodeChanged();
            firstEnteredPasscode.clear();
            if (ui::Text* title = passcodeTitle.get())
                title->setText(updateEmailOnly ? passcodeForEmailChangeMessage : passcodeFirstMessage);
            UpdateVisiblePanel();
            break;
        case State::PasscodeRepeat:
            SetPrevText(prevBackString);
            // The first entry has to be copied before the current one is cleared;
            // OnNextButtonPressed compares the repeat with this copy.
            firstEnteredPasscode = currentPasscode_;
            currentPasscode_.clear();
            PasscodeChanged();
            if (ui::Text* title = passcodeTitle.get()) title->setText(passcodeRepeatMessage);
            UpdateVisiblePanel();
            break;
    }
}

void ParentalControlsSetupScreen::HandleLoadingPanel() {
    // Nothing to wait for: the screen goes on to the address at once.
    if (currentState == State::Loading) StartState(State::Email);
}

// The two passcode steps share one panel and differ only in title and in what Next does.
void ParentalControlsSetupScreen::UpdateVisiblePanel() {
    Show(loadingPanel, currentState == State::Loading);
    Show(emailPanel, currentState == State::Email);
    Show(passcodePanel, currentState == State::Passcode || currentState == State::PasscodeRepeat);
    // "Forgot?" makes sense only where an existing passcode is asked for. During a change of
    // address it is visible from the address step on, but can be pressed only at the passcode
    // step.
    if (ui::Button* forgot = forgotButton.get()) {
        forgot->gameObject().SetActive(updateEmailOnly);
        forgot->setInteractable(currentState == State::Passcode);
    }
    UpdateNextButton();
}

// Enables Next only when the current step has a usable entry. OnNextButtonPressed tests the same
// conditions again, so it does not rely on the button's state.
void ParentalControlsSetupScreen::UpdateNextButton() {
    ui::Button* next = nextButton.get();
    if (!next) return;
    switch (currentState) {
        case State::Loading:
            next->setInteractable(false);
            break;
        case State::Email:
            next->setInteractable(emailValid);
            break;
        case State::Passcode:
        case State::PasscodeRepeat:
            next->setInteractable(PasscodeComplete());
            break;
    }
}

// Extends the base class's handling of a changed entry, so Next follows the number of digits typed
// as well as the clearing done in StartState.
void ParentalControlsSetupScreen::PasscodeChanged() {
    PasscodeScreen::PasscodeChanged();
    if (!isPreloading) UpdateNextButton();
}

// The result is kept in emailValid, so returning from the passcode step leaves Next enabled for
// the address already typed. Without a field the address counts as invalid.
void ParentalControlsSetupScreen::OnEmailChanged() {
    const ui::InputField* field = emailField.get();
    emailValid = field && TestEmail::IsEmail(field->text());
    UpdateNextButton();
}

void ParentalControlsSetupScreen::OnNextButtonPressed() {
    switch (currentState) {
        case State::Loading:
            break;
        case State::Email:
            if (!emailValid) return;
            // The address is copied when the step is left; the request and the later storing use
            // this copy and not the field.
            email = emailField.get() ? emailField->text() : std::string();
            StartState(State::Passcode);
            break;
        case State::Passcode:
            if (!PasscodeComplete()) return;
            if (!updateEmailOnly) {
                StartState(State::PasscodeRepeat);
            } else {
                // No repeat is needed for an existing passcode, but sending reads
                // firstEnteredPasscode, so the single entry is put there.
                firstEnteredPasscode = currentPasscode_;
                SendParentalControlsSettings();
            }
            break;
        case State::PasscodeRepeat:
            if (!PasscodeComplete()) return;
            // The repeat is compared with the copy StartState made; only an equal entry is sent.
            if (currentPasscode_ != firstEnteredPasscode)
                RefuseDifferentRepeat();
            else
                SendParentalControlsSettings();
            break;
    }
}

void ParentalControlsSetupScreen::OnBackButtonPressed() {
    switch (currentState) {
        case State::Passcode:
            StartState(State::Email);
            break;
        case State::PasscodeRepeat:
            StartState(State::Passcode);
            break;
        case State::Email:
        case State::Loading:
            CancelScreen();
            break;
    }
}

void ParentalControlsSetupScreen::OnForgotButtonPressed() {
    ScreenManager* screens = ScreenManager::Manager();
    // The manager and the group are read before the screen is cancelled, so nothing of this screen
    // is needed afterwards to open the new-passcode screen in the same group.
    const ScreenManager::ScreenGroup group = screenGroup;
    CancelScreen();
    if (screens) screens->CreateActiveScreen<ParentalControlsNewPasscodeScreen>(group, true);
}

// Returns true once the request has been sent, which does not mean that it was accepted; the
// outcome arrives in the callback. False means that a dialog was shown and nothing was sent.
bool ParentalControlsSetupScreen::SendParentalControlsSettings() {
    if (!engine::Services::Get().device().isInternetReachable()) {
        CreateSimpleDialogBox(
            nullptr,
            "You must be connected to the Internet to update your settings. Please connect and try again.");
        return false;
    }
    const AccountManager* account = AccountManager::Manager();
    if (!account || !account->isAuthenticated()) {
        CreateSimpleDialogBox(nullptr,
                              "Zindelo is still trying to establish a connection with the server. Please "
                              "wait a moment and try again.");
        return false;
    }
    const ParentalControlsManager* manager = ParentalControlsManager::Manager();
    // Without a manager, version 1 is sent.
    const int version = manager ? manager->parentalControlsVersion : 1;
    ShowWaitPanel("Sending Parental Controls settings...");
    const std::string hash = ParentalControlsManager::PasscodeHash(firstEnteredPasscode);
    engine::Ref<ParentalControlsSetupScreen> self(this);
    LogEventRequest_ParentalControlsSetSettings()
        .Set_parentalControlsVersion(version)
        .Set_email(email)
        .Set_newPasscodeHash(updateEmailOnly ? std::string("empty") : hash)
        .Set_currentPasscodeHash(updateEmailOnly ? hash : std::string("empty"))
        .Send([self](const BackendEventResponse& response) {
            // The reply can come after the screen has gone; in that case nothing is stored and no
            // dialog appears.
            ParentalControlsSetupScreen* screen = self.get();
            if (!screen) return;
            screen->HideWaitPanel();
            std::string successMessage, errorMessage;
            if (ParentalControlsManager::GetResponseResults(response, successMessage, errorMessage)) {
                if (ParentalControlsManager* parental = ParentalControlsManager::Manager()) {
                    // Passcode and address are set together between pause and resume, then saved
                    // with one explicit call.
                    parental->PauseSaveSettings();
                    parental->SetPasscode(screen->firstEnteredPasscode);
                    parental->setParentalControlsEmail(screen->email);
                    parental->ResumeSaveSettings();
                    parental->SaveSettings();
                }
                screen->PopScreen(screen, false);
                return;
            }
            // After a failed change of address the passcode is cleared and must be typed again. In
            // a full set-up both entries stay, so Next can send the same settings once more.
            if (screen->updateEmailOnly) {
                screen->currentPasscode_.clear();
                screen->PasscodeChanged();
            }
            screen->CreateSimpleSupportDialogBox(
                nullptr, errorMessage.empty() ? screen->unknownErrorMessage : errorMessage);
        });
    return true;
}

void ParentalControlsSetupScreen::ShowWaitPanel(const std::string& message) {
    ShowRequestWaitPanel(waitPanel, message);
}

void ParentalControlsSetupScreen::HideWaitPanel() {
    HideRequestWaitPanel(waitPanel);
}

void ParentalControlsSetupScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Parental Controls Set-up");
        auto& screen = root.AddComponent<ParentalControlsSetupScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);

        engine::GameObject& loading = ui::Child(content, "LoadingPanel", {0.05f, 0.4f}, {0.95f, 0.6f});
        ui::AddLabel(loading, "Loading...", {.size = 30, .color = store_look::ink});
        screen.loadingPanel = &ui::RectTransform::Of(loading);

        engine::GameObject& emailPanel = ui::Child(content, "EmailPanel", {0.05f, 0.35f}, {0.95f, 0.8f});
        ui::AddLabel(ui::Child(emailPanel, "Instructions", {0.0f, 0.6f}, {1.0f, 1.0f}),
                     "Enter your email address. We will send a change key to it if you ever forget your "
                     "passcode.",
                     {.size = 28, .color = store_look::ink});
        engine::GameObject& box = ui::Child(emailPanel, "EmailField", {0.05f, 0.3f}, {0.95f, 0.5f});
        box.AddComponent<ui::Image>().setColor(engine::Color(1, 1, 1, 1));
        auto& field = box.AddComponent<ui::InputField>();
        field.textComponent =
            &ui::AddLabel(ui::FillChild(box, "Text", 6), "", {.size = 28, .color = store_look::ink});
        screen.emailField = &field;
        screen.emailPanel = &ui::RectTransform::Of(emailPanel);

        // The passcode step and the Back and Next buttons come from the base class's builder; its
        // references are copied into the screen so that Awake and StartState can use them. The
        // title and the Back text given here are starting values that StartState replaces.
        const PasscodeSteps steps = PasscodeScreen::BuildPasscodeSteps(
            screen, content, screen.passcodeFirstMessage, 30, 0.12f, screen.prevCancelString);
        screen.passcodePanel = steps.passcodePanel;
        screen.passcodeTitle = steps.title;
        screen.prevButton = steps.prevButton;
        screen.prevText = steps.prevText;
        screen.nextButton = steps.nextButton;
        // Belongs to the content and not to the passcode panel, so UpdateVisiblePanel can show it
        // on the address step too.
        engine::GameObject& forgot = ui::Child(content, "Forgot", {0.36f, 0.01f}, {0.64f, 0.11f});
        screen.forgotButton = &store_look::AddButton(forgot, "ui/badge_ok_button",
                                                     engine::Color(0.55f, 0.55f, 0.6f, 1), "Forgot?", 28);
    });
}
