/*
 * Fills the hooks of the egg nest, the amoeba screens and the home screen with lambdas that open
 * screens or put questions to managers. Connect sets them all, starting with the egg screens and
 * the home screen's online panels. The lambdas keep no manager between calls but look it up each
 * time, so a manager may appear or go after Connect has run. Where a manager or a new screen is
 * missing, a hook answers with false, null, an empty value or no action, and callers have to be
 * ready for that.
 */
#include "startup/amoeba_screen_links.h"

#include "activities/clothes/clothes_screen_organizer.h"
#include "activities/economy/inventory_manager.h"
#include "activities/economy/scanning/scan_code_screen.h"
#include "activities/economy/shopify_manager.h"
#include "activities/economy/store/store_screen.h"
#include "activities/media/amoeba_snapshots.h"
#include "activities/media/media_detail_screen.h"
#include "activities/media/media_manager.h"
#include "activities/media/media_viewer.h"
#include "activities/minigames/bonus/bonus_pachinko_screen.h"
#include "activities/minigames/mini_game_info_manager.h"
#include "activities/minigames/mini_game_list.h"
#include "activities/online/account_manager.h"
#include "activities/online/privacy_manager.h"
#include "activities/online/remote_update_manager.h"
#include "activities/online/screens/display_name_screen.h"
#include "activities/online/screens/privacy_settings_screen.h"
#include "activities/online/screens/region_settings_screen.h"
#include "activities/parental/parental_controls_manager.h"
#include "activities/parental/parental_controls_screen.h"
#include "activities/parental/parental_controls_unlock_screen.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/shell/screens/screen_base.h"
#include "engine/services/services.h"
#include "startup/home_online_panels.h"
#include "startup/startup_manager.h"
#include "startup/support_screen.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/screens/amoeba_screen_links.h"
#include "world/amoeba/life/screens/egg_details_screen.h"
#include "world/care/egg_item.h"
#include "world/care/egg_nest_item.h"
#include "world/care/lay_egg_behavior.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/home_screen_links.h"

namespace {

// Opens a T from the given screen and turns the pointer into a yes or no, so pushScreen can report
// whether a screen was really created.
template <class T>
bool PushOnto(ScreenBase& from) {
    return from.CreateActiveScreen<T>(true) != nullptr;
}

// The egg nest's two screens, pushed over the playground in the screens' usual group.
void ConnectEggScreens() {
    using Group = ScreenManager::ScreenGroup;
    // The screen receives the egg's detailsSource(), not the egg item that was passed in. A null
    // egg still opens the screen, with eggItem set to null.
    EggNestItem::showEggDetails = [](EggItem* egg) {
        ScreenManager* screens = ScreenManager::Manager();
        auto* screen = screens ? screens->CreateActiveScreen<EggDetailsScreen>(Group::Normal, true) : nullptr;
        if (screen) screen->eggItem = egg ? &egg->detailsSource() : nullptr;
    };
    EggNestItem::showLayEggDetails = [](AmoebaMaker* left, AmoebaMaker* right) {
        ScreenManager* screens = ScreenManager::Manager();
        auto* screen =
            screens ? screens->CreateActiveScreen<LayEggDetailsScreen>(Group::Normal, true) : nullptr;
        // Both amoebas are set on the new screen, so when none was created there is nothing to set
        // and the hook ends.
        if (!screen) return;
        screen->setLeftAmoeba(left);
        screen->setRightAmoeba(right);
    };
    // An empty result means the amoeba has no behavior manager or no lay-egg behavior, which a
    // caller can tell apart from a skill level of 0.
    EggScreenLinks::layEggSkillLevel = [](AmoebaMaker& amoeba) -> std::optional<float> {
        BehaviorManager* behaviors = amoeba.behaviorManager();
        LayEggBehavior* layEgg = behaviors ? behaviors->GetBehavior<LayEggBehavior>() : nullptr;
        if (!layEgg) return std::nullopt;
        return layEgg->SkillLevel();
    };
}

}  // namespace

void AmoebaScreenLinksConnector::Connect() {
    ConnectEggScreens();
    HomeOnlinePanels::Connect();
    // Takes effect only if GetActiveScreen finds a playground from the calling screen; otherwise
    // the new name is not passed on here.
    AmoebaScreenLinks::renameInPlayground = [](ScreenBase& from, const engine::Guid& amoeba,
                                               const std::string& name) {
        if (auto* playground = from.GetActiveScreen<AmoebaPlayground>())
            playground->UpdateAmoebaName(amoeba, name);
    };
    // The hook is given the base type, so a playground screen of another kind fails the cast and
    // is left alone. For a match it only stores the group and raises the flag; nothing is loaded
    // at this point.
    HomeScreenLinks::loadFriendAmoebas = [](PlaygroundScreenBase& screen, const AmoebaGroupValues& group) {
        auto* playground = dynamic_cast<AmoebaPlayground*>(&screen);
        if (!playground) return;
        playground->overrideLoadAmoebaGroup = group;
        playground->loadAsFriendAmoebas = true;
    };
    AmoebaScreenLinks::pushToServer = [](UploadPriority priority) {
        if (RemoteUpdateManager* uploads = RemoteUpdateManager::Manager()) uploads->PushToServer(priority);
    };
    AmoebaScreenLinks::ownedEnclosures = [] {
        InventoryManager* inventory = InventoryManager::Manager();
        // The empty vector is written with its full type so that both arms of the conditional
        // agree and the lambda's return type can be deduced.
        return inventory ? inventory->GetAllOwnedEnclosureMetaData(true, true)
                         : std::vector<Enclosure::EnclosureMetaData>();
    };
    AmoebaScreenLinks::loadAmoebaSnapshot =
        [](const engine::Guid& amoeba) -> std::shared_ptr<engine::Texture> {
        return AmoebaSnapshots::LoadAmoebaSnapshot(amoeba);
    };
    // The inner lambda holds its own copy of fetched, because the texture may arrive after this
    // hook has returned and a reference would dangle by then. It also converts the Texture2D
    // pointer to the Texture pointer that the caller expects.
    AmoebaScreenLinks::fetchMissingSnapshot =
        [](const engine::Guid& amoeba, std::function<void(std::shared_ptr<engine::Texture>)> fetched) {
            AmoebaSnapshots::FetchMissingSnapshot(
                amoeba,
                [fetched](std::shared_ptr<engine::Texture2D> texture) { fetched(std::move(texture)); });
        };
    AmoebaScreenLinks::mediaEntries = [](const engine::Guid& amoeba) {
        std::vector<AmoebaScreenLinks::MediaEntryInfo> entries;
        MediaManager* media = MediaManager::Manager();
        if (!media) return entries;
        // An empty Guid stands for no particular amoeba and brings back all entries; any other
        // brings only the entries with that amoeba.
        const std::vector<MediaManager::Entry> found =
            amoeba.IsEmpty() ? media->GetAllEntries() : media->GetEntriesWithAmoebaGUID(amoeba);
        // Null entries are skipped, since dateCreated is read through the pointer. The result can
        // therefore be shorter than the list found.
        for (const MediaManager::Entry& entry : found)
            if (entry) entries.push_back({entry, entry->dateCreated});
        return entries;
    };
    AmoebaScreenLinks::mediaThumbnail = [](const std::any& entry, float ratio,
                                           std::shared_ptr<engine::Texture2D>& texture) {
        // The pointer form of any_cast gives null for an empty std::any or one holding another
        // type, where the reference form would throw. The second test catches a handle of the
        // right type that is itself null.
        const auto* held = std::any_cast<MediaManager::Entry>(&entry);
        return held && *held ? (*held)->CreateSprite(MediaManager::ScaleMode::AspectFill, texture, ratio)
                             : nullptr;
    };
    AmoebaScreenLinks::openMediaDetail = [](ScreenBase& from, const std::any& entry) {
        const auto* held = std::any_cast<MediaManager::Entry>(&entry);
        // Tested before the screen is created, so an unusable entry does not leave a detail screen
        // open with nothing to show.
        if (!held || !*held) return;
        if (auto* detail = from.CreateActiveScreen<MediaDetailScreen>(true)) detail->setEntry(*held);
    };
    AmoebaScreenLinks::openMediaViewer = [](ScreenBase& from, const engine::Guid& amoeba) {
        // The amoeba is set before the screen's first frame fills it.
        if (auto* viewer = from.CreateActiveScreen<MediaViewer>(true)) viewer->amoebaGUID = amoeba;
    };
    AmoebaScreenLinks::allowShopify = [] { return ShopifyManager::AllowShopify(); };
    AmoebaScreenLinks::customEvent = [](const std::string& name) { AmoebaAnalytics::CustomEvent(name); };
    AmoebaScreenLinks::openMerchandiseStore = [](ScreenBase& from) {
        if (auto* store = from.CreateActiveScreen<StoreScreen>(true)) store->ShowMerchandiseOnly(true);
    };
    // The store opens on its clothes, the details screen's amoeba in the centre vial.
    AmoebaScreenLinks::openClothesStore = [](ScreenBase& from, AmoebaMaker* centralAmoeba) {
        auto* store = from.CreateActiveScreen<StoreScreen>(true);
        if (!store) return;
        // The amoeba is stored before the category changes, so it is already in place when the
        // store switches to clothes. Without an organizer the store still opens on that category.
        if (ClothesScreenOrganizer* clothes = store->clothesScreenOrganizer.get())
            clothes->initialCentralAmoeba = engine::Ref<AmoebaMaker>(centralAmoeba);
        store->setCurrentStoreCategory(StoreScreen::StoreCategory::Clothes);
    };

    // Matches the class name exactly against the screens listed here, so a further screen needs
    // its own line. An unlisted name gives false, just as a listed screen that could not be
    // created does; the caller cannot tell the two apart.
    HomeScreenLinks::pushScreen = [](ScreenBase& from, std::string_view screenClass) {
        if (screenClass == "SupportScreen") return PushOnto<SupportScreen>(from);
        if (screenClass == "DisplayNameScreen") return PushOnto<DisplayNameScreen>(from);
        if (screenClass == "EmailOptInScreen") return PushOnto<EmailOptInScreen>(from);
        if (screenClass == "PrivacySettingsScreen") return PushOnto<PrivacySettingsScreen>(from);
        if (screenClass == "RegionSettingsScreen") return PushOnto<RegionSettingsScreen>(from);
        if (screenClass == "ScanCodeScreen") return PushOnto<ScanCodeScreen>(from);
        if (screenClass == "BonusPachinkoScreen") return PushOnto<BonusPachinkoScreen>(from);
        if (screenClass == "ParentalControlsScreen") return PushOnto<ParentalControlsScreen>(from);
        return false;
    };
    // The result only says whether the unlock screen opened, not whether the passcode was right;
    // that is what onValid is for. The callback is appended, so others already on the screen are
    // kept.
    HomeScreenLinks::pushParentalUnlock = [](ScreenBase& from, std::function<void()> onValid) {
        auto* unlock = from.CreateActiveScreen<ParentalControlsUnlockScreen>(true);
        if (!unlock) return false;
        unlock->passcodeValidCallback.push_back(std::move(onValid));
        return true;
    };
    // This hook and the three shouldDisable ones below answer false without a parental controls
    // manager, so its absence restricts nothing.
    HomeScreenLinks::parentalControlsEnabled = [] {
        ParentalControlsManager* parental = ParentalControlsManager::Manager();
        return parental && parental->ParentalControlsEnabled();
    };
    HomeScreenLinks::shouldDisableSettings = [] {
        ParentalControlsManager* parental = ParentalControlsManager::Manager();
        return parental && parental->ShouldDisableSettings();
    };
    HomeScreenLinks::shouldDisableMiniGames = [] {
        ParentalControlsManager* parental = ParentalControlsManager::Manager();
        return parental && parental->ShouldDisableMiniGames();
    };
    HomeScreenLinks::shouldDisableInsectSquashing = [] {
        ParentalControlsManager* parental = ParentalControlsManager::Manager();
        return parental && parental->ShouldDisableInsectSquashing();
    };
    // This and the next three hooks answer false while there is no account manager, which reads
    // the same as an account that is idle, signed out and not linked.
    HomeScreenLinks::isDownloadingAccountData = [] {
        AccountManager* account = AccountManager::Manager();
        return account && account->isDownloading;
    };
    HomeScreenLinks::isAuthenticated = [] {
        AccountManager* account = AccountManager::Manager();
        return account && account->isAuthenticated();
    };
    HomeScreenLinks::isAuthenticating = [] {
        AccountManager* account = AccountManager::Manager();
        return account && account->isAuthenticating;
    };
    HomeScreenLinks::isSocialLinked = [] {
        AccountManager* account = AccountManager::Manager();
        return account && account->IsSocialLinked();
    };
    HomeScreenLinks::hasInternet = [] { return engine::Services::Get().device().isInternetReachable(); };
    // Without a privacy manager the answer is no, so the social information counts as not allowed
    // to be stored.
    HomeScreenLinks::privacyAllowsSocialInfoStorage = [] {
        PrivacyManager* privacy = PrivacyManager::Manager();
        return privacy && privacy->PrivacyAllowsSocialInfoStorage();
    };
    // Calls a static function, so unlike its neighbours it needs no manager to be present.
    HomeScreenLinks::personalizedPrivacyName = [] {
        return PrivacyManager::GetDescriptivePrivacyType(PrivacyType::Personalized);
    };
    HomeScreenLinks::showPrivacyChangeRequiredDialog = [](const std::string& privacy,
                                                          const std::string& region) {
        if (PrivacyManager* manager = PrivacyManager::Manager())
            manager->ShowPrivacyChangeRequiredDialog(privacy, region);
    };
    HomeScreenLinks::launchPrivacyWebPage = [] {
        if (PrivacyManager* privacy = PrivacyManager::Manager()) privacy->LaunchPrivacyWebPage();
    };
    // The game id travels as a plain int and is cast to MiniGameId here and back to int on exit.
    // onExit is copied into the exit callback, which can run after this hook has returned, and is
    // tested there because an empty std::function throws when called. The hook gives false without
    // a mini game manager and otherwise passes on the result of LaunchMiniGame.
    HomeScreenLinks::launchMiniGame = [](int gameId, std::function<void(int)> onExit) {
        using MiniGame::MiniGameInfoManager;
        MiniGameInfoManager* games = MiniGameInfoManager::Manager();
        return games && games->LaunchMiniGame(
                            MiniGameInfoManager::MiniGameId(gameId),
                            [onExit](MiniGame::MiniGameManager*, MiniGameInfoManager::MiniGameId id) {
                                if (onExit) onExit(int(id));
                            });
    };
    // Builds a new list on each call from the static entries, with no manager needed. The int
    // stored for each game is the value that launchMiniGame casts back.
    HomeScreenLinks::miniGames = [] {
        std::vector<HomeScreenLinks::MiniGameButton> games;
        for (const MiniGame::MiniGameEntry& entry : MiniGame::MiniGameList::Entries())
            games.push_back({int(entry.id), entry.name, entry.title, entry.squashesInsects});
        return games;
    };
    // Without a startup manager the intro is reported as off, and a choice made through
    // setShowIntroOnStartup is dropped.
    HomeScreenLinks::showIntroOnStartup = [] {
        StartupManager* startup = StartupManager::Manager();
        return startup && startup->ShowIntroOnStartup();
    };
    HomeScreenLinks::setShowIntroOnStartup = [](bool show) {
        if (StartupManager* startup = StartupManager::Manager()) startup->SetShowIntroOnStartup(show);
    };
    HomeScreenLinks::launchRateApp = [] {
        if (StartupManager* startup = StartupManager::Manager()) startup->LaunchRateApp();
    };
}
