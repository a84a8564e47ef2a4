#pragma once
// An amoeba's body outline. From the body's aspect ratio and the pointiness of head and tail it
// builds a closed cubic Bezier outline in a body frame of length 1 (tail tip at x = -0.5, head tip
// at x = +0.5): a stadium with rounded ends whose tips may be pointed. The outline is sampled into
// a closed polyline and measured; sphere positions are then spread at equal distances along it,
// starting at the head tip and running clockwise.

#include <string>
#include <vector>

#include "base/records/bezier_point.h"
#include "base/records/genetics_values.h"
#include "base/records/structure_values.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

class AmoebaStructure {
public:
    using StructureValues = ::StructureValues;
    using BezierPoint = ::BezierPoint;

    // One sample of the outline.
    class BodyPoint {
    public:
        explicit BodyPoint(const engine::Vector3& vertexValue) : vertex(vertexValue) {}

        engine::Vector3 vertex{0.0f};
        engine::Vector3 unitVectorToNext{0.0f};
        float distanceToNext = 0;
        bool isHead = false;
        bool isTail = false;
    };

    static constexpr float kappa = 0.55228f;  // a quarter circle of radius e has handles of kappa * e
    static constexpr float undulationPositionDeviation = 0;
    static constexpr float undulationHandleDeviation = 0;
    static constexpr int samplesPerSegment = 5;
    // What a gene that is not a finite number (or an aspect ratio of 0 or less) is read as, and
    // the most side points per straight side (an aspect ratio near 300 already needs 50).
    static constexpr float defaultBodyAspectRatio = 1.65f;
    static constexpr int maxSidePoints = 50;

    AmoebaStructure() = default;

    StructureValues structureRawValues;
    // The amoeba's genes; set by the maker before the structure is built.
    const GeneticsValues* genetics = nullptr;
    std::vector<BodyPoint> bodyBezierPathPoints;
    std::vector<engine::Ref<engine::GameObject>> pathSpheres;
    float totalBodyBezierPathPointsLength = 0;

    // Rebuilds the Bezier points, the samples and the length from the genes.
    void CreateStructure();
    void CreateBodyBezierPath();
    // numPositions points of the sampled outline in the body frame; (0, 0, 0) alone for one.
    void CalculateSpherePositions(std::vector<engine::Vector3>& spherePositions, int numPositions) const;
    void ClearAllObjects();
    // A marker from the template for every sample, under the owner at ten times the sample.
    void CreateDebugSpheres(engine::GameObject& owner, const std::string& markerTemplate);

    // The genes as the outline reads them, with unusable values replaced by their defaults.
    static float SafeAspectRatio(float aspectRatio);
    static float SafeGene(float gene);

private:
    void BuildBezierPoints(float aspectRatio, float headPointiness, float tailPointiness, float undulation);
    void SampleOutline();
    void MeasureOutline();
};
