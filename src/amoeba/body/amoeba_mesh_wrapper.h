#pragma once
// The outline of an amoeba's body. This is the minimal form the body needs: the point-count
// settings, a "made" mark, the bounds of the body spheres as the outline's bounds and no main-body
// collider; the outline wrapping replaces it in place.

#include "amoeba/body/amoeba_object.h"
#include "engine/physics/collider2d.h"
#include "engine/render/bounds.h"

class AmoebaMeshWrapper : public AmoebaObject {
public:
    int minBezierPoints = -1, maxBezierPoints = -1;
    bool hasMadeMesh = false;

    void CreateWrapping() { hasMadeMesh = true; }
    void LoadWornBodySkinFromInventory() {}
    // The world bounds of the body spheres' circles (the sphere layer of the amoeba's object).
    engine::Bounds GetShapeBounds(bool includeChildren);
    engine::Collider2D* MainBodyCollider() const { return nullptr; }
};
