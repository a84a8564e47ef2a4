#pragma once
// Points, levels, badges and the playground coin settings.
// This is the minimal form that keeps start-up and loading running; the economy subsystem's
// manager replaces it in place.

#include "online/events/backend_event_response.h"
#include "shell/managers/singleton_behaviour.h"

class ScoreManager : public Singleton<ScoreManager> {
public:
    int playgroundCoinsVersion = 0;  // sent with the general-settings request

    // Keeps no coin settings in this form, so a reply changes nothing.
    void ProcessPlaygroundCoinValueInfo(const BackendEventResponse&) {}

    void Awake() override;
};
