#include "startup/game_scenes.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "activities/ads/ads_links.h"
#include "activities/ads/advertising_manager.h"
#include "activities/clothes/clothes_accessory_item.h"
#include "activities/clothes/clothes_body_links.h"
#include "activities/clothes/clothes_confirm_purchase_screen.h"
#include "activities/clothes/clothes_manager.h"
#include "activities/economy/badges/badge_details_screen.h"
#include "activities/economy/badges/badges_instructions_screen.h"
#include "activities/economy/display/brick_display_day_settings_screen.h"
#include "activities/economy/display/brick_display_manager.h"
#include "activities/economy/display/brick_display_settings_screen.h"
#include "activities/economy/iap_manager.h"
#include "activities/economy/inventory_manager.h"
#include "activities/economy/merchandise/cart_screen.h"
#include "activities/economy/merchandise/merchandise_amoeba_general_screen.h"
#include "activities/economy/merchandise/merchandise_static_item_screen.h"
#include "activities/economy/scanning/scan_code_manual_screen.h"
#include "activities/economy/scanning/scan_code_screen.h"
#include "activities/economy/scanning/scan_locations_screen.h"
#include "activities/economy/scanning/scan_result_screen.h"
#include "activities/economy/scanning/scanner_manager.h"
#include "activities/economy/score_manager.h"
#include "activities/economy/shopify_manager.h"
#include "activities/economy/store/store_item_selection_screen.h"
#include "activities/economy/store/store_screen.h"
#include "activities/media/amoeba_snapshots.h"
#include "activities/media/gif_service.h"
#include "activities/media/media_detail_screen.h"
#include "activities/media/media_gif_screen.h"
#include "activities/media/media_manager.h"
#include "activities/media/media_viewer.h"
#include "activities/media/share_gif_popup_screen.h"
#include "activities/media/video_player_screen.h"
#include "activities/microscope/microscope_instructions_screen.h"
#include "activities/microscope/microscope_screen.h"
#include "activities/minigames/alienorganizer/alien_organizer_scene.h"
#include "activities/minigames/bonus/bonus_pachinko_screen.h"
#include "activities/minigames/doduvavere/doduvavere_scene.h"
#include "activities/minigames/flipbobble/flip_bobble_scene.h"
#include "activities/minigames/insectsquasher/insect_squasher_scene.h"
#include "activities/minigames/mini_game_info_manager.h"
#include "activities/minigames/mini_game_leaderboard_templates.h"
#include "activities/minigames/stupidfish/stupid_fish_scene.h"
#include "activities/online/account_manager.h"
#include "activities/online/brick_remote_update_manager.h"
#include "activities/online/friends/babysitting.h"
#include "activities/online/image_cache.h"
#include "activities/online/online_links.h"
#include "activities/online/privacy_manager.h"
#include "activities/online/remote_update_manager.h"
#include "activities/online/screens/display_name_screen.h"
#include "activities/online/screens/privacy_settings_screen.h"
#include "activities/online/screens/region_settings_screen.h"
#include "activities/online/user_messages_manager.h"
#include "activities/parental/parental_controls_lock_screen.h"
#include "activities/parental/parental_controls_manager.h"
#include "activities/parental/parental_controls_new_passcode_screen.h"
#include "activities/parental/parental_controls_play_time_screens.h"
#include "activities/parental/parental_controls_screen.h"
#include "activities/parental/parental_controls_setup_screen.h"
#include "activities/parental/parental_controls_temporary_play_time_screen.h"
#include "activities/parental/parental_controls_unlock_screen.h"
#include "activities/toys/activity/activity_toy_templates.h"
#include "activities/toys/activity/book/book_templates.h"
#include "activities/toys/activity/desk/desk_templates.h"
#include "activities/toys/activity/drawing/drawing_templates.h"
#include "activities/toys/activity/pachinko/pachinko_templates.h"
#include "activities/toys/activity/phone/phone_templates.h"
#include "activities/toys/activity/pong/pong_templates.h"
#include "activities/toys/activity/television/tv_templates.h"
#include "activities/toys/aquarium/aquarium/aquarium_templates.h"
#include "activities/toys/aquarium/bobblehead/bobble_head_templates.h"
#include "activities/toys/aquarium/boombox/boombox_templates.h"
#include "activities/toys/aquarium/bubbleblower/bubble_blower_templates.h"
#include "activities/toys/aquarium/microscope/microscope_templates.h"
#include "activities/toys/aquarium/punchingbag/punching_bag_templates.h"
#include "activities/toys/aquarium/ride/spinning_ride_templates.h"
#include "activities/toys/aquarium/rotating/rotating_templates.h"
#include "activities/toys/boardgames/board_game_items.h"
#include "activities/toys/boardgames/two048_templates.h"
#include "activities/toys/insect_maker.h"
#include "activities/toys/snail_items.h"
#include "activities/toys/wildlife/alien_ship_templates.h"
#include "activities/toys/wildlife/wildlife_templates.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/online_events/brick_client_manager.h"
#include "base/shell/components/event_system_initializer.h"
#include "base/shell/components/initializer.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/scenes.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/input/in_store_display_gate.h"
#include "base/shell/managers/asset_manager.h"
#include "base/shell/managers/save_failures.h"
#include "base/shell/managers/singleton_manager.h"
#include "base/shell/screens/loading_screen.h"
#include "base/shell/screens/overlay_canvas.h"
#include "base/shell/screens/save_failure_notice.h"
#include "base/shell/screens/screen_links.h"
#include "base/shell/screens/screen_manager.h"
#include "base/shell/screens/screen_templates.h"
#include "base/storage/amoeba_file.h"
#include "base/ui/popup/info_popup_templates.h"
#include "base/ui/tutorial/tutorial_manager.h"
#include "base/ui/ui_links.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/render/camera.h"
#include "engine/services/services.h"
#include "startup/amoeba_screen_links.h"
#include "startup/amoeba_state_rows.h"
#include "startup/backend_link.h"
#include "startup/economy_links.h"
#include "startup/first_login_screen.h"
#include "startup/opening_scene.h"
#include "startup/playground_screen_links.h"
#include "startup/startup_manager.h"
#include "startup/support_screen.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/body/body_links.h"
#include "world/amoeba/life/life_links.h"
#include "world/amoeba/life/random_name_generator.h"
#include "world/amoeba/life/screens/amoeba_details_screen.h"
#include "world/amoeba/life/screens/change_amoeba_name_screen.h"
#include "world/amoeba/life/screens/egg_details_screen.h"
#include "world/care/care_items.h"
#include "world/enclosure/amoeba_pond.h"
#include "world/enclosure/enclosure_links.h"
#include "world/enclosure/enclosure_manager.h"
#include "world/enclosure/pond_links.h"
#include "world/playground/amoeba_home_screen.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/coin_items.h"
#include "world/playground/flying_visitors.h"
#include "world/playground/item_behaviors.h"
#include "world/playground/playground_links.h"
#include "world/playground/playground_reward_links.h"

namespace {

// A manager whose template is the class's component on the root object.
template <class T>
GameScenes::ManagerEntry Manager() {
    return {SingletonBehaviour::ClassName(typeid(T)),
            [](engine::GameObject& root) { root.AddComponent<T>(); }};
}

template <class T>
GameScenes::ScreenEntry Screen() {
    return {T::TemplateName, [] { T::RegisterTemplate(); }};
}

std::vector<std::string> NamesOf(const auto& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    return names;
}

}  // namespace

const std::vector<GameScenes::ManagerEntry>& GameScenes::Managers() {
    static const std::vector<ManagerEntry> managers = {
        {SingletonBehaviour::ClassName(typeid(AssetManager)), AssetManager::BuildTemplate},
        {SingletonBehaviour::ClassName(typeid(ScreenManager)),
         [](engine::GameObject& root) { ScreenTemplates::BuildScreenManager(root, ScreenTemplateNames()); }},
        Manager<BrickClientManager>(),
        Manager<AccountManager>(),
        Manager<PrivacyManager>(),
        Manager<UserMessagesManager>(),
        Manager<RemoteUpdateManager>(),
        Manager<BrickRemoteUpdateManager>(),
        Manager<ImageCache>(),
        // A dragged item slides along whatever it pushes aside.
        {SingletonBehaviour::ClassName(typeid(InventoryManager)),
         [](engine::GameObject& root) {
             root.AddComponent<InventoryManager>().playgroundItemDragPhysicsMaterial = {0.0f, 0.0f};
         }},
        Manager<ScoreManager>(),
        Manager<IAPManager>(),
        Manager<ShopifyManager>(),
        {SingletonBehaviour::ClassName(typeid(ScannerManager)), ScannerManager::BuildTemplate},
        {SingletonBehaviour::ClassName(typeid(BrickDisplayManager)), BrickDisplayManager::BuildTemplate},
        Manager<EnclosureManager>(),
        Manager<ClothesManager>(),
        Manager<MediaManager>(),
        Manager<GifService>(),
        Manager<AdvertisingManager>(),
        Manager<ParentalControlsManager>(),
        {SingletonBehaviour::ClassName(typeid(MiniGame::MiniGameInfoManager)),
         MiniGame::MiniGameInfoManager::BuildTemplate},
        Manager<TutorialManager>(),
        Manager<StartupManager>(),
    };
    return managers;
}

const std::vector<GameScenes::ScreenEntry>& GameScenes::Screens() {
    static const std::vector<ScreenEntry> screens = {
        Screen<AmoebaHomeScreen>(),
        Screen<AmoebaPond>(),
        Screen<AmoebaPlayground>(),
        Screen<StoreScreen>(),
        Screen<DisplayNameScreen>(),
        Screen<RegionSettingsScreen>(),
        Screen<PrivacySettingsScreen>(),
        Screen<FirstLoginScreen>(),
        Screen<SupportScreen>(),
        Screen<AmoebaDetailsScreen>(),
        Screen<ChangeAmoebaNameScreen>(),
        Screen<EggDetailsScreen>(),
        Screen<LayEggDetailsScreen>(),
        Screen<ScanCodeScreen>(),
        Screen<ScanCodeManualScreen>(),
        Screen<ScanResultScreen>(),
        Screen<ScanLocationsScreen>(),
        Screen<BonusPachinkoScreen>(),
        Screen<MediaViewer>(),
        Screen<MediaDetailScreen>(),
        Screen<VideoPlayerScreen>(),
        Screen<MediaGIFScreen>(),
        Screen<ShareGIFPopupScreen>(),
        Screen<ParentalControlsScreen>(),
        Screen<ParentalControlsUnlockScreen>(),
        Screen<ParentalControlsSetupScreen>(),
        Screen<ParentalControlsNewPasscodeScreen>(),
        Screen<ParentalControlsLockScreen>(),
        Screen<ParentalControlsHelpScreen>(),
        Screen<ParentalControlsTemporaryPlayTimeScreen>(),
        Screen<ParentalControlsPlayTimesScreen>(),
        Screen<ParentalControlsTimeSpanScreen>(),
        Screen<ParentalControlsMaxTimeScreen>(),
        Screen<BabysitInstructionsScreen>(),
        Screen<EmailOptInScreen>(),
        Screen<StoreItemSelectionScreen>(),
        Screen<ClothesConfirmPurchaseScreen>(),
        // The merchandise designer and cart: nothing opens them while the shop's gate is shut.
        Screen<MerchandiseAmoebaMugScreen>(),
        Screen<MerchandiseAmoebaTShirtScreen>(),
        Screen<MerchandisePaintingMugScreen>(),
        Screen<MerchandisePaintingPosterScreen>(),
        Screen<MerchandiseStaticItemScreen>(),
        Screen<CartScreen>(),
        Screen<BadgeDetailsScreen>(),
        Screen<BadgesInstructionsScreen>(),
        Screen<BrickDisplaySettingsScreen>(),
        Screen<BrickDisplayDaySettingsScreen>(),
        Screen<MicroscopeScreen>(),
        Screen<MicroscopeInstructionsScreen>(),
    };
    return screens;
}

const std::vector<std::string>& GameScenes::ManagerTemplateNames() {
    static const std::vector<std::string> names = NamesOf(Managers());
    return names;
}

const std::vector<std::string>& GameScenes::ScreenTemplateNames() {
    static const std::vector<std::string> names = NamesOf(Screens());
    return names;
}

void GameScenes::Register() {
    GlobalLayers::SetUpProjectLayers();
    RegisterScreenTemplates();
    RegisterManagerTemplates();
    ConnectLinks();
    engine::SceneManager::Register(std::string(Scenes::MainScene), BuildMainScene);
    engine::SceneManager::Register(std::string(Scenes::OpeningSequence), OpeningScene::Build);
}

void GameScenes::RegisterScreenTemplates() {
    ScreenTemplates::Register();
    LoadingScreen::RegisterTemplate();
    InfoPopupTemplates::Register();
    for (const ScreenEntry& screen : Screens()) screen.registerTemplate();
}

void GameScenes::RegisterManagerTemplates() {
    for (const ManagerEntry& manager : Managers()) engine::Templates::Register(manager.name, manager.build);
    engine::Templates::Register(SingletonManagerTemplate, [](engine::GameObject& root) {
        auto& loader = root.AddComponent<SingletonManager>();
        if (OverlayCanvas* overlay = OverlayCanvas::Manager()) loader.overlayCanvas = overlay->canvas;
        loader.loadingScreenPrefab = LoadingScreen::TemplateName;
        loader.singletonPrefabs = ManagerTemplateNames();
    });
}

void GameScenes::ConnectLinks() {
    OnlineLinks::launchAppStorePage = [] {
        if (StartupManager* startup = StartupManager::Manager()) startup->LaunchAppStorePage("", "");
    };
    ClothesBodyLinks::Connect();
    SaveFailures::Watch();
    AmoebaFile::ConnectOwnedInstanceSaver();
    AmoebaTemplates::Register();
    CareItems::Register();
    BoardGameItems::Register();
    ItemBehaviors::Register();
    // The daily events' visitors and items, and what the playground's rewards ask of the economy
    // and the mini games.
    AlienShipTemplates::Register();
    WildlifeTemplates::Register();
    CoinItems::RegisterTemplates();
    SnailItems::RegisterTemplates();
    DoduvavereGame::Register();
    Two048Templates::Register();
    PongTemplates::Register();
    ActivityToyTemplates::Register();
    MicroscopeTemplates::Register();
    TVTemplates::Register();
    DeskTemplates::Register();
    DrawingTemplates::Register();
    BookTemplates::Register();
    PhoneTemplates::Register();
    AquariumTemplates::Register();
    PachinkoTemplates::Register();
    PunchingBagTemplates::Register();
    RotatingTemplates::Register();
    BoomboxTemplates::Register();
    BobbleHeadTemplates::Register();
    BubbleBlowerTemplates::Register();
    SpinningRideTemplates::Register();
    FlipBobbleGame::Register();
    MiniGame::LeaderboardTemplates::Register();
    StupidFishGame::Register();
    AlienOrganizerGame::Register();
    InsectSquasherGame::Register();
    PlaygroundRewardLinks::awardFreeCoins = [](int64_t coins, const std::string& reason) {
        if (IAPManager* iap = IAPManager::Manager()) iap->AwardFreeCoins(coins, reason, {});
    };
    PlaygroundRewardLinks::playgroundCoinsValue = [] {
        ScoreManager* score = ScoreManager::Manager();
        return score ? score->PlaygroundCoinsValue() : PlaygroundRewardLinks::defaultPlaygroundCoinsValue;
    };
    PlaygroundRewardLinks::openBonusPachinko = [](PlaygroundItemContainer* gift, int64_t occurrence) {
        ScreenManager* screens = ScreenManager::Manager();
        auto* pachinko = screens ? screens->CreateActiveScreen<BonusPachinkoScreen>(
                                       ScreenManager::ScreenGroup::Normal, true)
                                 : nullptr;
        if (!pachinko) return;
        pachinko->initiatingPlaygroundItem = gift;
        pachinko->bonusOccurrenceNumber = occurrence;
    };
    BodyLinks::customEvent = [](std::string_view eventName, int quantity) {
        const std::map<std::string, engine::AnalyticsValue> data{{"ParameterQuantity", int64_t(quantity)}};
        AmoebaAnalytics::CustomEvent(eventName, &data);
    };
    BodyLinks::makeSnapshots = [](AmoebaMaker&) -> std::unique_ptr<AmoebaSnapshotsHolder> {
        return std::make_unique<AmoebaSnapshots>();
    };
    RandomNameGenerator::ConnectToAssetManager();
    AmoebaScreenLinksConnector::Connect();
    PlaygroundScreenLinksConnector::Connect();
    LifeLinks::playgroundCoinsPeriod = [](int numberOfAmoebas) {
        ScoreManager* score = ScoreManager::Manager();
        return score ? score->PlaygroundCoinsPeriod(numberOfAmoebas) : 0.0f;
    };
    LifeLinks::addScoreWithID = [](std::string_view scoreID, int amount) {
        if (ScoreManager* score = ScoreManager::Manager()) score->AddScoreWithID(scoreID, float(amount));
    };
    LifeLinks::insectSquashingDisabled = [] {
        ParentalControlsManager* parental = ParentalControlsManager::Manager();
        return parental && parental->ShouldDisableInsectSquashing();
    };
    LifeLinks::createRandomInsect = [](engine::Component& from) {
        if (auto* insects = from.GetComponentInParent<InsectMaker>(true)) insects->CreateRandomInsect();
    };
    EnclosureManager::RegisterModelTemplates();
    InsectMaker::RegisterInsectItems();
    InsectMaker::AddToPlaygroundTemplate();
    EnclosureLinks::isAuthenticated = [] {
        AccountManager* account = AccountManager::Manager();
        return account && account->isAuthenticated();
    };
    EnclosureLinks::isInternetReachable = [] {
        return engine::Services::Get().device().isInternetReachable();
    };
    EnclosureLinks::numberOfLaunches = [] {
        AccountManager* account = AccountManager::Manager();
        return account ? account->NumberOfLaunches : int64_t(0);
    };
    EnclosureLinks::numberOfUniqueDayLaunches = [] {
        AccountManager* account = AccountManager::Manager();
        return account ? account->NumberOfUniqueDayLaunches : int64_t(0);
    };
    // The pond: analytics and the coin balance; the catalogue, the free enclosure and the purchases
    // are the inventory's (economy_links.cpp).
    PondLinks::customEvent = [](std::string_view name, const std::map<std::string, std::string>& parameters) {
        std::map<std::string, engine::AnalyticsValue> data;
        for (const auto& [key, value] : parameters) data.emplace(key, value);
        AmoebaAnalytics::CustomEvent(name, parameters.empty() ? nullptr : &data);
    };
    PondLinks::numberOfCoins = [] {
        IAPManager* iap = IAPManager::Manager();
        return iap ? int64_t(iap->NumberOfCoins()) : int64_t(0);
    };
    EconomyLinksConnector::Connect();
    EnclosureLinks::shouldDisableInsectSquashing = [] {
        ParentalControlsManager* parental = ParentalControlsManager::Manager();
        return parental && parental->ShouldDisableInsectSquashing();
    };
    SingletonManager::SetNotificationSwitch(StartupManager::EnableNotifications,
                                            StartupManager::DisableNotifications);
    AdsLinks::launchAppStorePage = [](const std::string& iOSAppID, const std::string& androidAppID) {
        if (StartupManager* startup = StartupManager::Manager())
            startup->LaunchAppStorePage(iOSAppID, androidAppID);
    };
    PlaygroundLinks::shouldDisableRewardedVideos = [] {
        ParentalControlsManager* parental = ParentalControlsManager::Manager();
        return parental && parental->ShouldDisableRewardedVideos();
    };
    PlaygroundLinks::rewardedVideoCoins = [] { return AdvertisingManager::RewardedVideoCoins; };
    ScreenLinks::mainBannerAd = []() -> ScreenBannerAd* {
        AdvertisingManager* ads = AdvertisingManager::Manager();
        return ads ? ads->GetBannerAd("main") : nullptr;
    };
    // A banner's "{0}": the name in the amoeba's traits, found on the amoeba's root component.
    ScreenLinks::amoebaName = [](engine::Component& amoeba) -> std::string {
        const AmoebaMaker* maker = dynamic_cast<const AmoebaMaker*>(&amoeba);
        if (!maker) maker = amoeba.GetComponentInParent<AmoebaMaker>(true);
        return maker ? maker->AmoebaName() : std::string();
    };
    ScreenLinks::launchSupportEmail = [](bool detailed) {
        if (StartupManager* startup = StartupManager::Manager()) startup->LaunchSupportEmail(detailed);
    };
    ScreenLinks::isAuthenticated = [] {
        AccountManager* account = AccountManager::Manager();
        return account && account->isAuthenticated();
    };
    BackendLink::isClientAuthenticated = [] {
        BrickClientManager* client = BrickClientManager::Manager();
        return client && client->IsAuthenticated();
    };
    BackendLink::isClientAvailable = [] {
        BrickClientManager* client = BrickClientManager::Manager();
        return client && client->IsAvailable();
    };
    BackendLink::reconnect = [] {
        if (BrickClientManager* client = BrickClientManager::Manager()) client->Reset();
    };
    BackendLink::sendEvent = [](const std::string& eventName, const nlohmann::json& attributes,
                                BackendLink::ReplyHandler reply) {
        BrickClientManager* client = BrickClientManager::Manager();
        if (!client) return;
        nlohmann::json request = attributes.is_object() ? attributes : nlohmann::json::object();
        request["eventKey"] = eventName;
        client->SendEvent(request, false, std::move(reply));
    };
    ScreenLinks::isAuthenticating = [] {
        AccountManager* account = AccountManager::Manager();
        return account && account->isAuthenticating;
    };
    InStoreDisplayGate::isInDisplayMode = [] {
        BrickDisplayManager* display = BrickDisplayManager::Manager();
        return display && display->IsInDisplayMode();
    };
    InStoreDisplayGate::isInPlayMode = [] {
        BrickDisplayManager* display = BrickDisplayManager::Manager();
        return !display || display->IsInPlayMode();
    };
    // The playground and the microscope hear of the display's mode changes.
    PlaygroundLinks::addDisplayModeListener = [](std::function<void(bool)> listener) {
        BrickDisplayManager* display = BrickDisplayManager::Manager();
        return display ? display->AddDisplayModeListener(std::move(listener)) : -1;
    };
    PlaygroundLinks::removeDisplayModeListener = [](int id) {
        if (BrickDisplayManager* display = BrickDisplayManager::Manager())
            display->RemoveDisplayModeListener(id);
    };
    UiLinks::customEvent = [](std::string_view name, const UiLinks::EventData* data) {
        AmoebaAnalytics::CustomEvent(name, data);
    };
    // The life model's state table, as the legend's rows (amoeba_state_rows.h).
    UiLinks::stateInfo = [] { return AmoebaStateRows::StateInfo(); };
    BadgeInfo::SetIconSource([](bool unknown, const std::string& name) -> std::shared_ptr<engine::Sprite> {
        const AssetManager* assets = AssetManager::Manager();
        if (!assets) return nullptr;
        return unknown ? assets->unknownBadge.sprite : assets->GetBadgeIcon(name);
    });
    UiLinks::newlyNotifiedBadgesCoins = [] {
        ScoreManager* score = ScoreManager::Manager();
        return score ? score->NewlyNotifiedBadgesCoins() : 0;
    };
    UiLinks::numberOfNewlyNotifiedBadges = [] {
        ScoreManager* score = ScoreManager::Manager();
        return score ? score->NumberOfNewlyNotifiedBadges() : 0;
    };
    UiLinks::lastNewlyNotifiedBadge = []() -> std::optional<UiLinks::Badge> {
        ScoreManager* score = ScoreManager::Manager();
        const ScoreManager::BadgeInfo* badge = score ? score->LastNewlyNotifiedBadge() : nullptr;
        if (!badge) return std::nullopt;
        return UiLinks::Badge{badge->levelNumber, badge->levelTitle, badge->BadgeSprite(true)};
    };
    UiLinks::hasNextLevel = [] {
        ScoreManager* score = ScoreManager::Manager();
        return score && score->HasNextLevel();
    };
    UiLinks::nextLevelTitle = [] {
        ScoreManager* score = ScoreManager::Manager();
        return score ? score->NextLevelTitle() : std::string();
    };
    UiLinks::clearNewlyNotifiedBadgesList = [] {
        if (ScoreManager* score = ScoreManager::Manager()) score->ClearNewlyNotifiedBadgesList();
    };
    ScreenLinks::launchStore = [](const std::string& itemToSelect) {
        ScreenManager* screens = ScreenManager::Manager();
        if (!screens) return;
        if (auto* store = screens->CreateActiveScreen<StoreScreen>(ScreenManager::ScreenGroup::Normal, true))
            store->SelectButtonWithSKU(itemToSelect, true);
    };
}

void GameScenes::BuildMainScene(engine::Scene& scene) {
    auto& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.setTag("MainCamera");
    // Well in front of everything the screens put in the world: the enclosure's walls lie at
    // z -10, nearer the viewer than the amoebas and items they cover.
    cameraObject.transform().setPosition({0.0f, 0.0f, -100.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 5.0f;
    camera.backgroundColor = {0.62f, 0.83f, 0.78f, 1.0f};
    cameraObject.AddComponent<engine::AudioListener>();
    cameraObject.AddComponent<CameraManager>();

    auto& initializer = scene.CreateObject("Initializer");
    initializer.AddComponent<Initializer>();
    initializer.AddComponent<EventSystemInitializer>();
    initializer.AddComponent<SaveFailureNotice>();

    engine::Templates::Instantiate(ScreenTemplates::overlayCanvas);
    AdvertisingManager::AddAdsToOverlayCanvas();
    ParentalControlsCountdown::AddToOverlayCanvas();
    engine::Templates::Instantiate(SingletonManagerTemplate);
}
