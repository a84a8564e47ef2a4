// The parental passcode as a family sets it up: from the home screen's settings, the parental
// controls are set up with an address and a passcode stored on the backend, a switch is turned
// on, and from then on the settings and the parental controls ask for the passcode. A forgotten
// passcode is replaced through the change key the backend mails.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "activities/parental/parental_controls_manager.h"
#include "activities/parental/parental_controls_new_passcode_screen.h"
#include "activities/parental/parental_controls_screen.h"
#include "activities/parental/parental_controls_setup_screen.h"
#include "activities/parental/parental_controls_unlock_screen.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "game_run/game_run.h"
#include "online_play.h"
#include "silent_relay.h"
#include "world/playground/amoeba_playground.h"

namespace {

using namespace online_play;
using game_run::PlaygroundInFront;

template <class T>
T* InFront() {
    return dynamic_cast<T*>(ScreenInFront());
}

template <class T>
T* Await(GameRun& run) {
    T* screen = nullptr;
    Until(
        run, [&] { return (screen = InFront<T>()) != nullptr; }, 600);
    if (!screen) ADD_FAILURE() << "not in front; the screens: " << Stack();
    return screen;
}

bool Shown(const engine::Ref<engine::ui::RectTransform>& panel) {
    return panel && panel->gameObject().activeInHierarchy();
}

// The first object of that name under the screen, at any depth.
engine::Transform* FindDeep(engine::Transform& parent, const std::string& name) {
    for (int i = 0; i < parent.childCount(); ++i) {
        engine::Transform* child = parent.GetChild(i);
        if (child->gameObject().name() == name) return child;
        if (engine::Transform* found = FindDeep(*child, name)) return found;
    }
    return nullptr;
}

std::string TapKeys(PasscodeScreen& screen, const std::string& digits) {
    std::string script;
    for (char digit : digits) {
        engine::Transform* key = FindDeep(screen.transform(), std::string("Key") + digit);
        if (!key) {
            ADD_FAILURE() << "no key " << digit;
            return script;
        }
        script += TapOn(engine::ui::RectTransform::Of(key->gameObject())) + "wait 2\n";
    }
    return script;
}

// From the home screen: the Settings tab, then its "Parental Controls" entry.
void TapParentalControls(GameRun& run) {
    ASSERT_TRUE(run.Play(TapOn(HomeInFront()->settingsButton)));
    engine::Transform* entry = HomeInFront()->settingsPanel->transform().Find("Parental Controls");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(entry->gameObject()))));
}

std::string PcBytes() {
    auto bytes = engine::Files::ReadAllBytes(AmoebaFile::CurrentRoot() + "/userinfo/pc.dat");
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The key of the mail the backend wrote last into the data folder's mail folder.
std::string MailedKey(const std::string& folder) {
    std::string key;
    std::filesystem::file_time_type newest = std::filesystem::file_time_type::min();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/mail", error)) {
        if (entry.path().extension() != ".eml" || entry.last_write_time() < newest) continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        std::smatch match;
        if (std::regex_search(text, match, std::regex("change key is ([0-9]{6})\\."))) {
            key = match[1].str();
            newest = entry.last_write_time();
        }
    }
    return key;
}

TEST(ParentalSetup, APasscodeSetUpFromTheHomeScreenGuardsTheSettingsAndAMailedKeyReplacesIt) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ASSERT_TRUE(run.Play(TapOn(PlaygroundInFront()->homeButton)));
    ASSERT_TRUE(run.FramesUntil([] { return HomeInFront() != nullptr; }, 600)) << Stack();

    // Not set up: the settings open at once, on the set-up panel.
    TapParentalControls(run);
    auto* settings = Await<ParentalControlsScreen>(run);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(Shown(settings->setupPanel));
    EXPECT_FALSE(Shown(settings->settingsPanel));
    ASSERT_TRUE(run.Play(TapOn(settings->setupButton)));
    auto* setup = Await<ParentalControlsSetupScreen>(run);
    ASSERT_NE(setup, nullptr);

    // The address: Next waits for one that passes the check.
    ASSERT_TRUE(run.Play(TapOn(setup->emailField) + "text parent@example\nwait 2\n"));
    EXPECT_FALSE(setup->nextButton->interactable());
    ASSERT_TRUE(run.Play("text .com\nwait 2\n"));
    EXPECT_TRUE(setup->nextButton->interactable());
    ASSERT_TRUE(run.Play(TapOn(setup->nextButton)));
    EXPECT_EQ(setup->passcodeTitle->text(), "Enter a 6-digit passcode below");
    EXPECT_EQ(setup->prevText->text(), "< Back");

    // Two different entries are refused; the same one twice goes to the backend.
    ASSERT_TRUE(run.Play(TapKeys(*setup, "123456") + TapOn(setup->nextButton)));
    EXPECT_EQ(setup->passcodeTitle->text(), "Re-enter your passcode for validation");
    ASSERT_TRUE(run.Play(TapKeys(*setup, "123450") + TapOn(setup->nextButton)));
    DialogBox* mismatch = AwaitDialog(run, "Your passcodes do not match, please try again.");
    ASSERT_NE(mismatch, nullptr);
    ASSERT_TRUE(run.Play(TapOn(mismatch->buttonYes)));
    ASSERT_EQ(InFront<ParentalControlsSetupScreen>(), setup);
    EXPECT_EQ(setup->currentPasscode(), "");
    ASSERT_TRUE(run.Play(TapKeys(*setup, "123456") + TapOn(setup->nextButton)));
    settings = Await<ParentalControlsScreen>(run);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(Shown(settings->settingsPanel));
    EXPECT_FALSE(Shown(settings->setupPanel));
    ParentalControlsManager* parental = ParentalControlsManager::Manager();
    EXPECT_TRUE(parental->ParentalControlsEnabled());
    EXPECT_EQ(parental->ParentalControlsEmail(), "parent@example.com");
    run.Frames(2);
    EXPECT_EQ(settings->emailLabel->text(), "Email: parent@example.com");
    // Neither the passcode nor its digest is kept on the device.
    const std::string pc = PcBytes();
    EXPECT_EQ(pc.find("e10adc3949ba59abbe56e057f20f883e"), std::string::npos);
    EXPECT_EQ(pc.find("123456"), std::string::npos);

    // A switch acts at once and is kept.
    EXPECT_FALSE(parental->disableMiniGames());
    ASSERT_TRUE(run.Play(TapOn(settings->disableMiniGamesToggle)));
    EXPECT_TRUE(parental->disableMiniGames());
    ASSERT_TRUE(run.Play(TapOn(settings->closeButton)));
    ASSERT_TRUE(run.FramesUntil([] { return HomeInFront() != nullptr; }, 120)) << Stack();

    // A new start takes the passcode back from the backend; the parental controls now ask for it.
    run.Quit();
    run.Start();
    ASSERT_TRUE(run.FramesUntil([] { return HomeInFront() != nullptr; }, 1800)) << Stack();
    ASSERT_TRUE(Until(
        run, [] { return ParentalControlsManager::Manager()->HasRetrievedParentalControls(); }, 600));
    EXPECT_TRUE(ParentalControlsManager::Manager()->ParentalControlsEnabled());
    EXPECT_TRUE(ParentalControlsManager::Manager()->disableMiniGames());
    run.Frames(30);
    ASSERT_TRUE(run.Play(TapOn(HomeInFront()->settingsButton)));
    auto* unlock = Await<ParentalControlsUnlockScreen>(run);
    ASSERT_NE(unlock, nullptr) << "the settings tab is guarded";
    ASSERT_TRUE(run.Play(TapKeys(*unlock, "123456")));
    run.Frames(3);
    ASSERT_NE(HomeInFront(), nullptr) << Stack();
    engine::Transform* entry = HomeInFront()->settingsPanel->transform().Find("Parental Controls");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(entry->gameObject()))));
    unlock = Await<ParentalControlsUnlockScreen>(run);
    ASSERT_NE(unlock, nullptr) << "the parental controls are guarded";

    // Forgotten: the change key is mailed, typed in, and a new passcode chosen twice.
    ASSERT_TRUE(run.Play(TapOn(unlock->forgotButton)));
    auto* fresh = Await<ParentalControlsNewPasscodeScreen>(run);
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(Until(
        run, [&] { return Shown(fresh->passcodePanel); }, 600));
    EXPECT_FALSE(fresh->nextButton->interactable());
    ASSERT_TRUE(run.Play(TapOn(fresh->sendCodeButton)));
    DialogBox* sent = AwaitDialog(run, "An unlock key has been sent to your email address.");
    ASSERT_NE(sent, nullptr);
    ASSERT_TRUE(run.Play(TapOn(sent->buttonYes)));
    const std::string key = MailedKey(engine::Files::DataFolder());
    ASSERT_EQ(key.size(), 6u);
    ASSERT_TRUE(run.Play(TapKeys(*fresh, key) + TapOn(fresh->nextButton)));
    ASSERT_TRUE(Until(
        run, [&] { return fresh->currentState == ParentalControlsNewPasscodeScreen::State::NewPasscode; },
        600));
    EXPECT_EQ(fresh->title->text(), "Enter a 6-digit passcode below");
    ASSERT_TRUE(run.Play(TapKeys(*fresh, "654321") + TapOn(fresh->nextButton)));
    ASSERT_TRUE(run.Play(TapKeys(*fresh, "654321") + TapOn(fresh->nextButton)));
    DialogBox* changed = AwaitDialog(run, "Successfully changed passcode.");
    ASSERT_NE(changed, nullptr);
    ASSERT_TRUE(run.Play(TapOn(changed->buttonYes)));

    // The new passcode opens the parental controls; the old one no longer does.
    ASSERT_NE(HomeInFront(), nullptr) << Stack();
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(entry->gameObject()))));
    unlock = Await<ParentalControlsUnlockScreen>(run);
    ASSERT_NE(unlock, nullptr);
    ASSERT_TRUE(run.Play(TapKeys(*unlock, "123456")));
    EXPECT_EQ(unlock->titleText->text(), "Invalid Passcode");
    run.Frames(40);
    ASSERT_TRUE(run.Play(TapKeys(*unlock, "654321")));
    EXPECT_NE(Await<ParentalControlsScreen>(run), nullptr);
}

// tools/input_scripts/parental.txt on the folder the first pond leaves: the passcode and the
// address are set, the mini games switched off, and the home screen's settings ask for the
// passcode at the end.
TEST(ParentalSetup, TheParentalScriptSetsAPasscodeAndASwitchFromTheHomeScreen) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Quit();
    run.Start();
    ASSERT_TRUE(run.PlayFile(game_run::InputScriptPath("parental.txt")));
    const ParentalControlsManager* parental = ParentalControlsManager::Manager();
    EXPECT_TRUE(parental->ParentalControlsEnabled());
    EXPECT_EQ(parental->ParentalControlsEmail(), "parent@example.com");
    EXPECT_TRUE(parental->disableMiniGames());
    EXPECT_FALSE(parental->limitPlayTime());
    EXPECT_NE(InFront<ParentalControlsUnlockScreen>(), nullptr) << Stack();
    std::vector<std::string> shots;
    for (const std::string& shot : run.shots())
        if (shot.find("parental_") != std::string::npos)
            shots.push_back(std::filesystem::path(shot).filename().string());
    EXPECT_EQ(shots, (std::vector<std::string>{"parental_email.png", "parental_passcode.png",
                                               "parental_settings.png", "parental_guarded.png"}));
}

// The steps back and the refusals: back on the repeat step empties both entries, back on the
// address leaves with nothing stored; the address changes only with the current passcode (the
// backend's refusal shows in the support dialog and empties the entry); a wrong change key is
// refused with the backend's text; back from the repeat of a new passcode forgets the first entry,
// and two different entries keep the repeat step.
TEST(ParentalSetup, StepsBackAndRefusalsKeepTheStoredSettings) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ASSERT_TRUE(run.Play(TapOn(PlaygroundInFront()->homeButton)));
    ASSERT_TRUE(run.FramesUntil([] { return HomeInFront() != nullptr; }, 600)) << Stack();
    TapParentalControls(run);
    auto* settings = Await<ParentalControlsScreen>(run);
    ASSERT_NE(settings, nullptr);
    ParentalControlsManager* parental = ParentalControlsManager::Manager();

    // Back from the address: nothing is stored.
    ASSERT_TRUE(run.Play(TapOn(settings->setupButton)));
    auto* setup = Await<ParentalControlsSetupScreen>(run);
    ASSERT_NE(setup, nullptr);
    EXPECT_FALSE(setup->forgotButton->gameObject().activeSelf());
    EXPECT_EQ(setup->prevText->text(), "Cancel");
    ASSERT_TRUE(run.Play(TapOn(setup->prevButton)));
    ASSERT_EQ(Await<ParentalControlsScreen>(run), settings);
    EXPECT_TRUE(parental->RequiresSetup());

    // Back from the repeat step: the first step again, both entries empty.
    ASSERT_TRUE(run.Play(TapOn(settings->setupButton)));
    setup = Await<ParentalControlsSetupScreen>(run);
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(
        run.Play(TapOn(setup->emailField) + "text parent@example.com\nwait 2\n" + TapOn(setup->nextButton)));
    ASSERT_TRUE(run.Play(TapKeys(*setup, "111111") + TapOn(setup->nextButton)));
    EXPECT_EQ(setup->currentState, ParentalControlsSetupScreen::State::PasscodeRepeat);
    ASSERT_TRUE(run.Play(TapOn(setup->prevButton)));
    EXPECT_EQ(setup->currentState, ParentalControlsSetupScreen::State::Passcode);
    EXPECT_EQ(setup->currentPasscode(), "");
    EXPECT_EQ(setup->firstEnteredPasscode, "");
    EXPECT_FALSE(setup->nextButton->interactable());
    ASSERT_TRUE(run.Play(TapKeys(*setup, "123456") + TapOn(setup->nextButton) + TapKeys(*setup, "123456") +
                         TapOn(setup->nextButton)));
    settings = Await<ParentalControlsScreen>(run);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(Until(
        run, [&] { return !parental->RequiresSetup(); }, 60));

    // The address change asks for the current passcode, without a repeat.
    ASSERT_TRUE(run.Play(TapOn(settings->changeEmailButton)));
    setup = Await<ParentalControlsSetupScreen>(run);
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->updateEmailOnly);
    EXPECT_TRUE(setup->forgotButton->gameObject().activeSelf());
    EXPECT_FALSE(setup->forgotButton->interactable());
    ASSERT_TRUE(
        run.Play(TapOn(setup->emailField) + "text new@example.com\nwait 2\n" + TapOn(setup->nextButton)));
    EXPECT_EQ(setup->passcodeTitle->text(), "Enter your passcode to update your email");
    EXPECT_TRUE(setup->forgotButton->interactable());
    ASSERT_TRUE(run.Play(TapKeys(*setup, "999999") + TapOn(setup->nextButton)));
    DialogBox* refused = AwaitDialog(run, "The passcode is not correct.");
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->buttonYes->GetComponentInChildren<engine::ui::Text>(true)->text(), "Support");
    ASSERT_TRUE(run.Play(TapOn(refused->buttonCancel)));
    EXPECT_EQ(setup->currentPasscode(), "");
    EXPECT_EQ(setup->currentState, ParentalControlsSetupScreen::State::Passcode);
    EXPECT_EQ(parental->ParentalControlsEmail(), "parent@example.com");
    ASSERT_TRUE(run.Play(TapKeys(*setup, "123456") + TapOn(setup->nextButton)));
    settings = Await<ParentalControlsScreen>(run);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(parental->ParentalControlsEmail(), "new@example.com");

    // The forgotten-passcode path from the address change: a wrong key, then the steps back.
    ASSERT_TRUE(run.Play(TapOn(settings->changeEmailButton)));
    setup = Await<ParentalControlsSetupScreen>(run);
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(run.Play(TapOn(setup->emailField) + "text new@example.com\nwait 2\n" +
                         TapOn(setup->nextButton) + TapOn(setup->forgotButton)));
    auto* fresh = Await<ParentalControlsNewPasscodeScreen>(run);
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(Until(
        run, [&] { return Shown(fresh->passcodePanel); }, 600));
    EXPECT_EQ(fresh->prevText->text(), "Cancel");
    ASSERT_TRUE(run.Play(TapOn(fresh->sendCodeButton)));
    DialogBox* sent = AwaitDialog(run, "An unlock key has been sent to your email address.");
    ASSERT_NE(sent, nullptr);
    ASSERT_TRUE(run.Play(TapOn(sent->buttonYes)));
    const std::string key = MailedKey(engine::Files::DataFolder());
    ASSERT_EQ(key.size(), 6u);
    const std::string wrong = key == "000000" ? "000001" : "000000";
    ASSERT_TRUE(run.Play(TapKeys(*fresh, wrong) + TapOn(fresh->nextButton)));
    DialogBox* badKey = AwaitDialog(run, "That change key is not correct.");
    ASSERT_NE(badKey, nullptr);
    ASSERT_TRUE(run.Play(TapOn(badKey->buttonCancel)));
    EXPECT_EQ(fresh->currentState, ParentalControlsNewPasscodeScreen::State::ChangeKey);
    EXPECT_EQ(fresh->changeKey, "");
    EXPECT_EQ(fresh->currentPasscode(), "");

    ASSERT_TRUE(run.Play(TapKeys(*fresh, key) + TapOn(fresh->nextButton)));
    ASSERT_TRUE(Until(
        run, [&] { return fresh->currentState == ParentalControlsNewPasscodeScreen::State::NewPasscode; },
        600));
    EXPECT_EQ(fresh->prevText->text(), "< Back");
    EXPECT_FALSE(fresh->sendCodeButton->interactable());
    ASSERT_TRUE(run.Play(TapKeys(*fresh, "222222") + TapOn(fresh->nextButton)));
    EXPECT_EQ(fresh->currentState, ParentalControlsNewPasscodeScreen::State::PasscodeRepeat);
    EXPECT_EQ(fresh->title->text(), "Re-enter your passcode for validation");
    ASSERT_TRUE(run.Play(TapOn(fresh->prevButton)));
    EXPECT_EQ(fresh->currentState, ParentalControlsNewPasscodeScreen::State::NewPasscode);
    EXPECT_EQ(fresh->firstPasscodeEntered, "");
    EXPECT_EQ(fresh->currentPasscode(), "");
    ASSERT_TRUE(run.Play(TapKeys(*fresh, "222222") + TapOn(fresh->nextButton) + TapKeys(*fresh, "333333") +
                         TapOn(fresh->nextButton)));
    DialogBox* mismatch = AwaitDialog(run, "Your passcodes do not match, please try again.");
    ASSERT_NE(mismatch, nullptr);
    ASSERT_TRUE(run.Play(TapOn(mismatch->buttonYes)));
    EXPECT_EQ(fresh->currentState, ParentalControlsNewPasscodeScreen::State::PasscodeRepeat);
    EXPECT_EQ(fresh->currentPasscode(), "");
    // Nothing was changed: the old passcode still opens the gate.
    EXPECT_TRUE(parental->ValidatePasscode("123456"));
}

// From the home screen: the first set-up with that address and passcode, back on the settings.
void SetUpFromHome(GameRun& run, const std::string& passcode) {
    TapParentalControls(run);
    auto* settings = Await<ParentalControlsScreen>(run);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(run.Play(TapOn(settings->setupButton)));
    auto* setup = Await<ParentalControlsSetupScreen>(run);
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(
        run.Play(TapOn(setup->emailField) + "text parent@example.com\nwait 2\n" + TapOn(setup->nextButton)));
    ASSERT_TRUE(run.Play(TapKeys(*setup, passcode) + TapOn(setup->nextButton) + TapKeys(*setup, passcode) +
                         TapOn(setup->nextButton)));
}

// Five wrong entries in a row make the keypad wait; a new passcode chosen with the key mailed to
// the parent's address ends the wait, since whoever chose it reads that address's mail.
TEST(ParentalSetup, ANewPasscodeThroughTheMailedKeyEndsTheWaitAfterWrongEntries) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ASSERT_TRUE(run.Play(TapOn(PlaygroundInFront()->homeButton)));
    ASSERT_TRUE(run.FramesUntil([] { return HomeInFront() != nullptr; }, 600)) << Stack();
    SetUpFromHome(run, "123456");
    auto* settings = Await<ParentalControlsScreen>(run);
    ASSERT_NE(settings, nullptr);
    ParentalControlsManager* parental = ParentalControlsManager::Manager();
    ASSERT_TRUE(Until(
        run, [&] { return !parental->RequiresSetup(); }, 60));
    ASSERT_TRUE(run.Play(TapOn(settings->closeButton)));
    ASSERT_TRUE(run.FramesUntil([] { return HomeInFront() != nullptr; }, 120)) << Stack();

    // The settings tab asks for the passcode now.
    ASSERT_TRUE(run.Play(TapOn(HomeInFront()->settingsButton)));
    auto* unlock = Await<ParentalControlsUnlockScreen>(run);
    ASSERT_NE(unlock, nullptr);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(run.Play(TapKeys(*unlock, "000000")));
        run.Frames(40);
    }
    EXPECT_NEAR(parental->PasscodeEntryWaitSeconds(), 30, 1);
    ASSERT_TRUE(run.Play(TapKeys(*unlock, "123456")));
    run.Frames(5);
    EXPECT_EQ(InFront<ParentalControlsUnlockScreen>(), unlock) << "even the right passcode waits";
    EXPECT_EQ(unlock->titleText->text().rfind("Too many tries. Try again in 0:", 0), 0u)
        << unlock->titleText->text();

    ASSERT_TRUE(run.Play(TapOn(unlock->forgotButton)));
    auto* fresh = Await<ParentalControlsNewPasscodeScreen>(run);
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(Until(
        run, [&] { return Shown(fresh->passcodePanel); }, 600));
    ASSERT_TRUE(run.Play(TapOn(fresh->sendCodeButton)));
    DialogBox* sent = AwaitDialog(run, "An unlock key has been sent to your email address.");
    ASSERT_NE(sent, nullptr);
    ASSERT_TRUE(run.Play(TapOn(sent->buttonYes)));
    const std::string key = MailedKey(engine::Files::DataFolder());
    ASSERT_EQ(key.size(), 6u);
    ASSERT_TRUE(run.Play(TapKeys(*fresh, key) + TapOn(fresh->nextButton)));
    ASSERT_TRUE(Until(
        run, [&] { return fresh->currentState == ParentalControlsNewPasscodeScreen::State::NewPasscode; },
        600));
    ASSERT_TRUE(run.Play(TapKeys(*fresh, "654321") + TapOn(fresh->nextButton)));
    ASSERT_TRUE(run.Play(TapKeys(*fresh, "654321") + TapOn(fresh->nextButton)));
    DialogBox* changed = AwaitDialog(run, "Successfully changed passcode.");
    ASSERT_NE(changed, nullptr);
    ASSERT_TRUE(run.Play(TapOn(changed->buttonYes)));
    EXPECT_EQ(parental->PasscodeEntryWaitSeconds(), 0);
    EXPECT_EQ(parental->passcodeAttempts.wrongEntriesInARow, 0);

    // Well within the old wait, the new passcode opens the settings.
    ASSERT_NE(HomeInFront(), nullptr) << Stack();
    ASSERT_TRUE(run.Play(TapOn(HomeInFront()->settingsButton)));
    unlock = Await<ParentalControlsUnlockScreen>(run);
    ASSERT_NE(unlock, nullptr);
    ASSERT_TRUE(run.Play(TapKeys(*unlock, "654321")));
    run.Frames(3);
    ASSERT_NE(HomeInFront(), nullptr) << Stack();
    EXPECT_TRUE(Shown(HomeInFront()->settingsPanel));
}

// Without a backend the set-up says why it cannot store the passcode: without internet (nothing
// listens at the backend's address), and online while the login never ends (a backend that takes
// connections and never answers). The set-up stays on its last step and nothing is stored.
TEST(ParentalSetup, WithoutInternetOrLoginTheSetUpSaysSoAndStoresNothing) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Quit();
    online_play::SilentRelay silent;
    struct Case {
        std::string backend;
        const char* dialog;
    };
    for (const Case& c :
         {Case{
              "http://127.0.0.1:" + std::to_string(online_play::ClosedPort()),
              "You must be connected to the Internet to update your settings. Please connect and try again."},
          Case{silent.Url(),
               "Zindelo is still trying to establish a connection with the server. Please wait a "
               "moment and try again."}}) {
        SCOPED_TRACE(c.backend);
        run.UseBackend(c.backend);
        run.Start();
        ASSERT_TRUE(run.FramesUntil([] { return HomeInFront() != nullptr; }, 1800)) << Stack();
        run.Frames(30);
        SetUpFromHome(run, "123456");
        DialogBox* dialog = AwaitDialog(run, c.dialog);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->messageText->text(), c.dialog);
        ASSERT_TRUE(run.Play(TapOn(dialog->buttonYes)));
        auto* setup = InFront<ParentalControlsSetupScreen>();
        ASSERT_NE(setup, nullptr) << Stack();
        EXPECT_EQ(setup->currentState, ParentalControlsSetupScreen::State::PasscodeRepeat);
        EXPECT_TRUE(ParentalControlsManager::Manager()->RequiresSetup());
        EXPECT_EQ(ParentalControlsManager::Manager()->ParentalControlsEmail(), "");
        run.Quit();
    }
}

}  // namespace
