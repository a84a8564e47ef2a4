/*
 * Creates dialogs, wait panels, the playground's loading panel and the overlay through
 * ScreenManager or their templates, then clicks buttons or presses Back and checks what is left on
 * screen. DialogTest registers the templates, gives the manager its dialog prefabs and pushes a
 * home screen; with one dialog open the Normal group therefore holds 2 screens, and 1 once it has
 * closed. Back key behaviour and connection messages are tables of cases. Tests call game.Step to
 * let frames pass, so a check before a step covers what happens at once, and a check after it what
 * a frame brings.
 */
#include "base/shell/screens/dialog_box.h"

#include <gtest/gtest.h>

#include <optional>

#include "base/shell/screens/loading_panel.h"
#include "base/shell/screens/overlay_canvas.h"
#include "base/shell/screens/playground_screen_base.h"
#include "base/shell/screens/progress_dialog_box.h"
#include "base/shell/screens/screen_templates.h"
#include "base/shell/screens/wait_panel.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/services/device/desktop_device.h"
#include "engine/services/services.h"
#include "screen_test_fixture.h"

namespace screens_test {
namespace {

using Group = ScreenManager::ScreenGroup;

// An empty component whose enabled flag shows whether a dialog is holding its owner.
class Owner : public engine::Component {};
class TestPlayground : public PlaygroundScreenBase {};

class DialogTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Has to come before the lines below, which ask for these templates by name.
        ScreenTemplates::Register();
        manager->AddScreenTemplate(ScreenTemplates::waitPanel);
        AddTemplate<TestPlayground>("Playground");
        // The manager keeps references to components, not to objects, so each template object is
        // asked for its panel or dialog component before it is stored.
        manager->loadingPlaygroundPrefab =
            engine::Ref<LoadingPanel>(manager->AddTemplateObject(ScreenTemplates::loadingPlaygroundPanel)
                                          ->GetComponent<LoadingPanel>());
        manager->dialogBoxPrefab = engine::Ref<DialogBox>(
            manager->AddTemplateObject(ScreenTemplates::dialogBox)->GetComponent<DialogBox>());
        manager->progressDialogBoxPrefab =
            engine::Ref<ProgressDialogBox>(manager->AddTemplateObject(ScreenTemplates::progressDialogBox)
                                               ->GetComponent<ProgressDialogBox>());
        Begin();
        // The home screen lies under whatever a test opens. It also serves as the owner when a
        // dialog is created with a null owner.
        home = Push<HomeScreen>();
        game.Step();
    }

    // Counts the clicks of the dialog's standard buttons.
    void Watch(DialogBox& dialog) {
        // The counters belong to the fixture, so watching two dialogs in one test would add their
        // clicks together.
        dialog.buttonYes->onClick.AddListener([this] { ++yesClicks; });
        dialog.buttonCancel->onClick.AddListener([this] { ++cancelClicks; });
    }

    HomeScreen* home = nullptr;
    int yesClicks = 0;
    int cancelClicks = 0;
};

// One row of the Back key table: the button texts, where an empty one hides the button, then the
// clicks expected on each button and whether the dialog goes away.
struct BackCase {
    const char* name;
    const char* yes;
    const char* cancel;
    bool alwaysAllowEscape;
    int yesClicks, cancelClicks;
    bool closes;
};

class DialogBackTest : public DialogTest, public ::testing::WithParamInterface<BackCase> {};

// Back presses Cancel if that button is shown, otherwise Yes. With "Yes" and "No" the clicks are 0
// and 1, with "OK" alone 1 and 0. With no buttons Back does nothing, unless alwaysAllowEscape is
// set, in which case the hidden Yes is pressed and the dialog closes.
TEST_P(DialogBackTest, TheBackKeyPressesCancelElseYes) {
    const BackCase& c = GetParam();
    DialogBox* dialog = manager->CreateDialogBox(Group::Normal, nullptr, "Sure?", c.yes, c.cancel, false);
    ASSERT_NE(dialog, nullptr);
    dialog->alwaysAllowEscape = c.alwaysAllowEscape;
    Watch(*dialog);
    game.Step();
    PressBack();
    EXPECT_EQ(yesClicks, c.yesClicks);
    EXPECT_EQ(cancelClicks, c.cancelClicks);
    // 1 is the home screen alone, 2 is the home screen with the dialog still over it.
    EXPECT_EQ(manager->NumActiveScreen(Group::Normal), c.closes ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Buttons, DialogBackTest,
                         ::testing::Values(BackCase{"OnlyYes", "OK", "", false, 1, 0, true},
                                           BackCase{"YesAndCancel", "Yes", "No", false, 0, 1, true},
                                           BackCase{"NoButtons", "", "", false, 0, 0, false},
                                           BackCase{"NoButtonsAlwaysEscape", "", "", true, 1, 0, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(DialogTest, ButtonsShowTheirTextsOrAreHidden) {
    DialogBox* dialog = manager->CreateDialogBox(Group::Normal, nullptr, "Delete?", "Delete", "", false);
    EXPECT_EQ(dialog->messageText->text(), "Delete?");
    EXPECT_EQ(dialog->buttonYesText(), "Delete");
    EXPECT_TRUE(dialog->buttonYes->gameObject().activeSelf());
    // The empty text hides the whole button object and does not just leave it without a label.
    EXPECT_FALSE(dialog->buttonCancel->gameObject().activeSelf());
}

TEST_F(DialogTest, OnlyTheTopDialogHearsTheBackKey) {
    DialogBox* lower = manager->CreateSimpleDialogBox(Group::Normal, nullptr, "First");
    Watch(*lower);
    DialogBox* upper = manager->CreateSimpleDialogBox(Group::Normal, nullptr, "Second");
    int upperClicks = 0;
    upper->buttonYes->onClick.AddListener([&] { ++upperClicks; });
    game.Step();
    PressBack();
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(yesClicks, 0);
    // One press closes one dialog. The lower one becomes current and must not receive the same
    // press, or both would be gone.
    EXPECT_EQ(manager->GetCurrentScreen(Group::Normal), lower);
}

TEST_F(DialogTest, ASimpleDialogHoldsItsOwnerUntilClosed) {
    DialogBox* dialog = manager->CreateSimpleDialogBox(Group::Normal, nullptr, "Saved.");
    // No owner was passed, so the dialog took the screen that was current when it opened.
    EXPECT_EQ(dialog->disableScript.get(), home);
    EXPECT_EQ(dialog->buttonYesText(), "OK");
    game.Step();
    EXPECT_FALSE(home->enabled());
    // The owner is switched off but not hidden or destroyed, so a frozen update count is the sign
    // that it is being held.
    int updates = home->updates;
    game.Step(2);
    EXPECT_EQ(home->updates, updates);

    dialog->buttonYes->onClick.Invoke();
    // The owner is released within the click itself, with no frame in between. Its updates go on
    // from the next step, which adds exactly 1.
    EXPECT_TRUE(home->enabled());
    EXPECT_EQ(manager->GetCurrentScreen(Group::Normal), home);
    game.Step();
    EXPECT_EQ(home->updates, updates + 1);
}

TEST_F(DialogTest, TheSupportDialogOpensTheMailAndCloses) {
    int mails = 0;
    ScreenLinks::launchSupportEmail = [&](bool describe) {
        EXPECT_FALSE(describe);
        ++mails;
    };
    DialogBox* dialog =
        manager->CreateSimpleSupportDialogBox(Group::Normal, nullptr, "Something went wrong.");
    // The Yes button carries the support action here and Cancel is labelled OK, so with the Back
    // rule above, Back would dismiss the dialog without opening a mail.
    EXPECT_EQ(dialog->buttonYesText(), "Support");
    EXPECT_EQ(dialog->buttonCancelText(), "OK");
    game.Step();
    dialog->buttonYes->onClick.Invoke();
    EXPECT_EQ(mails, 1);
    EXPECT_EQ(manager->NumActiveScreen(Group::Normal), 1);
}

// AddButton attaches its own closing listener before the caller can add one, and listeners run in
// that order. The caller's action therefore finds the dialog already gone and its owner enabled,
// and may open another screen straight away.
TEST_F(DialogTest, AnAddedButtonEndsTheDialogBeforeTheCallersAction) {
    DialogBox* dialog = manager->CreateDialogBox(Group::Normal, nullptr, "Pick one", "", "", true);
    engine::ui::Button* easy = dialog->AddButton("Easy");
    ASSERT_NE(easy, nullptr);
    EXPECT_EQ(DialogBox::LabelOf(easy), "Easy");
    EXPECT_TRUE(easy->gameObject().activeSelf());
    // Starts at a value that no screen count can have, so a listener that never ran would be
    // noticed.
    int seen = -1;
    easy->onClick.AddListener([&] { seen = manager->NumActiveScreen(Group::Normal); });
    game.Step();
    easy->onClick.Invoke();
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(home->enabled());
}

TEST_F(DialogTest, ADialogThatIsTheOnlyScreenStaysButFreesItsOwner) {
    // Empties the Normal group. The dialog then goes into another group, where it is the only
    // screen, with an owner that is not a screen.
    manager->PopScreen(Group::Normal, nullptr, true);
    game.Step();
    auto& owner = engine::GameObject::Create("Owner").AddComponent<Owner>();
    DialogBox* dialog = manager->CreateDialogBox(Group::ParentalControls, &owner, "Alone", "OK", "", true);
    game.Step();
    EXPECT_FALSE(owner.enabled());
    engine::LogCapture log;
    dialog->buttonYes->onClick.Invoke();
    // The manager refuses to remove a group's last screen and logs it. The owner must be released
    // even so, or it would stay switched off behind a dialog that cannot close.
    EXPECT_TRUE(log.Contains("Cannot pop a screen"));
    EXPECT_EQ(manager->GetCurrentScreen(Group::ParentalControls), dialog);
    EXPECT_TRUE(owner.enabled());
}

// One state of network and login, with the exact text the settings dialog must show for it.
struct PendingCase {
    const char* name;
    bool online, authenticated, authenticating;
    const char* message;  // null: no dialog
};

class PendingConnectionTest : public DialogTest, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(PendingConnectionTest, SaysWhatTheSettingsWaitFor) {
    const PendingCase& c = GetParam();
    auto* device = engine::Services::Get().desktopDevice();
    ASSERT_NE(device, nullptr);
    // Replaces the machine's real network state, so the result does not depend on where the test
    // runs.
    device->ForceReachabilityForTests(c.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                               : engine::NetworkReachability::NotReachable);
    ScreenLinks::isAuthenticated = [&] { return c.authenticated; };
    ScreenLinks::isAuthenticating = [&] { return c.authenticating; };
    DialogBox* dialog = home->ShowChangesPendingConnectionDialog(nullptr);
    if (!c.message) {
        EXPECT_EQ(dialog, nullptr);
    } else {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->messageText->text(), c.message);
    }
    device->ForceReachabilityForTests(std::nullopt);
}

// No dialog appears in just one state: online, authenticated and not authenticating. The Offline
// row is authenticated, so the network alone accounts for its message. The LoggingIn row sets both
// login flags, which shows that a login in progress counts as pending even when authenticated is
// already true.
INSTANTIATE_TEST_SUITE_P(
    States, PendingConnectionTest,
    ::testing::Values(
        PendingCase{"Offline", false, true, false,
                    "Your settings will not take full effect until you connect to the Internet."},
        PendingCase{"OnlineAndAuthenticated", true, true, false, nullptr},
        PendingCase{
            "NotAuthenticated", true, false, false,
            "You are still being authenticated, your settings will take full effect once a connection is "
            "established."},
        PendingCase{
            "LoggingIn", true, true, true,
            "You are still being authenticated, your settings will take full effect once a connection is "
            "established."}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(DialogTest, TheProgressBarGlidesAndSnapsToItsTarget) {
    ProgressDialogBox* dialog =
        manager->CreateProgressDialogBox(Group::Normal, nullptr, "Uploading", "", "", false);
    ASSERT_NE(dialog, nullptr);
    // The bar and the loader start hidden, so a progress dialog looks like a plain one until
    // ShowProgressBar is called.
    EXPECT_FALSE(dialog->progressSlider->gameObject().activeSelf());
    EXPECT_FALSE(dialog->loader->gameObject().activeSelf());
    dialog->ShowProgressBar();
    dialog->AnimateProgressValue(1.0f);
    game.Step();  // Start
    float start = dialog->progressSlider->value();
    // A frame moves the bar by the remaining distance times the frame's length: from 0 towards 1
    // in 1/60 s that is 1/60.
    EXPECT_NEAR(start, 1.0f / 60.0f, 1e-5f);
    game.Step(1, 0.1f);
    // With a frame of 0.1 s the bar covers a tenth of what remains: 0.0167 + 0.9833 x 0.1 = 0.115.
    EXPECT_NEAR(dialog->progressSlider->value(), start + (1.0f - start) * 0.1f, 1e-5f);
    game.Step(200, 0.1f);
    // Covering a tenth of the rest each time comes close to the target but does not land on it.
    // The exact comparison holds because the bar snaps once it is near enough.
    EXPECT_EQ(dialog->progressSlider->value(), 1.0f);
}

TEST_F(DialogTest, AWaitPanelShowsUntilItIsPopped) {
    WaitPanel* panel = manager->CreateWaitPanel(Group::Normal, "Saving");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->messageText->text(), "Saving");
    // A wait panel leaves the screen beneath it visible, unlike the playground in the next test.
    EXPECT_TRUE(home->gameObject().activeSelf());
    engine::Ref<WaitPanel> ref(panel);
    EXPECT_TRUE(manager->PopWaitPanel(ref));
    // The panel counts as popped at once, even before a frame has passed. A second pop, a pop
    // after its object is gone and a pop of null all return false, so callers need not remember
    // whether they have popped it already.
    EXPECT_FALSE(manager->PopWaitPanel(ref));
    game.Step();
    EXPECT_FALSE(manager->PopWaitPanel(ref));
    EXPECT_FALSE(manager->PopWaitPanel(nullptr));
}

TEST_F(DialogTest, ThePlaygroundComesWithItsLoadingPanelAndWakesTwoFramesLater) {
    PlaygroundScreenBase* playground = manager->CreatePlaygroundWithLoadingPanel("Opening the enclosure");
    ASSERT_NE(playground, nullptr);
    // The playground is the current screen from the start although its object is still inactive.
    // For two frames the loading panel stands in for it, and code that asks for the current screen
    // must not assume that it is awake.
    EXPECT_EQ(manager->GetCurrentScreen(Group::Normal), playground);
    EXPECT_FALSE(home->gameObject().activeSelf());
    engine::GameObject* panel = playground->initialLoadingPanel.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetComponent<LoadingPanel>()->messageText->text(), "Opening the enclosure");
    EXPECT_FALSE(playground->gameObject().activeSelf());
    game.Step();
    EXPECT_FALSE(playground->gameObject().activeSelf());
    game.Step();
    EXPECT_TRUE(playground->gameObject().activeSelf());
}

TEST_F(DialogTest, TheOverlayShowsTitleSubtitleAndDots) {
    engine::GameObject* object = engine::Templates::Instantiate(ScreenTemplates::overlayCanvas);
    ASSERT_NE(object, nullptr);
    OverlayCanvas* overlay = OverlayCanvas::Manager();
    // The overlay is a singleton, so Manager must return the very component that was just
    // instantiated.
    ASSERT_EQ(overlay, object->GetComponent<OverlayCanvas>());
    LoadingPanel* panel = overlay->panelOverlay.get();
    EXPECT_FALSE(panel->gameObject().activeSelf());

    overlay->ShowOverlay(true, "Loading", "Card Match", true, true);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    // The title goes to loadingText and the subtitle to messageText. The playground's panel above
    // shows its text in messageText too.
    EXPECT_EQ(panel->loadingText->text(), "Loading");
    EXPECT_EQ(panel->messageText->text(), "Card Match");
    EXPECT_TRUE(panel->animateDots());
    EXPECT_TRUE(panel->progressText->gameObject().activeSelf());

    overlay->ShowBlankOverlay(false);
    EXPECT_FALSE(panel->gameObject().activeSelf());

    engine::LogCapture log;
    engine::GameObject* second = engine::Templates::Instantiate(ScreenTemplates::overlayCanvas);
    EXPECT_TRUE(log.Contains("Found multiple copies of OverlayCanvas, on: "));
    // The duplicate is logged and does not take over, so callers of Manager keep talking to the
    // overlay whose panel they have already used.
    EXPECT_EQ(OverlayCanvas::Manager(), overlay);
    EXPECT_NE(second, nullptr);
}

// Starts from the bare engine fixture, so the screen manager and its prefabs can come from
// BuildScreenManager alone and not from DialogTest's setup.
class ManagerTemplateTest : public engine_test::EngineTest {};

TEST_F(ManagerTemplateTest, TheManagersTemplateCarriesTheScreenAndDialogTemplates) {
    engine::Templates::Register(
        "TestHome", [](engine::GameObject& root) { root.AddComponent<HomeScreen>().allowAds = false; });
    engine::Templates::Register("TestScreenManager", [](engine::GameObject& root) {
        ScreenTemplates::BuildScreenManager(root, {"TestHome"});
    });
    engine::GameObject* object = engine::Templates::Instantiate("TestScreenManager");
    ASSERT_NE(object, nullptr);
    auto* manager = object->GetComponent<ScreenManager>();
    ASSERT_EQ(manager, ScreenManager::Manager());
    // One more than the single name passed in, so BuildScreenManager adds a screen template of its
    // own.
    ASSERT_EQ(manager->screenPrefabs.size(), 2u);
    // The templates stay inactive in the hierarchy, so they do not run as screens themselves.
    EXPECT_FALSE(manager->screenPrefabs[0]->gameObject().activeInHierarchy());
    ASSERT_TRUE(manager->dialogBoxPrefab);
    ASSERT_TRUE(manager->progressDialogBoxPrefab);
    ASSERT_TRUE(manager->loadingPlaygroundPrefab);

    auto* home = manager->CreateActiveScreen<HomeScreen>(Group::Normal, true);
    ASSERT_NE(home, nullptr);
    DialogBox* dialog = manager->CreateSimpleDialogBox(Group::Normal, nullptr, "Hello");
    ASSERT_NE(dialog, nullptr);
    // The list runs from the bottom screen to the top one, so the dialog comes after the home
    // screen it covers.
    EXPECT_EQ(manager->GetAllActiveScreens(Group::Normal), (std::vector<ScreenBase*>{home, dialog}));
    EXPECT_NE(manager->CreateWaitPanel(Group::Normal, "Wait"), nullptr);
    game.Step();
}

}  // namespace
}  // namespace screens_test
