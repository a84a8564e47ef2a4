#pragma once
// What a pointer event handler is told: which pointer, where it is and was pressed, what it
// touches, presses and drags, and the ray-cast hit under it.

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine::ui {

class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int sortingOrder = 0;
    int depth = 0;
    bool overlay = true;  // on a screen-space canvas
    Vector2 screenPosition{0.0f};
    Vector3 worldPosition{0.0f};
    bool isValid() const { return bool(gameObject); }
};

struct BaseEventData {
    bool used = false;
    void Use() { used = true; }
};

struct PointerEventData : BaseEventData {
    enum class InputButton { Left, Right, Middle };

    int pointerId = -1;  // finger id, or -1, -2, -3 for the mouse buttons
    InputButton button = InputButton::Left;
    Vector2 position{0.0f};
    Vector2 delta{0.0f};
    Vector2 pressPosition{0.0f};
    Vector2 scrollDelta{0.0f};
    float clickTime = 0;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    Ref<GameObject> pointerEnter;  // what the pointer is over
    Ref<GameObject> pointerPress;  // what received the press
    Ref<GameObject> lastPress;
    Ref<GameObject> rawPointerPress;  // what was under the pointer at the press
    Ref<GameObject> pointerDrag;      // what receives the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

}  // namespace engine::ui
