#pragma once
// The code scanner that outlives the scanning screens.
// This is the minimal form that keeps start-up and loading running; the economy subsystem's
// manager replaces it in place.

#include "base/shell/managers/singleton_behaviour.h"

class ScannerManager : public Singleton<ScannerManager> {
public:
    void Awake() override;
};
