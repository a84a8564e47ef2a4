#pragma once
// The enclosures' shared services.
// This is the minimal form that keeps start-up and loading running; the enclosure subsystem's
// manager replaces it in place.

#include "shell/managers/singleton_behaviour.h"

class EnclosureManager : public Singleton<EnclosureManager> {
public:
    void Awake() override;
};
