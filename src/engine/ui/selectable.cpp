/*
 * Keeps pointer, selection and interactable flags and shows the state they add up to as a tint on
 * the target graphic. The event handlers change a flag and then call EvaluateAndTransition, which
 * works out the state anew and normally starts a fade only when it differs from the one shown.
 * Update repeats that check. Enabling and RefreshColors forget the shown state, so the colour is
 * set again at once.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_module.h"

namespace engine::ui {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::setInteractable(bool on) {
    interactable_ = on;
    // A control that can no longer be used gives up the selection, but only if the event system
    // still names this object.
    if (!on && hasSelection_) {
        if (auto* m = UiModule::Find(); m && m->eventSystem().currentSelectedGameObject() == &gameObject())
            m->eventSystem().SetSelectedGameObject(nullptr);
    }
    EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::InteractableAt(gameObject());
}

// The order of the tests is the priority: a selected control that is held down shows as pressed,
// and a disabled one hides the other flags.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// Does nothing while inactive. An empty target is looked up again only if its reference has index
// 0; one with another index that no longer resolves is not replaced.
void Selectable::EvaluateAndTransition(bool instant) {
    if (!isActiveAndEnabled()) return;
    // A graphic added after the control still becomes its target.
    if (!targetGraphic && targetGraphic.id().index == 0) targetGraphic = gameObject().GetComponent<Graphic>();
    SelectionState s = currentSelectionState();
    // Without this check the call from Update would start the fade over every frame.
    if (shownOnce_ && s == shown_ && !instant) return;
    shown_ = s;
    shownOnce_ = true;
    DoStateTransition(s, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (state) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    // Alpha is scaled as well: a multiplier of 0.5 turns the default disabled alpha of 0.502 into
    // 0.251.
    float m = colors.colorMultiplier;
    g->CrossFadeColor(Color(c.r * m, c.g * m, c.b * m, c.a * m), instant ? 0.0f : colors.fadeDuration, true,
                      true);
}

void Selectable::RefreshColors() {
    shownOnce_ = false;
    EvaluateAndTransition(true);
}

void Selectable::Select() {
    if (auto* m = UiModule::Find()) m->eventSystem().SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    if (IsInteractable()) Select();
    // Recorded even when the control is not interactable, so one that becomes usable while held
    // shows as pressed.
    pointerDown_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    pointerDown_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnEnable() {
    shownOnce_ = false;
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    pointerInside_ = pointerDown_ = hasSelection_ = false;
    // Sets the colour directly, since EvaluateAndTransition returns early for an inactive control.
    if (transition == Transition::ColorTint)
        if (Graphic* g = targetGraphic.get()) g->CrossFadeColor(colors.normalColor, 0.0f, true, true);
}

// Canvas groups and code change interactability without telling the control.
void Selectable::Update() {
    EvaluateAndTransition(false);
}

}  // namespace engine::ui
