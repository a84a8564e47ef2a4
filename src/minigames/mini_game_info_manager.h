#pragma once
// The list of mini games and their launching.
// This is the minimal form that keeps start-up and loading running; the mini-games subsystem's
// manager replaces it in place.

#include "shell/managers/singleton_behaviour.h"

class MiniGameInfoManager : public Singleton<MiniGameInfoManager> {
public:
    void Awake() override;
};
