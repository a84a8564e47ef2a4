#include "base/geometry/circle_mesh.h"

#include "base/geometry/circle_mesh_shape.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

void CircleMesh::DoMesh() {
    float z = zPosition;
    if (auto* collider = sizeToCollider.get()) {
        auto placement = CircleMeshShape::PlaceOnCollider(collider->radius(), zPosition);
        if (!placement) {
            engine::Log::Error("CircleMesh on '" + name() + "' cannot size to a collider without a radius");
            return;
        }
        transform().setLocalScale(placement->localScale);
        z = placement->z;
    }
    CreateMesh(0.5f, z);
}

void CircleMesh::CreateMesh(float radius, float z) {
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) {
        engine::Log::Error("CircleMesh on '" + name() + "' needs a MeshFilter");
        return;
    }
    auto disc = CircleMeshShape::CreateDisc(angleIncrement, radius, z);
    if (!disc) return;  // a bad increment is logged by the shape
    // A fresh instance for this object alone: the filter may hold a mesh shared with others (a
    // copied object starts with its original's), and the disc's depth and size are this object's.
    mesh = engine::Mesh::Create();
    filter->sharedMesh = mesh;
    mesh->Clear();
    mesh->SetVertices(disc->vertices);
    mesh->SetNormals(disc->normals);
    mesh->SetUVs(disc->uv);
    mesh->SetTriangles(disc->triangles);
    mesh->RecalculateBounds();
}

void CircleMesh::OnDestroy() {
    auto* filter = GetComponent<engine::MeshFilter>();
    if (filter && filter->sharedMesh == mesh) filter->sharedMesh.reset();
    mesh = nullptr;
}
