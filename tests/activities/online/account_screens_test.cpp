// The display-name screen, the labels of the account and the Facebook button, on a screen manager
// with the standard dialogs and a backend the test scripts.

#include <gtest/gtest.h>

#include "../../base/shell/screens/screen_test_fixture.h"
#include "activities/online/account_manager.h"
#include "activities/online/facebook_button.h"
#include "activities/online/privacy_manager.h"
#include "activities/online/remote_update_manager.h"
#include "activities/online/screens/development_login_panels.h"
#include "activities/online/screens/display_name_screen.h"
#include "activities/parental/parental_controls_manager.h"
#include "base/online_events/brick_client_manager.h"
#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/progress_dialog_box.h"
#include "base/shell/screens/screen_templates.h"
#include "engine/services/services.h"

namespace {

using Json = nlohmann::json;
using Group = ScreenManager::ScreenGroup;

// Runs the account screens and labels on a live screen manager, with the backend replaced by
// replies that the tests script. The fixture puts the client, account, privacy and parental
// components on one object, steps a few frames so that the scripted login can finish, and leaves a
// home screen in place. Each test then sets account or backend state, presses buttons or types,
// steps frames and reads the widgets. Replies arrive through the main thread's queue, so a frame
// must be stepped before their effect can be seen. The offline flag of the client is static and
// shared between tests, so a test that sets it also puts it back.
class ScriptedBackend : public engine::BackendTransport {
public:
    // While this is unset, an event gets an empty scriptData object. Returning a null Json makes
    // the event stay unanswered.
    std::function<Json(const Json& request)> answer;
    // The event keys in the order they were posted; an event without a key adds an empty string.
    // Logins and live polls are not recorded.
    std::vector<std::string> events;
    void Post(const std::string& path, const engine::Json& body, const std::string&, Callback done) override {
        engine::BackendTransportReply reply;
        reply.status = 200;
        if (path == "/v1/event") {
            events.push_back(body.value("eventKey", ""));
            reply.body = answer ? answer(body) : Json{{"scriptData", Json::object()}};
            if (reply.body.is_null()) return;  // never answered
        } else if (path == "/v1/live") {
            // A live poll gets a good reply with no messages, so polling brings nothing into the
            // tests.
            reply.body = {{"messages", Json::array()}};
        } else {
            // Any other path is taken for a login and gets the same player, u1, with a token of 64
            // characters.
            reply.body = {{"authToken", std::string(64, 'a')}, {"userId", "u1"}, {"newPlayer", false}};
        }
        // The callback and the reply are captured by value because both are locals of this call,
        // which has returned by the time the main thread runs them.
        engine::Services::Get().mainThread().Post([done, reply] { done(reply); });
    }
    std::string Describe() const override { return "a scripted backend"; }
};

class AccountScreensTest : public screens_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ScreenTemplates::Register();
        // The manager makes its dialogs from these two templates, so they must be set before a
        // test presses anything that opens one.
        manager->dialogBoxPrefab = engine::Ref<DialogBox>(
            manager->AddTemplateObject(ScreenTemplates::dialogBox)->GetComponent<DialogBox>());
        manager->progressDialogBoxPrefab =
            engine::Ref<ProgressDialogBox>(manager->AddTemplateObject(ScreenTemplates::progressDialogBox)
                                               ->GetComponent<ProgressDialogBox>());
        DisplayNameScreen::RegisterTemplate();
        manager->AddScreenTemplate(DisplayNameScreen::TemplateName);
        auto& root = engine::GameObject::Create("Managers");
        client = &root.AddComponent<BrickClientManager>();
        auto transport = std::make_unique<ScriptedBackend>();
        // The raw pointer is taken before the move, since the client owns the transport
        // afterwards. It stays usable as long as the client keeps this transport.
        backend = transport.get();
        client->SetTransport(std::move(transport));
        account = &root.AddComponent<AccountManager>();
        root.AddComponent<RemoteUpdateManager>();
        privacy = &root.AddComponent<PrivacyManager>();
        parental = &root.AddComponent<ParentalControlsManager>();
        Begin();
        home = Push<screens_test::HomeScreen>();
        // Gives the scripted login frames in which to arrive; some tests count on the account
        // being authenticated from the start.
        game.Step(5);
    }
    // Null when the top screen of the normal group is something other than a dialog, which is why
    // callers assert on it before use.
    DialogBox* TopDialog() { return dynamic_cast<DialogBox*>(manager->GetCurrentScreen(Group::Normal)); }
    // The object is inactive while its two references are filled in, and is then switched on and
    // stepped once. Keep that order, so the component first runs with both references set. Account
    // state that the label should show must be set before the call, as the tests read the text
    // straight after it.
    FacebookButton& MakeButton() {
        auto& object = engine::GameObject::Create("FacebookButton", &home->gameObject().transform());
        object.SetActive(false);
        auto& button = object.AddComponent<FacebookButton>();
        button.button = engine::Ref<engine::ui::Button>(&object.AddComponent<engine::ui::Button>());
        button.buttonText = engine::Ref<engine::ui::Text>(
            &engine::GameObject::Create("Label", &object.transform()).AddComponent<engine::ui::Text>());
        object.SetActive(true);
        game.Step();
        return button;
    }

    BrickClientManager* client = nullptr;
    ScriptedBackend* backend = nullptr;
    AccountManager* account = nullptr;
    PrivacyManager* privacy = nullptr;
    ParentalControlsManager* parental = nullptr;
    screens_test::HomeScreen* home = nullptr;
};

TEST_F(AccountScreensTest, ANameMustBeGivenBeforeOkAndIsCutAt25Characters) {
    account->SetDisplayName("", false);
    auto* screen = Push<DisplayNameScreen>();
    ASSERT_NE(screen, nullptr);
    // With the back button off and no name given, the player has no way out but OK, and that stays
    // disabled until a name is there.
    screen->setAllowBackButton(false);
    game.Step(2);
    EXPECT_FALSE(screen->backButton->gameObject().activeSelf());
    EXPECT_FALSE(screen->okButton->interactable());
    // Three spaces are not a name: OK stays disabled although the field is not empty.
    screen->nameField->setText("   ");
    EXPECT_FALSE(screen->okButton->interactable());
    screen->nameField->setText("Ann");
    EXPECT_TRUE(screen->okButton->interactable());
    // Typing a 26th character is refused.
    screen->nameField->setText(std::string(24, 'x'));
    // The field must be active to receive typed keys. The text starts at 24 characters so that the
    // first key, y, is still accepted (25). That shows typing works, and so the refusal of z at 25
    // comes from the limit.
    screen->nameField->ActivateInputField();
    game.Step();
    script().Type("y");
    game.Step(2);
    ASSERT_EQ(screen->nameField->text(), std::string(24, 'x') + "y");
    script().Type("z");
    game.Step(2);
    EXPECT_EQ(screen->nameField->text(), std::string(24, 'x') + "y");
    screen->OnOKButtonPressed();
    game.Step(2);
    // OK stores the full 25 characters, and a stored name ends the asking.
    EXPECT_EQ(account->DisplayName, std::string(24, 'x') + "y");
    EXPECT_FALSE(account->ShouldAskForDisplayName());
}

// Each case opens a fresh screen on a different mix of login and privacy. With a device login the
// text names the login as missing, even though privacy is already Personalized. With Facebook and
// Essential it names the privacy setting. With Facebook and Personalized the suffix is empty and
// the box can be used.
TEST_F(AccountScreensTest, TheOptInSaysWhatIsMissing) {
    struct Case {
        LoginType login;
        std::string region;
        PrivacyType type;
        std::string suffix;
        bool usable;
    };
    for (const Case& c :
         std::vector<Case>{{LoginType::Device, "North America", PrivacyType::Personalized,
                            " (Log on through Facebook to enable)", false},
                           {LoginType::Facebook, "Europe", PrivacyType::Essential,
                            " (Change privacy settings to enable)", false},
                           {LoginType::Facebook, "Europe", PrivacyType::Personalized, "", true}}) {
        // Login and privacy are set before the screen is pushed, so it opens with the state of
        // this case.
        account->loginType = c.login;
        privacy->privacySettings.region = c.region;
        privacy->privacySettings.privacyType = c.type;
        auto* screen = Push<DisplayNameScreen>();
        game.Step(2);
        EXPECT_EQ(screen->emailOptInText->text(), "Send me news by e-mail" + c.suffix) << c.suffix;
        EXPECT_EQ(screen->emailOptIn->interactable(), c.usable);
        // Closed and stepped, so the next case does not open on top of this screen.
        screen->CloseScreen();
        game.Step(2);
    }
}

TEST_F(AccountScreensTest, TheLabelsShowTheNameAndTheOptIn) {
    account->SetDisplayName("Chris", false);
    auto& nameObject = engine::GameObject::Create("Name");
    nameObject.SetActive(false);
    auto& nameText = nameObject.AddComponent<engine::ui::Text>();
    auto& name = nameObject.AddComponent<PopulateDisplayName>();
    // The possessive is made first and then put into the format: Chris ends in s, so it becomes
    // Chris' and the label reads "Chris' Amoebas".
    name.makeNamePossessive = true;
    name.format = "{0} Amoebas";
    // Used whole for an empty name; the format is not applied to it.
    name.stringIfEmptyName = "Your Amoebas";
    nameObject.SetActive(true);
    auto& optInObject = engine::GameObject::Create("OptIn");
    auto& optInText = optInObject.AddComponent<engine::ui::Text>();
    optInObject.AddComponent<PopulateEmailOptIn>();
    game.Step();
    EXPECT_EQ(nameText.text(), "Chris' Amoebas");
    EXPECT_EQ(optInText.text(), "No");
    // The label follows a later change of the name too, after one frame.
    account->SetDisplayName("", false);
    game.Step();
    EXPECT_EQ(nameText.text(), "Your Amoebas");
}

TEST_F(AccountScreensTest, TheButtonIgnoresPressesWhileItsDialogShows) {
    ASSERT_TRUE(account->isAuthenticated());
    FacebookButton& button = MakeButton();
    EXPECT_EQ(button.buttonText->text(), "Log on with Facebook");
    // The version check is never answered, so the dialog stays.
    backend->answer = [](const Json& request) -> Json {
        // The null reply makes the scripted backend drop this request, which leaves the check
        // pending for the rest of the test.
        if (request.value("eventKey", "") == "CanLinkWithFacebook") return Json();
        return {{"scriptData", Json::object()}};
    };
    button.OnButtonPressed();
    ASSERT_NE(button.authenticatingDialog(), nullptr);
    // Counted after the first press, so any request sent by the second one would show as a
    // difference.
    size_t events = backend->events.size();
    button.OnButtonPressed();
    game.Step(2);
    EXPECT_EQ(backend->events.size(), events);
    EXPECT_TRUE(button.checkingCanLink());
}

TEST_F(AccountScreensTest, ParentalControlsHoldTheActionUntilThePasscode) {
    parental->SetPasscode("123456");
    parental->setParentalControlsEmail("parent@example.com");
    // Set before the press, so the press finds logging on and off locked behind the passcode.
    parental->setDisableLogOnOrOff(true);
    FacebookButton& button = MakeButton();
    button.OnButtonPressed();
    game.Step();
    EXPECT_EQ(button.authenticatingDialog(), nullptr);
    // The empty check comes first because back() must not be called on an empty vector.
    EXPECT_TRUE(backend->events.empty() || backend->events.back() != "CanLinkWithFacebook");
    // Entering the passcode runs the held action within the call: the dialog is there without
    // another frame.
    parental->PasscodeEntered();
    EXPECT_NE(button.authenticatingDialog(), nullptr);
}

TEST_F(AccountScreensTest, UnlinkingWorksWithoutTheBackendAndCancelChangesNothing) {
    account->loginType = LoginType::Facebook;
    FacebookButton& button = MakeButton();
    EXPECT_EQ(button.buttonText->text(), "Log off from Facebook");
    BrickClientManager::offline = true;  // the backend is out of reach
    game.Step();
    // Logging off stays possible while offline, so the button must not be disabled here.
    EXPECT_TRUE(button.usable());
    button.OnButtonPressed();
    DialogBox* ask = TopDialog();
    ASSERT_NE(ask, nullptr);
    // Cancel must leave the login as Facebook and start no authentication.
    ask->buttonCancel->onClick.Invoke();
    game.Step(2);
    EXPECT_EQ(account->loginType, LoginType::Facebook);
    EXPECT_EQ(button.authenticatingDialog(), nullptr);
    BrickClientManager::offline = false;
}

TEST_F(AccountScreensTest, ARefusedLinkShowsTheBackendsReason) {
    backend->answer = [](const Json& request) -> Json {
        if (request.value("eventKey", "") == "CanLinkWithFacebook")
            return {{"scriptData",
                     {{"canlink-response",
                       {{"canLink", false}, {"newVersion", true}, {"errorDescription", "Update first."}}}}}};
        return {{"scriptData", Json::object()}};
    };
    FacebookButton& button = MakeButton();
    button.OnButtonPressed();
    game.Step(3);
    EXPECT_EQ(button.authenticatingDialog(), nullptr);
    DialogBox* dialog = TopDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->messageText->text(), "Update first.");
    EXPECT_EQ(dialog->buttonYesText(), "Upgrade");
    EXPECT_EQ(account->loginType, LoginType::Device);
}

TEST_F(AccountScreensTest, TheDevelopmentLoginPanelSaysWhatItStillNeeds) {
    auto& object = engine::GameObject::Create("Panel");
    object.SetActive(false);
    auto& panel = object.AddComponent<RegistrationLoginScreen>();
    // Makes a child object of the panel with an input field on it, as the panel needs two of them.
    auto field = [&](const char* name) {
        return engine::Ref<engine::ui::InputField>(
            &engine::GameObject::Create(name, &object.transform()).AddComponent<engine::ui::InputField>());
    };
    panel.userName = field("User");
    panel.password = field("Password");
    panel.statusText = engine::Ref<engine::ui::Text>(&object.AddComponent<engine::ui::Text>());
    object.SetActive(true);
    game.Step();
    using Error = RegistrationLoginScreen::ErrorMessage;
    EXPECT_EQ(panel.error(), Error::NameRequired);
    panel.userName->setText("ann");
    panel.password->setText("123456");
    // Six characters are too few and seven are enough; the name was given just before, so only the
    // password is in question.
    EXPECT_EQ(panel.error(), Error::PasswordTooShort);
    panel.password->setText("1234567");
    EXPECT_EQ(panel.error(), Error::None);
    EXPECT_EQ(panel.statusText->text(), "Press OK to continue");
    BrickClientManager::offline = true;
    // Called directly to refresh the status at once. Being offline replaces the "Press OK" text
    // although both fields are still valid.
    panel.UpdateScreen();
    EXPECT_EQ(panel.statusText->text(), "Not connected...");
    BrickClientManager::offline = false;
}

}  // namespace
