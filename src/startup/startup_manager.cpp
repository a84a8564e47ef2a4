/*
 * Runs the start as one routine, with a few services around it that other code calls. Awake
 * prepares the account's folder, Start launches BeginRoutine, and that waits for the loader, shows
 * the first screen and then loops over the settings request and the log-in check. Choices are made
 * on plain facts: the managers are read into a struct, a rule or plan decides, and the code here
 * carries the decision out. Notification handlers are static and leave their text in the shared
 * payload, which the routine takes once. Managers are looked up at each use and may be null.
 */
#include "startup/startup_manager.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "activities/ads/advertising_manager.h"
#include "activities/economy/inventory_manager.h"
#include "activities/economy/score_manager.h"
#include "activities/economy/shopify_manager.h"
#include "activities/media/gif_service.h"
#include "activities/online/account_manager.h"
#include "activities/online/privacy_manager.h"
#include "activities/online/screens/display_name_screen.h"
#include "activities/online/screens/privacy_settings_screen.h"
#include "activities/online/screens/region_settings_screen.h"
#include "base/online_events/brick_client_manager.h"
#include "base/shell/constants/global_preferences.h"
#include "base/shell/managers/singleton_manager.h"
#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/playground_screen_base.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/time.h"
#include "engine/services/services.h"
#include "startup/backend_link.h"
#include "startup/first_login_screen.h"
#include "startup/rate_app_rule.h"
#include "startup/start_pictures.h"
#include "startup/start_portraits.h"
#include "startup/uri_escape.h"
#include "world/enclosure/amoeba_pond.h"
#include "world/playground/amoeba_home_screen.h"
#include "world/playground/playground_pictures.h"

namespace {

// Frames after the first screen is pushed in which its pictures decoded ahead are kept.
constexpr int kFramesPicturesKept = 5;

// The notification service the payload handlers were subscribed to, so they are removed from the
// same one and never from a service that has since been replaced.
struct NotificationSubscription {
    // A null services pointer means that nothing is subscribed; DisableNotifications tests just
    // this one.
    engine::Services* services = nullptr;
    engine::LocalNotifications* notifications = nullptr;
    int launchToken = 0;
    int receiveToken = 0;
};

// One record for the whole process, because the handlers are static and outlive a single
// StartupManager.
NotificationSubscription& Subscription() {
    static NotificationSubscription subscription;
    return subscription;
}

// There is no default label, so a login type added without a case here is reported as "None".
const char* LoginTypeName(LoginType type) {
    switch (type) {
        case LoginType::Device:
            return "Device";
        case LoginType::Facebook:
            return "Facebook";
        case LoginType::None:
            break;
    }
    return "None";
}

std::optional<std::string> PayloadOf(const engine::LocalNotification& notification) {
    auto found = notification.userInfo.find(ReminderNotifications::userDataKey);
    // A notification without the key gives an empty string and not nullopt, so that payload still
    // tells "a notification came" from "none came".
    if (found == notification.userInfo.end()) return std::string();
    return found->second;
}

}  // namespace

// Copies the template fields alone. The launch data, the settings request, the routine handle and
// the flags start from their defaults in the copy, so that it does not take over a start already
// under way. A new template field has to be added to this list, or copies silently get its
// default.
StartupManager::StartupManager(const StartupManager& other)
    : Singleton<StartupManager>(other),
      disable(other.disable),
      iOSAppID(other.iOSAppID),
      firstRateAppDay(other.firstRateAppDay),
      daysBetweenRateApp(other.daysBetweenRateApp),
      mbRAMRequiredForRateApp(other.mbRAMRequiredForRateApp),
      supportEmail(other.supportEmail),
      supportSubject(other.supportSubject),
      appStorePageTemplate(other.appStorePageTemplate),
      androidAppID(other.androidAppID),
      screenGroup(other.screenGroup),
      generalSettingsReattemptDuration(other.generalSettingsReattemptDuration),
      generalSettingsReplyTimeout(other.generalSettingsReplyTimeout) {}

void StartupManager::Awake() {
    // An instance that AwakeSingleton turns down must not touch the account or its folder.
    if (!AwakeSingleton()) return;
    // The preference is stored the other way round: 0 or missing means the intro is shown, 1 means
    // it is skipped.
    showIntroOnStartup_ = engine::Preferences::GetInt(GlobalPreferences::AlwaysSkipIntro, 0) == 0;
    // The account check comes first, so the folder marked next is that of the account in force
    // after it.
    if (AccountManager* account = AccountManager::Manager()) account->CheckForNewDeviceAccount();
    AmoebaFile::MarkCurrentAccountDirectoryAsValid();
    // Stays false until BeginRoutine has handled the launch payload.
    isSingletonLoaded = false;
    singletonLoadingWeight = 10.0f;
    singletonLoadingPercentComplete = 0.0f;
}

void StartupManager::Start() {
    SingletonBehaviour::Start();
    // Manager() names the instance in charge; another one gets the base start but must not run a
    // second start routine beside it.
    if (Manager() != this) return;
    // The request gets its timings here, before the routine can step it; a later change to the
    // template fields does not reach it.
    settings_.generalSettingsReattemptDuration = generalSettingsReattemptDuration;
    settings_.replyTimeout = generalSettingsReplyTimeout;
    beginRoutine_ = StartRoutine(BeginRoutine());
}

// A reset can come while the routine is still waiting or looping, so whatever was decoded ahead is
// let go here too and not left to the routine's own end.
void StartupManager::ResetSingleton() {
    SingletonBehaviour::ResetSingleton();
    EndPlaygroundPictures();
    StartPictures::End();
    StartPortraits::End();
}

engine::Routine StartupManager::BeginRoutine() {
    // The payload is read one frame after Start, so a launch event delivered in between still
    // counts for this start.
    co_await engine::NextFrame{};
    // A launch from a reminder opens its playground on this start only.
    ProcessNotificationPayloadString(std::exchange(payload, std::nullopt));
    // A reminder's playground, shown first: its pictures decoded while the loader's frames run,
    // those the start loaded already held so that the unloading of unused assets before the
    // playground does not drop them to be decoded again.
    if (launch_.firstScreen == NotificationLaunchScreens::Playground) {
        PlaygroundPicturesAhead::BeginNow();
        beganPlaygroundPictures_ = true;
    }
    // This must be reported before the wait below: a loader that counts this manager among those
    // it waits for would otherwise never finish.
    singletonLoadingPercentComplete = 100.0f;
    isSingletonLoaded = true;

    // A missing loader counts as not loaded, so the routine keeps waiting until there is one.
    co_await engine::WaitUntil{[] {
        SingletonManager* loader = SingletonManager::Manager();
        return loader && loader->hasFullyLoaded();
    }};
    // The main scene is built: what it did not take of the start's pictures and sounds is not
    // wanted.
    StartPictures::End();
    // When disabled, only the screens and prompts are left out; the settings loop below still
    // runs.
    if (!disable) DisplayFirstScreen();
    // The playground takes its pictures as it is made and as it starts, and the home screen's rows
    // their portraits as they start, in the frames just after; the ones nothing took are
    // forgotten then.
    int framesSinceFirstScreen = 0;

    // Checked every frame; the request itself keeps its attempts at least 10 s apart and gives up
    // on a reply after 60 s. A device credential that cannot be read makes no new player: the
    // player is asked to log in, once.
    bool askedToLogIn = false;
    // Both halves must be done before the loop ends. With the settings in but no unreadable
    // credential found, it goes on checking each frame, so that a device login which fails later
    // is still noticed.
    while (!settings_.finished() || !askedToLogIn) {
        if (!settings_.finished()) StepGeneralSettings();
        if (!askedToLogIn && !disable) askedToLogIn = AskToLogInForUnreadableCredential();
        co_await engine::NextFrame{};
        // The equality makes this happen once: the counter is 1 after the first pass's wait and
        // reaches 5 after the fifth, later values no longer match.
        if (++framesSinceFirstScreen == kFramesPicturesKept) {
            EndPlaygroundPictures();
            StartPortraits::End();
        }
    }
    // Needed when the loop ends early: if both halves are done on the second pass, the counter
    // stops at 2 and the release above has not run.
    EndPlaygroundPictures();
    StartPortraits::End();
}

void StartupManager::EndPlaygroundPictures() {
    // The flag is cleared as it is read, so the calls from the routine and from ResetSingleton can
    // overlap: the first one ends the pictures and the others do nothing.
    if (std::exchange(beganPlaygroundPictures_, false)) PlaygroundPicturesAhead::End();
}

bool StartupManager::AskToLogInForUnreadableCredential() {
    AccountManager* account = AccountManager::Manager();
    ScreenManager* screens = ScreenManager::Manager();
    // False means "not asked yet", so the routine tries again next frame, also while a manager is
    // missing.
    if (!account || !screens || !account->deviceCredentialUnreadable()) return false;
    // PushPrompts may have put the same log-in screen on top already; that one counts as the
    // asking and no second is stacked on it.
    if (!dynamic_cast<FirstLoginScreen*>(screens->CurrentTopmostScreen(screenGroup)))
        screens->CreateActiveScreen<FirstLoginScreen>(screenGroup, false);
    return true;
}

void StartupManager::SetShowIntroOnStartup(bool show) {
    showIntroOnStartup_ = show;
    // Inverted to match Awake: showing the intro stores 0, skipping it stores 1.
    engine::Preferences::SetInt(GlobalPreferences::AlwaysSkipIntro, show ? 0 : 1);
    engine::Preferences::Save();
}

void StartupManager::ProcessNotificationPayloadString(const std::optional<std::string>& text) {
    // Fills launch_, which the routine and GatherStartupFacts read afterwards, so a payload
    // processed after DisplayFirstScreen no longer changes the first screen.
    launch_.Process(text);
}

// First screen and prompts.

StartupFacts StartupManager::GatherStartupFacts() const {
    // Facts whose manager is missing keep the struct's defaults, so the decision can be made with
    // any of them absent.
    StartupFacts facts;
    facts.firstScreen = launch_.firstScreen;
    facts.firstEnclosureToDisplay = launch_.firstEnclosureToDisplay;
    if (InventoryManager* inventory = InventoryManager::Manager()) {
        // An empty guid means that no enclosure was asked for, so it is not looked up and counts
        // as not owned.
        facts.ownsFirstEnclosure =
            !facts.firstEnclosureToDisplay.IsEmpty() &&
            inventory->GetOwnedInstanceByGUID(facts.firstEnclosureToDisplay) != nullptr;
        facts.hasEnclosures = inventory->HasEnclosures();
    }
    if (AccountManager* account = AccountManager::Manager()) {
        facts.shouldAskForDisplayName = account->ShouldAskForDisplayName();
        facts.displayNameBlank = account->ShouldForceAskForDisplayName();
        facts.isSocialLinked = account->IsSocialLinked();
    }
    if (PrivacyManager* privacy = PrivacyManager::Manager()) {
        // Lets the plan tell real privacy answers from the defaults left when there is no manager.
        facts.hasPrivacyManager = true;
        facts.isUnknownRegion = privacy->IsUnknownRegion();
        facts.isEEA = privacy->IsEEA();
        facts.isPrivacyNotSpecified = privacy->IsPrivacyNotSpecified();
    }
    facts.hasShownFirstLogin = engine::Preferences::GetInt(GlobalPreferences::HasShownFirstLogin, 0) != 0;
    facts.hasShownNotEnoughRAMWarning =
        engine::Preferences::GetInt(GlobalPreferences::HasShownNotEnoughRAMWarning, 0) != 0;
    if (ShopifyManager* shop = ShopifyManager::Manager())
        facts.merchandiseNotEnoughRAM = shop->NotifyNotEnoughRAM();
    if (GifService* gif = GifService::Manager()) facts.gifNotEnoughRAM = gif->NotifyNotEnoughRAM();
    // The stored text itself is not used: whatever is there, other than an empty string, means
    // that a download failed.
    facts.errorDownloadingData =
        !engine::Preferences::GetString(GlobalPreferences::ErrorDownloadingData, "").empty();
    return facts;
}

void StartupManager::DisplayFirstScreen() {
    // The facts must be gathered before the preference is cleared below; the other way round
    // errorDownloadingData would always be false.
    StartupFacts facts = GatherStartupFacts();
    // Cleared at every start, also when the notice is not shown.
    engine::Preferences::SetString(GlobalPreferences::ErrorDownloadingData, "");
    engine::Preferences::Save();

    StartupPrompts::Plan plan = StartupPrompts::Decide(facts);
    // The screen goes in first and the prompts after it, so that they are created over a screen
    // that already exists.
    PushFirstScreen(plan.firstScreen);
    PushPrompts(plan);
    // The plan merely allows the question; AskToRateApp still applies its own rule on days, memory
    // and connection.
    if (plan.mayAskRateApp()) AskToRateApp();
}

void StartupManager::PushFirstScreen(StartupPrompts::FirstScreen first) {
    ScreenManager* screens = ScreenManager::Manager();
    // Without a screen manager nothing can be shown, but the start goes on: the settings are still
    // fetched.
    if (!screens) {
        engine::Log::Error("StartupManager: there is no screen manager to show the first screen");
        return;
    }
    switch (first) {
        case StartupPrompts::FirstScreen::Playground:
            // The playground reads FirstEnclosureToDisplay when it loads.
            if (screens->CreateActiveScreenDerivedFrom<PlaygroundScreenBase>(screenGroup, true)) return;
            engine::Log::Error("StartupManager: there is no playground screen template");
            [[fallthrough]];
        case StartupPrompts::FirstScreen::HomeScreen:
            if (!screens->CreateActiveScreen<AmoebaHomeScreen>(screenGroup, true))
                engine::Log::Error("StartupManager: there is no home screen template");
            return;
        case StartupPrompts::FirstScreen::HomeScreenAndPond:
            ShowAmoebaPond();
            return;
    }
}

void StartupManager::ShowAmoebaPond() {
    ScreenManager* screens = ScreenManager::Manager();
    if (!screens) return;
    // The home screen is created before the pond so that it lies beneath it. A failure of one is
    // logged and does not keep the other from being tried.
    if (!screens->CreateActiveScreen<AmoebaHomeScreen>(screenGroup, true))
        engine::Log::Error("StartupManager: there is no home screen template");
    if (!screens->CreateActiveScreen<AmoebaPond>(screenGroup, true))
        engine::Log::Error("StartupManager: there is no pond screen template");
}

void StartupManager::PushPrompts(const StartupPrompts::Plan& plan) {
    ScreenManager* screens = ScreenManager::Manager();
    if (!screens) return;
    // Follows the plan's flag and not the prompt list, so the mark can be set even when no log-in
    // prompt is pushed.
    if (plan.markFirstLoginShown) MarkHasShownFirstLogin();
    // The prompts are created in the plan's order, which therefore decides how they stack.
    for (StartupPrompts::Prompt prompt : plan.prompts) {
        switch (prompt) {
            case StartupPrompts::Prompt::DisplayName:
                // Creation can give null, so the options are set inside the test and a missing
                // template just drops this prompt.
                if (auto* screen = screens->CreateActiveScreen<DisplayNameScreen>(screenGroup, false)) {
                    screen->overrideEmailOptIn = true;
                    screen->showPendingUpdateIfNotConnected = true;
                    screen->setAllowBackButton(plan.displayNameBackButton);
                }
                break;
            case StartupPrompts::Prompt::RegionSettings:
                if (auto* screen = screens->CreateActiveScreen<RegionSettingsScreen>(screenGroup, true)) {
                    // Region and privacy are shown without a back button in every case, while the
                    // display name's follows the plan.
                    screen->setAllowBackButton(false);
                    screen->showPendingUpdateIfNotConnected = plan.privacyShowPendingUpdate;
                }
                break;
            case StartupPrompts::Prompt::PrivacySettings:
                if (auto* screen = screens->CreateActiveScreen<PrivacySettingsScreen>(screenGroup, true)) {
                    screen->setAllowBackButton(false);
                    screen->showPendingUpdateIfNotConnected = plan.privacyShowPendingUpdate;
                }
                break;
            case StartupPrompts::Prompt::FirstLogin:
                screens->CreateActiveScreen<FirstLoginScreen>(screenGroup, false);
                break;
            case StartupPrompts::Prompt::LowMemory:
                // Saved before the dialog is made, so the warning counts as shown even if the game
                // is closed while it is open.
                engine::Preferences::SetInt(GlobalPreferences::HasShownNotEnoughRAMWarning, 1);
                engine::Preferences::Save();
                screens->CreateSimpleDialogBox(screenGroup, this, plan.lowMemoryText);
                break;
            case StartupPrompts::Prompt::DownloadError:
                screens->CreateSimpleDialogBox(screenGroup, nullptr, StartupPrompts::downloadErrorText);
                break;
        }
    }
}

bool StartupManager::AskToRateApp() {
    AccountManager* account = AccountManager::Manager();
    ScreenManager* screens = ScreenManager::Manager();
    // False is returned for every way in which no prompt appeared: a missing manager, a rule not
    // due or a dialog that could not be made.
    if (!account || !screens) return false;
    engine::DeviceInfo& device = engine::Services::Get().device();

    // The rule holds the template's limits and the facts hold the present state, so the decision
    // itself needs no manager.
    RateAppRule rule;
    rule.firstRateAppDay = firstRateAppDay;
    rule.daysBetweenRateApp = daysBetweenRateApp;
    rule.mbRAMRequiredForRateApp = mbRAMRequiredForRateApp;
    RateAppFacts facts;
    facts.internetReachable = device.isInternetReachable();
    facts.doNotAskRateApp = account->DoNotAskRateApp;
    facts.systemMemoryMB = device.systemMemorySizeMB();
    facts.numberOfUniqueDayLaunches = account->NumberOfUniqueDayLaunches;
    facts.lastRateAppUniqueDay = account->LastRateAppUniqueDay;
    if (!rule.IsDue(facts)) return false;

    // The day is stored as soon as the question is due, before any answer, which is why "Later"
    // needs no handler. Asked on the 6th day of launches, the rule is given 6 as the last day next
    // time.
    account->SetLastRateAppUniqueDay(account->NumberOfUniqueDayLaunches);
    DialogBox* dialog = screens->CreateDialogBox(screenGroup, nullptr, StartupPrompts::rateAppText,
                                                 "Rate Now", "Later", true);
    if (!dialog) return false;
    if (auto* yes = dialog->buttonYes.get()) yes->onClick.AddListener(*this, &StartupManager::LaunchRateApp);
    // The account manager is looked up again at the click and not captured, because the dialog can
    // stay open longer than the pointer found above stays valid.
    if (auto* noThanks = dialog->AddButton("No Thanks"))
        noThanks->onClick.AddListener([] {
            if (AccountManager* a = AccountManager::Manager()) a->SetDoNotAskRateApp(true);
        });
    return true;
}

void StartupManager::MarkHasShownFirstLogin() {
    // Read back as hasShownFirstLogin by GatherStartupFacts on a later start, hence the immediate
    // save.
    engine::Preferences::SetInt(GlobalPreferences::HasShownFirstLogin, 1);
    engine::Preferences::Save();
}

void StartupManager::LaunchRateApp() {
    // Set before the page is opened, so a player who chose to rate is not asked again even if the
    // page fails to open.
    if (AccountManager* account = AccountManager::Manager()) account->SetDoNotAskRateApp(true);
    // The empty second id selects androidAppID; the first argument is ignored by
    // LaunchAppStorePage.
    LaunchAppStorePage(iOSAppID, "");
}

bool StartupManager::LaunchAppStorePage(const std::string& /*otherPlatformAppID*/, const std::string& appID) {
    const std::string& id = appID.empty() ? androidAppID : appID;
    // The template is checked before the id is filled in, and a refused one is logged and returns
    // false without reaching the device.
    if (!UriEscape::IsWebAddress(appStorePageTemplate)) {
        engine::Log::Error("StartupManager: the store page setting is not an http or https address: " +
                           appStorePageTemplate);
        return false;
    }
    // The id is escaped before it replaces "{0}", so a character such as "&" in it stays part of
    // the id and does not begin another query parameter.
    std::string address = SupportMail::FormatWith(appStorePageTemplate, UriEscape::EscapeDataString(id));
    return engine::Services::Get().device().OpenUrl(address);
}

// The general settings.

bool StartupManager::BackendReady() const {
    // sendEvent is a callable that may be unset. StepGeneralSettings calls it without a test of
    // its own and relies on this check having passed.
    return BackendLink::sendEvent && BackendLink::ClientAuthenticated() && BackendLink::ClientAvailable();
}

void StartupManager::StepGeneralSettings() {
    // The conditions are handed to the request and not tested here, so the request is stepped on
    // every call, offline too, and can follow the time.
    bool conditions = engine::Services::Get().device().isInternetReachable() && BackendReady();
    // Unscaled time keeps the spacing of attempts independent of the game's speed. An attempt
    // number of 0 means that nothing is to be sent now.
    uint64_t attempt = settings_.Begin(engine::Time::unscaledTime(), conditions);
    if (attempt == 0) return;

    // Tells the backend which version of each setting is held. A missing manager reports 0; the
    // colour codes' version is static and needs no manager.
    nlohmann::json attributes = nlohmann::json::object();
    ShopifyManager* shop = ShopifyManager::Manager();
    AdvertisingManager* ads = AdvertisingManager::Manager();
    GifService* gif = GifService::Manager();
    ScoreManager* score = ScoreManager::Manager();
    attributes["merchandiseVersion"] = shop ? shop->merchandiseInfoVersion : 0;
    attributes["miniGameAdvertisingVersion"] = ads ? ads->miniGameSettingsVersion : 0;
    attributes["animatedGIFAwardsVersion"] = gif ? gif->animatedGIFAwardsVersion : 0;
    attributes["merchandiseColorsVersion"] = ShopifyManager::colorCodesVersion;
    attributes["playgroundCoinsVersion"] = score ? score->playgroundCoinsVersion : 0;

    // The reply may come after this manager is gone. The Ref then gives null and the reply is
    // dropped, where a captured this would dangle.
    engine::Ref<StartupManager> self(this);
    BackendLink::sendEvent("GetGeneralSettings", attributes,
                           [self, attempt](const BackendEventResponse& response) {
                               if (StartupManager* manager = self.get())
                                   manager->HandleGeneralSettingsReply(attempt, response);
                           });
}

void StartupManager::HandleGeneralSettingsReply(uint64_t attempt, const BackendEventResponse& response) {
    if (response.HasErrors)
        engine::Log::Info("Could not retrieve general settings: " + response.Errors.dump());
    // The attempt number sent out comes back with the reply, so the request can match the two.
    // Unless it accepts the reply, none of the managers below sees it; the error above is logged
    // in either case.
    if (!settings_.OnReply(attempt, response.HasErrors)) return;
    // Each manager is given the whole response and takes its own part; one that is missing is
    // passed over without holding up the rest.
    if (AdvertisingManager* ads = AdvertisingManager::Manager())
        ads->ProcessMiniGameAdvertisingSettings(response);
    if (ShopifyManager* shop = ShopifyManager::Manager()) shop->ProcessMerchandiseSettings(response);
    if (ScoreManager* score = ScoreManager::Manager()) score->ProcessPlaygroundCoinValueInfo(response);
    if (GifService* gif = GifService::Manager()) gif->ProcessAnimatedGIFAwardsInfo(response);
}

// Reminders.

void StartupManager::ScheduleAllNotifications(const engine::Guid& firstEnclosureGuid) {
    // Without an inventory the list stays empty and ScheduleAll is still called.
    std::vector<ReminderNotifications::EnclosureMetaData> enclosures;
    if (InventoryManager* inventory = InventoryManager::Manager())
        for (const auto& meta : inventory->GetAllOwnedEnclosureMetaData(true, true))
            enclosures.push_back({meta.enclosureGUID(), meta.lastActiveDate, meta.amoebaGroupGUID});
    // The time is read once, so that all reminders of this call are reckoned from the same moment.
    ReminderNotifications::ScheduleAll(engine::Services::Get().notifications(), std::move(enclosures),
                                       firstEnclosureGuid, engine::DateTime::UtcNow(),
                                       ReminderNotifications::SavedGroupNames);
}

void StartupManager::EnableNotifications() {
    engine::Services& services = engine::Services::Get();
    engine::LocalNotifications& notifications = services.notifications();
    NotificationSubscription& subscription = Subscription();
    // A repeated call for the same services is a no-op; subscribing again would run the handlers
    // twice for each notification and lose the first tokens.
    if (subscription.services == &services && subscription.notifications == &notifications) return;
    // The values stand in the order of the struct's fields: services, notifications, launch token,
    // receive token.
    subscription = {&services, &notifications,
                    notifications.SubscribeLaunched(DidLaunchWithNotificationEvent),
                    notifications.received.Subscribe(DidReceiveNotificationEvent)};
}

void StartupManager::DisableNotifications() {
    NotificationSubscription& subscription = Subscription();
    if (!subscription.services) return;
    // The engine may already be gone when this runs, so it is asked for first and a missing one
    // gives null.
    engine::Services* services =
        engine::Engine::HasInstance() ? engine::Engine::Instance().GetModule<engine::Services>() : nullptr;
    // The remembered pointers are compared before they are used, since they may belong to services
    // that no longer exist. Tokens are handed back only when both still match the running
    // engine's.
    if (services == subscription.services && &services->notifications() == subscription.notifications) {
        subscription.notifications->UnsubscribeLaunched(subscription.launchToken);
        subscription.notifications->received.Unsubscribe(subscription.receiveToken);
    }
    // Forgotten even when nothing could be unsubscribed, so the next EnableNotifications
    // subscribes afresh.
    subscription = {};
}

void StartupManager::DidLaunchWithNotificationEvent(const engine::LocalNotification& notification) {
    engine::Log::Info("DidLaunchWithNotificationEvent");
    // The text is just stored here. BeginRoutine takes it after its first frame, and until then a
    // newer notification replaces an older one.
    payload = PayloadOf(notification);
    engine::Log::Info("Payload in DidLaunchWithNotificationEvent is: " + payload.value_or(""));
}

void StartupManager::DidReceiveNotificationEvent(const engine::LocalNotification& notification) {
    // Arriving after the routine has taken its payload, this text opens nothing by itself; it
    // waits for the next start routine to take it.
    payload = PayloadOf(notification);
    engine::Log::Info("Payload in DidReceiveNotificationEvent is: " + payload.value_or(""));
}

// The support mail.

SupportFacts StartupManager::GatherSupportFacts() const {
    engine::DeviceInfo& device = engine::Services::Get().device();
    SupportFacts facts;
    AccountManager* account = AccountManager::Manager();
    // A mail can be needed when the log-in is what fails, so the account's fields are optional and
    // keep their defaults without a manager.
    if (account) {
        facts.userId = account->userId;
        facts.login = LoginTypeName(account->loginType);
        facts.userName = account->DisplayName;
    }
    facts.version = device.appVersion();
    facts.operatingSystem = device.operatingSystem();
    facts.deviceModel = device.deviceModel();
    facts.memoryMB = device.systemMemorySizeMB();
    facts.authenticated = BackendLink::ClientAuthenticated();
    facts.available = BackendLink::ClientAvailable();
    // Tells whether a client manager exists at all, apart from whether it is authenticated or
    // available.
    facts.instance = BrickClientManager::Manager() != nullptr;
    facts.reachability = engine::ToString(device.internetReachability());
    return facts;
}

// Static, so the status can be read even when there is no StartupManager; without an account the
// three account flags keep their defaults.
SupportStatus StartupManager::GatherSupportStatus() {
    SupportStatus status;
    status.version = engine::Services::Get().device().appVersion();
    status.clientAuthenticated = BackendLink::ClientAuthenticated();
    status.clientAvailable = BackendLink::ClientAvailable();
    status.clientExists = BrickClientManager::Manager() != nullptr;
    if (AccountManager* account = AccountManager::Manager()) {
        status.accountAuthenticated = account->isAuthenticated();
        status.accountAuthenticating = account->isAuthenticating;
        status.accountDownloading = account->isDownloading;
    }
    return status;
}

std::string StartupManager::GetSupportData(bool detailed) const {
    return SupportMail::GetSupportData(GatherSupportFacts(), detailed);
}

void StartupManager::LaunchSupportEmail(bool detailed) {
    AccountManager* account = AccountManager::Manager();
    // The mail is written into one address that the device opens in its mail program. Without an
    // account the user id is empty, and the mail can still be sent.
    std::string address = SupportMail::MailAddress(supportEmail, supportSubject,
                                                   account ? account->userId : "", GetSupportData(detailed));
    // A device that cannot open the address leaves a warning in the log; the player is shown
    // nothing from here.
    if (!engine::Services::Get().device().OpenUrl(address))
        engine::Log::Warning("StartupManager: the support mail could not be opened");
}
