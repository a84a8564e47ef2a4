#pragma once
// Names the mesh that the MeshRenderer on the same object draws.

#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter final : public Component {
public:
    MeshFilter() = default;
    // A copied filter shares the original's mesh until it asks for a mesh of its own.
    MeshFilter(const MeshFilter& other) : Component(other), sharedMesh(other.sharedMesh) {}

    std::shared_ptr<Mesh> sharedMesh;
    // This filter's own mesh instance: made empty when there is none, and copied from the shared
    // mesh on first use when the shared one was not made by this filter.
    Mesh& mesh();

private:
    const Mesh* instance_ = nullptr;  // the mesh this filter made for itself (compared, never followed)
};

}  // namespace engine
