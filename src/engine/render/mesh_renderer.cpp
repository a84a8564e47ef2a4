/*
 * Turns the sibling filter's mesh into one draw call per submesh that has indices and a material,
 * and gives the mesh's box in world space. Without a filter or mesh it draws nothing and its
 * bounds shrink to a point at the transform.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_filter.h"

namespace engine {

Bounds MeshRenderer::bounds() const {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh) return {transform().position(), Vector3(0.0f)};
    const Bounds& local = filter->sharedMesh->bounds();
    Bounds world{transform().TransformPoint(local.min()), Vector3(0.0f)};
    // A rotation can make any corner the outermost, so all eight are taken: corner 0 is the
    // minimum above, and the bits of i pick the signs, so i = 5 gives +x, -y, +z.
    for (int i = 1; i < 8; ++i) {
        Vector3 corner =
            local.center + local.extents * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        world.Encapsulate(transform().TransformPoint(corner));
    }
    return world;
}

void MeshRenderer::Collect(DrawList& list, const RenderView& view) {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh || filter->sharedMesh->vertexCount() == 0 || sharedMaterials.empty())
        return;
    Mesh& mesh = *filter->sharedMesh;
    const Matrix4x4& model = transform().localToWorldMatrix();
    // One depth, from the centre of the mesh's stored bounds, serves all its submeshes.
    float depth = view.Depth(transform().TransformPoint(mesh.bounds().center));
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        Material* material = sharedMaterials[size_t(std::min(s, int(sharedMaterials.size()) - 1))].get();
        if (!material || mesh.GetIndices(s).empty()) continue;
        DrawCall call;
        call.material = material;
        call.properties = drawBlock();
        call.mesh = &mesh;
        call.submesh = s;
        call.model = model;
        list.Add(*this, depth, call);
    }
}

}  // namespace engine
