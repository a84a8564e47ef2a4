#pragma once
// The parental controls.
// This is the minimal form that keeps start-up and loading running; the parental subsystem's
// manager replaces it in place.

#include "shell/managers/singleton_behaviour.h"

class ParentalControlsManager : public Singleton<ParentalControlsManager> {
public:
    // Nothing is set up in this form, so no switch is on.
    bool ParentalControlsEnabled() const { return false; }
    bool ShouldDisableInsectSquashing() const { return ParentalControlsEnabled() && disableInsectSquashing; }
    bool ShouldDisableSettings() const { return ParentalControlsEnabled(); }
    bool ShouldDisableMiniGames() const { return ParentalControlsEnabled() && disableMiniGames; }
    bool disableInsectSquashing = false;
    bool disableMiniGames = false;

    void Awake() override;
};
