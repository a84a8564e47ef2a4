#pragma once
// Keeps at most one of its toggles on (radio buttons); with allowSwitchOff false, one stays on.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine::ui {

class Toggle;

class ToggleGroup final : public Component {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Turns the others off (each tells its listeners).
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns one on when none is and switching off is not allowed.
    void EnsureValidState();

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
