/*
 * Builds the support screen's widgets, binds its buttons and keeps its status line current.
 * RegisterTemplate stores the recipe that creates the widgets and hands them to the screen's
 * references. Start fills in the user id once, while the status is gathered again on each Update.
 * Reconnecting and mailing are passed on to BackendLink and StartupManager.
 */
#include "startup/support_screen.h"

#include "activities/online/account_manager.h"
#include "base/shell/components/placeholder_screen_layout.h"
#include "engine/core/templates.h"
#include "startup/backend_link.h"
#include "startup/startup_manager.h"
#include "startup/startup_screen_layout.h"
#include "startup/support_mail.h"

void SupportScreen::Awake() {
    ScreenBase::Awake();
    auto bind = [this](engine::ui::Button* button, void (SupportScreen::*action)()) {
        // A button reference that is not set is skipped, so a layout may leave buttons out.
        if (button) button->onClick.AddListener(*this, action);
    };
    bind(okButton.get(), &SupportScreen::OnOKButtonPressed);
    bind(reconnectButton.get(), &SupportScreen::OnReconnectButtonPressed);
    bind(emailButton.get(), &SupportScreen::LaunchSupportEmail);
}

void SupportScreen::Start() {
    ScreenBase::Start();
    // A preloading instance leaves its texts untouched, so the "{0}" in the label is still there.
    if (isPreloading) return;
    if (auto* text = userIDText.get()) {
        AccountManager* account = AccountManager::Manager();
        // The filled text replaces the format, so this works once per label. Without an account
        // manager the id is left blank.
        text->setText(SupportMail::FormatWith(text->text(), account ? account->userId : ""));
    }
    UpdateStatus();
}

void SupportScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    UpdateStatus();
    // A back press closes this screen just when no other lies over it.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) PopScreen(nullptr, false);
}

void SupportScreen::UpdateStatus() {
    if (auto* text = versionText.get())
        text->setText(SupportMail::StatusLine(StartupManager::GatherSupportStatus()));
}

void SupportScreen::OnOKButtonPressed() {
    PopScreen(nullptr, false);
}

void SupportScreen::OnReconnectButtonPressed() {
    // The link may be unset, and the button then does nothing.
    if (BackendLink::reconnect) BackendLink::reconnect();
}

void SupportScreen::LaunchSupportEmail() {
    if (StartupManager* startup = StartupManager::Manager()) startup->LaunchSupportEmail(true);
}

void SupportScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Support");
        // Start looks for this "{0}", so a changed label must keep it. The version line stays
        // empty until the first UpdateStatus.
        auto& userId = StartupScreenLayout::AddLine(content, "User ID: {0}", 1);
        auto& version = StartupScreenLayout::AddLine(content, "", 2);
        auto& ok = StartupScreenLayout::AddButton(content, "OK", 0, 3);
        auto& reconnect = StartupScreenLayout::AddButton(content, "Reconnect", 1, 3);
        auto& email = StartupScreenLayout::AddButton(content, "Email Us", 2, 3);
        auto& screen = root.AddComponent<SupportScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        screen.userIDText = engine::Ref<engine::ui::Text>(&userId);
        screen.versionText = engine::Ref<engine::ui::Text>(&version);
        screen.okButton = engine::Ref<engine::ui::Button>(&ok);
        screen.reconnectButton = engine::Ref<engine::ui::Button>(&reconnect);
        screen.emailButton = engine::Ref<engine::ui::Button>(&email);
    });
}
