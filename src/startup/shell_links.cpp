/*
 * Fills function slots that belong to the lower tiers, so that code there can reach the managers
 * without including their headers. The lambdas capture nothing, and those that need a manager look
 * it up at each call, not while connecting. Connect can therefore run before the managers exist,
 * and a manager that is replaced later is picked up by itself. When a manager is absent, a link
 * does nothing or returns a neutral answer such as false, zero, null or an empty string.
 */
#include "startup/shell_links.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "activities/ads/ads_links.h"
#include "activities/ads/advertising_manager.h"
#include "activities/economy/display/brick_display_manager.h"
#include "activities/economy/score_manager.h"
#include "activities/economy/store/store_screen.h"
#include "activities/online/account_manager.h"
#include "activities/online/online_links.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/online_events/brick_client_manager.h"
#include "base/shell/input/in_store_display_gate.h"
#include "base/shell/managers/asset_manager.h"
#include "base/shell/screens/screen_links.h"
#include "base/shell/screens/screen_manager.h"
#include "base/ui/ui_links.h"
#include "startup/amoeba_state_rows.h"
#include "startup/backend_link.h"
#include "startup/startup_manager.h"
#include "world/amoeba/body/amoeba_maker.h"

void ShellLinksConnector::Connect() {
    // This link takes no app ids, so both go on empty; the ads link below forwards the ones it is
    // given.
    OnlineLinks::launchAppStorePage = [] {
        if (StartupManager* startup = StartupManager::Manager()) startup->LaunchAppStorePage("", "");
    };
    AdsLinks::launchAppStorePage = [](const std::string& iOSAppID, const std::string& androidAppID) {
        if (StartupManager* startup = StartupManager::Manager())
            startup->LaunchAppStorePage(iOSAppID, androidAppID);
    };
    // The return type is spelled out so that the banner is handed over as the ScreenBannerAd the
    // screens know.
    ScreenLinks::mainBannerAd = []() -> ScreenBannerAd* {
        AdvertisingManager* ads = AdvertisingManager::Manager();
        return ads ? ads->GetBannerAd("main") : nullptr;
    };
    // A banner's "{0}": the name in the amoeba's traits, found on the amoeba's root component.
    ScreenLinks::amoebaName = [](engine::Component& amoeba) -> std::string {
        // The component passed in may itself be the AmoebaMaker; if it is another part of the
        // amoeba, the maker is looked for among its parents. With no maker the name is empty.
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
    // Asks the backend client, whereas ScreenLinks::isAuthenticated asks the account manager; the
    // two answers are separate and one should not stand in for the other.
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
        // Without a client the event is dropped and the reply handler is not called, so a caller
        // must not depend on an answer coming back.
        if (!client) return;
        // Works on a copy, leaving the caller's attributes alone. Anything but an object, null
        // included, becomes an empty object, because a string key cannot be set on a JSON array or
        // number.
        nlohmann::json request = attributes.is_object() ? attributes : nlohmann::json::object();
        // Set last, so it wins over an attribute of the same name: {"a": 1} sent as "x" becomes
        // {"a": 1, "eventKey": "x"}.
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
    // Without a display manager this is true while isInDisplayMode is false, so outside a store
    // display the gate reports play mode.
    InStoreDisplayGate::isInPlayMode = [] {
        BrickDisplayManager* display = BrickDisplayManager::Manager();
        return !display || display->IsInPlayMode();
    };
    UiLinks::customEvent = [](std::string_view name, const UiLinks::EventData* data) {
        AmoebaAnalytics::CustomEvent(name, data);
    };
    // The life model's state table, as the legend's rows (amoeba_state_rows.h).
    UiLinks::stateInfo = [] { return AmoebaStateRows::StateInfo(); };
    // The unknown flag takes precedence: the name is then ignored and the shared placeholder
    // sprite is returned.
    BadgeInfo::SetIconSource([](bool unknown, const std::string& name) -> std::shared_ptr<engine::Sprite> {
        const AssetManager* assets = AssetManager::Manager();
        if (!assets) return nullptr;
        return unknown ? assets->unknownBadge.sprite : assets->GetBadgeIcon(name);
    });
    // Without a score manager the badge links read as nothing new: zero coins, zero badges, no
    // last badge and no next level.
    UiLinks::newlyNotifiedBadgesCoins = [] {
        ScoreManager* score = ScoreManager::Manager();
        return score ? score->NewlyNotifiedBadgesCoins() : 0;
    };
    UiLinks::numberOfNewlyNotifiedBadges = [] {
        ScoreManager* score = ScoreManager::Manager();
        return score ? score->NumberOfNewlyNotifiedBadges() : 0;
    };
    // The badge is rebuilt as the UI's own type, so the widgets need not know
    // ScoreManager::BadgeInfo. Both a missing manager and a null badge end as nullopt.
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
        // The item is selected only if the screen could be created; its SKU is passed on
        // unchecked, even when empty.
        if (auto* store = screens->CreateActiveScreen<StoreScreen>(ScreenManager::ScreenGroup::Normal, true))
            store->SelectButtonWithSKU(itemToSelect, true);
    };
}
