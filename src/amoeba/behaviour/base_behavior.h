#pragma once
// The base of every behaviour of an amoeba. This is the minimal form the body needs (whether a
// behaviour ends on its own terms, the contacts it is told about, and ending); the behaviour
// engine replaces it in place.

#include "amoeba/body/amoeba_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"

class AmoebaSphere;

class BaseBehavior : public AmoebaObject {
public:
    // A self-ended behaviour ends on its own terms; asked to end, it may refuse.
    bool selfEnded = false;
    bool refusesToEnd = false;
    bool isActive = false;

    virtual bool IsSelfEnded() const { return selfEnded; }
    virtual void BeginBehavior() { isActive = true; }
    // True when the behaviour has ended.
    virtual bool EndBehavior() {
        if (refusesToEnd) return false;
        isActive = false;
        return true;
    }
    virtual void HandleSphereCollision(AmoebaSphere&, const engine::Collision2D&, bool /*onMainBody*/,
                                       bool /*collisionEnter*/) {}
    virtual void HandleSphereTrigger(AmoebaSphere&, engine::Collider2D&, bool /*onMainBody*/) {}
};

// The idle pause between behaviours: it ends itself after its duration.
class BlankBehavior : public BaseBehavior {
public:
    bool userInitiated = false;
    double duration = 0;
    double remaining = 0;
};
