/*
 * Runs the display name and e-mail opt-in prompts and fills the labels that report the same
 * account data. A prompt copies the account's values into its controls, keeps the starting values
 * for comparison, and writes back only from its OK, Yes or No handler before closing. Whether the
 * opt-in can be changed depends on both the account link and the privacy choice, so it is worked
 * out again whenever the screen is entered. The label components poll the account and remember
 * what they last showed, so an unchanged value causes no new write.
 */
#include "activities/online/screens/display_name_screen.h"

#include "activities/online/account_manager.h"
#include "activities/online/privacy_manager.h"
#include "base/shell/constants/global_strings.h"
#include "engine/services/services.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

namespace {

// Looks for one character that is not a space, tab or line break, so \"  \" is blank while \" a \"
// is not.
bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

// Listeners are attached only to controls already assigned, so a template must fill in the
// references before this runs. A missing control is simply skipped.
void DisplayNameScreen::Awake() {
    ScreenBase::Awake();
    if (ui::InputField* field = nameField.get())
        field->onValueChanged.AddListener([this](const std::string&) { OnNameChanged(); });
    if (ui::Button* ok = okButton.get())
        ok->onClick.AddListener(*this, &DisplayNameScreen::OnOKButtonPressed);
    if (ui::Button* back = backButton.get())
        back->onClick.AddListener(*this, &DisplayNameScreen::CloseScreen);
}

void DisplayNameScreen::Start() {
    AccountPromptScreen::Start();
    AccountManager* account = AccountManager::Manager();
    if (ui::InputField* field = nameField.get()) {
        field->characterLimit = account ? static_cast<int>(AccountManager::maxDisplayNameLength) : 0;
        // Kept as the baseline that OnOKButtonPressed compares with to see whether the name
        // changed.
        initialDisplayName = account ? account->DisplayName : std::string();
        // Setting the text without notifying skips OnNameChanged, which is why Start calls
        // UpdateOKButton itself at the end.
        field->SetTextWithoutNotify(initialDisplayName);
    }
    // A preloaded screen has not been shown to the player yet, so it must not clear the request to
    // ask.
    if (!isPreloading && account) account->SetShouldAskForDisplayName(false);
    UpdateEmailOptIn();
    UpdateOKButton();
}

void DisplayNameScreen::EnteringScreen(bool wasActive) {
    AccountPromptScreen::EnteringScreen(wasActive);
    // The account link or the privacy choice may have changed while another screen was in front.
    UpdateEmailOptIn();
}

void DisplayNameScreen::UpdateEmailOptIn() {
    AccountManager* account = AccountManager::Manager();
    PrivacyManager* privacy = PrivacyManager::Manager();
    bool linked = account && account->IsSocialLinked();
    bool allowed = linked && privacy && privacy->PrivacyAllowsSocialInfoStorage();
    // Holds the account's own value, not what the toggle shows. With overrideEmailOptIn set and
    // the opt-in allowed, the toggle starts on while this stays false, so pressing OK at once
    // counts as a change.
    initialEmailOptIn = account && account->EmailOptIn();
    ui::Toggle* toggle = emailOptIn.get();
    if (toggle) {
        toggle->SetIsOnWithoutNotify(allowed && (initialEmailOptIn || overrideEmailOptIn));
        toggle->setInteractable(allowed);
    }
    ui::Text* label = emailOptInText.get();
    if (!label) return;
    // The caption is captured once, before a suffix is added. Reading it again on later calls
    // would pick up the suffix and append another one each time.
    if (!hasInitialOptInString_) {
        initialOptInString = label->text();
        hasInitialOptInString_ = true;
    }
    if (allowed) {
        label->setText(initialOptInString);
        if (toggle) label->setColor(toggle->colors.normalColor);
    } else {
        // An unlinked account is told to log on first; the privacy hint appears only once the
        // account is linked.
        label->setText(initialOptInString + (linked ? additionalOptInStringWhenPrivacyDisallows
                                                    : additionalOptInStringWhenNoFacebook));
        if (toggle) label->setColor(toggle->colors.disabledColor);
    }
}

void DisplayNameScreen::UpdateOKButton() {
    ui::Button* ok = okButton.get();
    if (!ok) return;
    std::string name = nameField.get() ? nameField->text() : std::string();
    ok->setInteractable(allowEmptyName || !IsBlank(name));
}

void DisplayNameScreen::OnNameChanged() {
    UpdateOKButton();
}

void DisplayNameScreen::OnOKButtonPressed() {
    AccountManager* account = AccountManager::Manager();
    std::string name = nameField.get() ? nameField->text() : std::string();
    bool optIn = emailOptIn.get() && emailOptIn->isOn();
    if (account) {
        account->SetDisplayName(name, true);
        account->SetEmailOptIn(optIn, true);
        // Opting in here answers the separate e-mail question as well. Leaving the toggle off does
        // not touch that flag.
        if (optIn) account->SetShouldAskForEmailOptIn(false);
    }
    // Either difference is enough: the same name with the opt-in switched from off to on counts as
    // changed.
    bool changed = name != initialDisplayName || optIn != initialEmailOptIn;
    // Copied before the pop, so the decision below does not read a member of a screen that has
    // already closed.
    bool showPending = showPendingUpdateIfNotConnected;
    PopScreen(nullptr, false);
    if (showPending && changed) ShowChangesPendingConnectionDialog(nullptr);
}

void DisplayNameScreen::RegisterTemplate() {
    RegisterPromptTemplate<DisplayNameScreen>("Display name", [](DisplayNameScreen& screen,
                                                                 engine::GameObject& content) {
        AddLine(content, "Prompt", "What name shall your friends see?", {0.05f, 0.73f}, {0.95f, 0.81f}, 28);
        engine::GameObject& box = ui::Child(content, "Name", {0.15f, 0.6f}, {0.85f, 0.72f});
        box.AddComponent<ui::Image>().setColor(engine::Color(1, 1, 1, 1));
        auto& field = box.AddComponent<ui::InputField>();
        // The field needs a label of its own to draw what is typed; it fills the white box with a
        // small margin.
        field.textComponent =
            engine::Ref<ui::Text>(&ui::AddLabel(ui::FillChild(box, "Text", 6), "", {.size = 26}));
        screen.nameField = engine::Ref<ui::InputField>(&field);
        engine::GameObject& optIn = ui::Child(content, "EmailOptIn", {0.15f, 0.4f}, {0.85f, 0.52f});
        auto& toggle = optIn.AddComponent<ui::Toggle>();
        // The switch has no picture of its own to tint: its colours are its label's, dark while it
        // can be used and a paler grey, still read on the screen's ground, while it cannot.
        ui::ColorBlock colors = toggle.colors;
        colors.normalColor = engine::Color(0.1f, 0.12f, 0.13f, 1);
        colors.disabledColor = engine::Color(0.36f, 0.4f, 0.42f, 1);
        // The block is a copy, so it must be assigned back. UpdateEmailOptIn later reads these
        // colours to paint the label.
        toggle.colors = colors;
        engine::GameObject& mark = ui::Child(optIn, "Checkmark", {0, 0.2f}, {0.08f, 0.8f});
        auto& markImage = mark.AddComponent<ui::Image>();
        markImage.setColor(engine::Color(0.2f, 0.6f, 0.3f, 1));
        toggle.graphic = engine::Ref<ui::Graphic>(&markImage);
        screen.emailOptIn = engine::Ref<ui::Toggle>(&toggle);
        screen.emailOptInText = engine::Ref<ui::Text>(&ui::AddLabel(
            ui::Child(optIn, "Label", {0.1f, 0}, {1, 1}), "Send me news by e-mail", {.size = 22}));
        screen.okButton =
            engine::Ref<ui::Button>(&AddButton(content, "OK", "OK", {0.55f, 0.08f}, {0.85f, 0.2f}));
        screen.backButton =
            engine::Ref<ui::Button>(&AddButton(content, "Back", "Back", {0.15f, 0.08f}, {0.45f, 0.2f}));
    });
}

// ---------------------------------------------------------------------------------------------

void EmailOptInScreen::Awake() {
    ScreenBase::Awake();
    if (ui::Button* yes = yesButton.get())
        yes->onClick.AddListener(*this, &EmailOptInScreen::OnYesButtonPressed);
    if (ui::Button* no = noButton.get()) no->onClick.AddListener(*this, &EmailOptInScreen::OnNoButtonPressed);
    if (ui::Button* back = backButton.get()) back->onClick.AddListener(*this, &EmailOptInScreen::CloseScreen);
}

void EmailOptInScreen::Start() {
    AccountPromptScreen::Start();
    if (isPreloading) return;
    // Cleared as soon as the screen is really shown, so leaving by Back also counts as having been
    // asked.
    if (AccountManager* account = AccountManager::Manager()) account->SetShouldAskForEmailOptIn(false);
}

void EmailOptInScreen::OnYesButtonPressed() {
    if (AccountManager* account = AccountManager::Manager()) account->SetEmailOptIn(true, true);
    // The answer is already stored by now; ExitWithoutSave is used only to close the screen.
    ExitWithoutSave();
}

void EmailOptInScreen::OnNoButtonPressed() {
    if (AccountManager* account = AccountManager::Manager()) account->SetEmailOptIn(false, true);
    ExitWithoutSave();
}

void EmailOptInScreen::RegisterTemplate() {
    RegisterPromptTemplate<EmailOptInScreen>("E-mails", [](EmailOptInScreen& screen,
                                                           engine::GameObject& content) {
        AddLine(content, "Prompt", "May Zindelo send you news by e-mail?", {0.05f, 0.6f}, {0.95f, 0.85f}, 28);
        screen.yesButton =
            engine::Ref<ui::Button>(&AddButton(content, "Yes", "Yes", {0.1f, 0.3f}, {0.45f, 0.45f}));
        screen.noButton =
            engine::Ref<ui::Button>(&AddButton(content, "No", "No", {0.55f, 0.3f}, {0.9f, 0.45f}));
        screen.backButton =
            engine::Ref<ui::Button>(&AddButton(content, "Back", "Back", {0.35f, 0.08f}, {0.65f, 0.2f}));
    });
}

// ---------------------------------------------------------------------------------------------

void PopulateDisplayName::UpdateState(bool onlyIfChanged) {
    ui::Text* label = gameObject().GetComponent<ui::Text>();
    if (!label) return;
    AccountManager* account = AccountManager::Manager();
    std::string name = account ? account->DisplayName : std::string();
    // The possessive is formed before the name goes into the format, so only the name is altered.
    // An empty name is left alone so that stringIfEmptyName can take over below.
    if (!name.empty() && makeNamePossessive) name = GlobalStrings::MakePossessive(name);
    std::string text = format;
    if (name.empty()) {
        text = stringIfEmptyName;
    } else if (size_t at = text.find("{0}"); at != std::string::npos) {
        // Replaces the three characters of the first {0} only: \"Hi {0}!\" with \"Ann\" gives \"Hi
        // Ann!\". A format without the placeholder is shown as it stands.
        text.replace(at, 3, name);
    }
    // Start passes false because lastString_ begins empty: an empty first text would otherwise
    // match it and leave the label's old text in place.
    if (onlyIfChanged && text == lastString_) return;
    lastString_ = text;
    label->setText(text);
}

void PopulateEmailOptIn::UpdateState(bool onlyIfChanged) {
    ui::Text* label = gameObject().GetComponent<ui::Text>();
    if (!label) return;
    AccountManager* account = AccountManager::Manager();
    bool optIn = account && account->EmailOptIn();
    // lastOptIn_ begins as false, so the first call must skip this test or a player who has not
    // opted in would never get the label set.
    if (onlyIfChanged && optIn == lastOptIn_) return;
    lastOptIn_ = optIn;
    label->setText(optIn ? stringOptedIn : stringNotOptedIn);
}

void LoadingFromInternetPanel::UpdateMessage() {
    ui::Text* text = messageText.get();
    if (!text) return;
    AccountManager* account = AccountManager::Manager();
    std::string message;
    // The most basic obstacle is named first: no internet, then no authenticated account, and only
    // then the caller's own message.
    if (!engine::Services::Get().device().isInternetReachable())
        message = loadingNoInternet;
    else if (!account || !account->isAuthenticated())
        message = loadingAuthenticating;
    else
        message = loadingMessageString_;
    // This runs on each Update, so the label is written only when the message changes.
    if (text->text() != message) text->setText(message);
}
