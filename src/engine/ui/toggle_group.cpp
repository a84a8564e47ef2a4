/*
 * Keeps a list of enabled toggles and switches the others off when one goes on. Toggles add and
 * remove themselves and call NotifyToggleOn from their own Set, which in turn reads allowSwitchOff
 * and AnyTogglesOn. The group therefore raises allowSwitchOff for a moment whenever it switches
 * toggles off itself.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace engine::ui {

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    Ref<Toggle> r(toggle);
    // Registering twice has no effect, and the order of registration is kept for EnsureValidState.
    if (std::find(toggles_.begin(), toggles_.end(), r) == toggles_.end()) toggles_.push_back(r);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    Ref<Toggle> r(toggle);
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), r), toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // Works on a copy because a listener may add or remove toggles during the loop.
    auto toggles = toggles_;
    for (auto& r : toggles) {
        Toggle* t = r.get();
        if (!t || t == &toggle || !t->isOn()) continue;
        // Off directly: the group is about to have `toggle` on, so the last-one rule does not apply.
        bool allow = allowSwitchOff;
        allowSwitchOff = true;
        if (sendCallback)
            t->setIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
        allowSwitchOff = allow;
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](auto& r) { return r && r->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.get(); t && t->isOn()) out.push_back(t);
    return out;
}

// With allowSwitchOff false, the last toggle would refuse to go off. Afterwards none is on,
// whatever the flag says, until a toggle is switched on or EnsureValidState runs.
void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool allow = allowSwitchOff;
    allowSwitchOff = true;
    auto toggles = toggles_;
    for (auto& r : toggles)
        if (Toggle* t = r.get()) {
            if (sendCallback)
                t->setIsOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
    allowSwitchOff = allow;
}

// Switches on the toggle registered first, with its event, when one is required and none is on.
void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn() || toggles_.empty()) return;
    if (Toggle* t = toggles_.front().get()) t->setIsOn(true);
}

}  // namespace engine::ui
