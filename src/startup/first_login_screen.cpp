/*
 * Shows two buttons and closes in one of two ways: at once when the player puts the log-in off, or
 * from Update when the account turns out to be linked. Pressing log in only records the answer
 * here; the linking is left to the Facebook component on the same button, and Update watches for
 * its result.
 */
#include "startup/first_login_screen.h"

#include "activities/online/account_manager.h"
#include "activities/online/facebook_button.h"
#include "base/shell/components/placeholder_screen_layout.h"
#include "base/shell/screens/progress_dialog_box.h"
#include "engine/core/templates.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "startup/startup_manager.h"
#include "startup/startup_screen_layout.h"

void FirstLoginScreen::Awake() {
    ScreenBase::Awake();
    if (auto* login = loginButton.get()) login->onClick.AddListener(*this, &FirstLoginScreen::OnLoginPressed);
    if (auto* later = laterButton.get()) later->onClick.AddListener(*this, &FirstLoginScreen::OnLaterPressed);
}

void FirstLoginScreen::OnLoginPressed() {
    // The prompt counts as answered from the press on, whether or not the log-in then succeeds.
    // The screen stays open meanwhile.
    if (StartupManager* startup = StartupManager::Manager()) startup->MarkHasShownFirstLogin();
}

void FirstLoginScreen::OnLaterPressed() {
    if (StartupManager* startup = StartupManager::Manager()) startup->MarkHasShownFirstLogin();
    PopScreen(nullptr, false);
}

void FirstLoginScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    AccountManager* account = AccountManager::Manager();
    // This also covers an account that was linked before the prompt opened. While another screen
    // lies on top nothing is popped, and the check runs again on the next frame.
    if (account && account->IsSocialLinked() && IsTopmostScreen()) PopScreen(nullptr, false);
}

void FirstLoginScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Log In");
        StartupScreenLayout::AddLine(content, "Log in to keep your amoebas safe and play with friends.", 1);
        auto& login = StartupScreenLayout::AddButton(content, "Log In", 0, 2);
        auto& later = StartupScreenLayout::AddButton(content, "Later", 1, 2);
        // The log-in button is the Facebook link button: it links this device's account, or brings
        // back the account of a player who linked on another device.
        auto& facebook = login.gameObject().AddComponent<FacebookButton>();
        facebook.button = &login;
        facebook.buttonText = login.gameObject().GetComponentInChildren<engine::ui::Text>();
        facebook.buttonImage = login.gameObject().GetComponent<engine::ui::Image>();
        auto& screen = root.AddComponent<FirstLoginScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        // The screen and the Facebook component must point at the same button, so a change of
        // button has to be made in both.
        screen.loginButton = engine::Ref<engine::ui::Button>(&login);
        screen.laterButton = engine::Ref<engine::ui::Button>(&later);
    });
}
