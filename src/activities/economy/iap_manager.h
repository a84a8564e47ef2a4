#pragma once
// The coin balance and coin purchases.
// This is the minimal form that keeps start-up and loading running, with the coin record's
// pending offline data; the economy subsystem's manager replaces it in place.

#include <cstdint>
#include <functional>
#include <string>

#include "activities/economy/pending_offline_store.h"
#include "base/online_events/backend_event_response.h"
#include "base/shell/managers/singleton_behaviour.h"

class IAPManager : public Singleton<IAPManager> {
public:
    int64_t numberOfCoins = 0;
    PendingOfflineStore pending{"pendingcoins.dat"};

    // The player's coin balance. Minimal form: kept on the device only, changed by the replies
    // that carry it, by free coins and by purchases (the economy's manager asks the backend).
    int64_t NumberOfCoins() const { return numberOfCoins; }
    // Adds the coins (a positive amount) with the reason text; the callback, when given, hears
    // whether it worked.
    void AwardFreeCoins(int64_t coins, const std::string& reason, const std::function<void(bool)>& callback);
    // Takes the coins off the balance; false (and nothing taken) when there are too few.
    bool SpendCoins(int64_t coins);
    // Sets the balance (never below 0), as a purchase the backend has charged lowers it.
    void SetNumberOfCoins(int64_t coins) { numberOfCoins = coins < 0 ? 0 : coins; }
    // The coin-spend analytics event of a purchase.
    void TriggerSpendCoinsAnalytics(int64_t coins, const std::string& sku);

    // Takes the balance from the reply's "NewNumberOfCoins" when it holds one.
    void UpdateNumberOfCoinsFromBackendResponse(const BackendEventResponse& response);
    // Asks the backend for the account's balance (its first currency) and takes it.
    void LoadNumberOfCoins();
    void MarkForNewDeviceAccount(bool newAccount, const std::string& guid) {
        pending.MarkForNewDeviceAccount(newAccount, guid);
        if (newAccount) numberOfCoins = 0;
    }

    void Awake() override;
    // Fetches the backend's balance once each time the backend login completes.
    void Update() override;

private:
    bool loadedForLogin_ = false;
};
