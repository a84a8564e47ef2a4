#pragma once
// The backend side of the cloud-save queue.
// This is the minimal form that keeps start-up and loading running; the online subsystem's
// manager replaces it in place.

#include "shell/managers/singleton_behaviour.h"

class BrickRemoteUpdateManager : public Singleton<BrickRemoteUpdateManager> {
public:
    void Awake() override;
};
