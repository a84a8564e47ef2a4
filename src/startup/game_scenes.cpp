/*
 * Puts the game together by name. Two fixed tables, one of managers and one of screens, supply
 * both the templates to register and the lists of names that the singleton loader and the screen
 * manager receive. Register goes through them once at the start, fills the links between the
 * subsystems and names the two scenes. Building the main scene then sets up the camera, the
 * initializer and the overlay canvas, and lastly the loader that is given the managers' names.
 * Templates, links and scenes therefore have to be in place before the first scene loads.
 */
#include "startup/game_scenes.h"

#include <string>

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
#include "base/online_events/brick_client_manager.h"
#include "base/shell/components/event_system_initializer.h"
#include "base/shell/components/initializer.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/scenes.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/managers/asset_manager.h"
#include "base/shell/managers/save_failures.h"
#include "base/shell/managers/singleton_manager.h"
#include "base/shell/screens/loading_screen.h"
#include "base/shell/screens/overlay_canvas.h"
#include "base/shell/screens/save_failure_notice.h"
#include "base/shell/screens/screen_manager.h"
#include "base/shell/screens/screen_templates.h"
#include "base/storage/amoeba_file.h"
#include "base/ui/popup/info_popup_templates.h"
#include "base/ui/tutorial/tutorial_manager.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/render/camera.h"
#include "startup/amoeba_screen_links.h"
#include "startup/economy_links.h"
#include "startup/first_login_screen.h"
#include "startup/opening_scene.h"
#include "startup/playground_screen_links.h"
#include "startup/shell_links.h"
#include "startup/startup_manager.h"
#include "startup/support_screen.h"
#include "startup/toy_features.h"
#include "startup/world_links.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/life/random_name_generator.h"
#include "world/amoeba/life/screens/amoeba_details_screen.h"
#include "world/amoeba/life/screens/change_amoeba_name_screen.h"
#include "world/amoeba/life/screens/egg_details_screen.h"
#include "world/care/care_items.h"
#include "world/enclosure/amoeba_pond.h"
#include "world/enclosure/enclosure_manager.h"
#include "world/playground/amoeba_home_screen.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/coin_items.h"
#include "world/playground/flying_visitors.h"
#include "world/playground/item_behaviors.h"
#include "world/playground/playground_reward_links.h"

namespace {

// A manager whose template is the class's component on the root object.
template <class T>
GameScenes::ManagerEntry Manager() {
    // The name is taken from the type itself, so a renamed class keeps its entry, its template and
    // its place in the name list in step. This form suits a manager that needs nothing but its
    // component; one that needs child objects or settings gets a builder of its own in the table.
    return {SingletonBehaviour::ClassName(typeid(T)),
            [](engine::GameObject& root) { root.AddComponent<T>(); }};
}

template <class T>
GameScenes::ScreenEntry Screen() {
    // The screen registers its own template, so the name it uses there must be the same
    // TemplateName that is listed here, as FirstLoginScreen does. Otherwise the screen manager
    // would be given a name that has no template behind it.
    return {T::TemplateName, [] { T::RegisterTemplate(); }};
}

// Works for both tables because either kind of entry has a name. The order is kept and duplicates
// are not removed, so an entry listed twice would also appear twice in the names.
std::vector<std::string> NamesOf(const auto& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    return names;
}

}  // namespace

const std::vector<GameScenes::ManagerEntry>& GameScenes::Managers() {
    // Built on the first call and shared from then on; callers get a reference that stays valid
    // for the rest of the run. The order of the entries is the order in which the templates are
    // registered and in which the loader receives the names. The screen manager's entry asks for
    // the screen names only inside its builder, so making this table does not yet need the table
    // of screens.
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
    // One line here is enough to add a screen: it gets its template registered and its name passed
    // to the screen manager. A screen whose template is registered elsewhere but which is missing
    // here would not be in that list of names.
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
    // Derived from the table instead of written out a second time, so a manager cannot be
    // registered under one name and loaded under another. It is made once, which is enough because
    // the table never changes.
    static const std::vector<std::string> names = NamesOf(Managers());
    return names;
}

const std::vector<std::string>& GameScenes::ScreenTemplateNames() {
    static const std::vector<std::string> names = NamesOf(Screens());
    return names;
}

// GameProgram::Start calls this before it loads the opening sequence. A later start in the same
// process calls it again, so whatever is added here has to bear being run more than once.
void GameScenes::Register() {
    GlobalLayers::SetUpProjectLayers();
    RegisterScreenTemplates();
    RegisterManagerTemplates();
    ConnectLinks();
    // Scenes are loaded by name, so both names must be known before the first load is asked for.
    // Only the builder is handed over here; the main scene's objects are made when that builder
    // runs.
    engine::SceneManager::Register(std::string(Scenes::MainScene), BuildMainScene);
    engine::SceneManager::Register(std::string(Scenes::OpeningSequence), OpeningScene::Build);
}

void GameScenes::RegisterScreenTemplates() {
    ScreenTemplates::Register();
    // The loading screen is not in the table of screens, so its name is not among those the screen
    // manager gets. The singleton loader receives it separately, as its loadingScreenPrefab.
    LoadingScreen::RegisterTemplate();
    InfoPopupTemplates::Register();
    for (const ScreenEntry& screen : Screens()) screen.registerTemplate();
}

void GameScenes::RegisterManagerTemplates() {
    // Each manager is registered under the name that the loader below is given, since both come
    // from the same table.
    for (const ManagerEntry& manager : Managers()) engine::Templates::Register(manager.name, manager.build);
    engine::Templates::Register(SingletonManagerTemplate, [](engine::GameObject& root) {
        auto& loader = root.AddComponent<SingletonManager>();
        // The canvas is looked up when this builder runs, so the overlay canvas has to exist by
        // then; BuildMainScene instantiates it first for that reason. Without one the loader keeps
        // its default overlayCanvas.
        if (OverlayCanvas* overlay = OverlayCanvas::Manager()) loader.overlayCanvas = overlay->canvas;
        loader.loadingScreenPrefab = LoadingScreen::TemplateName;
        loader.singletonPrefabs = ManagerTemplateNames();
    });
}

// Hands the lower layers the functions and templates through which they reach features they do not
// include themselves. It runs before any scene is built, so code in here must not count on a
// manager being there; the links look their manager up when they are called.
void GameScenes::ConnectLinks() {
    ShellLinksConnector::Connect();
    ClothesBodyLinks::Connect();
    SaveFailures::Watch();
    AmoebaFile::ConnectOwnedInstanceSaver();
    AmoebaTemplates::Register();
    CareItems::Register();
    ToyFeatures::Register();
    ItemBehaviors::Register();
    // The playground's coins; the mini games' scenes and the bonus game a gift opens.
    CoinItems::RegisterTemplates();
    DoduvavereGame::Register();
    FlipBobbleGame::Register();
    MiniGame::LeaderboardTemplates::Register();
    StupidFishGame::Register();
    AlienOrganizerGame::Register();
    InsectSquasherGame::Register();
    PlaygroundRewardLinks::openBonusPachinko = [](PlaygroundItemContainer* gift, int64_t occurrence) {
        ScreenManager* screens = ScreenManager::Manager();
        // With no screen manager, or when it gives back no screen, the call ends without opening
        // anything.
        auto* pachinko = screens ? screens->CreateActiveScreen<BonusPachinkoScreen>(
                                       ScreenManager::ScreenGroup::Normal, true)
                                 : nullptr;
        if (!pachinko) return;
        // The gift and its occurrence number are set after the screen has been created, so code
        // that runs during the creation still sees the defaults of these two fields.
        pachinko->initiatingPlaygroundItem = gift;
        pachinko->bonusOccurrenceNumber = occurrence;
    };
    RandomNameGenerator::ConnectToAssetManager();
    AmoebaScreenLinksConnector::Connect();
    PlaygroundScreenLinksConnector::Connect();
    EnclosureManager::RegisterModelTemplates();
    WorldLinksConnector::Connect();
    // Besides filling its slots, this drops the purchases that an earlier run in the same process
    // left waiting.
    EconomyLinksConnector::Connect();
    // The two functions are static members, so they can be passed on now although no
    // StartupManager exists yet. SingletonManager can then switch notifications without including
    // the start-up code.
    SingletonManager::SetNotificationSwitch(StartupManager::EnableNotifications,
                                            StartupManager::DisableNotifications);
}

// The order matters from the overlay canvas on: the ads and the parental countdown are added to
// that canvas, and the loader's template looks for it. Moving the loader up would have it built
// without a canvas.
void GameScenes::BuildMainScene(engine::Scene& scene) {
    auto& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.setTag("MainCamera");
    // Well in front of everything the screens put in the world: the enclosure's walls lie at
    // z -10, nearer the viewer than the amoebas and items they cover.
    cameraObject.transform().setPosition({0.0f, 0.0f, -100.0f});
    // The camera, the audio listener and the camera manager share one object, so moving that
    // object moves the view and the listening point together.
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
    // Comes last, so that the camera, the initializer and the overlay with its additions are
    // already in the scene when the loader is created with its list of managers.
    engine::Templates::Instantiate(SingletonManagerTemplate);
}
