/*
 * Builds and refreshes the meshes and colliders of bendable organelles. At the start a caller
 * makes its child objects and collider, then fills each mesh with a flat oval. Later it bends a
 * backbone through the anchors, sets how far drawn bends may lag, and uploads the vertices. The
 * uploads change positions only, so the triangles laid down with the oval must go on fitting the
 * same vertices in the same order.
 */
#include "world/amoeba/body/organelle_meshes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace organelle {

engine::GameObject& MakeMembraneChild(engine::GameObject& parent, const std::string& name, float z,
                                      const std::shared_ptr<engine::Material>& material,
                                      std::shared_ptr<engine::Mesh>& mesh) {
    engine::GameObject& child = engine::GameObject::Create(name, &parent.transform());
    child.setLayer(parent.layer());
    child.transform().setLocalPosition(engine::Vector3(0, 0, z));
    child.transform().setLocalScale(engine::Vector3(1.0f));
    // The mesh is made and handed back even without a material, so the caller can fill and bend it
    // as usual; it just has no renderer to draw it.
    mesh = std::make_shared<engine::Mesh>();
    if (material) {
        auto& renderer = child.AddComponent<engine::MeshRenderer>();
        renderer.setSharedMaterial(material);
        child.AddComponent<engine::MeshFilter>().sharedMesh = mesh;
    }
    return child;
}

std::shared_ptr<engine::Mesh> OwnColliderMesh(engine::GameObject& object) {
    if (engine::MeshRenderer* renderer = object.GetComponent<engine::MeshRenderer>())
        engine::DestroyImmediate(*renderer);
    engine::MeshFilter* filter = object.GetComponent<engine::MeshFilter>();
    if (!filter) filter = &object.AddComponent<engine::MeshFilter>();
    // A new mesh replaces whatever the filter held, so writing the outline cannot alter a mesh
    // that other objects share.
    filter->sharedMesh = std::make_shared<engine::Mesh>();
    return filter->sharedMesh;
}

engine::PolygonCollider2D& OwnPolygonCollider(engine::GameObject& object) {
    if (engine::PolygonCollider2D* collider = object.GetComponent<engine::PolygonCollider2D>())
        return *collider;
    return object.AddComponent<engine::PolygonCollider2D>();
}

bool BendBackboneThroughAnchors(engine::Transform& self, BackboneMeshDistorter& distorter,
                                engine::Transform* start, engine::Transform* central, engine::Transform* end,
                                float minBackboneAngle, bool fixToCentral) {
    bool built = false;
    // Set on every call, so a changed anchorTolerance takes effect at the next bend.
    distorter.anchorTolerance = anchorTolerance;
    if (central && start && end) {
        // The three anchors into the organelle's frame by one inverse of its matrix.
        const engine::Matrix4x4 toSelf = self.worldToLocalMatrix();
        auto local = [&toSelf](const engine::Vector3& p) {
            return engine::Vector3(toSelf * engine::Vector4(p, 1.0f));
        };
        built =
            distorter.CreateBackboneWithAnchorPoints(local(start->position()), local(central->position()),
                                                     local(end->position()), 0.5f, minBackboneAngle, true);
        // The anchors were converted with the matrix taken before this move. The move happens even
        // when the backbone was kept, so the organelle goes on following its central anchor.
        if (fixToCentral) self.setPosition(central->position());
    }
    // The straight backbone runs along x from -0.5 to 0.5, the width of an unscaled organelle.
    // While an anchor is missing it is built on every call, and the result is then true each time.
    if (!(central && start && end) || !distorter.backboneInfo) {
        distorter.CreateBackbone(engine::Vector3(-0.5f, 0, 0), engine::Vector3(-0.33f, 0, 0),
                                 engine::Vector3(0.33f, 0, 0), engine::Vector3(0.5f, 0, 0), true);
        built = true;
    }
    return built;
}

void MakeOval(std::vector<engine::Vector3>& vertices, engine::Mesh* mesh, int pointsPerQuadrant,
              const engine::Vector3& topLeft, const engine::Vector3& bottomRight, float horizontalStretch,
              float verticalStretch, ShapeGenerator::ParameterDensity topLeftDensity,
              ShapeGenerator::ParameterDensity topRightDensity,
              ShapeGenerator::ParameterDensity bottomRightDensity,
              ShapeGenerator::ParameterDensity bottomLeftDensity) {
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> uv;
    vertices.clear();
    ShapeGenerator::CreateOvalMeshCW(vertices, normals, uv, pointsPerQuadrant, topLeft, bottomRight,
                                     horizontalStretch, verticalStretch, topLeftDensity, topRightDensity,
                                     bottomRightDensity, bottomLeftDensity);
    // Without a mesh the caller gets the outline alone.
    if (!mesh) return;
    const std::vector<int> triangles = ShapeGenerator::TriangulateVerticesCW(vertices);
    // Emptied before the new vertices go in, so old triangles never point past the end of a
    // shorter list.
    mesh->Clear();
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetUVs(uv);
    mesh->SetTriangles(triangles);
    mesh->RecalculateBounds();
}

void SetBentVertices(engine::Mesh* mesh, const std::vector<engine::Vector3>& vertices) {
    if (!mesh || vertices.empty()) return;
    if (mesh->vertexCount() != int(vertices.size())) return;  // a mesh not built from this outline
    mesh->SetVertices(vertices);
    mesh->RecalculateBounds();
}

void KeepDrawnBends(const engine::Transform& self, std::initializer_list<BackboneMeshDistorter*> drawn) {
    float within = 0;
    if (drawnMembraneShift > 0) {
        // Turns the world distance into local units. The larger axis scale gives the stricter
        // limit: a shift of about 0.0243 at scales 5 and 3 becomes 0.0243 / 5, about 0.0049. A
        // zero or infinite scale leaves 0, which allows no lag.
        const engine::Vector3 scale = self.lossyScale();
        const float largest = std::max(std::fabs(scale.x), std::fabs(scale.y));
        if (largest > 0 && std::isfinite(largest)) within = drawnMembraneShift / largest;
    }
    for (BackboneMeshDistorter* d : drawn) d->keepWithin = within;
}

void SetBentVertices(engine::Mesh* mesh, BackboneMeshDistorter& distorter) {
    // The counter must be read before distortedMesh(), which raises it when it keeps the old bend.
    // An unchanged counter therefore means fresh vertices, and only those are uploaded.
    const long long kept = distorter.bendsKept;
    const std::vector<engine::Vector3>& vertices = distorter.distortedMesh();
    if (distorter.bendsKept == kept) SetBentVertices(mesh, vertices);
}

void SetColliderPath(engine::PolygonCollider2D* collider, const std::vector<engine::Vector3>& vertices,
                     std::vector<engine::Vector2>& path) {
    if (!collider) return;
    // The caller's buffer is refilled, so its memory serves again at each bend. The z values are
    // dropped, as the collider is flat.
    path.clear();
    for (const engine::Vector3& v : vertices) path.emplace_back(v.x, v.y);
    collider->SetPath(0, std::span<const engine::Vector2>(path));
}

}  // namespace organelle
