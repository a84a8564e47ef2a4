#pragma once
// An on/off control: a click flips it; its graphic (a check mark) shows while it is on. In a
// toggle group at most one is on, and one stays on unless the group allows none.

#include "engine/core/object.h"
#include "engine/ui/event.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    enum class ToggleTransition { None, Fade };

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* group() const;
    void setGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic(bool instant);

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

}  // namespace engine::ui
