#pragma once
// Points, levels, badges and the playground coin settings.
// This is the minimal form that keeps start-up and loading running, with the points record's
// pending offline data; the economy subsystem's manager replaces it in place.

#include "economy/pending_offline_store.h"
#include "online/events/backend_event_response.h"
#include "shell/managers/singleton_behaviour.h"

class ScoreManager : public Singleton<ScoreManager> {
public:
    int playgroundCoinsVersion = 0;  // sent with the general-settings request
    PendingOfflineStore pending{"pendingpoints.dat"};
    // There are no badges in this form to drop for a new device account.
    void MarkForNewDeviceAccount(bool newAccount, const std::string& guid) {
        pending.MarkForNewDeviceAccount(newAccount, guid);
    }

    // Keeps no coin settings in this form, so a reply changes nothing.
    void ProcessPlaygroundCoinValueInfo(const BackendEventResponse&) {}

    void Awake() override;
};
