#pragma once
// The parent's way through the game's passcode gate in whole-game tests: the keypad's keys tapped
// by name, and the screen the right passcode lets through to.

#include <string>

#include "activities/parental/parental_controls_unlock_screen.h"
#include "engine/core/game_object.h"
#include "game_run/game_run.h"
#include "online_play.h"

namespace parental_gate {

using game_run::GameRun;
using online_play::TapOn;

// The first object of that name under `parent`, at any depth.
inline engine::Transform* FindDeep(engine::Transform& parent, const std::string& name) {
    for (int i = 0; i < parent.childCount(); ++i) {
        engine::Transform* child = parent.GetChild(i);
        if (child->gameObject().name() == name) return child;
        if (engine::Transform* found = FindDeep(*child, name)) return found;
    }
    return nullptr;
}

inline std::string TapOnObject(engine::Transform& object) {
    return TapOn(engine::ui::RectTransform::Of(object.gameObject())) + "wait 3\n";
}

inline std::string TapKeys(ScreenBase& screen, const std::string& digits) {
    std::string script;
    for (char digit : digits)
        if (engine::Transform* key = FindDeep(screen.transform(), std::string("Key") + digit))
            script += TapOnObject(*key);
    return script;
}

template <class T>
inline T* InFront() {
    return dynamic_cast<T*>(game_run::ScreenInFront());
}

// The passcode on the gate that stands in front, then the screen it lets through to.
template <class T>
inline T* ThroughTheGate(GameRun& run) {
    auto* gate = InFront<ParentalControlsUnlockScreen>();
    if (!gate) return nullptr;
    if (!run.Play(TapKeys(*gate, "123456"))) return nullptr;
    run.Frames(5);
    return InFront<T>();
}

}  // namespace parental_gate
