/*
 * Gives a filter its own mesh on demand, copying one it did not make itself.
 */
#include "engine/render/mesh_filter.h"

namespace engine {

Mesh& MeshFilter::mesh() {
    if (!sharedMesh)
        sharedMesh = Mesh::Create();
    else if (sharedMesh.get() != instance_)
        sharedMesh = std::make_shared<Mesh>(*sharedMesh);
    instance_ = sharedMesh.get();
    return *sharedMesh;
}

}  // namespace engine
