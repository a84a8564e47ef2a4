#include "activities/online/facebook_button.h"

#include "activities/online/account_manager.h"
#include "activities/online/online_links.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/online_events/brick_client_manager.h"
#include "base/online_events/log_event_requests.h"
#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/progress_dialog_box.h"
#include "base/shell/screens/screen_base.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/services/json_util.h"
#include "engine/services/services.h"

namespace {

constexpr const char* kNoInternet = "You must be connected to the Internet to log on with Facebook.";

}  // namespace

ScreenManager::ScreenGroup FacebookButton::ScreenGroup() const {
    return ScreenManager::SafeScreenGroup(parentScreen.get());
}

void FacebookButton::Awake() {
    if (!parentScreen.get())
        for (engine::Transform* at = gameObject().transform().parent(); at; at = at->parent())
            if (auto* screen = at->gameObject().GetComponent<ScreenBase>()) {
                parentScreen = engine::Ref<ScreenBase>(screen);
                break;
            }
    if (engine::ui::Image* image = buttonImage.get()) enabledSprite_ = image->sprite;
    if (engine::ui::Text* text = buttonText.get()) enabledTextColor_ = text->color();
    if (engine::ui::Button* pressed = button.get())
        pressed->onClick.AddListener(*this, &FacebookButton::OnButtonPressed);
}

void FacebookButton::Start() {
    started_ = true;
    UpdateLinkButton(true);
}

void FacebookButton::UpdateLinkButton(bool forceUpdate) {
    AccountManager* account = AccountManager::Manager();
    SocialLinkState state = !account                    ? SocialLinkState::NotAuthenticated
                            : account->IsSocialLinked() ? SocialLinkState::UnlinkFromSocial
                                                        : SocialLinkState::LinkToSocial;
    if (ProgressDialogBox* dialog = authenticatingDialog_.get();
        dialog && !checkingCanLink_ && !checkingExistingFacebookAccount_ && account) {
        if (!account->isAuthenticating) {
            if (account->hadDownloadingError) {
                if (dialog->messageText.get())
                    dialog->messageText->setText("Error Downloading Data. Restarting Zindelo...");
                dialog->HideAll();
            } else if (account->loginType == desiredLoginType_) {
                if (dialog->messageText.get()) dialog->messageText->setText("Restarting...");
                dialog->HideAll();
                // The restart of the main scene takes the dialog away.
                authenticatingDialog_ = {};
            } else {
                CloseProgressDialog();
                ShowMessage(desiredLoginType_ == LoginType::Facebook ? "Could not log on to Facebook."
                            : desiredLoginType_ == LoginType::Device ? "Could not log off of Facebook."
                                                                     : "Failed to authenticate.");
            }
        } else if (account->isDownloading) {
            if (dialog->messageText.get()) dialog->messageText->setText("Downloading Data...");
            dialog->ShowLoader();
        }
    }
    BrickClientManager* client = BrickClientManager::Manager();
    bool usable = state != SocialLinkState::NotAuthenticated && account && !account->isAuthenticating &&
                  ((client && client->IsAvailable()) || state == SocialLinkState::UnlinkFromSocial);
    if (forceUpdate || usable != usable_) {
        usable_ = usable;
        if (engine::ui::Button* pressed = button.get()) pressed->setInteractable(usable);
        if (engine::ui::Image* image = buttonImage.get())
            image->sprite = usable ? enabledSprite_ : disabledSprite;
        if (engine::ui::Text* text = buttonText.get())
            text->setColor(usable ? enabledTextColor_ : disabledTextColor_);
    }
    if (forceUpdate || state != socialLinkState_) {
        socialLinkState_ = state;
        std::string label = "Not authenticated";
        analyticsCurrentEventID.clear();
        if (state == SocialLinkState::UnlinkFromSocial) {
            label = "Log off from Facebook";
            analyticsCurrentEventID = analyticsLogoffEventID;
        } else if (state == SocialLinkState::LinkToSocial) {
            label = "Log on with Facebook";
            analyticsCurrentEventID = analyticsLogonEventID;
        }
        if (engine::ui::Text* text = buttonText.get()) text->setText(label);
    }
}

void FacebookButton::OnButtonPressed() {
    if (authenticatingDialog_.get()) return;
    if (!analyticsCurrentEventID.empty()) AmoebaAnalytics::CustomEvent(analyticsCurrentEventID);
    if (OnlineActivityLinks::ShouldDisableLogOnOrOff()) {
        std::weak_ptr<int> life = lifetime_;
        OnlineActivityLinks::RequestPasscode([this, life] {
            if (!life.expired()) DoButtonPressed();
        });
        return;
    }
    DoButtonPressed();
}

void FacebookButton::DoButtonPressed() {
    if (socialLinkState_ != SocialLinkState::UnlinkFromSocial) {
        PerformButtonAction();
        return;
    }
    ScreenManager* screens = ScreenManager::Manager();
    DialogBox* dialog =
        screens ? screens->CreateDialogBox(
                      ScreenGroup(), nullptr,
                      "You are about to log off of Facebook. None of your data will be saved to the "
                      "cloud while not logged in. You can return to your Facebook account at any "
                      "time by logging back in.",
                      "Continue", "Cancel", true)
                : nullptr;
    if (dialog && dialog->buttonYes.get()) {
        std::weak_ptr<int> life = lifetime_;
        dialog->buttonYes->onClick.AddListener([this, life] {
            if (!life.expired()) PerformButtonAction();
        });
    }
}

void FacebookButton::PerformButtonAction() {
    if (authenticatingDialog_.get()) return;
    AccountManager* account = AccountManager::Manager();
    if (!account) return;
    previousLoginType_ = account->loginType;
    switch (socialLinkState_) {
        case SocialLinkState::UnlinkFromSocial:
            desiredLoginType_ = LoginType::Device;
            account->RequestFacebookLogout(false);
            OpenProgressDialog(loggingOffOfFacebookMessage);
            break;
        case SocialLinkState::LinkToSocial:
            if (!engine::Services::Get().device().isInternetReachable()) {
                ShowMessage(kNoInternet);
                break;
            }
            OpenProgressDialog(loggingIntoFacebookMessage);
            CheckVersionAndBeginLogin();
            break;
        case SocialLinkState::NotAuthenticated:
            break;
    }
}

void FacebookButton::CheckVersionAndBeginLogin() {
    if (checkingCanLink_) return;
    checkingCanLink_ = true;
    AccountManager* account = AccountManager::Manager();
    LogEventRequest_CanLinkWithFacebook request;
    request.Set_facebookLinkVersionNumber(account ? account->facebookLinkVersionNumber : 0);
    std::weak_ptr<int> life = lifetime_;
    request.Send([this, life](const BackendEventResponse& reply) {
        if (life.expired()) return;
        checkingCanLink_ = false;
        if (reply.HasErrors) {
            CloseProgressDialog();
            ShowMessage("There was an error while trying to log on with Facebook, please try again later.");
            return;
        }
        const nlohmann::json* answer = engine::JsonUtil::GetObject(reply.ScriptData, "canlink-response");
        bool canLink = answer && engine::JsonUtil::GetBool(*answer, "canLink").value_or(false);
        bool newVersion = answer && engine::JsonUtil::GetBool(*answer, "newVersion").value_or(false);
        std::string description =
            answer ? engine::JsonUtil::GetString(*answer, "errorDescription").value_or("") : "";
        if (description.empty())
            description = "Cannot link with Facebook at this time. Please try again later.";
        if (canLink) {
            BeginLogin();
            return;
        }
        CloseProgressDialog();
        ScreenManager* screens = ScreenManager::Manager();
        if (!screens) return;
        if (!newVersion) {
            screens->CreateSimpleDialogBox(ScreenGroup(), nullptr, description);
            return;
        }
        DialogBox* dialog =
            screens->CreateDialogBox(ScreenGroup(), nullptr, description, "Upgrade", "Not Now", true);
        if (dialog && dialog->buttonYes.get())
            dialog->buttonYes->onClick.AddListener([] {
                if (OnlineLinks::launchAppStorePage) OnlineLinks::launchAppStorePage();
            });
    });
}

void FacebookButton::BeginLogin() {
    if (checkingExistingFacebookAccount_) return;
    desiredLoginType_ = LoginType::Facebook;
    if (ProgressDialogBox* dialog = authenticatingDialog_.get(); dialog && dialog->messageText.get())
        dialog->messageText->setText(loggingIntoFacebookMessage);
    if (!engine::Services::Get().device().isInternetReachable()) {
        CloseProgressDialog();
        ShowMessage(kNoInternet);
        return;
    }
    AccountManager* account = AccountManager::Manager();
    if (!account) return;
    checkingExistingFacebookAccount_ = true;
    std::weak_ptr<int> life = lifetime_;
    account->LoginAndCheckForExistingFacebookAccount(
        [this, life](const std::string&, const std::string& existingUserID, bool exists,
                     const std::string& displayName, bool success, const BackendEventResponse*) {
            if (life.expired()) return;
            if (!success) {
                checkingExistingFacebookAccount_ = false;
                CloseProgressDialog();
                ShowMessage("Login to Facebook Failed");
                return;
            }
            std::string message;
            if (exists) {
                if (AmoebaFile::HasValidOrExistingAccountDirectory(existingUserID, LoginType::Facebook)) {
                    checkingExistingFacebookAccount_ = false;
                    FinalBeginLogin();
                    return;
                }
                message = "You have previously saved data for " + displayName +
                          "! The data will be downloaded so you can restore your game.";
            } else if (notifyUserOfTransferForNewFacebookAccount) {
                message =
                    "You are logging into your Facebook account for the first time. All your data will be "
                    "transferred to "
                    "your new account.";
            } else {
                checkingExistingFacebookAccount_ = false;
                FinalBeginLogin();
                return;
            }
            ScreenManager* screens = ScreenManager::Manager();
            DialogBox* dialog = screens ? screens->CreateDialogBox(ScreenGroup(), nullptr, message,
                                                                   "Continue", "Cancel", true)
                                        : nullptr;
            if (!dialog) {
                checkingExistingFacebookAccount_ = false;
                CloseProgressDialog();
                return;
            }
            if (dialog->buttonYes.get())
                dialog->buttonYes->onClick.AddListener([this, life] {
                    if (life.expired()) return;
                    checkingExistingFacebookAccount_ = false;
                    FinalBeginLogin();
                });
            if (dialog->buttonCancel.get())
                dialog->buttonCancel->onClick.AddListener([this, life] {
                    if (life.expired()) return;
                    checkingExistingFacebookAccount_ = false;
                    CloseProgressDialog();
                });
        });
}

void FacebookButton::FinalBeginLogin() {
    if (AccountManager* account = AccountManager::Manager()) account->RequestFacebookLogin();
}

void FacebookButton::OpenProgressDialog(const std::string& message) {
    CloseProgressDialog();
    ScreenManager* screens = ScreenManager::Manager();
    if (!screens) return;
    ProgressDialogBox* dialog =
        screens->CreateProgressDialogBox(ScreenGroup(), nullptr, message, "OK", "", true);
    if (!dialog) return;
    dialog->ShowLoader();
    if (dialog->buttonYes.get()) dialog->buttonYes->gameObject().SetActive(false);
    authenticatingDialog_ = engine::Ref<ProgressDialogBox>(dialog);
}

void FacebookButton::CloseProgressDialog() {
    if (ProgressDialogBox* dialog = authenticatingDialog_.get()) engine::Destroy(dialog->gameObject());
    authenticatingDialog_ = {};
}

void FacebookButton::ShowMessage(const std::string& message) {
    if (ScreenManager* screens = ScreenManager::Manager()) {
        screens->CreateSimpleDialogBox(ScreenGroup(), nullptr, message);
        return;
    }
    engine::Log::Info("FacebookButton: " + message);
}
