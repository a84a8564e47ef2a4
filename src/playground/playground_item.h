#pragma once
// The base of every placeable playground item. This is the minimal form the amoeba body needs
// (the item's owned instance, its rigid body and its reaction to a sphere's contact); the
// playground subsystem replaces it in place.

#include <memory>

#include "amoeba/body/amoeba_object.h"
#include "engine/core/guid.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"

class AmoebaMaker;
class AmoebaSphere;

class PlaygroundItem : public AmoebaObject {
public:
    // The owned-instance record of a placed item; null for items without one (temporary items).
    struct OwnedInstance {
        engine::Guid guid;
    };

    std::shared_ptr<OwnedInstance> ownedInstance;
    engine::Ref<engine::Rigidbody2D> rb;

    virtual void HandleSphereCollision(AmoebaMaker& /*originatingAmoeba*/,
                                       AmoebaSphere& /*originatingSphere*/,
                                       const engine::Collision2D& /*collision*/, bool /*onMainBody*/,
                                       bool /*collisionEnter*/) {}
};

// The container of one item of the playground.
class PlaygroundItemContainer : public AmoebaObject {
public:
    engine::Ref<PlaygroundItem> playgroundItem;
};

// A coin dropped into the enclosure.
class CoinItem : public PlaygroundItem {
public:
    int dropSoundsPlayed = 0;
    void PlayDropAudio() { ++dropSoundsPlayed; }
};
