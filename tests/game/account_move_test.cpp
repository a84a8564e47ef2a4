// The game on a server of its own, as players meet it. A player's account on two devices: the
// first pond on one device, the home screen's Facebook button links it, and the amoebas go to the
// server; a fresh data folder logs in with the same identity from the first-login prompt and gets
// them back. A message the server hands to the running game shows in the playground.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "activities/clothes/clothes_manager.h"
#include "activities/economy/iap_manager.h"
#include "activities/economy/score_manager.h"
#include "activities/online/account_manager.h"
#include "activities/online/privacy_manager.h"
#include "activities/online/remote_update_manager.h"
#include "activities/online/screens/display_name_screen.h"
#include "activities/parental/parental_controls_manager.h"
#include "backend/backend_service.h"
#include "backend/http_server.h"
#include "base/records/amoeba_skills_info.h"
#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/screen_manager.h"
#include "base/storage/backend_serializer.h"
#include "base/storage/mirrored_records.h"
#include "base/ui/popup/info_button.h"
#include "base/ui/popup/info_multi_line_text.h"
#include "base/ui/popup/info_popup_panel.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "dressing.h"
#include "engine/core/files.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/nrbf.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine_test/temp_folder.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "online_play.h"
#include "startup/first_login_screen.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/screens/enclosure_amoebas_list.h"
#include "world/enclosure/amoeba_pond.h"
#include "world/playground/amoeba_home_screen.h"
#include "world/playground/amoeba_playground.h"

namespace {

using namespace online_play;
namespace fs = std::filesystem;
using engine::Files;
using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;
using game_run::ScreenInFront;
using Json = nlohmann::json;

const std::string kIdentities =
    R"({"loginAs": "10001", "signingKey": "the account move test's own key",
        "identities": [{"id": "10001", "name": "Ann Example", "email": "ann@example.com",
                        "friends": ["10002"]},
                       {"id": "10002", "name": "Ben Example"}]})";

// Linked, logged in and nothing left to send.
bool LinkedAndUploaded() {
    AccountManager* account = AccountManager::Manager();
    RemoteUpdateManager* queue = RemoteUpdateManager::Manager();
    return account && account->IsSocialLinked() && account->isAuthenticated() && !account->isAuthenticating &&
           queue && queue->updateEntries().empty() && queue->inProgressEntries().empty() &&
           !queue->pushingToServer();
}

// The cloud copy of every mirrored record file under an account's folder, by its path there.
std::map<std::string, Json> CloudCopies(const std::string& accountFolder) {
    std::map<std::string, Json> copies;
    for (const std::string& directory : MirroredRecords::Directories()) {
        const fs::path folder = fs::path(accountFolder) / directory;
        if (!fs::exists(folder)) continue;
        for (const auto& file : fs::recursive_directory_iterator(folder)) {
            if (!file.is_regular_file()) continue;
            auto bytes = Files::ReadAllBytes(file.path().string());
            auto copy = bytes ? BackendSerializer::RecordFileToBackendData(*bytes) : std::nullopt;
            if (!copy || !MirroredRecords::IsMirrored(directory, copy->value("type", ""))) continue;
            copies[fs::relative(file.path(), accountFolder).string()] = *copy;
        }
    }
    return copies;
}

// Each amoeba's skills by amoeba folder and skill id, read from its skills.dat as a reader of the
// record file reads it.
std::map<std::string, AmoebaSkillEntry> Skills(const std::string& accountFolder) {
    std::map<std::string, AmoebaSkillEntry> skills;
    for (const auto& file : fs::recursive_directory_iterator(fs::path(accountFolder) / "amoebas")) {
        if (file.path().filename() != "skills.dat") continue;
        auto bytes = Files::ReadAllBytes(file.path().string());
        AmoebaSkillsInfo info;
        EXPECT_TRUE(bytes && engine::nrbf::Decode(*bytes, info).ok()) << file.path();
        for (const auto& [id, entry] : info.skills)
            skills[file.path().parent_path().filename().string() + "/" + id] = entry;
    }
    return skills;
}

// The same moment as the cloud copy keeps it: to the minute, and the earliest one as it is.
void ExpectSameDate(const engine::DateTime& restored, const engine::DateTime& original) {
    if (original == engine::DateTime::MinValue()) {
        EXPECT_EQ(restored.Ticks(), 0);
        EXPECT_EQ(restored.Kind(), original.Kind());
        return;
    }
    const int64_t minute = engine::TimeSpan::TicksPerMinute;
    EXPECT_EQ(restored.ToUniversalTime().Ticks() / minute, original.ToUniversalTime().Ticks() / minute);
}

std::vector<std::string> Names(const std::vector<AmoebaMaker*>& amoebas) {
    std::vector<std::string> names;
    for (AmoebaMaker* amoeba : amoebas) names.push_back(amoeba->traits->traitsRawValues.name);
    std::sort(names.begin(), names.end());
    return names;
}

class ServerGame : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string identities = Files::Combine(serverFolder.path(), "social_identities.json");
        ASSERT_TRUE(Files::WriteAllText(identities, kIdentities));
        backend::BackendSettings settings;
        std::string error;
        ASSERT_TRUE(settings.LoadSocialIdentities(identities, error)) << error;
        const char* postgres = std::getenv("ZINDELO_TEST_POSTGRES");
        store = postgres && *postgres ? std::string(postgres)
                                      : Files::Combine(serverFolder.path(), "server.sqlite");
        service = backend::BackendService::Open(store, std::move(settings), error);
        ASSERT_TRUE(service) << error;
        server = std::make_unique<backend::BackendHttpServer>(*service);
        ASSERT_TRUE(server->Start("127.0.0.1", 0, error)) << error;
    }
    void TearDown() override {
        if (server) server->Stop();
    }
    GameRun::Settings Device() const {
        GameRun::Settings settings;
        settings.backend = "http://127.0.0.1:" + std::to_string(server->port());
        return settings;
    }
    // The game's own identities file, as the device's social login reads it.
    static void GiveIdentities(GameRun& run) {
        ASSERT_TRUE(
            Files::WriteAllText(Files::Combine(run.dataFolder(), "social_identities.json"), kIdentities));
    }
    // What the server holds of the player: directory/guid/file of each record.
    std::vector<std::string> ServerRecords(const std::string& player, const std::string& directory) {
        std::vector<std::string> found;
        auto records = service->WithStore(
            [&](backend::BackendStore& onServer) { return onServer.Records(player, directory); });
        if (records)
            for (const auto& r : *records) found.push_back(r.guid + "/" + r.file);
        return found;
    }

    engine_test::TempFolder serverFolder;
    std::string store;  // the server's SQLite file or PostgreSQL address
    std::unique_ptr<backend::BackendService> service;
    std::unique_ptr<backend::BackendHttpServer> server;
};

class AccountMove : public ServerGame {};
class LiveMessages : public ServerGame {};

// The first pond, then Home and the home screen's Facebook button, which makes the new account
// and moves the device's amoebas into it; the name the new account asks for is confirmed.
void FirstPondThenLink(GameRun& run, const std::function<void()>& beforeLink = {}) {
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond()) << "the first pond does not end in play";
    run.Frames(60);
    if (beforeLink) beforeLink();
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(run.Play(TapOn(PlaygroundInFront()->homeButton)));
    ASSERT_TRUE(run.FramesUntil([] { return HomeInFront() != nullptr; }, 600)) << Stack();
    run.Frames(30);
    ASSERT_TRUE(run.Play(TapOn(HomeInFront()->logOnToFacebookButton)));
    DialogBox* transfer = AwaitDialog(run, "You are logging into your Facebook account for the first time.");
    ASSERT_NE(transfer, nullptr);
    ASSERT_TRUE(run.Play(TapOn(transfer->buttonYes)));
    // The restart after the move asks for the new account's name, the identity's own at first.
    ASSERT_TRUE(online_play::UntilAnswered(
        run, [] { return dynamic_cast<DisplayNameScreen*>(ScreenInFront()) != nullptr; }, 3000))
        << Stack();
    run.Frames(5);
    auto* name = dynamic_cast<DisplayNameScreen*>(ScreenInFront());
    ASSERT_NE(name, nullptr) << Stack();
    EXPECT_EQ(name->nameField->text(), "Ann Example");
    ASSERT_TRUE(run.Play(TapOn(name->okButton)));
}

TEST_F(AccountMove, ASocialLoginKeepsTheAmoebasAndAFreshFolderGetsThemBack) {
    GameRun first(Device());
    GiveIdentities(first);
    // Before the link: the first amoeba wears a spotted skin and a top hat, the parents have
    // switched mini games and insect squashing off, and the player has coins and points.
    engine::Guid dressed;
    FirstPondThenLink(first, [&] {
        const std::vector<AmoebaMaker*> amoebas = game_run::LiveAmoebas();
        ASSERT_FALSE(amoebas.empty());
        dressed = amoebas.front()->guid;
        ASSERT_NE(ClothesManager::Manager(), nullptr);
        ClothesManager::Manager()->PopulateClothes();
        game_run::Dress(first, dressed, "clothes_spots", "sun");
        game_run::Dress(first, dressed, "clothes_tophat", "red");
        ParentalControlsManager* parents = ParentalControlsManager::Manager();
        ASSERT_NE(parents, nullptr);
        parents->setDisableMiniGames(true);
        parents->setDisableInsectSquashing(true);
        IAPManager::Manager()->AwardFreeCoins(250, "account move test");
        ScoreManager::Manager()->AddScore("account move test", 1500);
        ScoreManager::Manager()->UploadAccumulatedScoreIfPossible();
        ASSERT_TRUE(online_play::UntilAnswered(
            first, [] { return ScoreManager::Manager()->accumulatedScore == 0; }, 600));
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(online_play::UntilAnswered(first, LinkedAndUploaded, 3000)) << Stack();
    // Linked, the home screen's social button reads what a tap on it does: it logs off.
    ASSERT_TRUE(first.FramesUntil([] { return HomeInFront() != nullptr; }, 600)) << Stack();
    first.Frames(5);
    const engine::ui::Text* social =
        HomeInFront()->logOnToFacebookButton->gameObject().GetComponentInChildren<engine::ui::Text>();
    ASSERT_NE(social, nullptr);
    EXPECT_EQ(social->text(), "Log off from Facebook");
    EXPECT_TRUE(game_run::Legible(*social));
    const std::string player = AccountManager::Manager()->userId;
    const std::string firstAccount = first.dataFolder() + "/p2/" + player;

    // The pond is not offered again: the home screen lists the enclosure, which opens with both.
    for (ScreenBase* screen :
         ScreenManager::Manager()->GetAllActiveScreens(ScreenManager::ScreenGroup::Normal))
        EXPECT_EQ(dynamic_cast<AmoebaPond*>(screen), nullptr) << Stack();
    IntoTheEnclosure(first);
    if (HasFatalFailure()) return;
    const std::vector<std::string> names = Names(game_run::LiveAmoebas());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(ServerRecords(player, "enclosures").size(), 2u);
    EXPECT_EQ(ServerRecords(player, "groups").size(), 1u);
    first.Quit();
    // Started again, the first push of the run sends what the quit saved.
    first.Start();
    ASSERT_TRUE(online_play::UntilAnswered(
        first, [] { return HomeInFront() != nullptr; }, 900))
        << Stack();
    // The bought pictures go to the server too, and the clothes record with their ids after them;
    // the points are handed over.
    const auto picturesKept = [] {
        ClothesManager* clothes = ClothesManager::Manager();
        if (!clothes || clothes->amoebaClothes.ownedClothesInstances.size() != 2) return false;
        for (const auto& instance : clothes->amoebaClothes.ownedClothesInstances)
            if (instance->clothesUploadId.empty()) return false;
        return ScoreManager::Manager()->accumulatedScore == 0 && LinkedAndUploaded();
    };
    ASSERT_TRUE(online_play::UntilAnswered(first, picturesKept, 3000)) << Stack();
    first.Frames(60);
    ASSERT_TRUE(online_play::UntilAnswered(
        first, [] { return IAPManager::Manager()->NumberOfCoins() >= 250; }, 600));
    const int coins = IAPManager::Manager()->NumberOfCoins();
    const int level = ScoreManager::Manager()->CurrentLevelNumber();
    const size_t badges = ScoreManager::Manager()->GetUserBadges().size();
    const std::optional<int64_t> points =
        service->WithStore([&](backend::BackendStore& onServer) { return onServer.Points(player); });
    ASSERT_TRUE(points);
    EXPECT_GE(*points, 1500);
    first.Quit();
    const std::map<std::string, AmoebaSkillEntry> firstSkills = Skills(firstAccount);
    ASSERT_FALSE(firstSkills.empty());

    // Every mirrored record of the first folder is on the server, as the cloud copy it makes.
    const std::map<std::string, Json> kept = CloudCopies(firstAccount);
    ASSERT_FALSE(kept.empty());
    std::map<std::string, Json> held;
    for (const std::string& directory : MirroredRecords::Directories()) {
        auto records = service->WithStore(
            [&](backend::BackendStore& onServer) { return onServer.Records(player, directory); });
        ASSERT_TRUE(records);
        for (const auto& r : *records)
            held[directory + (r.guid.empty() ? "" : "/" + r.guid) + "/" + r.file + ".dat"] =
                Json::parse(r.data);
    }
    for (const auto& [path, copy] : kept) {
        SCOPED_TRACE(path);
        auto found = held.find(path);
        ASSERT_NE(found, held.end());
        EXPECT_EQ(found->second, copy);
    }

    // A fresh folder: the first-login prompt's Log In finds the account and downloads it.
    GameRun second(Device());
    GiveIdentities(second);
    second.Start();
    // Its launch is counted at its start, on its own clock (the cloud copies keep the minute).
    const std::string launched = second.Now().ToUniversalTime().ToString("yyyy'-'MM'-'dd'T'HH':'mm") + "Z";
    ASSERT_TRUE(second.Play(game_run::InputScriptUpTo("first_pond.txt", "# Log in")));
    ASSERT_TRUE(
        second.FramesUntil([] { return dynamic_cast<FirstLoginScreen*>(ScreenInFront()) != nullptr; }, 600))
        << Stack();

    ASSERT_TRUE(second.Play(TapOn(dynamic_cast<FirstLoginScreen*>(ScreenInFront())->loginButton)));
    DialogBox* restore = AwaitDialog(second, "You have previously saved data for Ann Example!");
    ASSERT_NE(restore, nullptr);
    ASSERT_TRUE(second.Play(TapOn(restore->buttonYes)));
    ASSERT_TRUE(online_play::UntilAnswered(
        second, [] { return HomeInFront() != nullptr && AccountManager::Manager()->IsSocialLinked(); }, 3000))
        << Stack();
    EXPECT_EQ(AccountManager::Manager()->userId, player);
    // Its start reports the privacy choice again, as every start does; once that is answered the
    // folder holds what the server holds, but for the launch record, which counts this launch.
    ASSERT_TRUE(online_play::UntilAnswered(
        second,
        [] {
            PrivacyManager* privacy = PrivacyManager::Manager();
            return LinkedAndUploaded() && privacy && !privacy->privacySettings.requiresSendPrivacyType;
        },
        3000));
    const std::map<std::string, Json> restored = CloudCopies(second.dataFolder() + "/p2/" + player);
    for (auto [path, copy] : held) {
        SCOPED_TRACE(path);
        auto found = restored.find(path);
        ASSERT_NE(found, restored.end());
        if (path == "userinfo/launches.dat") {
            copy["numberOfLaunches"] = copy["numberOfLaunches"].get<int>() + 1;
            copy["lastLaunch"] = launched;
        }
        EXPECT_EQ(found->second, copy);
    }
    // Each skill as the first device kept it, its dates included.
    const std::map<std::string, AmoebaSkillEntry> restoredSkills =
        Skills(second.dataFolder() + "/p2/" + player);
    ASSERT_EQ(restoredSkills.size(), firstSkills.size());
    for (const auto& [id, original] : firstSkills) {
        SCOPED_TRACE(id);
        auto found = restoredSkills.find(id);
        ASSERT_NE(found, restoredSkills.end());
        EXPECT_EQ(found->second.totalExperience, original.totalExperience);
        EXPECT_EQ(found->second.currentValue, original.currentValue);
        ExpectSameDate(found->second.lastExperience, original.lastExperience);
        ExpectSameDate(found->second.firstExperience, original.firstExperience);
    }
    // The parents' settings, the coins and the points' levels come back.
    ParentalControlsManager* parents = ParentalControlsManager::Manager();
    ASSERT_NE(parents, nullptr);
    EXPECT_TRUE(parents->disableMiniGames());
    EXPECT_TRUE(parents->disableInsectSquashing());
    EXPECT_FALSE(parents->disableSocialSharing());
    EXPECT_TRUE(online_play::UntilAnswered(
        second, [&] { return IAPManager::Manager()->NumberOfCoins() == coins; }, 600))
        << IAPManager::Manager()->NumberOfCoins() << " coins, not " << coins;
    EXPECT_TRUE(online_play::UntilAnswered(
        second,
        [&] {
            return ScoreManager::Manager()->CurrentLevelNumber() == level &&
                   ScoreManager::Manager()->GetUserBadges().size() == badges;
        },
        600))
        << "level " << ScoreManager::Manager()->CurrentLevelNumber() << " of " << level << ", "
        << ScoreManager::Manager()->GetUserBadges().size() << " badges of " << badges;
    // The home screen lists both amoebas with the portraits the first device made, fetched from
    // the server, not the plain colour of an amoeba without one.
    const auto portraitsShown = [] {
        AmoebaHomeScreen* home = HomeInFront();
        EnclosureAmoebasList* list = home ? home->amoebasList.get() : nullptr;
        const std::vector<EnclosureAmoebasListEntry*> rows =
            list ? list->Rows() : std::vector<EnclosureAmoebasListEntry*>{};
        if (rows.size() != 1 || rows.front()->uiEntries.size() < 2) return false;
        for (size_t i = 0; i < 2; ++i) {
            const engine::ui::Image* image = rows.front()->uiEntries[i].snapshot.get();
            if (!image || !image->sprite || !image->sprite->texture() ||
                image->sprite->texture()->width() < 16)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(online_play::UntilAnswered(second, portraitsShown, 600)) << Stack();
    second.Frames(5);
    for (size_t i = 0; i < 2; ++i) {
        const engine::ui::Image& portrait =
            *HomeInFront()->amoebasList->Rows().front()->uiEntries[i].snapshot;
        EXPECT_TRUE(game_run::Seen(portrait.gameObject(), 0.5f, 100)) << "portrait " << i;
    }

    IntoTheEnclosure(second);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Names(game_run::LiveAmoebas()), names);
    // The dressed amoeba wears its hat again, its picture fetched from the server.
    AmoebaMaker* wearer = nullptr;
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (amoeba->guid == dressed) wearer = amoeba;
    ASSERT_NE(wearer, nullptr);
    EXPECT_TRUE(online_play::UntilAnswered(
        second,
        [&] {
            ClothesAccessoryItem* hat = game_run::HatOf(*wearer);
            return hat && hat->gameObject().activeInHierarchy() && hat->spriteRenderer &&
                   hat->spriteRenderer->sprite != nullptr;
        },
        600));
    second.Frames(30);
    if (ClothesAccessoryItem* hat = game_run::HatOf(*wearer)) {
        EXPECT_TRUE(game_run::Seen(hat->gameObject(), 0.5f, 4)) << "the hat on the restored amoeba";
    }
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas()) {
        if (amoeba != wearer) {
            EXPECT_EQ(game_run::HatOf(*amoeba), nullptr);
        }
    }
    // Both pictures are on this device now, as the server kept them.
    EXPECT_TRUE(online_play::UntilAnswered(
        second,
        [] {
            const auto& owned = ClothesManager::Manager()->amoebaClothes.ownedClothesInstances;
            return owned.size() == 2 && std::all_of(owned.begin(), owned.end(), [](const auto& instance) {
                       return instance->ClothesImageFileExists();
                   });
        },
        600));
}

// A live message, as `zindelo-server message --live` leaves it (its own connection to the
// store), shows in the playground as the inbox's hint within 2 s of game time.
TEST_F(LiveMessages, ALiveMessageShowsInThePlaygroundWithinTwoSeconds) {
    GameRun run(Device());
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ASSERT_TRUE(Until(
        run, [] { return AccountManager::Manager()->isAuthenticated(); }, 600));
    const std::string player = AccountManager::Manager()->userId;
    // The hint in front is closed by its hide button; hints keep five seconds apart, so the
    // message is left three and a third seconds later, when the next hint may show within two.
    run.Frames(6 * 60);
    AmoebaPlayground* playground = PlaygroundInFront();
    ASSERT_NE(playground, nullptr);
    TutorialPopupPanel* hint = playground->currentTutorialPanel.get();
    ASSERT_NE(hint, nullptr);
    InfoButton* hide = nullptr;
    for (InfoButton* button : hint->gameObject().GetComponentsInChildren<InfoButton>())
        if (button->buttonID == 2) hide = button;
    ASSERT_NE(hide, nullptr) << hint->tutorialEntry;
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(hide->button()->gameObject()))));
    run.Frames(200);
    ASSERT_EQ(playground->currentTutorialPanel.get(), nullptr)
        << playground->currentTutorialPanel->tutorialEntry;

    std::string error;
    auto tool = backend::BackendService::Open(store, {}, error, 1);
    ASSERT_TRUE(tool) << error;
    ASSERT_TRUE(tool->SendMessage(player, "Ben Example", "Hello", "Your amoebas look happy!", true, error))
        << error;
    const auto shown = [] {
        AmoebaPlayground* p = PlaygroundInFront();
        TutorialPopupPanel* panel = p ? p->currentTutorialPanel.get() : nullptr;
        InfoMultiLineText* text = panel ? panel->mainText.get() : nullptr;
        return text && panel->tutorialEntry == "PlaygroundUserMessage" &&
               text->GetText().find("Your amoebas look happy!") != std::string::npos;
    };
    // Two seconds of game time, the server's thread answering in between.
    bool seen = false;
    for (int frame = 0; frame < 120 && !seen; ++frame) {
        run.Frames(1);
        seen = shown();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(seen) << (playground->currentTutorialPanel.get()
                              ? playground->currentTutorialPanel->tutorialEntry
                              : std::string("no hint in front"));
    const std::string text = playground->currentTutorialPanel->mainText->GetText();
    EXPECT_EQ(text.rfind("You have a new message from Ben Example dated ", 0), 0u) << text;
    EXPECT_NE(text.find("\nSubject: Hello\nYour amoebas look happy!"), std::string::npos) << text;
}

}  // namespace
