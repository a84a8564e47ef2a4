#pragma once
// Shows the children only where this object's graphic is drawn (its sprite's shape, through the
// stencil), and lets pointers reach them only inside its rectangle. The graphic itself shows
// unless showMaskGraphic is off.

#include "engine/core/component.h"

namespace engine::ui {

class Mask final : public Component {
public:
    bool showMaskGraphic = true;
};

}  // namespace engine::ui
