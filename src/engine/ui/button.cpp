/*
 * Runs the click listeners on a left click or a call from code, if the button is active and
 * interactable.
 */
#include "engine/ui/button.h"

namespace engine::ui {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    Press();
}

}  // namespace engine::ui
