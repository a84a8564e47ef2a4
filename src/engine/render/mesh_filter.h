#pragma once
// Names the mesh that the MeshRenderer on the same object draws.

#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    // The mesh, made empty on first use when there is none.
    Mesh& mesh();
};

}  // namespace engine
