#pragma once
// Tells the player, once per run, that a save failed: a dialog over the top screen in a window
// (as soon as the game has loaded and the screens can show one), an error line when headless.

#include <string>

#include "engine/core/component.h"

class SaveFailureNotice : public engine::Component {
public:
    void Update() override;

    // The error line of a headless run.
    static void PrintLine(const std::string& message);
};
