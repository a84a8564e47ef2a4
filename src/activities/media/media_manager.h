#pragma once
// The player's photos and recordings.
// This is the minimal form that keeps start-up and loading running; the media subsystem's
// manager replaces it in place.

#include "base/shell/managers/singleton_behaviour.h"

class MediaManager : public Singleton<MediaManager> {
public:
    void Awake() override;
    void Start() override;

private:
    engine::Routine Preload();
};
