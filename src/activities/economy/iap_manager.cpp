#include "activities/economy/iap_manager.h"

#include <map>

#include "activities/ads/amoeba_analytics.h"
#include "base/online_events/brick_client_manager.h"
#include "engine/core/log.h"

void IAPManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}

void IAPManager::UpdateNumberOfCoinsFromBackendResponse(const BackendEventResponse& response) {
    auto found = response.ScriptData.find("NewNumberOfCoins");
    if (found != response.ScriptData.end() && found->is_number_integer())
        numberOfCoins = found->get<int64_t>();
}

void IAPManager::AwardFreeCoins(int64_t coins, const std::string& reason,
                                const std::function<void(bool)>& callback) {
    if (coins <= 0) {
        engine::Log::Warning("No free coins awarded for " + reason + ": the amount must be positive");
        if (callback) callback(false);
        return;
    }
    numberOfCoins += coins;
    if (callback) callback(true);
}

bool IAPManager::SpendCoins(int64_t coins) {
    if (coins < 0 || coins > numberOfCoins) return false;
    numberOfCoins -= coins;
    return true;
}

void IAPManager::LoadNumberOfCoins() {
    BrickClientManager* client = BrickClientManager::Manager();
    if (!client || !client->IsAuthenticated()) return;
    const engine::Ref<IAPManager> self(this);
    client->AccountDetails([self](const AccountDetailsResponse& response) {
        IAPManager* iap = self.get();
        if (!iap || response.HasErrors || !response.Currency1) return;
        iap->numberOfCoins = *response.Currency1;
    });
}

void IAPManager::TriggerSpendCoinsAnalytics(int64_t coins, const std::string& sku) {
    const std::map<std::string, engine::AnalyticsValue> data{{"ParameterValue", coins},
                                                             {"ParameterItemId", sku}};
    AmoebaAnalytics::CustomEvent("SpendCoinsEvent", &data);
}

void IAPManager::Update() {
    BrickClientManager* client = BrickClientManager::Manager();
    if (!client || !client->IsAuthenticated()) {
        loadedForLogin_ = false;
        return;
    }
    if (loadedForLogin_) return;
    loadedForLogin_ = true;
    LoadNumberOfCoins();
}
