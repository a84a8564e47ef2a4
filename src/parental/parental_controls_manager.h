#pragma once
// The parental controls.
// This is the minimal form that keeps start-up and loading running; the parental subsystem's
// manager replaces it in place.

#include "shell/managers/singleton_behaviour.h"

class ParentalControlsManager : public Singleton<ParentalControlsManager> {
public:
    void Awake() override;
};
