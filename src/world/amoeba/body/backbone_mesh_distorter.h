#pragma once
// Bends a flat mesh along a "backbone": a smooth curve sampled into a fixed number of elements,
// each with a position and a unit normal. In the unbent source x runs between a left and a right
// edge and y is the distance across from a middle line; each bent vertex sits on the backbone at
// the same fraction of its arc length, pushed along the backbone's normal by its distance from
// the middle line. The nucleus and the mitochondria rebuild the backbone every frame from three
// anchor points in the body, so they flex as the body moves.

#include <memory>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/mesh.h"

class BackboneMeshDistorter {
public:
    struct BackboneInfo {
        BackboneInfo() = default;
        BackboneInfo(float xValue, engine::Vector3 originValue, engine::Vector3 normalValue)
            : normal(normalValue), origin(originValue), x(xValue) {}
        engine::Vector3 normal{0.0f};
        engine::Vector3 origin{0.0f};
        float x = 0;  // segment length from the previous element, then the fraction of the arc length
    };

    int numBackboneElements = 30;
    bool requiresRedistortion = false;
    // Shared with the distorters that copied this one's backbone.
    std::shared_ptr<std::vector<BackboneInfo>> backboneInfo;
    float leftEdge = 0, rightEdge = 0, middleY = 0;
    engine::Vector3 previousDirection{0.0f};

    // The source is held by reference: the caller keeps it alive and calls ForceUpdate after
    // changing it in place.
    void setUndistortedMesh(std::vector<engine::Vector3>* vertices);
    const std::vector<engine::Vector3>* undistortedMesh() const { return _undistortedMesh; }
    // The bent vertices, recomputed first when they are out of date.
    const std::vector<engine::Vector3>& distortedMesh();

    void SetEdges(float left, float right, float middle);
    void CalculateEdgesFromMesh();
    void CopyBackbone(const BackboneMeshDistorter& other);
    void CreateBackbone(engine::Vector3 firstPoint, engine::Vector3 handle1, engine::Vector3 handle2,
                        engine::Vector3 lastPoint, bool centerAroundMidPoint);
    // Returns false when the backbone was kept: the anchors coincide, or their directions from the
    // central anchor moved by no more than `anchorTolerance` since the backbone was last built.
    bool CreateBackboneWithAnchorPoints(engine::Vector3 anchorStart, engine::Vector3 anchorCentral,
                                        engine::Vector3 anchorEnd, float curveInwardFactor,
                                        float minimumAngle, bool centerAroundMidPoint);
    // How far (as a unit vector) each anchor's direction may turn before the backbone is built
    // again; 0 builds it every time.
    float anchorTolerance = 0;
    const std::vector<engine::Vector3>& CreateDistortedMesh();
    void ForceUpdate() {
        requiresRedistortion = true;
        fractionsValid = false;
    }
    void AssignBackboneMesh(engine::Mesh& mesh);

    // Keeping a bend: while no bent vertex can lie farther than `keepWithin` (in the source's
    // units) from where a bend on the current backbone would put it, distortedMesh() hands back
    // the last bend. 0, the default, bends again whenever the backbone or the source changed.
    float keepWithin = 0;
    // An upper bound on how far a bend on the current backbone would put any vertex from where the
    // last bend (made while keepWithin was set) put it; infinity when there is no such bend or the
    // source, the edges or the number of elements changed since.
    float ShiftSinceLastBend() const;
    // Bends made, and bends asked for and kept instead.
    long long bendsMade = 0, bendsKept = 0;

private:
    std::vector<engine::Vector3> _distortedMesh;
    // Each source vertex's fraction along the backbone, kept while the source and the edges stay.
    std::vector<float> fractions;
    bool fractionsValid = false;
    float fractionsLeft = 0, fractionsRight = 0, fractionsMiddle = 0;
    // The farthest any source vertex lies from the middle line, found with the fractions.
    float sourceReach = 0;
    // One over each element's distance from the one before it (0 for the first and for repeats).
    std::vector<float> inverseSpans;
    // Each element's point less the one before it (0 for the first).
    std::vector<engine::Vector3> originSteps;
    // The anchors' unit directions when the backbone was last built from them.
    bool builtFromAnchors = false;
    engine::Vector3 builtStartDirection{0.0f}, builtEndDirection{0.0f};
    std::vector<engine::Vector3>* _undistortedMesh = nullptr;
    // The backbone of the last bend made while keepWithin was set, and how fast its points (x
    // scaled by the width) and normals change per unit of arc fraction: what bounds the shift.
    std::vector<BackboneInfo> bentFrom;
    bool bentFromValid = false;
    float bentLeft = 0, bentRight = 0, bentMiddle = 0;
    float bentPointSlope = 0, bentNormalSlope = 0;
    void Bend();
    void RememberBend();
    // Scratch lists of the backbone view mesh, kept between calls.
    std::vector<engine::Vector3> viewPoints, viewNormals;
    std::vector<engine::Vector2> viewUVs;
};
