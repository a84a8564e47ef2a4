#pragma once
// A button that also reports a long press, and then swallows the click that its release would
// give. The wait runs in game time.

#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/event.h"

class ExtendedButton : public engine::ui::Button {
public:
    engine::ui::Event<> onLongPress;
    float longPressDuration = 1.0f;
    bool cancelTouch = false;
    engine::RoutineHandle longPressCoroutine;

    void StopLongPressCoroutine();

    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;
    void OnPointerClick(engine::ui::PointerEventData& data) override;

private:
    engine::Routine WaitForLongPress();
};
