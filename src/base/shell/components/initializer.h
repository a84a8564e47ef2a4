#pragma once
// Placed in the game's scenes: silences the engine log at start (every logged message is for
// development only) and, whenever the app regains focus, restores the frame rate of the screen in
// front and reports that the app was opened.

#include "engine/core/component.h"

class Initializer : public engine::Component {
public:
    void Awake() override;
    void OnApplicationFocus(bool focused) override;
};
