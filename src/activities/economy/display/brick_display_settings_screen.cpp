/*
 * Builds and runs the form on which shop staff enter a store's id and secret and have them checked
 * by the backend. The template registered at the end creates the widgets, Awake connects them to
 * the handlers, and Start fills in the store id the display manager already has. Edits to either
 * field save the lower-cased id to that manager, while the secret is read from its field when a
 * request is made. Validation runs its checks in order, shows a progress box, sends the request
 * and ends in ValidationReplied. The validatingData flag spans that round trip and blocks both a
 * second request and the back button.
 */
#include "activities/economy/display/brick_display_settings_screen.h"

#include <algorithm>
#include <cctype>

#include "activities/economy/display/brick_display_day_info.h"
#include "activities/economy/display/brick_display_manager.h"
#include "activities/online/account_manager.h"
#include "base/online_events/log_event_requests.h"
#include "base/shell/components/placeholder_screen_layout.h"
#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/progress_dialog_box.h"
#include "base/ui/store_look.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/services/services.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

namespace {

// Works byte by byte. The lambda takes an unsigned char because std::tolower is undefined for
// negative values, which bytes above 127 would be where char is signed. "Shop12" becomes "shop12".
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

void BrickDisplaySettingsScreen::Awake() {
    ScreenBase::Awake();
    // Read before the preloading check, so the caption is captured for a preloaded screen too.
    // UpdateTitleText writes this string back to the label.
    if (const ui::Text* title = titleText.get()) defaultTitleString = title->text();
    if (isPreloading) return;
    if (ui::Button* validate = validateButton.get())
        validate->onClick.AddListener(*this, &BrickDisplaySettingsScreen::ValidateStoreData);
    if (ui::Button* ok = okButton.get())
        ok->onClick.AddListener(*this, &BrickDisplaySettingsScreen::OnOKButtonPressed);
    // The listeners below hold a Ref rather than a raw pointer and look the screen up when they
    // run, so an event that arrives after the screen has gone does nothing.
    engine::Ref<BrickDisplaySettingsScreen> self(this);
    for (const engine::Ref<ui::InputField>& input : {storeIdInput, storeSecretInput})
        if (ui::InputField* field = input.get()) {
            // The id is saved when an edit ends. The keystroke listener below only refreshes the
            // button, so half-typed ids don't reach the display manager through it.
            field->onEndEdit.AddListener([self](const std::string&) {
                if (BrickDisplaySettingsScreen* screen = self.get()) screen->OnStoreIdOrSecretInputEnded();
            });
            field->onValueChanged.AddListener([self](const std::string&) {
                if (BrickDisplaySettingsScreen* screen = self.get()) screen->UpdateValidateButton();
            });
        }
}

void BrickDisplaySettingsScreen::Start() {
    ScreenBase::Start();
    if (isPreloading) return;
    // Masking is set up here at run time, since the template builds both fields alike through the
    // same helper.
    if (ui::InputField* secret = storeSecretInput.get()) {
        secret->contentType = ui::InputField::ContentType::Password;
        secret->asteriskChar = "\u2022";
    }
    if (ui::InputField* id = storeIdInput.get())
        if (const BrickDisplayManager* display = BrickDisplayManager::Manager())
            id->setText(display->storeId());
    // Called directly because the button has to match the fields before anyone types. With an
    // empty secret it starts out disabled, even when the id was filled in.
    UpdateValidateButton();
    UpdateTitleText();
}

void BrickDisplaySettingsScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    UpdateTitleText();
    // Back acts as OK, so it saves and may ask about validation. The topmost test leaves the press
    // to a dialog lying above this screen, and the flag keeps the screen open while a reply is
    // awaited.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen() && !validatingData) OnOKButtonPressed();
}

// A missing field counts as an empty one. The text isn't trimmed, so a single space is enough to
// count as data.
bool BrickDisplaySettingsScreen::HasAllData() const {
    const ui::InputField* id = storeIdInput.get();
    const ui::InputField* secret = storeSecretInput.get();
    return id && !id->text().empty() && secret && !secret->text().empty();
}

void BrickDisplaySettingsScreen::UpdateValidateButton() {
    if (ui::Button* validate = validateButton.get()) validate->setInteractable(HasAllData());
}

// Runs from Start and then on each Update, so a change to the store text in the display manager
// shows up by itself. The activeSelf tests limit SetActive to the frames where a mark really has
// to change.
void BrickDisplaySettingsScreen::UpdateTitleText() {
    if (ui::Text* title = titleText.get()) title->setText(defaultTitleString);
    if (engine::GameObject* notValidated = storeNotValidatedImage.get();
        notValidated && !notValidated->activeSelf())
        notValidated->SetActive(true);
    if (engine::GameObject* validated = storeValidatedImage.get(); validated && validated->activeSelf())
        validated->SetActive(false);
    if (ui::Text* info = storeInfoText.get())
        if (const BrickDisplayManager* display = BrickDisplayManager::Manager())
            info->setText(display->storeInfoString());
}

// An emptied field stores an empty id instead of leaving the earlier one in place. Without a
// manager or an id field nothing happens.
void BrickDisplaySettingsScreen::SaveData() {
    BrickDisplayManager* display = BrickDisplayManager::Manager();
    const ui::InputField* id = storeIdInput.get();
    if (display && id) display->setStoreId(Lower(id->text()));
}

void BrickDisplaySettingsScreen::OnStoreIdOrSecretInputEnded() {
    SaveData();
}

void BrickDisplaySettingsScreen::OnOKButtonPressed() {
    // Saved before the test below, so storeValidated is read from the record as it stands after
    // the typed id has gone in.
    SaveData();
    BrickDisplayManager* display = BrickDisplayManager::Manager();
    if (display && display->displaySettings() && display->storeValidated()) {
        PopScreen(nullptr, false);
        return;
    }
    // The screen stays open beneath the question. "Validate" starts the same check as the screen's
    // own button, and "Not Now" leaves without it.
    DialogBox* dialog = CreateDialogBox(this, mustValidateString, "Validate", "Not Now", true);
    if (!dialog) return;
    engine::Ref<BrickDisplaySettingsScreen> self(this);
    if (ui::Button* validate = dialog->buttonYes.get())
        validate->onClick.AddListener([self] {
            if (BrickDisplaySettingsScreen* screen = self.get()) screen->ValidateStoreData();
        });
    if (ui::Button* notNow = dialog->buttonCancel.get())
        notNow->onClick.AddListener([self] {
            if (BrickDisplaySettingsScreen* screen = self.get()) screen->PopScreen(nullptr, false);
        });
}

void BrickDisplaySettingsScreen::ShowMessage(const std::string& message) {
    CreateSimpleDialogBox(this, message);
}

LogEventRequest_ValidateStore BrickDisplaySettingsScreen::ValidationRequest() const {
    const ui::InputField* id = storeIdInput.get();
    const ui::InputField* secret = storeSecretInput.get();
    // The secret goes into this request only.
    LogEventRequest_ValidateStore request;
    request.Set_storeId(id ? Lower(id->text()) : std::string())
        .Set_storeSecret(secret ? secret->text() : std::string());
    return request;
}

// The checks run from local to remote and stop at the first failure with its own message: both
// fields filled, a connection, then a signed-in account. Nothing is saved or sent until all three
// pass.
void BrickDisplaySettingsScreen::ValidateStoreData() {
    if (validatingData) return;
    if (!HasAllData()) {
        ShowMessage(missingDataString);
        return;
    }
    if (!engine::Services::Get().device().isInternetReachable()) {
        ShowMessage(noInternetString);
        return;
    }
    const AccountManager* account = AccountManager::Manager();
    if (!account || !account->isAuthenticated()) {
        ShowMessage(notAuthenticatedString);
        return;
    }
    // Saves the id that the request is about to carry, as both take the same field through Lower.
    SaveData();
    // A progress box left from an earlier attempt is destroyed first, because the reference is
    // about to be overwritten and the box could no longer be reached through it.
    if (ProgressDialogBox* earlier = progressDialogBox.get()) engine::Destroy(earlier->gameObject());
    progressDialogBox = CreateProgressDialogBox(this, validatingString, "", "", true);
    if (ProgressDialogBox* progress = progressDialogBox.get()) progress->ShowLoader();
    // Must be set before Send. If a reply came back within that call, setting the flag afterwards
    // would leave it on and block later attempts.
    validatingData = true;
    engine::Ref<BrickDisplaySettingsScreen> self(this);
    ValidationRequest().Send([self](const BackendEventResponse& response) {
        if (BrickDisplaySettingsScreen* screen = self.get()) screen->ValidationReplied(response);
    });
}

// Every reply ends the validation, also the error the backend client gives when no answer came in
// its time; the display manager judges the reply, which in this game changes nothing.
void BrickDisplaySettingsScreen::ValidationReplied(const BackendEventResponse& response) {
    validatingData = false;
    if (ProgressDialogBox* progress = progressDialogBox.get()) engine::Destroy(progress->gameObject());
    progressDialogBox = nullptr;
    std::string message;
    if (BrickDisplayManager* display = BrickDisplayManager::Manager())
        display->ProcessValidationResponse(response.ScriptData, message);
    ShowMessage(message);
}

// Registers a builder that is given the root object to fill. Positions are fractions of the
// parent: {0.2, 0.43} to {0.48, 0.51} spans 28% of the width and 8% of the height.
void BrickDisplaySettingsScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "In-Store Display");
        auto& screen = root.AddComponent<BrickDisplaySettingsScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        const engine::Color ink = store_look::ink;
        screen.titleText = &ui::AddLabel(ui::Child(content, "Title", {0.04f, 0.78f}, {0.96f, 0.86f}),
                                         "Display Settings", {.size = 34, .color = ink});
        // Lays out one caption and input pair, 0.08 high from y upward. With y at 0.66 and 0.55
        // the two rows cover 0.66 to 0.74 and 0.55 to 0.63, which leaves a gap of 0.03.
        auto addField = [&](const char* name, const char* caption, float y) -> ui::InputField& {
            ui::AddLabel(ui::Child(content, std::string(name) + "Label", {0.04f, y}, {0.2f, y + 0.08f}),
                         caption, {.size = 26, .color = ink, .alignment = ui::TextAnchor::MiddleLeft});
            engine::GameObject& box = ui::Child(content, name, {0.2f, y}, {0.48f, y + 0.08f});
            box.AddComponent<ui::Image>().setColor(engine::Color::white());
            auto& field = box.AddComponent<ui::InputField>();
            field.textComponent = &ui::AddLabel(ui::FillChild(box, "Text", 8), "",
                                                {.size = 26, .alignment = ui::TextAnchor::MiddleLeft});
            field.characterLimit = 64;
            return field;
        };
        screen.storeIdInput = &addField("StoreId", "Store Id", 0.66f);
        screen.storeSecretInput = &addField("StoreSecret", "Secret", 0.55f);
        auto& validate = ui::Child(content, "Validate", {0.2f, 0.43f}, {0.48f, 0.51f});
        screen.validateButton =
            &store_look::AddButton(validate, "ui/display_validate_button", store_look::tab, "Validate", 26);
        auto& status = ui::Child(content, "Status", {0.04f, 0.3f}, {0.48f, 0.4f});
        // Both marks fill the same rectangle, so only one may be active at a time. The validated
        // one therefore starts switched off.
        auto& notValidated = ui::Child(status, "NotValidated", {0.0f, 0.2f}, {0.08f, 0.8f});
        notValidated.AddComponent<ui::Image>().setColor(engine::Color(0.85f, 0.3f, 0.25f, 1));
        screen.storeNotValidatedImage = &notValidated;
        auto& validated = ui::Child(status, "Validated", {0.0f, 0.2f}, {0.08f, 0.8f});
        validated.AddComponent<ui::Image>().setColor(engine::Color(0.3f, 0.7f, 0.35f, 1));
        validated.SetActive(false);
        screen.storeValidatedImage = &validated;
        screen.storeInfoText =
            &ui::AddLabel(ui::Child(status, "StoreInfo", {0.1f, 0.0f}, {1.0f, 1.0f}), "",
                          {.size = 24, .color = ink, .alignment = ui::TextAnchor::MiddleLeft});
        // A row per weekday, Sunday first.
        auto& days = ui::Child(content, "Days", {0.52f, 0.12f}, {0.96f, 0.76f});
        for (int day = 0; day < 7; ++day) {
            // Rows are placed from the top down, each a seventh of the height less a gap of 0.01.
            // Day 0 spans about 0.867 to 1.0 and day 6 about 0.01 to 0.143.
            const float top = 1.0f - float(day) / 7.0f;
            auto& row =
                ui::Child(days, "Day" + std::to_string(day), {0.0f, top - 1.0f / 7.0f + 0.01f}, {1.0f, top});
            BrickDisplayDayInfo::Build(row, day);
        }
        auto& ok = ui::Child(content, "OK", {0.38f, 0.02f}, {0.62f, 0.1f});
        screen.okButton = &store_look::AddButton(ok, "ui/badge_ok_button", store_look::buy, "OK", 28);
    });
}
