#pragma once
// The button that links the game to the social login ("Log on with Facebook") or unlinks it ("Log
// off from Facebook"). It follows the account manager's state every frame, asks for the parental
// passcode when parental controls forbid logging on or off, asks the backend whether this version
// may link and whether the identity has an account already, warns of what happens to the data,
// then requests the login or the log-out. A progress dialog shows while the request runs.

#include <string>

#include "activities/online/callback_lifetime.h"
#include "base/records/login_type.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class ProgressDialogBox;
class ScreenBase;

class FacebookButton : public engine::Component {
public:
    enum class SocialLinkState { NotAuthenticated = 0, LinkToSocial = 1, UnlinkFromSocial = 2 };

    static constexpr const char* loggingIntoFacebookMessage = "Logging into Facebook...";
    static constexpr const char* checkingVersionMessage = "Logging into Facebook...";
    static constexpr const char* loggingOffOfFacebookMessage = "Logging off of Facebook...";

    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Text> buttonText;
    engine::Ref<engine::ui::Image> buttonImage;
    std::shared_ptr<engine::Sprite> disabledSprite;
    std::string analyticsCurrentEventID;
    std::string analyticsLogonEventID;
    std::string analyticsLogoffEventID;
    bool notifyUserOfTransferForNewFacebookAccount = true;
    engine::Ref<ScreenBase> parentScreen;

    SocialLinkState socialLinkState() const { return socialLinkState_; }
    bool checkingCanLink() const { return checkingCanLink_; }
    bool checkingExistingFacebookAccount() const { return checkingExistingFacebookAccount_; }
    LoginType desiredLoginType() const { return desiredLoginType_; }
    ProgressDialogBox* authenticatingDialog() const { return authenticatingDialog_.get(); }
    bool usable() const { return usable_; }
    ScreenManager::ScreenGroup ScreenGroup() const;

    void Awake() override;
    void Start() override;
    void Update() override { UpdateLinkButton(false); }
    void OnButtonPressed();
    void UpdateLinkButton(bool forceUpdate);

private:
    void DoButtonPressed();
    void PerformButtonAction();
    void CheckVersionAndBeginLogin();
    void BeginLogin();
    void FinalBeginLogin();
    void OpenProgressDialog(const std::string& message);
    void CloseProgressDialog();
    void ShowMessage(const std::string& message);

    SocialLinkState socialLinkState_ = SocialLinkState::NotAuthenticated;
    bool checkingCanLink_ = false;
    bool checkingExistingFacebookAccount_ = false;
    bool usable_ = false;
    bool started_ = false;
    LoginType previousLoginType_ = LoginType::None;
    LoginType desiredLoginType_ = LoginType::None;
    std::shared_ptr<engine::Sprite> enabledSprite_;
    engine::Color enabledTextColor_ = engine::Color::black();
    engine::Color disabledTextColor_ = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
    engine::Ref<ProgressDialogBox> authenticatingDialog_;
    CallbackLifetime lifetime_;
};
