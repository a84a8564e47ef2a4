#pragma once
// A visitor that flies over the playground (a butterfly, a bird) and that amoebas may chase.
//
// Minimal form: only the type, so that a behaviour's parameters can name the visitor. The
// playground work replaces it in place with the flight and its manager.

#include "amoeba/body/amoeba_object.h"

class FlyingPlaygroundItem : public AmoebaObject {
public:
    FlyingPlaygroundItem() = default;
    FlyingPlaygroundItem(const FlyingPlaygroundItem&) = default;
};
