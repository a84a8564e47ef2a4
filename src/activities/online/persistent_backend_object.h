#pragma once
// Keeps the backend client's scene object alive across scene loads: the first instance is kept,
// any later one destroys its own object.

#include "engine/core/component.h"

class PersistentBackendObject : public engine::Component {
public:
    static inline PersistentBackendObject* singleton = nullptr;
    void Awake() override;
    void OnDestroy() override;
};
