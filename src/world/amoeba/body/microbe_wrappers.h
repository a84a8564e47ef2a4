#pragma once
// What the outline wrapper needs of a microbe of the microscope mode, which is drawn by the same
// wrapper: the wrappers of its parts, rebuilt by the microbe's main wrapper after its own outline.
// The microbe component (src/microscope) derives from this, so the body never includes the
// microscope mode.

#include <vector>

#include "engine/core/object.h"
#include "world/amoeba/body/amoeba_object.h"

class AmoebaMeshWrapper;

class MicrobeWrappers : public AmoebaObject {
public:
    std::vector<engine::Ref<AmoebaMeshWrapper>> childWrappers;

    // CreateWrapping on every child wrapper, in list order.
    void CreateChildWrappings();
};
