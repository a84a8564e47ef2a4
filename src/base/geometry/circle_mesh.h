#pragma once
// Gives its object a flat disc mesh, a fan of triangles around the centre, optionally sized to a
// circle collider. Scene templates carry it on objects that need a filled disc; the object needs a
// MeshFilter (and a MeshRenderer to be seen).

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class CircleCollider2D;
class Mesh;
}  // namespace engine

class CircleMesh : public engine::Component {
public:
    float angleIncrement = 12.0f;                          // degrees between neighbouring rim vertices
    float zPosition = 0.0f;                                // z of every vertex, in the parent's units
    engine::Ref<engine::CircleCollider2D> sizeToCollider;  // empty: keep the object's scale

    void DoMesh();
    void CreateMesh(float radius, float z);

    void Awake() override { DoMesh(); }
    void OnEnable() override { DoMesh(); }
    void OnDestroy() override;

private:
    std::shared_ptr<engine::Mesh> mesh;  // the object's own mesh instance, shared with its MeshFilter
};
