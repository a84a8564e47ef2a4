#pragma once
// The player's display name (at most 25 characters) and e-mail opt-in. The opt-in can be changed
// only by a linked account whose privacy choice allows storing the social profile; otherwise its
// label says what is missing. OK waits for a name that is not blank (unless empty names are
// allowed). Also the e-mail opt-in screen and the labels that show the name and the opt-in.

#include <string>

#include "activities/online/screens/account_prompt_screen.h"
#include "base/shell/screens/loading_panel.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"

class DisplayNameScreen : public AccountPromptScreen {
public:
    static constexpr const char* TemplateName = "DisplayNameScreen";

    engine::Ref<engine::ui::InputField> nameField;
    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<engine::ui::Toggle> emailOptIn;
    engine::Ref<engine::ui::Text> emailOptInText;
    bool overrideEmailOptIn = false;
    bool allowEmptyName = false;
    std::string additionalOptInStringWhenNoFacebook = " (Log on through Facebook to enable)";
    std::string additionalOptInStringWhenPrivacyDisallows = " (Change privacy settings to enable)";
    std::string initialOptInString;
    bool initialEmailOptIn = false;
    std::string initialDisplayName;

    void Awake() override;
    void Start() override;
    void EnteringScreen(bool wasActive) override;
    void OnNameChanged();
    void OnOKButtonPressed();
    void CloseScreen() { ExitWithoutSave(); }
    void UpdateEmailOptIn();
    void UpdateOKButton();

    static void RegisterTemplate();

private:
    bool hasInitialOptInString_ = false;
};

class EmailOptInScreen : public AccountPromptScreen {
public:
    static constexpr const char* TemplateName = "EmailOptInScreen";

    engine::Ref<engine::ui::Button> yesButton;
    engine::Ref<engine::ui::Button> noButton;

    void Awake() override;
    void Start() override;
    void OnYesButtonPressed();
    void OnNoButtonPressed();
    void CloseScreen() { ExitWithoutSave(); }

    static void RegisterTemplate();
};

// The display name on the label of its own object: `format` with the name for {0}, or
// `stringIfEmptyName`; possessive when asked.
class PopulateDisplayName : public engine::Component {
public:
    std::string format = "{0}";
    std::string stringIfEmptyName;
    bool makeNamePossessive = false;

    void Start() override { UpdateState(false); }
    void Update() override { UpdateState(true); }
    void UpdateState(bool onlyIfChanged);

private:
    std::string lastString_;
};

// "Yes" or "No" for the e-mail opt-in, on the label of its own object.
class PopulateEmailOptIn : public engine::Component {
public:
    std::string stringOptedIn = "Yes";
    std::string stringNotOptedIn = "No";

    void Start() override { UpdateState(false); }
    void Update() override { UpdateState(true); }
    void UpdateState(bool onlyIfChanged);

private:
    bool lastOptIn_ = false;
};

// A loading panel that tells why an online list is still loading.
class LoadingFromInternetPanel : public LoadingPanel {
public:
    std::string loadingNoInternet = "Please connect to the Internet";
    std::string loadingAuthenticating = "Authenticating";

    const std::string& loadingMessageString() const { return loadingMessageString_; }
    void setLoadingMessageString(const std::string& message) {
        loadingMessageString_ = message;
        UpdateMessage();
    }
    void Start() override {
        LoadingPanel::Start();
        UpdateMessage();
    }
    void Update() override {
        LoadingPanel::Update();
        UpdateMessage();
    }
    void UpdateMessage();

private:
    std::string loadingMessageString_ = "This may take a moment";
};
