#pragma once
// The parental controls.
// This is the minimal form that keeps start-up and loading running; the parental subsystem's
// manager replaces it in place.

#include <functional>

#include "base/shell/managers/singleton_behaviour.h"

class ParentalControlsManager : public Singleton<ParentalControlsManager> {
public:
    // Nothing is set up in this form, so no switch is on unless a test turns it on.
    bool parentalControlsEnabled = false;
    bool ParentalControlsEnabled() const { return parentalControlsEnabled; }
    bool ShouldDisableInsectSquashing() const { return ParentalControlsEnabled() && disableInsectSquashing; }
    bool ShouldDisableSettings() const { return ParentalControlsEnabled(); }
    bool ShouldDisableMiniGames() const { return ParentalControlsEnabled() && disableMiniGames; }
    bool disableInsectSquashing = false;
    bool ShouldDisableMicrobeDeaths() const { return ParentalControlsEnabled() && disableMicrobeDeaths; }
    bool disableMicrobeDeaths = false;
    bool disableMiniGames = false;
    bool ShouldDisableLogOnOrOff() const { return ParentalControlsEnabled() && disableLogOnOrOff; }
    bool disableLogOnOrOff = false;
    bool ShouldDisableRewardedVideos() const { return ParentalControlsEnabled() && disableRewardedVideos; }
    bool disableRewardedVideos = false;

    // Asks for the passcode, then runs the action. This form has no passcode screen: the action
    // waits until PasscodeEntered (the passcode screen's, and the tests') runs it; it never runs
    // without the passcode.
    void RequestPasscode(std::function<void()> onPasscodeValid) {
        pendingAction_ = std::move(onPasscodeValid);
    }
    void PasscodeEntered() {
        auto action = std::move(pendingAction_);
        pendingAction_ = {};
        if (action) action();
    }

    void Awake() override;

private:
    std::function<void()> pendingAction_;
};
