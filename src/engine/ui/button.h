#pragma once
// A control that does something when clicked: press and release on it without dragging, or
// Press() from code.

#include "engine/ui/event.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    // A click from code: the listeners run when the button is switched on and interactable.
    void Press();
    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine::ui
