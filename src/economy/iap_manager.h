#pragma once
// The coin balance and coin purchases.
// This is the minimal form that keeps start-up and loading running; the economy subsystem's
// manager replaces it in place.

#include "shell/managers/singleton_behaviour.h"

class IAPManager : public Singleton<IAPManager> {
public:
    void Awake() override;
};
