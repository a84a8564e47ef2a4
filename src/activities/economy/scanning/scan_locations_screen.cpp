/*
 * Keeps a status line up to date on each frame and swaps the main panel for an error panel when
 * ShowError is called. The client manager's upgrade flag drives that panel twice: ShowError picks
 * the button's label from it, and the press handler reads it again to choose between the app store
 * page and a retry. The template builds the panels and fills the references, and Awake attaches
 * the button handlers through them, so the references must be set before Awake runs.
 */
#include "activities/economy/scanning/scan_locations_screen.h"

#include "activities/online/online_links.h"
#include "base/online_events/brick_client_manager.h"
#include "base/shell/components/placeholder_screen_layout.h"
#include "base/shell/screens/dialog_box.h"
#include "engine/core/templates.h"
#include "engine/services/services.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

// A preloading instance gets no handlers, just as Update does no work for it.
void ScanLocationsScreen::Awake() {
    ScreenBase::Awake();
    if (isPreloading) return;
    if (ui::Button* error = errorButton.get())
        error->onClick.AddListener(*this, &ScanLocationsScreen::OnErrorButtonPressed);
    if (ui::Button* back = backButton.get())
        back->onClick.AddListener(*this, &ScanLocationsScreen::OnBackButtonPressed);
}

// The order of the checks decides which text wins: an offline player reads about the connection
// even when login is also pending. Without a client manager an online player gets
// "Authenticating". The empty result clears the label.
std::string ScanLocationsScreen::StatusString() const {
    BrickClientManager* client = BrickClientManager::Manager();
    if (client && client->HasScanLocationData) return "Loading";
    if (!engine::Services::Get().device().isInternetReachable()) return "No Internet Connection";
    if (!client || !client->IsAuthenticated()) return "Authenticating";
    return {};
}

void ScanLocationsScreen::ShowError(const std::string& message) {
    if (engine::GameObject* main = mainContainer.get()) main->SetActive(false);
    if (engine::GameObject* error = errorContainer.get()) error->SetActive(true);
    if (ui::Text* text = errorText.get()) text->setText(message);
    BrickClientManager* client = BrickClientManager::Manager();
    // The label is set anew on each call because the upgrade flag may have changed since the last
    // error.
    if (ui::Button* button = errorButton.get())
        DialogBox::SetLabel(button, client && client->RequiresScanLocationsUpgrade ? "Upgrade" : "Retry");
}

void ScanLocationsScreen::OnErrorButtonPressed() {
    BrickClientManager* client = BrickClientManager::Manager();
    if (client && client->RequiresScanLocationsUpgrade) {
        // The launcher may be unset; the press then does nothing, and the error panel stays up in
        // either case.
        if (OnlineLinks::launchAppStorePage) OnlineLinks::launchAppStorePage();
        return;
    }
    if (engine::GameObject* error = errorContainer.get()) error->SetActive(false);
    if (engine::GameObject* main = mainContainer.get()) main->SetActive(true);
    if (client) client->ForceRetrieveScanLocationsIfNoData();
}

void ScanLocationsScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    // The key counts only while this screen is on top, so a dialog over it does not close both.
    // The return skips the status update once the screen has been popped.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) {
        OnBackButtonPressed();
        return;
    }
    if (ui::Text* status = statusText.get()) status->setText(StatusString());
}

void ScanLocationsScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Scan Locations");
        const engine::Color ink(0.16f, 0.2f, 0.22f, 1);
        auto& main = ui::Child(content, "Main", {0, 0.15f}, {1, 0.85f});
        auto& status = ui::AddLabel(ui::Child(main, "Status", {0.05f, 0.4f}, {0.95f, 0.6f}), "",
                                    {.size = 30, .color = ink});
        auto& error = ui::Child(content, "Error", {0, 0.15f}, {1, 0.85f});
        auto& errorText = ui::AddLabel(ui::Child(error, "ErrorText", {0.05f, 0.5f}, {0.95f, 0.7f}), "",
                                       {.size = 28, .color = ink});
        auto& errorObject = ui::Child(error, "ErrorButton", {0.35f, 0.3f}, {0.65f, 0.42f});
        errorObject.AddComponent<ui::Image>().setColor(engine::Color(0.22f, 0.71f, 0.29f, 1));
        auto& errorButton =
            ui::AddButton(errorObject, "Retry", {.size = 28, .color = engine::Color::white()});
        // Both panels fill the same area of the content, so the error panel starts hidden and
        // ShowError and the retry switch the two in opposite directions.
        error.SetActive(false);
        auto& backObject = ui::Child(content, "Back", {0.35f, 0.03f}, {0.65f, 0.12f});
        backObject.AddComponent<ui::Image>().setColor(engine::Color(0.6f, 0.6f, 0.6f, 1));
        auto& back = ui::AddButton(backObject, "Back", {.size = 28, .color = engine::Color::white()});
        auto& screen = root.AddComponent<ScanLocationsScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        screen.statusText = &status;
        screen.mainContainer = &main;
        screen.errorContainer = &error;
        screen.errorText = &errorText;
        screen.errorButton = &errorButton;
        screen.backButton = &back;
    });
}
