#pragma once
// The nucleus: a round organelle drawn inside an amoeba as an outer membrane disc with a slightly
// smaller inner disc in front of it, and a polygon collider of the same shape. Its meshes bend
// along a backbone through three anchor points that hang in the body, again whenever they turn.

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/amoeba/body/backbone_mesh_distorter.h"

class NucleusScript : public AmoebaObject {
public:
    static constexpr float membraneZSeparation = -0.001f;
    static constexpr int ovalMembraneBezierPointsPerQuadrant = 28;
    static constexpr int ovalMembraneHalfPoints = 57;
    static constexpr int meshColliderBezierPointsPerQuadrant = 3;
    static constexpr float meshColliderExpandBy = 1.1f;
    static constexpr float ovalStretch = 0.276f;

    std::shared_ptr<engine::Material> outerMembraneMaterial, innerMembraneMaterial;
    bool fixToCentralAnchor = false;
    engine::Ref<engine::GameObject> centralAnchor, startAnchor, endAnchor;
    float interMembraneWidth = 0.06f;
    float minBackboneAngle = 160;

    BackboneMeshDistorter outerMembraneDistorter, innerMembraneDistorter, colliderMembraneDistorter;
    engine::Ref<engine::GameObject> outerMembrane, innerMembrane;
    std::shared_ptr<engine::Mesh> outerMembraneMesh, innerMembraneMesh, colliderMembraneMesh;
    engine::Ref<engine::PolygonCollider2D> polygonCollider;

    NucleusScript() = default;
    NucleusScript(const NucleusScript& other);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool BuildBackbone();
    void AssignMeshes();

    engine::Ref<engine::Transform> centralAnchorTransform, startAnchorTransform, endAnchorTransform;
    std::vector<engine::Vector3> outerVertices, innerVertices, colliderVertices;
    std::vector<engine::Vector2> colliderPath;
};
