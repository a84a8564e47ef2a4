/*
 * Keeps an on/off state in step with an optional group, which hears of a change before the graphic
 * and the listeners do.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/toggle_group.h"

namespace engine::ui {

ToggleGroup* Toggle::group() const {
    return group_.get();
}

void Toggle::setGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(*this);
    group_ = g;
    // An inactive toggle only remembers its group; OnEnable registers it later.
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(*this);
        if (isOn_) g->NotifyToggleOn(*this);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    // Stored before the group is asked, so AnyTogglesOn counts the new state. When switching on,
    // the others go off, with their events, before this one reports.
    isOn_ = on;
    ToggleGroup* g = group_.get();
    if (g && isActiveAndEnabled()) {
        if (isOn_) {
            g->NotifyToggleOn(*this, notify);
        } else if (!g->AnyTogglesOn() && !g->allowSwitchOff) {
            // The last one on in a group that needs one stays on.
            isOn_ = true;
            return;
        }
    }
    ShowGraphic(toggleTransition == ToggleTransition::None);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic(bool instant) {
    if (Graphic* g = graphic.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // The group may refuse this, so clicking its only active toggle can change nothing.
    setIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) {
        g->RegisterToggle(*this);
        // If several toggles of a group start on, the last one enabled stays on and the others go
        // off without events.
        if (isOn_) g->NotifyToggleOn(*this, false);
    }
    ShowGraphic(true);
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    // group_ is kept, so enabling the toggle again puts it back in the group.
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
}

}  // namespace engine::ui
