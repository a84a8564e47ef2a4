#pragma once
// What the life model needs of its amoeba: who it is, how it is stored, its life records and a
// few measures and states of its body. The body's AmoebaMaker implements it; tests and tools
// implement it with a plain stand-in. Every query has a neutral answer, so an implementation
// overrides only what it has; the identity and the two life records are required.

#include <string>
#include <typeindex>

#include "engine/core/guid.h"
#include "engine/core/transform.h"

namespace engine {
class GameObject;
}
class AmoebaGenetics;
class AmoebaStateDynamics;
class AmoebaMonitor;
class AmoebaSounds;
class SoundPlayer;

class AmoebaLifeLink {
public:
    virtual ~AmoebaLifeLink() = default;

    // Identity and storage marks.
    virtual engine::Guid AmoebaGUID() const = 0;
    virtual bool DoNotSerialize() const { return false; }
    virtual bool DoNotUpdateServer() const { return false; }
    virtual bool CannotGrow() const { return false; }

    // The amoeba's genes and state values.
    virtual AmoebaGenetics* Genetics() = 0;
    virtual AmoebaStateDynamics* StateDynamics() = 0;

    // Body measures (game units) and the mass adjustment from fullness for the current sphere
    // count, the unclamped hunger and the pudginess gene.
    virtual float BodyArea() const { return 0; }
    virtual float BodyLength() const { return 0; }
    virtual float MassAdjustFromFullness(float /*hunger*/, float /*pudginess*/) const { return 0; }

    // The name of its traits record ("" when none).
    virtual std::string AmoebaName() const { return {}; }
    // Its genesis has run; a display copy; its controller is paused.
    virtual bool IsBuilt() const { return true; }
    virtual bool IsDisplayAmoeba() const { return false; }
    virtual bool IsPaused() const { return false; }

    // Its scene side: the root object, monitor, sounds and sound player (null when absent).
    virtual engine::GameObject* AmoebaObjectRoot() { return nullptr; }
    virtual AmoebaMonitor* Monitor() { return nullptr; }
    virtual AmoebaSounds* Sounds() { return nullptr; }
    virtual SoundPlayer* AmoebaSoundPlayer() { return nullptr; }
    // Moves the amoeba so that its centre lands on x and y of `center` (z too when asked).
    virtual void CenterAmoebaAtWorldPosition(const engine::Vector3& /*center*/, bool /*updateZPosition*/,
                                             bool /*usingSphereCenter*/) {}

    // What its behaviour manager runs.
    virtual bool IsActiveBehaviorHighPriority() const { return false; }
    virtual bool IsActiveBehaviorOfType(std::type_index /*behavior*/) const { return false; }
};
