#pragma once
// The coin balance and coin purchases.
// This is the minimal form that keeps start-up and loading running, with the coin record's
// pending offline data; the economy subsystem's manager replaces it in place.

#include "economy/pending_offline_store.h"
#include "online/events/backend_event_response.h"
#include "shell/managers/singleton_behaviour.h"

class IAPManager : public Singleton<IAPManager> {
public:
    int64_t numberOfCoins = 0;
    PendingOfflineStore pending{"pendingcoins.dat"};

    // Takes the balance from the reply's "NewNumberOfCoins" when it holds one.
    void UpdateNumberOfCoinsFromBackendResponse(const BackendEventResponse& response);
    // Asks nothing in this form: the balance comes with the replies that carry it.
    void LoadNumberOfCoins() {}
    void MarkForNewDeviceAccount(bool newAccount, const std::string& guid) {
        pending.MarkForNewDeviceAccount(newAccount, guid);
        if (newAccount) numberOfCoins = 0;
    }

    void Awake() override;
};
