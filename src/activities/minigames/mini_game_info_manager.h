#pragma once
// The list of mini games and their launching.
// This is the minimal form that keeps start-up and loading running; the mini-games subsystem's
// manager replaces it in place.

#include <functional>

#include "base/shell/managers/singleton_behaviour.h"

class MiniGameInfoManager : public Singleton<MiniGameInfoManager> {
public:
    // Starts a mini game; `onExit` runs when it is left. There are no games in this form, so
    // nothing launches.
    bool LaunchMiniGame(int /*gameId*/, std::function<void(int)> /*onExit*/) { return false; }
    void Awake() override;
};
