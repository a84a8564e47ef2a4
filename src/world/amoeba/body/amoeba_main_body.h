#pragma once
// The amoeba's main body object: holds the rigid body its template gives it. Nothing reads it.

#include "engine/core/object.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/body/amoeba_object.h"

class AmoebaMainBody : public AmoebaObject {
public:
    engine::Ref<engine::Rigidbody2D> rb;
};
