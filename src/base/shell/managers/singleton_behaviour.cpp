/*
 * Awake marks an instance as sitting on a scene object, and ClaimSlot relies on that mark when it
 * decides which instance holds a class's slot. ClassName supplies the readable name for the
 * duplicate error.
 */
#include "base/shell/managers/singleton_behaviour.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

void SingletonBehaviour::ResetSingleton() {
    if (!isPersistent) StopAllRoutines();
}

void SingletonBehaviour::Awake() {
    onObject_ = true;
    if (isPersistent) engine::SceneManager::DontDestroyOnLoad(gameObject());
}

bool SingletonBehaviour::ClaimSlot(engine::Ref<SingletonBehaviour>& slot, const std::type_info& type,
                                   bool logDuplicate) {
    // An occupant whose Awake has not run has onObject_ false, so its gameObject() is never asked
    // for and it keeps the slot. Claiming a slot this instance already holds, for example from its
    // constructor, succeeds.
    SingletonBehaviour* current = slot.get();
    // An instance whose object is on its way out no longer counts, so a fresh one takes over.
    bool currentGone = !current || (current->onObject_ && current->gameObject().isDestroyQueued());
    if (current != this && !currentGone) {
        engine::Destroy(gameObject());
        if (logDuplicate) engine::Log::Error("ERROR: Found multiple copies of " + ClassName(type));
        return false;
    }
    slot = engine::Ref<SingletonBehaviour>(this);
    return true;
}

std::string SingletonBehaviour::ClassName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so free must release it; if it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
    // Classes private to one file read as plain class names.
    static const std::string anonymous = "(anonymous namespace)::";
    // Erasing moves the rest of the name to `at`, so the search resumes there.
    for (size_t at = name.find(anonymous); at != std::string::npos; at = name.find(anonymous, at))
        name.erase(at, anonymous.size());
    return name;
}
