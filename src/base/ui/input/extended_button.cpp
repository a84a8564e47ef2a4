/*
 * Times each press with a routine: release stops it, and expiry sets cancelTouch, which blocks the
 * click.
 */
#include "base/ui/input/extended_button.h"

void ExtendedButton::StopLongPressCoroutine() {
    if (longPressCoroutine) StopRoutine(longPressCoroutine);
    longPressCoroutine = {};
}

void ExtendedButton::OnPointerDown(engine::ui::PointerEventData& data) {
    engine::ui::Button::OnPointerDown(data);
    StopLongPressCoroutine();
    // Reset on each press, so an earlier long press does not swallow this one's click.
    cancelTouch = false;
    longPressCoroutine = StartRoutine(WaitForLongPress());
}

void ExtendedButton::OnPointerUp(engine::ui::PointerEventData& data) {
    engine::ui::Button::OnPointerUp(data);
    StopLongPressCoroutine();
}

void ExtendedButton::OnPointerClick(engine::ui::PointerEventData& data) {
    if (!cancelTouch) engine::ui::Button::OnPointerClick(data);
}

engine::Routine ExtendedButton::WaitForLongPress() {
    co_await engine::WaitSeconds(longPressDuration);
    cancelTouch = true;
    // The handle is cleared before the event, so a listener calling StopLongPressCoroutine does
    // not stop the routine that is invoking it.
    longPressCoroutine = {};
    onLongPress.Invoke();
}
