#pragma once
// A mitochondrion: an elongated organelle drawn inside an amoeba as a capsule-shaped outer
// membrane, an inner membrane inset from it, and cristae, finger-like folds of the inner membrane
// that reach alternately from the top and the bottom towards the middle. The cristae are laid out
// at random when it first becomes active and grow to full length over its first seconds. Like
// the nucleus, its drawing and its polygon collider bend along a backbone through three anchor
// points, again whenever they turn.

#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/amoeba/body/backbone_mesh_distorter.h"

class MitochondrionScript : public AmoebaObject {
public:
    class MitochondrionCrista {
    public:
        explicit MitochondrionCrista(MitochondrionScript& parent);

        float height = 0;
        bool fromTop = true;
        float xPosition = 0;
        float yAnchor = 0;
        float beginGrowthFraction = 0, endGrowthFraction = 0;
        int leftMembraneBufferIndex = 0, rightMembraneBufferIndex = 0;
        float minGrowthDuration = 3, maxGrowthDuration = 10;
        float minBeginGrowthDelay = 0, maxBeginGrowthDelay = 5;
        MitochondrionScript* mitochondrionParent = nullptr;
        int firstBufferIndex = 0, lastBufferIndex = 0;
        // The tip's height its outline was last written with (NaN before the first): an outline
        // whose tip stands still is not written again.
        float writtenTipY = std::numeric_limits<float>::quiet_NaN();

        bool IsFullyGrown() const;
        float AgedInnerY() const;
        float MaxInnerY() const { return fromTop ? yAnchor - height : yAnchor + height; }
        void SetHeightForInnerY(float innerY) { height = fromTop ? yAnchor - innerY : innerY - yAnchor; }
    };

    static constexpr float minCristaFracHeight = 0.2f, maxCristaFracHeight = 0.95f;
    static constexpr float maxCristaFraction = 0.5f;
    static constexpr int meshColliderBezierPointsPerQuadrant = 3;
    static constexpr float meshColliderExpandBy = 1.1f;
    static constexpr int ovalMembraneBezierPointsPerQuadrant = 28;
    static constexpr int CristaBaseCurvePoints = 4, CristaToTipPoints = 6;
    static constexpr int ovalMembraneHalfPoints = 57;
    static constexpr float membraneZSeparation = -0.001f;

    std::shared_ptr<engine::Material> innerMaterial, membraneMaterial;
    engine::Ref<engine::GameObject> centralAnchor, startAnchor, endAnchor;
    bool fixToCentralAnchor = false;
    float aspectRatio = 2.5f;
    float intraCristalSpaceWidth = 0.09f;
    float peripheralSpaceWidth = 0.04f;
    float cristaHorzSpacing = 0;
    float cristaVertSpacing = 0.04f;
    double fullGrowthLifeSpan = 20.0;
    double age = 0;
    float endSpacing = 0.08f;
    float minBackboneAngle = 80;
    bool cristaeFullyGrown = false;
    engine::Ref<engine::GameObject> backboneMembrane;

    std::shared_ptr<engine::Mesh> outerMembraneMesh, innerMembraneMesh, cristaMembraneMesh,
        backboneMembraneMesh, colliderMembraneMesh;
    engine::Ref<engine::PolygonCollider2D> polygonCollider;
    std::vector<MitochondrionCrista> cristae;
    engine::Vector3 outerMembraneTopLeft{0.0f}, outerMembraneBottomRight{0.0f};
    float outerMembraneHorizontalStretch = 0, outerMembraneVerticalStretch = 0;
    std::vector<engine::Vector3> undistortedOuterMembraneVertices, undistortedInnerMembraneVertices,
        undistortedCristaMembraneVertices, undistortedMeshColliderVertices;
    BackboneMeshDistorter outerMembraneDistorter, innerMembraneDistorter, cristaMembraneDistorter,
        colliderMembraneDistorter;
    engine::Ref<engine::GameObject> outerMembrane, innerMembrane, cristaMembrane;

    MitochondrionScript() = default;
    MitochondrionScript(const MitochondrionScript& other);

    float GetAgeFrac() const { return float(std::min(age / fullGrowthLifeSpan, 1.0)); }
    static int NumberOfVerticesPerCrista() { return 22; }

    // The steps made when it first becomes active, callable on their own.
    void CreateOuterMembrane();
    void CreateInnerMembrane();
    void CreateColliderOutline();
    void LayoutCristae();
    void CreateCristaOutlines();
    // Rewrites one crista's outline at its buffer place; returns the next free vertex.
    int WriteCristaOutline(const MitochondrionCrista& crista, int index);
    // The debug view: one rectangle per crista in place of the inner membrane.
    void ShowCristaRectangles();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool BuildBackbone();
    bool GrowCristae();
    void AssignMeshes();
    void AssignMaximumHeights();
    void AdjustHeights();
    float RandomShift(float maxDeviation, bool allowLeft, bool allowRight) const;

    engine::Ref<engine::Transform> centralAnchorTransform, startAnchorTransform, endAnchorTransform;
    std::vector<int> cristaTriangles;
    // The weights of a crista outline's curves' points: a base curve without its end point, a curve
    // to or from the tip, the last base curve with its end point.
    std::vector<std::array<float, 4>> baseCurveWeights, tipCurveWeights, baseEndCurveWeights;
    std::vector<engine::Vector2> colliderPath;
};
