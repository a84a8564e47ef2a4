#pragma once
// Points, levels, badges and the playground coin settings.
// This is the minimal form that keeps start-up and loading running; the economy subsystem's
// manager replaces it in place.

#include <map>
#include <string>
#include <string_view>

#include "online/events/backend_event_response.h"
#include "shell/managers/singleton_behaviour.h"

class ScoreManager : public Singleton<ScoreManager> {
public:
    int playgroundCoinsVersion = 0;  // sent with the general-settings request

    // Keeps no coin settings in this form, so a reply changes nothing.
    void ProcessPlaygroundCoinValueInfo(const BackendEventResponse&) {}

    // Seconds between the mood coins of one amoeba: one period below three active amoebas,
    // another from three on.
    float playgroundCoinsPeriodFewAmoebas = 40.0f;
    float playgroundCoinsPeriodManyAmoebas = 60.0f;
    static constexpr int playgroundCoinsManyAmoebas = 3;
    float PlaygroundCoinsPeriod(int numberOfAmoebas) const;

    // Credits a points entry; this form only keeps the totals.
    void AddScoreWithID(std::string_view scoreID, int amount);
    int ScoreWithID(std::string_view scoreID) const;

    void Awake() override;

private:
    std::map<std::string, int, std::less<>> scores_;
};
