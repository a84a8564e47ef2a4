/*
 * Starts the game's "Main" scene in a headless engine and checks which screens, dialogs, backend
 * requests, opened pages and reminders come out of it. The fixture puts recording fakes in place
 * of the notification service and the URL opener, and fixes the device readings, before any scene
 * loads. Most tests then go in two steps: LoadMain creates the managers, the test changes their
 * fields while the loader is still at work, and RunUntilLoaded lets start-up reach its decisions.
 * A value set after the second step comes too late for the first prompts. Much of the state is
 * static and shared by the whole process, so SetUp and TearDown both reset it.
 */
#include "startup/startup_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <typeinfo>

#include "activities/economy/inventory_manager.h"
#include "activities/economy/score_manager.h"
#include "activities/online/account_manager.h"
#include "activities/online/privacy_manager.h"
#include "activities/online/screens/display_name_screen.h"
#include "activities/online/screens/region_settings_screen.h"
#include "base/online_events/brick_client_manager.h"
#include "base/shell/constants/global_preferences.h"
#include "base/shell/managers/singleton_manager.h"
#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/screen_links.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/services/device/desktop_device.h"
#include "engine/services/notifications/local_notifications.h"
#include "engine/services/services.h"
#include "engine/ui/text.h"
#include "engine_test/headless_engine.h"
#include "startup/backend_link.h"
#include "startup/first_login_screen.h"
#include "startup/game_scenes.h"
#include "startup/populate_support_email.h"
#include "startup/startup_prompts.h"
#include "startup/support_screen.h"
#include "world/enclosure/amoeba_pond.h"
#include "world/playground/amoeba_home_screen.h"

namespace {

using Group = ScreenManager::ScreenGroup;

// Keeps what is scheduled and tells a launch handler about `launch` as soon as it subscribes.
class TestNotifications : public engine::LocalNotifications {
public:
    // The id is the number of pending entries after the add, so the first one gets 1, and
    // numbering starts again at 1 after CancelAll.
    int Schedule(const engine::LocalNotification& n) override {
        pending.push_back(n);
        return static_cast<int>(pending.size());
    }
    void CancelAll() override {
        ++cancels;
        pending.clear();
    }
    std::vector<engine::LocalNotification> Pending() const override { return pending; }
    std::optional<engine::LocalNotification> launchNotification() const override { return launch; }
    // The handler runs inside this call, before the id is returned, and is not kept. A launch set
    // after the game has subscribed therefore reaches nobody: a test must fill `launch` before it
    // loads the scene.
    int SubscribeLaunched(engine::ServiceEvent<const engine::LocalNotification&>::Handler handler) override {
        if (launch) handler(*launch);
        return ++subscriptions;
    }
    // The id is ignored; `subscriptions` is a plain balance of subscribes and unsubscribes.
    void UnsubscribeLaunched(int) override { --subscriptions; }
    void Update() override {}

    std::optional<engine::LocalNotification> launch;
    std::vector<engine::LocalNotification> pending;
    // Counts calls, also those that find nothing pending, so a test can tell "cancelled" from "was
    // empty anyway".
    int cancels = 0;
    int subscriptions = 0;
};

// A backend client that is ready and keeps the requests it was sent.
struct TestBackend {
    // The reply handler is stored and not called, which leaves the test to decide when the backend
    // answers, with what, or whether it answers at all.
    struct Sent {
        nlohmann::json attributes;
        BackendLink::ReplyHandler reply;
    };
    std::vector<Sent> sent;

    // The hooks are static and the last one captures this object, so it must outlive every
    // request. Tests declare it before LoadMain, so that start-up already finds a ready client.
    TestBackend() {
        BackendLink::isClientAuthenticated = [] { return true; };
        BackendLink::isClientAvailable = [] { return true; };
        BackendLink::sendEvent = [this](const std::string& name, const nlohmann::json& attributes,
                                        BackendLink::ReplyHandler reply) {
            // Any other event sent through the link fails the test, so the size of `sent` counts
            // settings requests alone.
            EXPECT_EQ(name, "GetGeneralSettings");
            sent.push_back({attributes, std::move(reply)});
        };
    }
    // Takes the hooks away with the object they point to; it runs at the end of the test body,
    // before TearDown.
    ~TestBackend() { BackendLink::Clear(); }
};

class StartupManagerTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        BrickClientManager::offline = true;    // these run the game without a backend
        engine::Preferences::ResetForTests();  // the store of this test's own data folder
        auto notifications = std::make_unique<TestNotifications>();
        // The plain pointer is taken before the move, which leaves the unique_ptr empty. The
        // services own the fake from then on, and this pointer is good for as long as they keep
        // it.
        notificationsFake = notifications.get();
        engine::Services::Get().SetNotifications(std::move(notifications));
        device = engine::Services::Get().desktopDevice();
        ASSERT_NE(device, nullptr);
        device->ForceReachabilityForTests(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        device->SetSystemMemoryForTests(2048);
        // The support mail and the support screen's status line are checked against this version.
        device->SetAppVersion("1.2.3");
        // Records the address and reports success without opening anything, so the tests can
        // compare the exact URL.
        device->SetUrlOpenerForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        // The payload is static: one left by an earlier test would change which screen this start
        // chooses.
        StartupManager::payload.reset();
        GameScenes::Register();
    }
    void TearDown() override {
        // The flag is process-wide, so other tests in the same program would stay offline without
        // this.
        BrickClientManager::offline = false;
        BackendLink::Clear();
        ScreenLinks::Clear();
        StartupManager::payload.reset();
        engine::Log::SetEnabled(true);
        engine::Preferences::ResetForTests();
    }

    // Loads "Main" and runs its first frame, so the managers exist and the loader has begun.
    void LoadMain() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
        game.Step();
        engine::Log::SetEnabled(true);  // the scene's initializer silences it
        ASSERT_NE(StartupManager::Manager(), nullptr);
        // A player who has chosen a region already; the tests of the region prompt change it.
        if (PrivacyManager* privacy = PrivacyManager::Manager())
            privacy->privacySettings.region = "North America";
    }
    // Runs frames until the loader is done and the first screen is up.
    void RunUntilLoaded() {
        // Gives up after 600 frames, so a loader that hangs fails the next line instead of
        // blocking the run. A failed ASSERT here leaves this helper only; the calling test carries
        // on.
        for (int i = 0; i < 600 && !SingletonManager::Manager()->hasFullyLoaded(); ++i) game.Step();
        ASSERT_TRUE(SingletonManager::Manager()->hasFullyLoaded());
        game.Step(2);
    }
    std::vector<const std::type_info*> Stack() {
        std::vector<const std::type_info*> types;
        // typeid on the dereferenced screen gives its real class, not ScreenBase, so a subclass of
        // an expected screen does not match. The expected lists run from the back of the stack to
        // the front.
        for (ScreenBase* screen : ScreenManager::Manager()->GetAllActiveScreens(Group::Normal))
            types.push_back(&typeid(*screen));
        return types;
    }
    DialogBox* TopDialog() {
        // Null means that no dialog is in front: either there is no current screen or it is of
        // another kind. Tests use this also to check that a dialog has closed.
        return dynamic_cast<DialogBox*>(ScreenManager::Manager()->GetCurrentScreen(Group::Normal));
    }

    // Not owned; see SetUp.
    TestNotifications* notificationsFake = nullptr;
    engine::DesktopDevice* device = nullptr;
    std::vector<std::string> opened;
};

// SetUp emptied the preferences, so the first login does not count as shown and its screen comes
// on top of the pond.
TEST_F(StartupManagerTest, NewPlayerWithoutEnclosureSeesHomePondAndFirstLogin) {
    engine::Preferences::SetString(GlobalPreferences::ErrorDownloadingData, "");
    LoadMain();
    RunUntilLoaded();
    EXPECT_EQ(Stack(), (std::vector<const std::type_info*>{&typeid(AmoebaHomeScreen), &typeid(AmoebaPond),
                                                           &typeid(FirstLoginScreen)}));
}

TEST_F(StartupManagerTest, NameRegionAndFirstLoginAreStackedWithTheLoginInFront) {
    LoadMain();
    AccountManager::Manager()->userId = "u-1";  // an account without a display name
    // Replaces the valid region that LoadMain filled in. It has to happen before loading ends,
    // because the prompts are chosen then.
    PrivacyManager::Manager()->privacySettings.region = "Atlantis";
    AccountManager::Manager()->NumberOfUniqueDayLaunches = 3;  // rate-app would be due, but prompts showed
    RunUntilLoaded();
    EXPECT_EQ(Stack(), (std::vector<const std::type_info*>{
                           &typeid(AmoebaHomeScreen), &typeid(AmoebaPond), &typeid(DisplayNameScreen),
                           &typeid(RegionSettingsScreen), &typeid(FirstLoginScreen)}));
    auto* name = ScreenManager::Manager()->GetActiveScreen<DisplayNameScreen>(Group::Normal);
    ASSERT_NE(name, nullptr);
    // Both forced prompts refuse the back button, so the player cannot skip them that way.
    EXPECT_FALSE(name->allowBackButton());
    EXPECT_TRUE(name->overrideEmailOptIn);
    auto* region = ScreenManager::Manager()->GetActiveScreen<RegionSettingsScreen>(Group::Normal);
    ASSERT_NE(region, nullptr);
    EXPECT_FALSE(region->allowBackButton());
    EXPECT_FALSE(region->showPendingUpdateIfNotConnected);
    // Still -1: the rate prompt was not shown and its day was not used up, even though three
    // launch days were reached.
    EXPECT_EQ(AccountManager::Manager()->LastRateAppUniqueDay, -1);
}

TEST_F(StartupManagerTest, DownloadErrorNoticeShowsOnceAndThePreferenceIsCleared) {
    // Keeps the first-login screen away, which would otherwise stand in front of the dialog that
    // TopDialog looks for.
    engine::Preferences::SetInt(GlobalPreferences::HasShownFirstLogin, 1);
    engine::Preferences::SetString(GlobalPreferences::ErrorDownloadingData, "u-9");
    LoadMain();
    RunUntilLoaded();
    DialogBox* dialog = TopDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->messageText->text(), StartupPrompts::downloadErrorText);
    EXPECT_EQ(engine::Preferences::GetString(GlobalPreferences::ErrorDownloadingData, "x"), "");
}

TEST_F(StartupManagerTest, LinkedAccountClearsDownloadErrorWithoutNoticeAndSkipsFirstLogin) {
    engine::Preferences::SetString(GlobalPreferences::ErrorDownloadingData, "u-9");
    LoadMain();
    // Set between the two steps, so the prompts see a linked account. That account gets neither
    // the notice nor the login screen, yet both preferences end up as if they had been dealt with.
    AccountManager::Manager()->loginType = LoginType::Facebook;
    RunUntilLoaded();
    EXPECT_EQ(Stack(), (std::vector<const std::type_info*>{&typeid(AmoebaHomeScreen), &typeid(AmoebaPond)}));
    EXPECT_EQ(engine::Preferences::GetString(GlobalPreferences::ErrorDownloadingData, "x"), "");
    EXPECT_EQ(engine::Preferences::GetInt(GlobalPreferences::HasShownFirstLogin, 0), 1);
}

TEST_F(StartupManagerTest, RateAppPromptOnTheThirdLaunchDayOpensTheStorePage) {
    engine::Preferences::SetInt(GlobalPreferences::HasShownFirstLogin, 1);
    LoadMain();
    AccountManager::Manager()->NumberOfUniqueDayLaunches = 3;
    RunUntilLoaded();
    DialogBox* dialog = TopDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->messageText->text(), StartupPrompts::rateAppText);
    EXPECT_EQ(dialog->buttonYesText(), "Rate Now");
    EXPECT_EQ(dialog->buttonCancelText(), "Later");
    // The day is recorded when the prompt appears, before any button is pressed, so merely showing
    // it counts.
    EXPECT_EQ(AccountManager::Manager()->LastRateAppUniqueDay, 3);

    // The press is followed by two frames, so that the dialog has left the stack when TopDialog is
    // asked again.
    dialog->buttonYes->Press();
    game.Step(2);
    EXPECT_TRUE(AccountManager::Manager()->DoNotAskRateApp);
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://play.google.com/store/apps/details?id=org.zindelo.game"}));
    EXPECT_EQ(TopDialog(), nullptr);
}

TEST_F(StartupManagerTest, NoThanksOnTheRatePromptEndsItForGoodWithoutTheStorePage) {
    engine::Preferences::SetInt(GlobalPreferences::HasShownFirstLogin, 1);
    LoadMain();
    AccountManager::Manager()->NumberOfUniqueDayLaunches = 3;
    RunUntilLoaded();
    DialogBox* dialog = TopDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->buttonContainer.get(), nullptr);
    engine::ui::Button* noThanks = nullptr;
    // This button is looked up by its label among the container's children, because the label is
    // what tells it from the others there.
    for (auto* button :
         dialog->buttonContainer->gameObject().GetComponentsInChildren<engine::ui::Button>(true))
        if (DialogBox::LabelOf(button) == "No Thanks") noThanks = button;
    ASSERT_NE(noThanks, nullptr);
    // Still false here, which proves that the press below sets the flag and not the showing of the
    // prompt.
    EXPECT_FALSE(AccountManager::Manager()->DoNotAskRateApp);

    noThanks->Press();
    game.Step(2);

    EXPECT_TRUE(AccountManager::Manager()->DoNotAskRateApp);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(TopDialog(), nullptr);
}

TEST_F(StartupManagerTest, StorePageIdentifierIsEscapedAndOnlyWebPagesOpen) {
    LoadMain();
    StartupManager* startup = StartupManager::Manager();
    // The identifier goes into a query string, where a bare & would begin a new parameter: "a&b c"
    // becomes "a%26b%20c".
    EXPECT_TRUE(startup->LaunchAppStorePage("", "a&b c"));
    EXPECT_EQ(opened.back(), "https://play.google.com/store/apps/details?id=a%26b%20c");
    // With a file address in the template the launch is refused before the opener is reached, so
    // `opened` keeps its one entry from above.
    startup->appStorePageTemplate = "file:///tmp/{0}";
    EXPECT_FALSE(startup->LaunchAppStorePage("", "x"));
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(StartupManagerTest, LaunchPayloadFromTheNotificationServiceIsRead) {
    engine::LocalNotification launch;
    launch.userInfo["data"] = "screen=pond";
    // Must come before LoadMain: the fake passes the launch on at the moment the game subscribes.
    notificationsFake->launch = launch;
    LoadMain();
    RunUntilLoaded();
    EXPECT_EQ(StartupManager::Manager()->firstScreen(), "pond");
}

TEST_F(StartupManagerTest, APayloadNamingAnOwnedEnclosureAsksForItsPlayground) {
    // The enclosure the reminder names is one the player owns (its inventory record is stored and
    // read as at start-up); another GUID is not.
    LoadMain();
    RunUntilLoaded();
    const engine::Guid owned = engine::Guid::NewGuid();
    ASSERT_TRUE(AmoebaFile::SaveOwnedInstance(
        SingleOwnedItemInstance(engine::DateTime::UtcNow(), 0, owned, "enclosure_basic"), UploadPriority::Low,
        false));
    // The save may still be pending; it is flushed so that the inventory load on the next line
    // finds the record on disk.
    AmoebaFile::FlushPendingSaves();
    InventoryManager::Manager()->LoadFullInventoryFromDisk();
    ASSERT_EQ(InventoryManager::Manager()->GetNumberOfOwnedItemsBySKU("enclosure_basic"), 1);
    StartupManager& startup = *StartupManager::Manager();
    struct Case {
        engine::Guid named;
        bool playground;
    };
    // The second round replaces the payload of the first, on the same manager. Owned GUID: the
    // fact is true and the first screen is the playground. Fresh GUID: the fact is false and
    // another screen is chosen, though the payload still asks for the playground.
    for (const Case& c : {Case{owned, true}, Case{engine::Guid::NewGuid(), false}}) {
        SCOPED_TRACE(c.playground ? "owned" : "not owned");
        startup.ProcessNotificationPayloadString("screen=playground;enclosure=" + c.named.ToString());
        StartupFacts facts = startup.GatherStartupFacts();
        EXPECT_EQ(facts.ownsFirstEnclosure, c.playground);
        EXPECT_EQ(StartupPrompts::Decide(facts).firstScreen == StartupPrompts::FirstScreen::Playground,
                  c.playground);
    }
}

TEST_F(StartupManagerTest, GeneralSettingsRetryWaitsTenSecondsAndEndsOnAGoodReply) {
    TestBackend backend;
    LoadMain();
    // Set before loading ends, since the request sent during start-up carries the value.
    ScoreManager::Manager()->playgroundCoinsVersion = 4;
    RunUntilLoaded();
    ASSERT_EQ(backend.sent.size(), 1u);
    EXPECT_EQ(backend.sent[0].attributes["playgroundCoinsVersion"], 4);
    EXPECT_EQ(backend.sent[0].attributes.size(), 5u);
    EXPECT_TRUE(StartupManager::Manager()->isRetrievingGeneralSettings());

    BackendEventResponse failed;
    failed.HasErrors = true;
    failed.Errors = {{"error", "timeout"}};
    engine::LogCapture log;
    backend.sent[0].reply(failed);
    EXPECT_TRUE(log.Contains("Could not retrieve general settings: {\"error\":\"timeout\"}"));
    // The wait counts from the failed reply: at 9.5 seconds there is still one request, at 10.5
    // there are two.
    game.Advance(9.5);
    EXPECT_EQ(backend.sent.size(), 1u);  // not re-sent every frame
    game.Advance(1.0);
    // ASSERT rather than EXPECT, because the code below indexes the second request.
    ASSERT_EQ(backend.sent.size(), 2u);

    // A default-built response counts as a good one. It ends the cycle: 30 seconds, three times
    // the retry wait, bring no third request.
    backend.sent[1].reply(BackendEventResponse{});
    game.Advance(30.0, 0.1f);
    EXPECT_TRUE(StartupManager::Manager()->hasRetrievedGeneralSettings());
    EXPECT_EQ(backend.sent.size(), 2u);
}

TEST_F(StartupManagerTest, GeneralSettingsReplyThatNeverComesIsRetriedAfterSixtySeconds) {
    TestBackend backend;
    LoadMain();
    RunUntilLoaded();
    ASSERT_EQ(backend.sent.size(), 1u);
    // The reply is held back, so the ten-second wait after a failure does not apply. At 59 seconds
    // there is one request, at 60.5 the unanswered one is given up and sent anew.
    game.Advance(59.0, 0.1f);
    EXPECT_EQ(backend.sent.size(), 1u);
    game.Advance(1.5);
    EXPECT_EQ(backend.sent.size(), 2u);
}

TEST_F(StartupManagerTest, NoBackendMeansNoRequest) {
    LoadMain();
    RunUntilLoaded();
    // Longer than the ten-second retry wait, so a retry loop running without a backend would have
    // had time to show itself.
    game.Advance(15.0, 0.1f);
    EXPECT_FALSE(StartupManager::Manager()->isRetrievingGeneralSettings());
    EXPECT_FALSE(StartupManager::Manager()->hasRetrievedGeneralSettings());
}

TEST_F(StartupManagerTest, RescheduleWithoutEnclosuresCancelsEveryReminder) {
    LoadMain();
    // Puts one reminder in by hand, so that the empty list at the end is the work of the
    // reschedule. The GUID passed next is new and belongs to no enclosure.
    notificationsFake->Schedule(engine::LocalNotification{});
    StartupManager::Manager()->ScheduleAllNotifications(engine::Guid::NewGuid());
    EXPECT_EQ(notificationsFake->cancels, 1);
    EXPECT_TRUE(notificationsFake->pending.empty());
}

TEST_F(StartupManagerTest, SupportMailOpensAnEscapedMailtoAddress) {
    LoadMain();
    // The space is there to test the escaping: "UserId: u 7" must appear in the body as
    // "UserId%3A%20u%207".
    AccountManager::Manager()->userId = "u 7";
    StartupManager::Manager()->LaunchSupportEmail(false);
    ASSERT_EQ(opened.size(), 1u);
    // rfind with position 0 can match at the very start only, so this is a "begins with" check;
    // the body after it is left open.
    EXPECT_EQ(opened[0].rfind("mailto:support%40zindelo.example?subject=Zindelo%20Support&body=", 0), 0u)
        << opened[0];
    EXPECT_NE(opened[0].find("UserId%3A%20u%207"), std::string::npos);
    EXPECT_NE(opened[0].find("Version%3A%201.2.3"), std::string::npos);
}

TEST_F(StartupManagerTest, SupportScreenShowsUserIdAndStatusLine) {
    LoadMain();
    AccountManager::Manager()->userId = "u-7";
    RunUntilLoaded();
    auto* support = ScreenManager::Manager()->CreateActiveScreen<SupportScreen>(Group::Normal, true);
    ASSERT_NE(support, nullptr);
    game.Step(2);
    EXPECT_EQ(support->userIDText->text(), "User ID: u-7");
    // The line begins with the version that SetUp gave the device.
    EXPECT_EQ(support->versionText->text(), "1.2.3-0-0-0-1-0-0");
    support->okButton->Press();
    game.Step(2);
    EXPECT_EQ(ScreenManager::Manager()->GetActiveScreen<SupportScreen>(Group::Normal), nullptr);
}

TEST_F(StartupManagerTest, IntroSettingIsStoredInvertedAndSaved) {
    LoadMain();
    StartupManager* startup = StartupManager::Manager();
    EXPECT_TRUE(startup->ShowIntroOnStartup());
    startup->SetShowIntroOnStartup(false);
    // Reads the preferences back from their store, so the value is there only if the setter saved
    // it. "Show the intro: false" is kept as "always skip: 1".
    engine::Preferences::Reload();
    EXPECT_EQ(engine::Preferences::GetInt(GlobalPreferences::AlwaysSkipIntro, 0), 1);
}

TEST_F(StartupManagerTest, FirstLoginLaterMarksItDoneAndCloses) {
    LoadMain();
    RunUntilLoaded();
    auto* login = ScreenManager::Manager()->GetActiveScreen<FirstLoginScreen>(Group::Normal);
    ASSERT_NE(login, nullptr);
    // The preference is written by this button, so a player who postpones the login is not asked
    // again at the next start.
    login->laterButton->Press();
    game.Step(2);
    EXPECT_EQ(engine::Preferences::GetInt(GlobalPreferences::HasShownFirstLogin, 0), 1);
    EXPECT_EQ(ScreenManager::Manager()->GetActiveScreen<FirstLoginScreen>(Group::Normal), nullptr);
}

TEST_F(StartupManagerTest, MainSceneCreatesEveryManagerTemplateInOrder) {
    LoadMain();
    const auto& names = GameScenes::ManagerTemplateNames();
    for (const std::string& name : names) EXPECT_TRUE(engine::Templates::Has(name)) << name;
    auto account = std::find(names.begin(), names.end(), "AccountManager");
    auto startup = std::find(names.begin(), names.end(), StartupManager::TemplateName);
    // Start-up uses the account, so its template must come earlier. std::find gives end() for a
    // missing name, which could pass this comparison for StartupManager; the check of names[23]
    // below covers that.
    EXPECT_LT(account, startup);
    // Each template is named after its manager's class.
    ASSERT_EQ(names.size(), 24u);
    EXPECT_EQ(names[0], "AssetManager");
    EXPECT_EQ(names[1], "ScreenManager");
    EXPECT_EQ(names[15], "EnclosureManager");
    EXPECT_EQ(names[23], "StartupManager");
    RunUntilLoaded();
    const auto& singletons = SingletonManager::Manager()->singletons;
    EXPECT_EQ(singletons.size(), names.size());
    for (const auto& manager : singletons) EXPECT_NE(manager.get(), nullptr);
    // The loader's complaints are written while the scene's initializer has the log off, so the
    // conditions themselves are checked: each template made exactly its own manager, none twice.
    ASSERT_EQ(singletons.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        // typeid on a dereferenced null pointer throws; a null entry has already been reported by
        // the loop above.
        if (SingletonBehaviour* manager = singletons[i].get()) {
            EXPECT_EQ(SingletonBehaviour::ClassName(typeid(*manager)), names[i]);
        }
    }
    // The managers and the loader itself, and no second copy of any of them.
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<SingletonBehaviour>(true).size(), names.size() + 1);
}

TEST_F(StartupManagerTest, PopulateSupportEmailShowsTheAddressAndFollowsIt) {
    LoadMain();
    engine::GameObject& label = engine::GameObject::Create("Support address");
    // Inactive while it is put together, so that `format` is set before the component first
    // becomes active and fills in the text.
    label.SetActive(false);
    auto& text = label.AddComponent<engine::ui::Text>();
    auto& populate = label.AddComponent<PopulateSupportEmail>();
    populate.format = "Write to {0}";
    label.SetActive(true);
    EXPECT_EQ(text.text(), "Write to support@zindelo.example");
    StartupManager::Manager()->supportEmail = "help@zindelo.example";
    // One frame is enough for the label to pick up the changed address; nothing tells it about the
    // change.
    game.Step();
    EXPECT_EQ(text.text(), "Write to help@zindelo.example");
}

}  // namespace
