#include "engine/render/mesh_filter.h"

namespace engine {

Mesh& MeshFilter::mesh() {
    if (!sharedMesh) sharedMesh = Mesh::Create();
    return *sharedMesh;
}

}  // namespace engine
