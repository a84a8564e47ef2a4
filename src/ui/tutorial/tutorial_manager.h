#pragma once
// The tutorial hints and the record of those seen. It is loaded when first active.
// This is the minimal form that keeps start-up and loading running; the tutorial subsystem's
// manager replaces it in place.

#include "shell/managers/singleton_behaviour.h"

class TutorialManager : public Singleton<TutorialManager> {
public:
    void Awake() override;
    void Start() override;
};
