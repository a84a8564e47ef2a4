#pragma once
// Puts a screen-space overlay canvas into the main camera's space when the screen manager allows
// it for the screens of its group.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"

class AutoCanvas : public engine::Component {
public:
    engine::Ref<engine::ui::Canvas> canvas;

    void Awake() override;
};
