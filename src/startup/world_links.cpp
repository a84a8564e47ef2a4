/*
 * Fills the world's function slots with calls into the activities, so that world code can ask for
 * coins, analytics or account facts without including those managers. Connect just stores the
 * functions. Where one needs a manager it looks it up at the time of the call, so a manager may
 * appear or go away later, and a neutral value or no action covers its absence.
 */
#include "startup/world_links.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "activities/ads/advertising_manager.h"
#include "activities/economy/display/brick_display_manager.h"
#include "activities/economy/iap_manager.h"
#include "activities/economy/score_manager.h"
#include "activities/media/amoeba_snapshots.h"
#include "activities/online/account_manager.h"
#include "activities/parental/parental_controls_manager.h"
#include "base/analytics/amoeba_analytics.h"
#include "engine/services/services.h"
#include "world/amoeba/body/body_links.h"
#include "world/amoeba/life/life_links.h"
#include "world/enclosure/enclosure_links.h"
#include "world/enclosure/pond_links.h"
#include "world/playground/playground_links.h"
#include "world/playground/playground_reward_links.h"

void WorldLinksConnector::Connect() {
    using Parental = ParentalControlsManager;
    PlaygroundRewardLinks::awardFreeCoins = [](int64_t coins, const std::string& reason) {
        // Without a shop manager the award is dropped.
        if (IAPManager* iap = IAPManager::Manager()) iap->AwardFreeCoins(coins, reason, {});
    };
    PlaygroundRewardLinks::playgroundCoinsValue = [] {
        ScoreManager* score = ScoreManager::Manager();
        // The fallback is the links' own default, so a reward keeps a value without a score
        // manager.
        return score ? score->PlaygroundCoinsValue() : PlaygroundRewardLinks::defaultPlaygroundCoinsValue;
    };
    BodyLinks::customEvent = [](std::string_view eventName, int quantity) {
        // The map lives until the lambda returns, so the pointer passed on is good for the length
        // of that call.
        const std::map<std::string, engine::AnalyticsValue> data{{"ParameterQuantity", int64_t(quantity)}};
        AmoebaAnalytics::CustomEvent(eventName, &data);
    };
    BodyLinks::makeSnapshots = [](AmoebaMaker&) -> std::unique_ptr<AmoebaSnapshotsHolder> {
        // Each call makes a new holder that belongs to the caller. The maker passed in is not
        // used.
        return std::make_unique<AmoebaSnapshots>();
    };
    LifeLinks::playgroundCoinsPeriod = [](int numberOfAmoebas) {
        ScoreManager* score = ScoreManager::Manager();
        // Without a score manager the period is zero, which callers must be ready for.
        return score ? score->PlaygroundCoinsPeriod(numberOfAmoebas) : 0.0f;
    };
    LifeLinks::addScoreWithID = [](std::string_view scoreID, int amount) {
        if (ScoreManager* score = ScoreManager::Manager()) score->AddScoreWithID(scoreID, float(amount));
    };
    LifeLinks::insectSquashingDisabled = Parental::AskLink(&Parental::ShouldDisableInsectSquashing);
    EnclosureLinks::isAuthenticated = [] {
        AccountManager* account = AccountManager::Manager();
        // No account manager counts as not signed in.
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
        // An event without parameters passes null and not an empty map.
        AmoebaAnalytics::CustomEvent(name, parameters.empty() ? nullptr : &data);
    };
    PondLinks::numberOfCoins = [] {
        IAPManager* iap = IAPManager::Manager();
        return iap ? int64_t(iap->NumberOfCoins()) : int64_t(0);
    };
    // The same parental question also answers the life model's link above, so both follow one
    // switch.
    EnclosureLinks::shouldDisableInsectSquashing = Parental::AskLink(&Parental::ShouldDisableInsectSquashing);
    PlaygroundLinks::shouldDisableRewardedVideos = Parental::AskLink(&Parental::ShouldDisableRewardedVideos);
    // The amount is read at each call, so a later change of it is seen.
    PlaygroundLinks::rewardedVideoCoins = [] { return AdvertisingManager::RewardedVideoCoins; };
    // The playground and the microscope hear of the display's mode changes.
    PlaygroundLinks::addDisplayModeListener = [](std::function<void(bool)> listener) {
        BrickDisplayManager* display = BrickDisplayManager::Manager();
        // The id returned here is what removeDisplayModeListener takes. Without a display manager
        // nothing is registered and the id is -1.
        return display ? display->AddDisplayModeListener(std::move(listener)) : -1;
    };
    PlaygroundLinks::removeDisplayModeListener = [](int id) {
        if (BrickDisplayManager* display = BrickDisplayManager::Manager())
            display->RemoveDisplayModeListener(id);
    };
}
