/*
 * Registers the templates and the main scene's builder, and fills the hooks through which the
 * shell reaches managers and screens. Register only stores builders and functions; the objects
 * come into being when BuildMainScene runs and instantiates the overlay canvas and the singleton
 * manager by template name. The singleton manager is given the names of all manager templates, and
 * the screen manager's template is built with the names of the game's screens. A name in either
 * list therefore has to match a registered template.
 */
#include "shell/startup/game_scenes.h"

#include "ads/advertising_manager.h"
#include "amoeba/life/screens/amoeba_home_screen.h"
#include "clothes/clothes_manager.h"
#include "economy/brick_display_manager.h"
#include "economy/iap_manager.h"
#include "economy/inventory_manager.h"
#include "economy/scanner_manager.h"
#include "economy/score_manager.h"
#include "economy/shopify_manager.h"
#include "economy/store_screen.h"
#include "enclosure/amoeba_pond.h"
#include "enclosure/enclosure_manager.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/render/camera.h"
#include "media/gif_service.h"
#include "media/media_manager.h"
#include "minigames/mini_game_info_manager.h"
#include "online/account_manager.h"
#include "online/brick_client_manager.h"
#include "online/brick_remote_update_manager.h"
#include "online/image_cache.h"
#include "online/privacy_manager.h"
#include "online/remote_update_manager.h"
#include "online/screens/display_name_screen.h"
#include "online/screens/privacy_settings_screen.h"
#include "online/screens/region_settings_screen.h"
#include "online/user_messages_manager.h"
#include "parental/parental_controls_manager.h"
#include "shell/components/event_system_initializer.h"
#include "shell/components/initializer.h"
#include "shell/constants/scenes.h"
#include "shell/input/camera_manager.h"
#include "shell/input/in_store_display_gate.h"
#include "shell/managers/asset_manager.h"
#include "shell/managers/loading_screen.h"
#include "shell/managers/singleton_manager.h"
#include "shell/screens/overlay_canvas.h"
#include "shell/screens/screen_links.h"
#include "shell/screens/screen_manager.h"
#include "shell/screens/screen_templates.h"
#include "shell/startup/first_login_screen.h"
#include "shell/startup/startup_manager.h"
#include "shell/startup/support_screen.h"
#include "ui/tutorial/tutorial_manager.h"

namespace {

// Registers a template that adds one T to its root. T is fixed at compile time, so the builder
// captures nothing and does not depend on the lifetime of name.
template <class T>
void RegisterManager(const char* name) {
    engine::Templates::Register(name, [](engine::GameObject& root) { root.AddComponent<T>(); });
}

}  // namespace

const std::vector<std::string>& GameScenes::ManagerTemplateNames() {
    // Each name has its registration in RegisterManagerTemplates, so a new manager needs an entry
    // in both places. The order is handed on unchanged to SingletonManager. The vector is built on
    // the first call and lives until the program ends, so the returned reference stays valid.
    static const std::vector<std::string> names = {"AssetManager",
                                                   "ScreenManager",
                                                   "BrickClientManager",
                                                   "AccountManager",
                                                   "PrivacyManager",
                                                   "UserMessagesManager",
                                                   "RemoteUpdateManager",
                                                   "BrickRemoteUpdateManager",
                                                   "ImageCache",
                                                   "InventoryManager",
                                                   "ScoreManager",
                                                   "IAPManager",
                                                   "ShopifyManager",
                                                   "ScannerManager",
                                                   "BrickDisplayManager",
                                                   "EnclosureManager",
                                                   "ClothesManager",
                                                   "MediaManager",
                                                   "GifService",
                                                   "AdvertisingManager",
                                                   "ParentalControlsManager",
                                                   "MiniGameInfoManager",
                                                   "TutorialManager",
                                                   StartupManager::TemplateName};
    return names;
}

const std::vector<std::string>& GameScenes::ScreenTemplateNames() {
    // Each screen here also has its RegisterTemplate call in RegisterScreenTemplates; a new screen
    // needs both, or the screen manager is given a name that has no template.
    static const std::vector<std::string> names = {
        AmoebaHomeScreen::TemplateName,     AmoebaPond::TemplateName,
        StoreScreen::TemplateName,          DisplayNameScreen::TemplateName,
        RegionSettingsScreen::TemplateName, PrivacySettingsScreen::TemplateName,
        FirstLoginScreen::TemplateName,     SupportScreen::TemplateName};
    return names;
}

// Has to run before the main scene is built, because BuildMainScene instantiates templates by
// name. The links can be connected this early since their lambdas look managers up only when
// called.
void GameScenes::Register() {
    RegisterScreenTemplates();
    RegisterManagerTemplates();
    ConnectLinks();
    engine::SceneManager::Register(std::string(Scenes::MainScene), BuildMainScene);
}

void GameScenes::RegisterScreenTemplates() {
    ScreenTemplates::Register();
    // The loading screen is left out of ScreenTemplateNames; its name goes to SingletonManager as
    // loadingScreenPrefab instead.
    LoadingScreen::RegisterTemplate();
    AmoebaHomeScreen::RegisterTemplate();
    AmoebaPond::RegisterTemplate();
    StoreScreen::RegisterTemplate();
    DisplayNameScreen::RegisterTemplate();
    RegionSettingsScreen::RegisterTemplate();
    PrivacySettingsScreen::RegisterTemplate();
    FirstLoginScreen::RegisterTemplate();
    SupportScreen::RegisterTemplate();
}

void GameScenes::RegisterManagerTemplates() {
    // The screen manager does not go through RegisterManager because its builder also needs the
    // list of screen names. The list is fetched when the template is built, not here.
    engine::Templates::Register("ScreenManager", [](engine::GameObject& root) {
        ScreenTemplates::BuildScreenManager(root, ScreenTemplateNames());
    });
    RegisterManager<AssetManager>("AssetManager");
    RegisterManager<BrickClientManager>("BrickClientManager");
    RegisterManager<AccountManager>("AccountManager");
    RegisterManager<PrivacyManager>("PrivacyManager");
    RegisterManager<UserMessagesManager>("UserMessagesManager");
    RegisterManager<RemoteUpdateManager>("RemoteUpdateManager");
    RegisterManager<BrickRemoteUpdateManager>("BrickRemoteUpdateManager");
    RegisterManager<ImageCache>("ImageCache");
    RegisterManager<InventoryManager>("InventoryManager");
    RegisterManager<ScoreManager>("ScoreManager");
    RegisterManager<IAPManager>("IAPManager");
    RegisterManager<ShopifyManager>("ShopifyManager");
    RegisterManager<ScannerManager>("ScannerManager");
    RegisterManager<BrickDisplayManager>("BrickDisplayManager");
    RegisterManager<EnclosureManager>("EnclosureManager");
    RegisterManager<ClothesManager>("ClothesManager");
    RegisterManager<MediaManager>("MediaManager");
    RegisterManager<GifService>("GifService");
    RegisterManager<AdvertisingManager>("AdvertisingManager");
    RegisterManager<ParentalControlsManager>("ParentalControlsManager");
    RegisterManager<MiniGameInfoManager>("MiniGameInfoManager");
    RegisterManager<TutorialManager>("TutorialManager");
    // Uses the same constant as ManagerTemplateNames, so the two cannot drift apart as a repeated
    // literal could.
    RegisterManager<StartupManager>(StartupManager::TemplateName);

    // This body runs when the template is instantiated. It takes the overlay's canvas only if an
    // overlay exists by then, and otherwise leaves overlayCanvas at its default, so the overlay
    // template has to be instantiated earlier.
    engine::Templates::Register(SingletonManagerTemplate, [](engine::GameObject& root) {
        auto& loader = root.AddComponent<SingletonManager>();
        if (OverlayCanvas* overlay = OverlayCanvas::Manager()) loader.overlayCanvas = overlay->canvas;
        loader.loadingScreenPrefab = LoadingScreen::TemplateName;
        loader.singletonPrefabs = ManagerTemplateNames();
    });
}

// The lambdas below hold no manager: each one looks its manager up at the moment of the call. They
// can thus be set before any manager exists, and a missing one gives null, false or no action,
// with isInPlayMode as the exception.
void GameScenes::ConnectLinks() {
    SingletonManager::SetNotificationSwitch(StartupManager::EnableNotifications,
                                            StartupManager::DisableNotifications);
    // Gives null without an advertising manager; otherwise the result is whatever GetBannerAd
    // returns for the "main" key.
    ScreenLinks::mainBannerAd = []() -> ScreenBannerAd* {
        AdvertisingManager* ads = AdvertisingManager::Manager();
        return ads ? ads->GetBannerAd("main") : nullptr;
    };
    ScreenLinks::launchSupportEmail = [](bool detailed) {
        if (StartupManager* startup = StartupManager::Manager()) startup->LaunchSupportEmail(detailed);
    };
    ScreenLinks::isAuthenticated = [] {
        AccountManager* account = AccountManager::Manager();
        return account && account->isAuthenticated;
    };
    ScreenLinks::isAuthenticating = [] {
        AccountManager* account = AccountManager::Manager();
        return account && account->isAuthenticating;
    };
    InStoreDisplayGate::isInDisplayMode = [] {
        BrickDisplayManager* display = BrickDisplayManager::Manager();
        return display && display->IsInDisplayMode();
    };
    // Without a display manager this answers true while isInDisplayMode answers false, so a game
    // that has no such manager counts as being in play and not on display.
    InStoreDisplayGate::isInPlayMode = [] {
        BrickDisplayManager* display = BrickDisplayManager::Manager();
        return !display || display->IsInPlayMode();
    };
    // The store screen has to exist before an item can be selected on it. If there is no screen
    // manager, or it creates no store, the requested item is dropped.
    ScreenLinks::launchStore = [](const std::string& itemToSelect) {
        ScreenManager* screens = ScreenManager::Manager();
        if (!screens) return;
        if (auto* store = screens->CreateActiveScreen<StoreScreen>(ScreenManager::ScreenGroup::Normal, true))
            store->SelectButtonWithSKU(itemToSelect, true);
    };
}

// Creates the scene's own objects first and the template instances last. The camera and the
// initializer are made directly in the scene, while everything run by managers comes in through
// SingletonManagerTemplate.
void GameScenes::BuildMainScene(engine::Scene& scene) {
    auto& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.setTag("MainCamera");
    // The camera stands back from the z = 0 plane at z = -10, centred on the origin in x and y.
    cameraObject.transform().setPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 5.0f;
    camera.backgroundColor = {0.62f, 0.83f, 0.78f, 1.0f};
    cameraObject.AddComponent<engine::AudioListener>();
    cameraObject.AddComponent<CameraManager>();

    auto& initializer = scene.CreateObject("Initializer");
    initializer.AddComponent<Initializer>();
    initializer.AddComponent<EventSystemInitializer>();

    // The order matters: the singleton manager's template looks for the overlay canvas while it is
    // being built and does not look again there.
    engine::Templates::Instantiate(ScreenTemplates::overlayCanvas);
    engine::Templates::Instantiate(SingletonManagerTemplate);
}
