#pragma once
// Lets an item make particular amoebas pass through particular colliders of it: for as long as
// the item wants (permanent), or until the amoeba has moved clear of those colliders (temporary).
// It works through physics layers alone: the object that carries the colliders is put on the item
// layer that skips exactly the amoebas it currently ignores. An item adds it to its own object.

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "world/amoeba/body/amoeba_object.h"

class AmoebaMaker;

class IgnoreAmoebaCollisions : public AmoebaObject {
public:
    // One scene object whose colliders are ignored, and by whom.
    class IgnoreEntry {
    public:
        std::vector<engine::Ref<AmoebaMaker>> amoebas;           // until they no longer overlap
        std::vector<engine::Ref<AmoebaMaker>> permanentAmoebas;  // until told otherwise
        std::vector<engine::Ref<engine::Collider2D>> colliders;  // for the overlap test only
        engine::Ref<engine::GameObject> gameObject;              // the key; its layer is set

        void AddCollider(engine::Collider2D& collider);
        void AddAmoeba(AmoebaMaker& amoeba, bool permanent);
        void TransferIgnoreToNonPermanent(AmoebaMaker& amoeba);
        bool HasIgnore(const AmoebaMaker& amoeba, bool permanent) const;
        bool IsIgnoring(const AmoebaMaker& amoeba) const;
        // One frame: temporary amoebas clear of every collider are let go; false when no amoeba
        // is left.
        bool Update(bool forceLayerUpdate);
        void UpdateColliderLayer();
        void Clear();
        void RemoveAmoeba(const AmoebaMaker& amoeba, bool permanent);
        void ClearAllAmoebas();

    private:
        std::vector<engine::Ref<AmoebaMaker>> tempList;
    };

    IgnoreAmoebaCollisions() = default;
    IgnoreAmoebaCollisions(const IgnoreAmoebaCollisions& other);

    bool requiresLayerUpdate = false;
    std::vector<std::unique_ptr<IgnoreEntry>> ignore;
    std::vector<std::unique_ptr<IgnoreEntry>> unusedIgnore;

    void AddIgnore(AmoebaMaker& amoeba, engine::Collider2D& collider, bool permanent);
    void TransferIgnoreToNonPermanent(AmoebaMaker& amoeba, engine::Collider2D& collider);
    bool IsIgnoring(const AmoebaMaker& amoeba, const engine::Collider2D& collider) const;
    bool HasIgnore(const AmoebaMaker& amoeba, const engine::Collider2D& collider, bool permanent) const;

    void Update() override;
    void OnDisable() override { requiresLayerUpdate = true; }

    // The layer of a playground item whose collisions with these amoebas (the first three
    // different live ones) are ignored; the plain item layer for none. The list is left without
    // its destroyed and repeated amoebas.
    static int LayerIgnoringAmoebas(std::vector<engine::Ref<AmoebaMaker>>& amoebas);

private:
    IgnoreEntry* EntryFor(const engine::GameObject& object) const;
};
