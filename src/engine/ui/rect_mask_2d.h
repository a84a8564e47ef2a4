#pragma once
// Clips the children to this object's rectangle (a scissor, no stencil), for scroll views;
// pointers outside it do not reach the children.

#include "engine/core/component.h"

namespace engine::ui {

class RectMask2D final : public Component {};

}  // namespace engine::ui
