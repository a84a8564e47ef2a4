// Data folders for whole runs of the game, written by playing the game itself once: the first
// start with the prompts answered (a display name, the region, the privacy type), then one
// enclosure of two amoebas; and the starts that meet the region and the privacy prompts. Each test
// starts the game again on its folder and checks what the player sees first.
//
// With ZINDELO_SCENARIO_DIR set, a test writes its folder there (under the scenario's name) and
// leaves it, for a headless run of the program:
//   ZINDELO_SCENARIO_DIR=S startup_tests --gtest_filter='StartScenarios.*'
//   zindelo --headless --frames 300 --data-dir S/home --screenshot home.png

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "activities/online/account_manager.h"
#include "activities/online/facebook_button.h"
#include "activities/online/friends/babysitting.h"
#include "activities/online/friends/friends_list.h"
#include "activities/online/privacy_manager.h"
#include "activities/online/screens/display_name_screen.h"
#include "activities/online/screens/privacy_settings_screen.h"
#include "activities/online/screens/region_settings_screen.h"
#include "backend/backend_service.h"
#include "backend/crypto.h"
#include "base/online_events/brick_client_manager.h"
#include "base/records/amoeba_group_values.h"
#include "base/records/enclosure_meta_data.h"
#include "base/records/genetics_values.h"
#include "base/records/traits_values.h"
#include "base/shell/constants/global_preferences.h"
#include "base/shell/managers/singleton_manager.h"
#include "base/shell/screens/progress_dialog_box.h"
#include "base/shell/screens/screen_manager.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/backend_serializer.h"
#include "base/ui/input/extended_button.h"
#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene.h"
#include "engine/input/screen.h"
#include "engine/services/notifications/desktop_notifications.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"
#include "startup/game_scenes.h"
#include "startup/launch_payload.h"
#include "startup/reminder_notifications.h"
#include "startup/startup_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/screens/egg_details_screen.h"
#include "world/amoeba/life/screens/enclosure_amoebas_list.h"
#include "world/care/egg_item.h"
#include "world/care/egg_nest_item.h"
#include "world/enclosure/amoeba_pond.h"
#include "world/playground/amoeba_home_screen.h"
#include "world/playground/amoeba_playground.h"

namespace {

using Group = ScreenManager::ScreenGroup;

const std::string kFriendsKey = "the friends scenario's own key";
const std::string kFriendsIdentities =
    R"({"loginAs": "10001", "signingKey": "the friends scenario's own key",
        "identities": [{"id": "10001", "name": "Ann Example", "friends": ["10002"]},
                       {"id": "10002", "name": "Bob Example", "friends": ["10001"]}]})";

class StartScenarios : public engine_test::EngineTest {
protected:
    void SetUp() override {
        // The folders are for later runs of the program, which read the device's own clock: the
        // dates written here (birth dates, last visits) are on that clock too.
        engine::DateTime::ResetDeviceClock();
        engine::Preferences::ResetForTests();
        engine::Screen::SetResolution(1280, 720);
        GameScenes::Register();
    }
    void TearDown() override {
        // The game names its physics layers before it makes amoebas and items, so no scenario
        // logs a missing or out-of-range layer.
        for (const engine::LogCapture::Entry& entry : log.entries())
            EXPECT_FALSE(entry.level == engine::LogLevel::Error &&
                         entry.message.find(" layer") != std::string::npos)
                << entry.message;
        // The game's start turns its log off; the tests after this one read theirs.
        engine::Log::SetEnabled(true);
        engine::Preferences::ResetForTests();
        engine::Screen::Reset();
    }
    engine::LogCapture log;
    // The scenario's folder: under ZINDELO_SCENARIO_DIR when set, else in the test's own folder.
    void UseFolder(const std::string& scenario) {
        const char* kept = std::getenv("ZINDELO_SCENARIO_DIR");
        std::string folder = kept && *kept ? engine::Files::Combine(kept, scenario)
                                           : engine::Files::Combine(game.dataFolder().path(), scenario);
        engine::Files::DeleteDirectory(folder, true);
        ASSERT_TRUE(engine::Files::CreateDirectory(folder));
        engine::Files::SetDataFolder(folder);
        engine::Preferences::ResetForTests();
    }
    bool StepUntil(const std::function<bool()>& done, int frames = 1200) {
        for (int i = 0; i < frames && !done(); ++i) game.Step();
        return done();
    }
    // The first start: "Main" loaded, the managers loaded and the device account logged in.
    void FirstStart() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
        ASSERT_TRUE(StepUntil(
            [] { return SingletonManager::Manager() && SingletonManager::Manager()->hasFullyLoaded(); }));
        ASSERT_TRUE(StepUntil([] {
            AccountManager* account = AccountManager::Manager();
            return account && account->isAuthenticated() && !account->isAuthenticating;
        }));
        // The opening sequence was seen; later starts go straight to the game.
        if (StartupManager* startup = StartupManager::Manager()) startup->SetShowIntroOnStartup(false);
        // The name goes to the backend too, which gives it back at the next log-in.
        AccountManager::Manager()->SetDisplayName("Ann Example", true);
        AccountManager::Manager()->SetShouldAskForDisplayName(false);
        game.Step(120);
        engine::Preferences::SetInt(GlobalPreferences::HasShownFirstLogin, 1);
    }
    // Leaves the run as quitting does: pending saves written, preferences saved.
    void Quit() {
        AmoebaFile::FlushPendingSaves();
        engine::Preferences::Save();
    }
    // A later start of the program, from its opening scene.
    ScreenBase* StartAgain(int frames = 300) {
        engine::Preferences::Reload();
        EXPECT_TRUE(engine::SceneManager::LoadScene("OpeningSequence"));
        game.Step(frames);
        ScreenManager* screens = ScreenManager::Manager();
        return screens ? screens->GetCurrentScreen(Group::Normal) : nullptr;
    }
    // One enclosure of two amoebas, stored as the game stores them.
    void StoreEnclosureOfTwo() {
        AmoebaGroupValues group;
        group.groupGUID = engine::Guid::NewGuid();
        group.creationDate = engine::DateTime::Now();
        const struct {
            const char* name;
            engine::Color colour;
            int daysOld;
        } amoebas[] = {{"Ann", engine::Color(0.95f, 0.55f, 0.2f, 1), 3},
                       {"Bob", engine::Color(0.3f, 0.6f, 0.95f, 1), 5}};
        for (const auto& a : amoebas) {
            TraitsValues traits;
            traits.name = a.name;
            traits.dateOfBirth = engine::DateTime::Now() - engine::TimeSpan::FromDays(a.daysOld);
            GeneticsValues genetics;
            genetics.bodyColor = Float4{a.colour.r, a.colour.g, a.colour.b, a.colour.a};
            AmoebaFile::AmoebaRecords records;
            records.guid = engine::Guid::NewGuid();
            records.traits = &traits;
            records.genetics = &genetics;
            ASSERT_TRUE(AmoebaFile::SaveAmoebaTraits(records, UploadPriority::Low));
            ASSERT_TRUE(AmoebaFile::SaveAmoebaGenetics(records, UploadPriority::Low));
            group.amoebaGUIDs.push_back(records.guid);
        }
        ASSERT_TRUE(AmoebaFile::SaveAmoebaGroup(group, UploadPriority::Low));
        EnclosureMetaData meta;
        meta.setEnclosureGUID(engine::Guid::NewGuid());
        meta.creationDate = engine::DateTime::Now();
        meta.lastActiveDate = engine::DateTime::Now() - engine::TimeSpan::FromHours(5);
        meta.amoebaGroupGUID = group.groupGUID;
        ASSERT_TRUE(AmoebaFile::SaveEnclosureMetaData(meta, false, UploadPriority::Low));
        // The player owns it: its owned-item record, as buying or the pond makes one.
        ASSERT_TRUE(AmoebaFile::SaveOwnedInstance(
            SingleOwnedItemInstance(engine::DateTime::Now(), 0, meta.enclosureGUID(), "enclosure_basic"),
            UploadPriority::Low, false));
    }
};

TEST_F(StartScenarios, HomeWithOneEnclosureOfTwoAmoebas) {
    UseFolder("home");
    FirstStart();
    PrivacyManager* privacy = PrivacyManager::Manager();
    ASSERT_NE(privacy, nullptr);
    EXPECT_FALSE(privacy->SetRegion("North America"));
    StoreEnclosureOfTwo();
    Quit();

    ScreenBase* front = StartAgain();
    auto* home = dynamic_cast<AmoebaHomeScreen*>(front);
    ASSERT_NE(home, nullptr) << "in front: " << (front ? front->gameObject().name() : "nothing");
    EXPECT_EQ(home->currentPanel, AmoebaHomeScreen::Panels::AmoebasList);
    const auto rows = home->amoebasList->Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->AmoebaNames, "Ann & Bob");
    EXPECT_EQ(rows[0]->uiEntries[0].name->text(), "Ann");
    EXPECT_EQ(rows[0]->uiEntries[1].name->text(), "Bob");
    EXPECT_EQ(rows[0]->uiEntries[0].age->text(), "3 days old");
    EXPECT_EQ(rows[0]->uiEntries[1].age->text(), "5 days old");
    EXPECT_EQ(rows[0]->noticeText->text().rfind("Last visited ", 0), 0u);

    // The online panels are the real lists, and the Facebook button sits where the hint points.
    EXPECT_NE(home->friendsList->gameObject().GetComponent<FriendsList>(), nullptr);
    EXPECT_NE(home->friendAmoebasList->gameObject().GetComponent<FriendAmoebasList>(), nullptr);
    EXPECT_NE(home->babysitEnclosureList->gameObject().GetComponent<EnclosureForBabysittingList>(), nullptr);
    EXPECT_NE(home->logOnToFacebookButton->gameObject().GetComponent<FacebookButton>(), nullptr);
    // The friends list tells why it still loads.
    auto* friends = home->friendsList->gameObject().GetComponent<FriendsList>();
    ASSERT_NE(friends->loadingFriendsUI.get(), nullptr);
    EXPECT_NE(friends->loadingFriendsUI->GetComponent<LoadingFromInternetPanel>(), nullptr);

    // The settings entries show what they set.
    home->ShowPanel(AmoebaHomeScreen::Panels::SettingsList, true);
    game.Step(2);
    auto valueOf = [&](const char* entry, const char* label = "Value") {
        engine::Transform* at = home->settingsPanel->transform().Find(std::string(entry) + "/" + label);
        auto* text = at ? at->gameObject().GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->text() : std::string("(none)");
    };
    EXPECT_EQ(valueOf("Display Name"), "Ann Example");
    EXPECT_EQ(valueOf("Emails"), "No");
    EXPECT_EQ(valueOf("Privacy Settings", "Value/Category"), "Region:");
    EXPECT_EQ(valueOf("Privacy Settings", "Value/Description"), "North America");
    Quit();
}

// A friend who plays, on the same backend as the game (the in-process one over the folder's
// store): Bob logs in with his social identity and keeps an enclosure of two amoebas, Zed and Yo.
void MakeTheFriendWhoPlays(const std::string& folder) {
    backend::BackendSettings settings;
    std::string error;
    ASSERT_TRUE(
        settings.LoadSocialIdentities(engine::Files::Combine(folder, "social_identities.json"), error))
        << error;
    auto service = backend::BackendService::Open(
        engine::Files::Combine(folder, BrickClientManager::inProcessDatabaseFile), std::move(settings),
        error);
    ASSERT_TRUE(service) << error;
    const std::string text = "zt1." + backend::ToHex("10002") + ".99999999999.0b0b";
    const std::string token = text + "." + backend::HmacSha256Hex(kFriendsKey, text);
    nlohmann::json login =
        service->Handle("/v1/auth/social", "", nlohmann::json{{"accessToken", token}}.dump()).body;
    const std::string session = login.value("authToken", "");
    ASSERT_FALSE(session.empty()) << login.dump();
    AmoebaGroupValues group;
    group.groupGUID = engine::Guid::NewGuid();
    nlohmann::json records = nlohmann::json::array();
    for (const char* name : {"Zed", "Yo"}) {
        TraitsValues traits;
        traits.name = name;
        traits.dateOfBirth = engine::DateTime::Now() - engine::TimeSpan::FromDays(2);
        const engine::Guid amoeba = engine::Guid::NewGuid();
        group.amoebaGUIDs.push_back(amoeba);
        records.push_back({{"directory", "amoebas"},
                           {"guid", amoeba.ToString()},
                           {"file", "traits"},
                           {"data", BackendSerializer::ObjectToBackendData(traits)}});
    }
    records.push_back({{"directory", "groups"},
                       {"guid", group.groupGUID.ToString()},
                       {"file", "group"},
                       {"data", BackendSerializer::ObjectToBackendData(group)}});
    nlohmann::json upload = {
        {"eventKey", "UploadAndDeleteGameData"}, {"dataIsGrouped", 1}, {"data", {{"groupEntries", records}}}};
    nlohmann::json answer = service->Handle("/v1/event", session, upload.dump()).body;
    ASSERT_TRUE(answer.contains("scriptData")) << answer.dump();
}

TEST_F(StartScenarios, TheFriendsListsLeadToTheBabysittingChoice) {
    UseFolder("friends");
    const std::string folder = engine::Files::DataFolder();
    ASSERT_TRUE(engine::Files::WriteAllText(engine::Files::Combine(folder, "social_identities.json"),
                                            kFriendsIdentities));
    FirstStart();
    EXPECT_FALSE(PrivacyManager::Manager()->SetRegion("North America"));
    // Two enclosures, so the babysitting asks which one.
    StoreEnclosureOfTwo();
    StoreEnclosureOfTwo();
    MakeTheFriendWhoPlays(folder);
    if (HasFatalFailure()) return;
    // Ann links her game to her social identity, whose friend Bob plays: the game restarts on the
    // new account, which asks once for its name.
    ASSERT_TRUE(AccountManager::Manager()->RequestFacebookLogin());
    ASSERT_TRUE(StepUntil([] {
        AccountManager* account = AccountManager::Manager();
        return account && account->IsSocialLinked() && account->isAuthenticated() &&
               !account->isAuthenticating;
    }));
    ScreenManager* screens = ScreenManager::Manager();
    ASSERT_TRUE(
        StepUntil([&] { return screens->GetActiveScreen<AmoebaHomeScreen>(Group::Normal) != nullptr; }));
    game.Step(10);
    for (int i = 0; i < 3 && !dynamic_cast<AmoebaHomeScreen*>(screens->GetCurrentScreen(Group::Normal));
         ++i) {
        screens->GetCurrentScreen(Group::Normal)->PopScreen(nullptr, false);
        game.Step(2);
    }
    Quit();
    auto* home = dynamic_cast<AmoebaHomeScreen*>(StartAgain());
    ASSERT_NE(home, nullptr);
    home->ShowPanel(AmoebaHomeScreen::Panels::FriendsList, true);

    // The friends list shows Bob from the backend; his row opens his amoebas.
    auto* friends = home->friendsList->gameObject().GetComponent<FriendsList>();
    ASSERT_TRUE(StepUntil([&] { return friends->rows().size() == 1; }));
    FriendListEntry* bob = friends->rows().front();
    EXPECT_EQ(bob->player.displayName, "Bob Example");
    bob->mainButton->onClick.Invoke();
    EXPECT_EQ(home->currentPanel, AmoebaHomeScreen::Panels::FriendAmoebasList);
    auto* amoebas = home->friendAmoebasList->gameObject().GetComponent<FriendAmoebasList>();
    EXPECT_EQ(amoebas->requestedFriendId(), bob->player.id);

    // Bob's enclosure: the choice of enclosure shows, naming both amoebas.
    ASSERT_TRUE(StepUntil([&] { return amoebas->rows().size() == 1; }));
    amoebas->rows().front()->mainButton->onClick.Invoke();
    EXPECT_EQ(home->currentPanel, AmoebaHomeScreen::Panels::BabysitEnclosuresList);
    auto* where = home->babysitEnclosureList->gameObject().GetComponent<EnclosureForBabysittingList>();
    ASSERT_NE(where->instructionsText.get(), nullptr);
    EXPECT_NE(where->instructionsText->text().find("Zed"), std::string::npos);
    EXPECT_NE(where->instructionsText->text().find("Yo"), std::string::npos);

    // The settings panel's entries call their handlers.
    home->ShowPanel(AmoebaHomeScreen::Panels::SettingsList, true);
    engine::Transform* privacyEntry = home->settingsPanel->transform().Find("Privacy Settings");
    ASSERT_NE(privacyEntry, nullptr);
    privacyEntry->gameObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
    game.Step(2);
    EXPECT_NE(dynamic_cast<RegionSettingsScreen*>(ScreenManager::Manager()->GetCurrentScreen(Group::Normal)),
              nullptr);
    Quit();
}

TEST_F(StartScenarios, AStartWithoutARegionAsksForIt) {
    UseFolder("region");
    FirstStart();
    Quit();
    ScreenBase* front = StartAgain();
    EXPECT_NE(dynamic_cast<RegionSettingsScreen*>(front), nullptr)
        << "in front: " << (front ? front->gameObject().name() : "nothing");
    Quit();
}

TEST_F(StartScenarios, AStartInEuropeWithoutAPrivacyTypeAsksForIt) {
    UseFolder("privacy");
    FirstStart();
    ASSERT_TRUE(PrivacyManager::Manager()->SetRegion("Europe"));
    Quit();
    ScreenBase* front = StartAgain();
    EXPECT_NE(dynamic_cast<PrivacySettingsScreen*>(front), nullptr)
        << "in front: " << (front ? front->gameObject().name() : "nothing");
    Quit();
}

TEST_F(StartScenarios, TheEggNestOpensTheEggScreens) {
    UseFolder("eggs");
    FirstStart();
    ScreenManager* screens = ScreenManager::Manager();
    auto& eggObject = engine::GameObject::Create("Egg");
    eggObject.SetActive(false);
    auto& egg = eggObject.AddComponent<EggItem>();
    egg.progress = 0.6;
    ASSERT_TRUE(EggNestItem::showEggDetails);
    EggNestItem::showEggDetails(&egg);
    auto* eggScreen = dynamic_cast<EggDetailsScreen*>(screens->GetCurrentScreen(Group::Normal));
    ASSERT_NE(eggScreen, nullptr);
    EXPECT_EQ(eggScreen->eggItem, &egg.detailsSource());
    EXPECT_DOUBLE_EQ(eggScreen->EggProgress(), 0.6);
    eggScreen->CloseScreen();
    game.Step(2);

    // While babysitting the screen opens without an egg.
    EggNestItem::showEggDetails(nullptr);
    eggScreen = dynamic_cast<EggDetailsScreen*>(screens->GetCurrentScreen(Group::Normal));
    ASSERT_NE(eggScreen, nullptr);
    EXPECT_EQ(eggScreen->eggItem, nullptr);
    eggScreen->CloseScreen();
    game.Step(2);

    // Without an egg the nest shows the laying screen; a missing amoeba leaves its panel off.
    ASSERT_TRUE(EggNestItem::showLayEggDetails);
    EggNestItem::showLayEggDetails(nullptr, nullptr);
    auto* layScreen = dynamic_cast<LayEggDetailsScreen*>(screens->GetCurrentScreen(Group::Normal));
    ASSERT_NE(layScreen, nullptr);
    EXPECT_FALSE(layScreen->leftPanel->gameObject().activeSelf());
    EXPECT_FALSE(layScreen->rightPanel->gameObject().activeSelf());
    engine::DestroyImmediate(eggObject);
    Quit();
}

// The first pond of a new player, as the pond's own steps take it: two babies into the vials,
// their names kept, the free enclosure; then the game started again with that enclosure's
// reminder payload shows the same enclosure with the same two amoebas.
TEST_F(StartScenarios, TheLaunchPayloadOfTheFirstEnclosureOpensItAsItWasLeft) {
    UseFolder("first_enclosure");
    FirstStart();
    EXPECT_FALSE(PrivacyManager::Manager()->SetRegion("North America"));
    ScreenManager* screens = ScreenManager::Manager();
    ASSERT_NE(screens, nullptr);
    AmoebaPond* pond = screens->GetActiveScreen<AmoebaPond>(Group::Normal);
    if (!pond) {
        StartupManager::Manager()->ShowAmoebaPond();
        game.Step(10);
        pond = screens->GetActiveScreen<AmoebaPond>(Group::Normal);
    }
    ASSERT_NE(pond, nullptr);
    // The start-up prompts over the pond (log in, region, display name), answered already, close.
    for (int i = 0; i < 5 && screens->GetCurrentScreen(Group::Normal) != pond; ++i) {
        screens->GetCurrentScreen(Group::Normal)->PopScreen(nullptr, false);
        game.Step(2);
    }
    ASSERT_EQ(screens->GetCurrentScreen(Group::Normal), pond);
    ASSERT_TRUE(StepUntil([&] { return pond->amoebas.size() == 8u; }));
    pond->PutAmoebaInVial(pond->amoebas[0].get(), 0);
    pond->PutAmoebaInVial(pond->amoebas[4].get(), 1);
    game.Step(2);
    ASSERT_EQ(pond->NumberOfAmoebasInVials(), 2);
    pond->finishedButton->onClick.Invoke();
    game.Step(2);
    pond->nameFinishedButton->onClick.Invoke();
    game.Step(2);
    pond->OnEnclosureButtonPressed(pond->freeEnclosureIndex);
    const engine::Ref<AmoebaPlayground> first(pond->openedPlayground.get());
    ASSERT_NE(first.get(), nullptr);
    auto inPlay = [](const engine::Ref<AmoebaPlayground>& p) {
        return p && p->amoebasReady && p->IsInPlaygroundMode() &&
               p->currentCanvas == AmoebaPlayground::Canvases::Playground;
    };
    ASSERT_TRUE(StepUntil([&] { return inPlay(first); }));

    struct Left {
        std::string name;
        engine::Guid guid;
        bool operator==(const Left&) const = default;
    };
    auto leftAs = [](AmoebaPlayground& p) {
        std::vector<Left> left;
        for (AmoebaMaker* amoeba : p.LiveAmoebas())
            left.push_back({amoeba->traits->traitsRawValues.name, amoeba->guid});
        return left;
    };
    const engine::Guid enclosure = first->enclosureGUID;
    const std::vector<Left> before = leftAs(*first);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_NE(before[0].name, "");
    EXPECT_NE(before[1].name, "");
    game.Step(30);
    Quit();

    // The program started again from the reminder: its notification service is made afresh and
    // takes the payload. Afterwards the next test gets a fresh service without it.
    engine::Preferences::Reload();
    ASSERT_TRUE(engine::SceneManager::LoadScene("OpeningSequence"));
    ASSERT_TRUE(
        engine::DesktopNotifications::SetLaunchOption(std::string(ReminderNotifications::userDataKey) + "=" +
                                                      LaunchPayload::MakeEnclosurePayload(enclosure)));
    engine::Services::Get().SetNotifications(nullptr);
    struct FreshNotifications {
        ~FreshNotifications() {
            engine::DesktopNotifications::ClearLaunchOption();
            engine::SceneManager::LoadScene("OpeningSequence");
            engine::Services::Get().SetNotifications(nullptr);
        }
    } fresh;
    game.Step(300);
    ScreenManager* screensAgain = ScreenManager::Manager();
    ScreenBase* front = screensAgain ? screensAgain->GetCurrentScreen(Group::Normal) : nullptr;
    const engine::Ref<AmoebaPlayground> again(dynamic_cast<AmoebaPlayground*>(front));
    ASSERT_NE(again.get(), nullptr) << "in front: " << (front ? front->gameObject().name() : "nothing");
    ASSERT_TRUE(StepUntil([&] { return inPlay(again); }));
    EXPECT_EQ(again->enclosureGUID, enclosure);
    EXPECT_FALSE(again->createRandom);
    // The same two amoebas, by name and by record. (Where they stand is checked on the program
    // itself, by make_screenshots: a second start of "Main" in one process is not a new run.)
    EXPECT_EQ(leftAs(*again), before);
    Quit();
}

}  // namespace
