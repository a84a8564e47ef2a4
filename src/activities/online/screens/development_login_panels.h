#pragma once
// Two panels for logging in by hand while developing; nothing in the game opens them, and they work
// outside the account manager. One takes a user name and password, the other connects the social
// login and shows the result.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

class RegistrationLoginScreen : public engine::Component {
public:
    enum class ScreenType { Registration = 0, Login = 1 };
    enum class ErrorMessage {
        None = 0,
        PasswordTooShort = 1,
        NameTaken = 2,
        NameRequired = 3,
        NotConnected = 4,
        Unrecognised = 5
    };
    static constexpr int minPasswordLength = 6;  // a password must be longer

    ScreenType screenType = ScreenType::Login;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> statusText;
    engine::Ref<engine::ui::InputField> userName;
    engine::Ref<engine::ui::InputField> password;
    engine::Ref<engine::ui::Button> okButton;

    ErrorMessage error() const { return error_; }
    void Start() override;
    void OnDestroy() override;
    void OnBackendConnected(bool available);
    void UpdateScreen();
    void OnOKButtonPressed();
    static std::string MessageText(ErrorMessage error);

private:
    void Show(ErrorMessage error);
    ErrorMessage error_ = ErrorMessage::None;
    int listener_ = 0;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

class SocialLoginScreen : public engine::Component {
public:
    engine::Ref<engine::ui::Text> resultText;
    engine::Ref<engine::ui::Button> loginButton;

    void Start() override;
    void Update() override;
    void OnLoginButtonPressed();

private:
    void Connect();
    void SetResult(const std::string& text);
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};
