#pragma once
// Bends a flat mesh along a "backbone": a smooth curve sampled into a fixed number of elements,
// each with a position and a unit normal. In the unbent source x runs between a left and a right
// edge and y is the distance across from a middle line; each bent vertex sits on the backbone at
// the same fraction of its arc length, pushed along the backbone's normal by its distance from
// the middle line. The nucleus and the mitochondria build the backbone from three anchor points in
// the body, again whenever the anchors have turned, so they flex as the body moves.

#include <array>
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
    // Shared with the distorters that copied this one's backbone; CreateBackbone refills it in
    // place (what the bends share is kept with it, so nothing else writes into it).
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
    // As ForceUpdate, after only the `count` source vertices from `first` on were changed in place.
    void SourceChanged(size_t first, size_t count);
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
    // The stretch of the backbone from one element to the next, as a bend reads it: the first
    // element's fraction, point and normal, one over the stretch's length in fractions (0 for a
    // repeated element), the step to the next element's point and the next element's normal.
    struct Span {
        engine::Vector4 origin{0.0f}, originStep{0.0f}, normal{0.0f}, nextNormal{0.0f};
        float x = 0, inverseSpan = 0;
    };
    // What every bend on one backbone shares, kept with its elements (backboneInfo points into it)
    // and so shared by the distorters that copied the backbone: its spans (span k ends at element
    // k), worked out at the first bend after the backbone was built.
    struct SharedBackbone {
        std::vector<BackboneInfo> elements;
        // Counts the builds into these elements; the spans hold for build `spansBuild`.
        unsigned long long build = 0, spansBuild = 0;
        std::vector<Span> spans;
        // The fractions a vertex found at element k lies strictly between: entries k and k + 1,
        // from -infinity before the first element's fraction to infinity after the last's; all NaN
        // (nothing lies between) when the fractions fall somewhere or one is NaN.
        std::vector<float> brackets;
        // What bounds a kept bend, for each distorter on this backbone with the same width to read:
        // the slopes of build `slopesAt` (unbounded when an element repeats), and how far the
        // points, normals and fractions of build `shiftAt` lie from those of build `shiftFrom`
        // (never: the fractions do not rise all along).
        unsigned long long slopesAt = 0, shiftAt = 0, shiftFrom = 0;
        float slopesWidth = 0, shiftWidth = 0;
        bool slopesBounded = false, shiftNever = false;
        float pointSlope = 0, normalSlope = 0;
        float shiftPoint2 = 0, shiftNormal2 = 0, shiftFraction = 0;
    };
    std::shared_ptr<SharedBackbone> shared;
    // The shared part of backboneInfo; null when backboneInfo was set from elsewhere.
    SharedBackbone* Shared() const {
        return shared && backboneInfo.get() == &shared->elements ? shared.get() : nullptr;
    }

    // Each source vertex's fraction along the backbone and distance from the middle line, kept
    // while the source and the edges stay, and the element the last bend found for it (the first
    // at or after its fraction, or the number of elements when there was none).
    struct VertexPlace {
        float fraction = 0;
        float y = 0;
        int bracket = -1;
    };
    std::vector<engine::Vector3> _distortedMesh;
    std::vector<VertexPlace> places;
    bool fractionsValid = false;
    float fractionsLeft = 0, fractionsRight = 0, fractionsMiddle = 0;
    // The source vertices changed in place since the last bend (none when changedFrom >= changedTo).
    size_t changedFrom = 0, changedTo = 0;
    // The farthest any source vertex lies from the middle line, found with the fractions.
    float sourceReach = 0;
    // The spans of a backbone set from elsewhere, worked out at every bend.
    std::vector<Span> spans;
    std::vector<float> brackets;
    // The anchors' unit directions when the backbone was last built from them.
    bool builtFromAnchors = false;
    engine::Vector3 builtStartDirection{0.0f}, builtEndDirection{0.0f};
    std::vector<engine::Vector3>* _undistortedMesh = nullptr;
    // The backbone of the last bend made while keepWithin was set, and how fast its points (x
    // scaled by the width) and normals change per unit of arc fraction: what bounds the shift.
    std::vector<BackboneInfo> bentFrom;
    bool bentFromValid = false;
    // The shared backbone and its build the last bend was made on (none for a backbone set from
    // elsewhere).
    std::shared_ptr<const SharedBackbone> bentOn;
    unsigned long long bentBuild = 0;
    float bentLeft = 0, bentRight = 0, bentMiddle = 0;
    float bentPointSlope = 0, bentNormalSlope = 0;
    // The weights of the backbone curve's four points at the parameters its n elements are
    // sampled at: one step before the first, then 0, one step, ..., n steps; kept while n stays.
    std::vector<std::array<float, 4>> curveWeights;
    const std::vector<std::array<float, 4>>& CurveWeights(int n);
    void Bend();
    // Fills spans 1 to n - 1 and the brackets from the n elements.
    static void WorkOutSpans(const BackboneInfo* elements, int n, std::vector<Span>& spans,
                             std::vector<float>& brackets);
    void PlaceVertices(const std::vector<engine::Vector3>& source);
    void RememberBend();
    // Scratch lists of the backbone view mesh, kept between calls.
    std::vector<engine::Vector3> viewPoints, viewNormals;
    std::vector<engine::Vector2> viewUVs;
};
