#pragma once
// Fades, disables or lets pointer events through a whole part of the UI at once: its settings
// apply to every graphic and control below it, combined with the groups above it unless it
// ignores them.

#include "engine/core/component.h"

namespace engine::ui {

class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined settings at an object (alpha multiplied, the flags and-ed).
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace engine::ui
