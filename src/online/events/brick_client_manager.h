#pragma once
// The client of the game backend.
// This is the minimal form that keeps start-up and loading running; the online subsystem's
// manager replaces it in place.

#include "shell/managers/singleton_behaviour.h"

class BrickClientManager : public Singleton<BrickClientManager> {
public:
    void Awake() override;
};
