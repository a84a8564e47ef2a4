// The home screen: choosing panels (before start, behind the passcode), the back chain, the two
// hints, the main buttons, opening an enclosure, babysitting, mini games, the e-mail opt-in checks
// and the exit question.

#include <functional>
#include <string>
#include <vector>

#include "base/shell/screens/dialog_box.h"
#include "base/ui/popup/info_popup_templates.h"
#include "base/ui/tutorial/tutorial_manager.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/templates.h"
#include "screens_fixture.h"
#include "world/amoeba/life/screens/enclosure_amoebas_list.h"
#include "world/playground/amoeba_home_screen.h"
#include "world/playground/amoeba_playground.h"

namespace {

using Panels = AmoebaHomeScreen::Panels;
using Group = ScreenManager::ScreenGroup;

// Fixture for the home screen tests. SetUp points the screen's outward links at lambdas that
// record what was asked of them in the members below, and a test then opens the screen with Open,
// presses or calls something, and reads those records. Passcode and download callbacks are held
// rather than run, so the test decides when, and whether, the other side answers. A test may
// assign a link again after SetUp to change one answer.
class AmoebaHomeScreenTest : public screens_fixture::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        InfoPopupTemplates::Options options;
        options.loadSprites = false;
        InfoPopupTemplates::Register(options);
        auto& tutorialObject = engine::GameObject::Create("TutorialManager");
        // The object is switched off while the manager is added, so loadFromAssetFolder is already
        // false when SetActive(true) lets the component wake.
        tutorialObject.SetActive(false);
        tutorialObject.AddComponent<TutorialManager>().loadFromAssetFolder = false;
        tutorialObject.SetActive(true);
        // The games the Games panel shows, as the mini games' list gives them.
        HomeScreenLinks::miniGames = [] {
            // Other tests lean on these ids: 3 must stay InsectSquasher, because the failed launch
            // looks for that scene name in the log and the main buttons test looks up button 3.
            return std::vector<HomeScreenLinks::MiniGameButton>{
                {1, "StupidFish", "Vevidi Zaru", false},
                {2, "VeriVadUveduz", "Veri vad Uveduz", false},
                {3, "InsectSquasher", "Dovora Rarezava", true},
                {4, "AlienOrganizer", "Zorev Oderudidu", false},
                {5, "Doduvavere", "Doduvavere", false}};
        };
        AmoebaHomeScreen::RegisterTemplate();
        // The lambda reads the member at call time and returns a copy, so a test fills owned first
        // and then opens the screen or presses an entry.
        AmoebaScreenLinks::ownedEnclosures = [this] { return owned; };
        // Returning true says the passcode was asked for. The callback is kept and not run, so a
        // test that never calls it plays a cancelled entry, and one that calls it plays a valid
        // one.
        HomeScreenLinks::pushParentalUnlock = [this](ScreenBase&, std::function<void()> onValid) {
            passcodeCallbacks.push_back(std::move(onValid));
            return true;
        };
        // The name is copied into a std::string because a string_view need not outlive the call.
        // No screen is really created, so tests compare names.
        HomeScreenLinks::pushScreen = [this](ScreenBase&, std::string_view name) {
            pushed.emplace_back(name);
            return true;
        };
        // A download stays under way until the test calls downloadDone with a result. That leaves
        // room to press again in between and see whether a second batch is requested.
        HomeScreenLinks::downloadFriendAmoebas = [this](ScreenBase&,
                                                        const std::vector<HomeScreenLinks::FriendAmoeba>& a,
                                                        HomeScreenLinks::DownloadDone done) {
            downloads.push_back(a);
            downloadDone = std::move(done);
        };
        HomeScreenLinks::setBabysitAmoebaNames = [this](AmoebaHomeScreen&, const std::string& a,
                                                        const std::string& b) {
            babysitNames = {a, b};
        };
        manager = &Manager({AmoebaHomeScreen::TemplateName});
    }
    // Creates the screen and steps two frames so that it starts. beforeStart runs between the two,
    // which is the one place where a test can call a screen that exists but has not started yet.
    AmoebaHomeScreen* Open(const std::function<void(AmoebaHomeScreen&)>& beforeStart = {}) {
        auto* home = manager->CreateActiveScreen<AmoebaHomeScreen>(Group::Normal, true);
        EXPECT_NE(home, nullptr);
        if (beforeStart) beforeStart(*home);
        game.Step(2);
        return home;
    }
    Enclosure::EnclosureMetaData Owned() { return screens_fixture::EnclosureRecord(engine::Guid::NewGuid()); }
    // Returns an empty string when the top screen is no DialogBox, when there is no screen at all
    // (dynamic_cast of null gives null) and when the box has no message text. Comparing with ""
    // therefore serves as the check that no message is showing.
    std::string TopDialogMessage() {
        auto* dialog = dynamic_cast<DialogBox*>(manager->GetCurrentScreen(Group::Normal));
        return dialog && dialog->messageText ? dialog->messageText->text() : std::string();
    }
    // The amoebas share one friend id but get a fresh guid each. The entry is returned by value
    // and the screen's handler takes a pointer, so a test keeps it in a local for as long as it
    // presses it.
    static AmoebaHomeScreen::FriendAmoebasEntry Friends(std::vector<std::string> names) {
        AmoebaHomeScreen::FriendAmoebasEntry entry;
        for (const std::string& name : names)
            entry.amoebas.push_back({"friend-1", engine::Guid::NewGuid(), name});
        return entry;
    }

    ScreenManager* manager = nullptr;
    std::vector<Enclosure::EnclosureMetaData> owned;
    std::vector<std::function<void()>> passcodeCallbacks;
    std::vector<std::string> pushed;
    std::vector<std::vector<HomeScreenLinks::FriendAmoeba>> downloads;
    // Holds the latest request's callback; a new download replaces the one before.
    HomeScreenLinks::DownloadDone downloadDone;
    std::vector<std::string> babysitNames;
    // Constructed with the fixture, before SetUp runs, so it is already there when the screen is
    // opened.
    engine::LogCapture log;
};

// Both calls come before the screen starts, and the later one wins: Badges is shown and Friends
// stays inactive. Disabled settings ask for no passcode here, since neither panel is the settings
// panel.
TEST_F(AmoebaHomeScreenTest, ShowPanelBeforeStartOnlyRecordsTheFirstPanel) {
    HomeScreenLinks::shouldDisableSettings = [] { return true; };
    auto* home = Open([](AmoebaHomeScreen& h) {
        h.ShowPanel(Panels::FriendsList, true);
        h.ShowPanel(Panels::BadgesList, true);
    });
    EXPECT_EQ(home->currentPanel, Panels::BadgesList);
    EXPECT_TRUE(home->badgesList->gameObject().activeSelf());
    EXPECT_FALSE(home->friendsList->gameObject().activeSelf());
    // Selection is carried by the button's own colour block: the chosen tab's normal colour takes
    // the alpha of its pressed colour, while the other tab's normal colour is fully transparent.
    EXPECT_EQ(home->badgesButton->colors.normalColor.a, home->badgesButton->colors.pressedColor.a);
    EXPECT_EQ(home->friendsListButton->colors.normalColor.a, 0.0f);
    EXPECT_TRUE(passcodeCallbacks.empty());

    // A screen opened with no early ShowPanel falls back to the amoebas list, so the choice made
    // on the first screen does not leak into the next one.
    auto* second = Open();
    EXPECT_EQ(second->currentPanel, Panels::AmoebasList);
}

TEST_F(AmoebaHomeScreenTest, TheSelectedTabIsDrawnInThePressedColour) {
    auto* home = Open();
    // Reads the tint on the graphic, which is what gets drawn, and not the colour block. A change
    // to the block that never reached the graphic would pass the previous test and fail this one.
    auto tintOf = [](engine::ui::Button* tab) { return tab->targetGraphic->tint(); };
    const engine::Color pressed = home->friendsListButton->colors.pressedColor;
    EXPECT_EQ(tintOf(home->friendsListButton.get()).a, 0.0f);
    EXPECT_GT(tintOf(home->amoebasListButton.get()).a, 0.0f);

    // A tab chosen in code, with no touch on it, shows at once: its state never changed.
    home->ShowPanel(Panels::FriendsList, true);
    const engine::Color now = tintOf(home->friendsListButton.get());
    EXPECT_FLOAT_EQ(now.r, pressed.r);
    EXPECT_FLOAT_EQ(now.g, pressed.g);
    EXPECT_FLOAT_EQ(now.b, pressed.b);
    EXPECT_FLOAT_EQ(now.a, pressed.a);
    EXPECT_EQ(tintOf(home->amoebasListButton.get()).a, 0.0f);
    // Further frames must not undo the colours, which shows that the button's own updating agrees
    // with the tint set by ShowPanel.
    game.Step(2);
    EXPECT_FLOAT_EQ(tintOf(home->friendsListButton.get()).a, pressed.a);
    EXPECT_EQ(tintOf(home->amoebasListButton.get()).a, 0.0f);
}

TEST_F(AmoebaHomeScreenTest, SettingsWaitForAValidPasscode) {
    HomeScreenLinks::shouldDisableSettings = [] { return true; };
    auto* home = Open();
    home->ShowPanel(Panels::SettingsList, true);
    EXPECT_EQ(home->currentPanel, Panels::AmoebasList);  // cancelled: nothing changes
    ASSERT_EQ(passcodeCallbacks.size(), 1u);
    // Calling the stored callback stands for a valid entry. It has to reach the panel by a way
    // that skips the passcode question; going through the question again would make the count 2
    // and leave the panel unchanged.
    passcodeCallbacks[0]();
    EXPECT_EQ(home->currentPanel, Panels::SettingsList);
    EXPECT_EQ(passcodeCallbacks.size(), 1u);  // not asked again
}

// Walks back one panel per press: babysit enclosures, friend amoebas, friends list, then the exit
// question. While account data is downloading, a press is swallowed and the panel stays.
TEST_F(AmoebaHomeScreenTest, TheBackChainEndsInTheExitQuestion) {
    bool downloading = false;
    // Captured by reference, so changing the local flips the answer for a screen that is already
    // open.
    HomeScreenLinks::isDownloadingAccountData = [&] { return downloading; };
    auto* home = Open();
    home->ShowPanel(Panels::BabysitEnclosuresList, true);
    downloading = true;
    PressBack();
    EXPECT_EQ(home->currentPanel, Panels::BabysitEnclosuresList);
    downloading = false;
    PressBack();
    EXPECT_EQ(home->currentPanel, Panels::FriendAmoebasList);
    PressBack();
    EXPECT_EQ(home->currentPanel, Panels::FriendsList);
    PressBack();
    EXPECT_EQ(TopDialogMessage(), "Exit Zindelo?");
    // With the question on top, the back key is the dialog's.
    const int screens = manager->NumActiveScreen(Group::Normal);
    // The count must fall by exactly one: the dialog closes, the home screen stays, and its panel
    // does not move as it would if the same key press reached both.
    PressBack();
    EXPECT_EQ(manager->NumActiveScreen(Group::Normal), screens - 1);
    EXPECT_EQ(home->currentPanel, Panels::FriendsList);
}

// With a single enclosure there is nothing to choose, so the press selects it and starts the
// download directly. The rest follows that download through a repeated press, a failure, a retry
// and a success.
TEST_F(AmoebaHomeScreenTest, BabysittingWithOneEnclosureStartsAtOnceAndOnlyOnce) {
    owned = {Owned()};
    auto* home = Open();
    const auto friends = Friends({"Zed", "Yo"});
    home->OnFriendAmoebasEntryPressed(&friends);
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0].size(), 2u);
    EXPECT_EQ(home->selectedBabysitEnclosureGUID, owned[0].enclosureGUID());
    home->OnFriendAmoebasEntryPressed(&friends);
    EXPECT_EQ(downloads.size(), 1u);  // a download is under way

    // Reports failure with no guids and no names. The screen has to drop its under-way state here,
    // or the next press would be ignored like the one before.
    downloadDone(false, {}, "");
    home->OnFriendAmoebasEntryPressed(&friends);
    EXPECT_EQ(downloads.size(), 2u);  // a failure lets a new press start again

    // One stored guid for each of the two friends, as a finished download would hand back.
    const std::vector<engine::Guid> stored{engine::Guid::NewGuid(), engine::Guid::NewGuid()};
    downloadDone(true, stored, "Zed & Yo");
    // The swap of screens is given a few frames; after them the playground is active and the home
    // screen no longer is.
    game.Step(3);
    auto* playground = manager->GetActiveScreen<AmoebaPlayground>(Group::Normal);
    ASSERT_NE(playground, nullptr);
    EXPECT_EQ(playground->loadEnclosureGUID, owned[0].enclosureGUID());
    EXPECT_EQ(manager->GetActiveScreen<AmoebaHomeScreen>(Group::Normal), nullptr);
    // Pending saves are written out before the upload list is read, so entries that come from them
    // are already in it.
    AmoebaFile::FlushPendingSaves();
    // The visitors' group never reaches the server.
    for (const auto& e : uploads.entries)
        if (e.fileName == "group.dat") {
            EXPECT_EQ(e.priority, UploadPriority::Never);
        }
}

// Two enclosures make the target ambiguous, so the first press shows the choice and downloads
// nothing; the download starts from the second press, on an enclosure entry.
TEST_F(AmoebaHomeScreenTest, BabysittingWithSeveralEnclosuresAsksWhere) {
    owned = {Owned(), Owned()};
    auto* home = Open();
    const auto friends = Friends({"Zed"});
    home->OnFriendAmoebasEntryPressed(&friends);
    EXPECT_TRUE(downloads.empty());
    EXPECT_EQ(home->currentPanel, Panels::BabysitEnclosuresList);
    // The link takes two names, and with a single friend the second is passed as an empty string.
    EXPECT_EQ(babysitNames, (std::vector<std::string>{"Zed", ""}));
    // The second enclosure is picked on purpose: code that simply took the first owned one would
    // fail the guid check below.
    const AmoebaHomeScreen::BabysitEnclosureEntry where{owned[1].enclosureGUID()};
    home->OnBabysitEnclosureEntryPressed(&where);
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(home->selectedBabysitEnclosureGUID, owned[1].enclosureGUID());
}

// The no-amoebas hint belongs to the amoebas list and the log-on hint to the friends list while no
// social account is linked. A change of panel swaps them within the ShowPanel call, as no frame is
// stepped in between; a change of the link is noticed on the next frame.
TEST_F(AmoebaHomeScreenTest, TheHintsFollowThePanelAndWaitForTheirTarget) {
    bool linked = false;
    HomeScreenLinks::isSocialLinked = [&] { return linked; };
    auto* home = Open();
    game.Step();
    EXPECT_NE(home->noAmoebasTutorialPanel.get(), nullptr);  // no enclosures
    EXPECT_EQ(home->logonTutorialPanel.get(), nullptr);
    home->ShowPanel(Panels::FriendsList, true);
    EXPECT_EQ(home->noAmoebasTutorialPanel.get(), nullptr);
    EXPECT_NE(home->logonTutorialPanel.get(), nullptr);
    linked = true;
    game.Step();
    EXPECT_EQ(home->logonTutorialPanel.get(), nullptr);

    // A target of no size: neither shown nor hidden this frame.
    linked = false;
    // Equal anchors add nothing to the size and the size delta is zero, so the button's rectangle
    // is empty. Being unlinked again would otherwise bring the hint back on the next step.
    home->logOnToFacebookButton->setAnchorMin({0.3f, 0.1f});
    home->logOnToFacebookButton->setAnchorMax({0.3f, 0.1f});
    home->logOnToFacebookButton->setSizeDelta({0, 0});
    game.Step();
    EXPECT_EQ(home->logonTutorialPanel.get(), nullptr);
}

// The container hangs from a fixed top edge and grows downwards with the number of visible
// buttons, so hiding a button shortens it and leaves no gap.
TEST_F(AmoebaHomeScreenTest, MainButtonsFollowTheShopAndTheParentalControls) {
    bool noMiniGames = true;
    HomeScreenLinks::shouldDisableMiniGames = [&] { return noMiniGames; };
    HomeScreenLinks::shouldDisableInsectSquashing = [] { return true; };
    auto* home = Open();
    // Four buttons (Pond, Shop, Mini Games, Scan Code) over 0.19 of the height: without the shop
    // and the mini games two of them stand (2/4), then three with the mini games (3/4).
    EXPECT_FALSE(home->merchandiseButton->activeSelf());
    EXPECT_FALSE(home->miniGamesMainButton->activeSelf());
    EXPECT_FALSE(home->MiniGameButtonOf(3)->activeSelf());
    // Worked through: two of four buttons give 0.19 - 0.095 = 0.095 for the lower edge, and three
    // of four give 0.19 - 0.1425 = 0.0475. The upper edge stays at 0.19.
    EXPECT_NEAR(home->mainButtonsContainer->anchorMin().y, 0.19f - 0.19f * 2 / 4, 1e-5f);
    EXPECT_NEAR(home->mainButtonsContainer->anchorMax().y, 0.19f, 1e-6f);
    noMiniGames = false;
    // Entering the screen asks the links again, so a parental setting changed elsewhere takes
    // effect when the player comes back to this screen.
    home->EnteringScreen(true);
    EXPECT_TRUE(home->miniGamesMainButton->activeSelf());
    EXPECT_NEAR(home->mainButtonsContainer->anchorMin().y, 0.19f - 0.19f * 3 / 4, 1e-5f);
}

// With no active button the share would be 0/4 and the lower edge would meet the upper one at
// 0.19, leaving a container of no height. The resize has to keep the old anchors in that case.
TEST_F(AmoebaHomeScreenTest, ResizingWithoutAnActiveMainButtonChangesNothing) {
    auto* home = Open();
    for (int i = 0; i < home->mainButtonsContainer->transform().childCount(); ++i)
        home->mainButtonsContainer->transform().GetChild(i)->gameObject().SetActive(false);
    const engine::Vector2 before = home->mainButtonsContainer->anchorMin();
    home->ResizeMainButtonsContainer(1);
    EXPECT_EQ(home->mainButtonsContainer->anchorMin(), before);
}

// First a launch that fails: the home screen stays active, the player gets a message and the log
// names the scene. Then one that works: the screen is switched off until the game's exit callback
// switches it on again.
TEST_F(AmoebaHomeScreenTest, AFailedMiniGameLeavesTheHomeScreenUp) {
    auto* home = Open();
    home->LaunchMiniGame(3);
    EXPECT_TRUE(home->gameObject().activeSelf());
    EXPECT_EQ(TopDialogMessage(), "Sorry, we could not launch the mini game!");
    EXPECT_TRUE(log.Contains("Could not launch mini game with scene name InsectSquasher"));

    std::function<void(int)> onExit;
    // Accepts id 1 alone and keeps the exit callback, so the test can end the game when it likes.
    HomeScreenLinks::launchMiniGame = [&](int id, std::function<void(int)> exit) {
        onExit = std::move(exit);
        return id == 1;
    };
    game.Step();
    home->LaunchMiniGame(1);
    EXPECT_FALSE(home->gameObject().activeSelf());
    onExit(1);
    EXPECT_TRUE(home->gameObject().activeSelf());
}

// Each of the first three rows stops one check further on: social link, Internet, authentication.
// The later fields are false too, so a check made out of order would show the wrong message. The
// last two rows pass all three and differ in the privacy setting alone.
TEST_F(AmoebaHomeScreenTest, TheEmailOptInChecksInOrder) {
    struct Case {
        bool linked, internet, authenticated, allows;
        std::string dialog;
        bool pushesScreen;
    };
    const std::string suffix = " to receive emails, free coins, & special offers.";
    const Case cases[] = {
        {false, false, false, false, "You must log on through Facebook" + suffix, false},
        {true, false, false, false, "Please connect to the Internet to change your email opt-in settings.",
         false},
        {true, true, false, false, "Still waiting to be authenticated, please wait a moment and try again.",
         false},
        {true, true, true, true, "", true},
        {true, true, true, false, "", false},
    };
    std::vector<std::string> privacyDialogs;
    HomeScreenLinks::showPrivacyChangeRequiredDialog = [&](const std::string& privacy,
                                                           const std::string& region) {
        privacyDialogs.push_back(privacy + "|" + region);
    };
    auto* home = Open();
    for (const Case& c : cases) {
        // These lambdas refer to the current case, and all four are assigned again at the start of
        // the next turn, before the screen asks them.
        HomeScreenLinks::isSocialLinked = [&] { return c.linked; };
        HomeScreenLinks::hasInternet = [&] { return c.internet; };
        HomeScreenLinks::isAuthenticated = [&] { return c.authenticated; };
        HomeScreenLinks::privacyAllowsSocialInfoStorage = [&] { return c.allows; };
        // Cleared per case, so the push from the fourth row is not counted for the fifth.
        pushed.clear();
        home->ShowOptInToEmailsScreen();
        game.Step();
        EXPECT_EQ(TopDialogMessage(), c.dialog);
        EXPECT_EQ(!pushed.empty() && pushed[0] == "EmailOptInScreen", c.pushesScreen);
        // An open dialog is closed before the next case; otherwise TopDialogMessage would still
        // read the old text where none is expected.
        if (!c.dialog.empty()) {
            PressBack();
            game.Step();
        }
    }
    // One call over five cases: the last row alone gets as far as the privacy question and is
    // turned down. The region text is passed along in the same call.
    ASSERT_EQ(privacyDialogs.size(), 1u);
    EXPECT_EQ(privacyDialogs[0], "You must change your privacy settings to \"Personalized\"" + suffix +
                                     "|You must specify your region" + suffix);
}

// A freshly instantiated row has had no guid assigned. Pressing it must end in a message, and no
// playground may be opened for it.
TEST_F(AmoebaHomeScreenTest, ARowWithAnEmptyGuidIsRefused) {
    auto* home = Open();
    auto& object = *engine::Templates::Instantiate(EnclosureAmoebasList::RowTemplateName);
    auto* row = object.GetComponent<EnclosureAmoebasListEntry>();
    home->OnEnclosureEntryPressed(row);
    game.Step();
    EXPECT_EQ(TopDialogMessage(), "Sorry, the selected amoebas could not be loaded!");
    EXPECT_EQ(manager->GetActiveScreen<AmoebaPlayground>(Group::Normal), nullptr);
}

// The counterpart of the refused row: once a guid is set, the press replaces the home screen with
// a playground that loads this enclosure.
TEST_F(AmoebaHomeScreenTest, AnEnclosureRowOpensItsPlayground) {
    auto* home = Open();
    auto& object = *engine::Templates::Instantiate(EnclosureAmoebasList::RowTemplateName);
    auto* row = object.GetComponent<EnclosureAmoebasListEntry>();
    row->enclosureGUID = engine::Guid::NewGuid();
    row->AmoebaNames = "Ann & Bob";
    home->OnEnclosureEntryPressed(row);
    game.Step(3);
    auto* playground = manager->GetActiveScreen<AmoebaPlayground>(Group::Normal);
    ASSERT_NE(playground, nullptr);
    // The row is still read after the home screen has gone; it was instantiated on its own here
    // and not taken from the screen's list.
    EXPECT_EQ(playground->loadEnclosureGUID, row->enclosureGUID);
    EXPECT_EQ(manager->GetActiveScreen<AmoebaHomeScreen>(Group::Normal), nullptr);
}

}  // namespace
