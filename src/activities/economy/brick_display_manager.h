#pragma once
// The in-store display mode (demo and sleep). It stays in play mode in this form.
// This is the minimal form that keeps start-up and loading running; the economy subsystem's
// manager replaces it in place.

#include "base/shell/managers/singleton_behaviour.h"

class BrickDisplayManager : public Singleton<BrickDisplayManager> {
public:
    enum class Mode { None = 0, PlayMode = 1, DemoMode = 2, SleepMode = 3 };

    Mode mode = Mode::PlayMode;
    bool IsInDisplayMode() const { return mode == Mode::DemoMode || mode == Mode::SleepMode; }
    bool IsInPlayMode() const { return mode == Mode::PlayMode; }

    void Awake() override;
};
