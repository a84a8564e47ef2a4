/*
 * The first instance to wake claims the static pointer and survives scene loads; the destruction
 * of a duplicate leaves that claim untouched.
 */
#include "activities/online/persistent_backend_object.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"

void PersistentBackendObject::Awake() {
    if (singleton && singleton != this) {
        engine::Destroy(gameObject());
        return;
    }
    singleton = this;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void PersistentBackendObject::OnDestroy() {
    if (singleton == this) singleton = nullptr;
}
