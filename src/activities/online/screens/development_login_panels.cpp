/*
 * Drives two login panels. The first boils the connection state and its two fields down to one
 * error value, which sets the status text and decides whether OK can be pressed; edits and
 * availability changes recompute it, and a refused request can replace it. The second chains
 * asynchronous steps: initialise the social login, log in for a token, then hand that token to the
 * client manager. Callbacks from the backend and the social login hold a weak pointer to lifetime_
 * and return once it has expired, because a reply may come after the panel is gone.
 */
#include "activities/online/screens/development_login_panels.h"

#include "base/online_events/brick_client_manager.h"
#include "engine/core/log.h"
#include "engine/services/json_util.h"
#include "engine/services/services.h"

namespace {

// An empty string counts as blank too, since the search finds nothing in it.
bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

std::string RegistrationLoginScreen::MessageText(ErrorMessage error) {
    switch (error) {
        case ErrorMessage::None:
            return "Press OK to continue";
        case ErrorMessage::PasswordTooShort:
            return "Password too short";
        case ErrorMessage::NameTaken:
            return "Username already exists";
        case ErrorMessage::NameRequired:
            return "Username required";
        case ErrorMessage::NotConnected:
            return "Not connected...";
        case ErrorMessage::Unrecognised:
            return "Invalid username/password";
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // out a new one; the empty text serves values outside the enum.
    return {};
}

void RegistrationLoginScreen::Start() {
    if (engine::ui::Text* title = titleText.get())
        title->setText(screenType == ScreenType::Registration ? "Register" : "Login");
    if (engine::ui::Button* ok = okButton.get())
        ok->onClick.AddListener(*this, &RegistrationLoginScreen::OnOKButtonPressed);
    // Each edit recomputes the error from scratch, which also clears a refusal such as NameTaken
    // and makes OK usable again.
    for (auto* field : {userName.get(), password.get()})
        if (field) field->onValueChanged.AddListener([this](const std::string&) { UpdateScreen(); });
    if (BrickClientManager* client = BrickClientManager::Manager()) {
        // The listener captures a raw this, so it checks the weak pointer before calling into the
        // panel.
        std::weak_ptr<int> life = lifetime_;
        listener_ = client->AddAvailabilityListener([this, life](bool available) {
            if (!life.expired()) OnBackendConnected(available);
        });
    }
    // Sets the first status at once instead of waiting for an edit or a change of availability.
    UpdateScreen();
}

void RegistrationLoginScreen::OnDestroy() {
    // Zero means that no listener was added, as when there was no manager at Start.
    if (BrickClientManager* client = BrickClientManager::Manager(); client && listener_)
        client->RemoveListener(listener_);
}

void RegistrationLoginScreen::OnBackendConnected(bool) {
    UpdateScreen();
}

// error_, the status text and the OK button change together here; setting error_ elsewhere would
// let them disagree.
void RegistrationLoginScreen::Show(ErrorMessage error) {
    error_ = error;
    if (engine::ui::Text* status = statusText.get()) status->setText(MessageText(error));
    if (engine::ui::Button* ok = okButton.get()) ok->setInteractable(error == ErrorMessage::None);
}

void RegistrationLoginScreen::UpdateScreen() {
    BrickClientManager* client = BrickClientManager::Manager();
    std::string name = userName.get() ? userName->text() : std::string();
    std::string secret = password.get() ? password->text() : std::string();
    // The first failing test wins: connection, then name, then password. The length must exceed
    // minPasswordLength, so with 6 a six-character password is still too short and seven pass.
    // size() counts bytes, so a non-ASCII character in UTF-8 counts more than once.
    if (!client || !client->IsAvailable())
        Show(ErrorMessage::NotConnected);
    else if (IsBlank(name))
        Show(ErrorMessage::NameRequired);
    else if (static_cast<int>(secret.size()) <= minPasswordLength)
        Show(ErrorMessage::PasswordTooShort);
    else
        Show(ErrorMessage::None);
}

void RegistrationLoginScreen::OnOKButtonPressed() {
    BrickClientManager* client = BrickClientManager::Manager();
    // Relies on the last UpdateScreen or Show for validation; the fields are read again below but
    // not tested again.
    if (!client || error_ != ErrorMessage::None) return;
    std::string name = userName.get() ? userName->text() : std::string();
    std::string secret = password.get() ? password->text() : std::string();
    std::weak_ptr<int> life = lifetime_;
    bool registering = screenType == ScreenType::Registration;
    // One handler serves both requests. The mode is captured by value, so the reply is judged by
    // what was asked even if screenType changes in the meantime.
    auto done = [this, life, registering](const AuthenticationResponse& reply) {
        if (life.expired()) return;
        if (!reply.HasErrors) {
            engine::Log::Info(std::string(registering ? "Registered" : "Logged in") + " as " + reply.UserId);
            return;
        }
        std::string text = engine::JsonUtil::ToText(reply.Errors);
        engine::Log::Warning("RegistrationLoginScreen: " + text);
        // Two refusals have a message of their own, each in its own mode; other errors go to the
        // log and leave the status as it was.
        if (registering && reply.Errors.value("USERNAME", "") == "TAKEN") Show(ErrorMessage::NameTaken);
        if (!registering && reply.Errors.value("DETAILS", "") == "UNRECOGNISED")
            Show(ErrorMessage::Unrecognised);
    };
    if (registering)
        client->RegisterUserName(name, secret, name, done);
    else
        client->UserNameLogin(name, secret, done);
}

void SocialLoginScreen::Start() {
    if (engine::ui::Button* button = loginButton.get())
        button->onClick.AddListener(*this, &SocialLoginScreen::OnLoginButtonPressed);
    // Starts the login straight away, as if the button had been pressed.
    OnLoginButtonPressed();
}

void SocialLoginScreen::Update() {
    if (engine::Services::Get().socialLogin().isLoggedIn()) SetResult("Logged in");
}

void SocialLoginScreen::SetResult(const std::string& text) {
    // Update calls this each frame while logged in, so the label is written only when its text
    // differs.
    if (engine::ui::Text* result = resultText.get(); result && result->text() != text) result->setText(text);
}

void SocialLoginScreen::OnLoginButtonPressed() {
    engine::SocialLogin& social = engine::Services::Get().socialLogin();
    if (social.isInitialized()) {
        Connect();
        return;
    }
    std::weak_ptr<int> life = lifetime_;
    social.Init([this, life] {
        if (!life.expired()) Connect();
    });
}

void SocialLoginScreen::Connect() {
    std::weak_ptr<int> life = lifetime_;
    engine::Services::Get().socialLogin().LogInWithReadPermissions(
        {"public_profile", "email", "user_friends"}, [this, life](const engine::SocialLoginResult& result) {
            if (life.expired()) return;
            // The token is dereferenced below, so a result without one is treated as a failure
            // even when ok is set.
            if (!result.ok || !result.accessToken) {
                SetResult("Facebook login failed: " + result.error);
                return;
            }
            BrickClientManager* client = BrickClientManager::Manager();
            if (!client) return;
            client->SocialConnect(result.accessToken->tokenString, false, true, nlohmann::json::object(),
                                  [this, life](const AuthenticationResponse& reply) {
                                      // A second check is needed because this reply comes later
                                      // than the login result, and the panel may have gone in
                                      // between.
                                      if (life.expired()) return;
                                      if (reply.HasErrors)
                                          SetResult("Could not authenticate with FB: " +
                                                    engine::JsonUtil::ToText(reply.Errors));
                                      else
                                          SetResult("Authenticated with Facebook: " + reply.DisplayName);
                                  });
        });
}
