/*
 * Samples cubic Bezier curves into point arrays and turns closed outlines into index lists for
 * triangle meshes. An oval is four chained curve segments, each handing the next write index to
 * the one after it. The strip functions then join outline vertices purely by index, so they depend
 * on the vertex order and not on the positions. Nothing is kept between calls: results go into the
 * caller's containers or the return value. Writes into fixed-size spans are checked as a whole
 * first, and a refusal logs an error and returns the start index unchanged.
 */
#include "base/geometry/shape_generator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

using engine::Vector2;
using engine::Vector3;
using Density = ShapeGenerator::ParameterDensity;

namespace {

constexpr float kTwoPi = 6.2831855f;

float Reshape(float t, Density density) {
    switch (density) {
        case Density::DenseAtStart:
            return t * t;
        case Density::DenseAtEnd:
            return 1 - (1 - t) * (1 - t);
        case Density::VeryDenseAtStart:
            return t * t * t;
        case Density::VeryDenseAtEnd:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Density::Linear:
            break;
    }
    return t;
}

// Four points give 0, 1/3, 2/3, 1 with the end point and 0, 0.25, 0.5, 0.75 without it. A single
// point with the end included sits at 0, which avoids dividing 0 by 0.
float SampleParameter(int i, int numPoints, bool includeEndPoint) {
    if (includeEndPoint)
        return numPoints == 1 ? 0 : static_cast<float>(i) / static_cast<float>(numPoints - 1);
    return static_cast<float>(i) / static_cast<float>(numPoints);
}

enum class Winding { CW, CCW };

// Each step fills the quad between edge f..f+1 and edge l-1..l with two triangles, then moves both
// ends inward. For vertices 0..7 the clockwise strip starts 0,1,7, 7,1,6 and then 1,2,6, 6,2,5.
// The last step meets in the middle, where triangles may repeat an index and have no area, but no
// index leaves firstIndex..lastIndex.
int WriteStrip(int firstIndex, int lastIndex, std::span<int> triangles, int firstTriangleIndex,
               Winding winding) {
    const int numIndices = ShapeGenerator::GetTriangulateNumIndices(firstIndex, lastIndex);
    if (numIndices <= 0) return firstTriangleIndex;
    // The negative test has to come before the casts: -6 converted to size_t plus 6 indices wraps
    // round to 0 and would pass the size test.
    if (firstTriangleIndex < 0 ||
        static_cast<size_t>(firstTriangleIndex) + static_cast<size_t>(numIndices) > triangles.size()) {
        engine::Log::Error("ShapeGenerator: a strip of " + std::to_string(numIndices) + " indices from " +
                           std::to_string(firstTriangleIndex) + " does not fit in " +
                           std::to_string(triangles.size()) + " slots");
        return firstTriangleIndex;
    }
    int f = firstIndex;
    int l = lastIndex;
    size_t k = static_cast<size_t>(firstTriangleIndex);
    for (int step = 0; step < numIndices / 6; ++step, ++f, --l) {
        if (winding == Winding::CW) {
            for (int index : {f, f + 1, l, l, f + 1, l - 1}) triangles[k++] = index;
        } else {
            // The same two triangles as above with two corners swapped in each, which reverses the
            // side they face.
            for (int index : {f, l, f + 1, l, l - 1, f + 1}) triangles[k++] = index;
        }
    }
    return static_cast<int>(k);
}

std::vector<int> WholeStrip(std::span<const Vector3> vertices, Winding winding) {
    const int last = static_cast<int>(vertices.size()) - 1;
    // An empty outline gives last = -1 and one vertex gives last = 0; both count 0 indices, so the
    // result is an empty list.
    std::vector<int> triangles(
        static_cast<size_t>(std::max(ShapeGenerator::GetTriangulateNumIndices(0, last), 0)));
    WriteStrip(0, last, triangles, 0, winding);
    return triangles;
}

}  // namespace

int ShapeGenerator::CreateBezierCurve(std::span<Vector3> vertices, int numPoints, bool includeEndPoint,
                                      int idx, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                      const Vector3& p3, ParameterDensity density) {
    // Leaves before the cast below, where a negative numPoints would become a huge size.
    if (numPoints < 1) return idx;
    if (idx < 0 || static_cast<size_t>(idx) + static_cast<size_t>(numPoints) > vertices.size()) {
        engine::Log::Error("ShapeGenerator: " + std::to_string(numPoints) + " curve points from " +
                           std::to_string(idx) + " do not fit in " + std::to_string(vertices.size()) +
                           " vertices");
        return idx;
    }
    for (int i = 0; i < numPoints; ++i) {
        const float t = Reshape(SampleParameter(i, numPoints, includeEndPoint), density);
        vertices[static_cast<size_t>(idx + i)] = GetBezierPoint(t, p0, p1, p2, p3);
    }
    return idx + numPoints;
}

void ShapeGenerator::AppendBezierCurve(std::vector<Vector3>& vertexList, int numPoints, bool includeEndPoint,
                                       const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                       const Vector3& p3) {
    for (int i = 0; i < numPoints; ++i) {
        vertexList.push_back(GetBezierPoint(SampleParameter(i, numPoints, includeEndPoint), p0, p1, p2, p3));
    }
}

void ShapeGenerator::CreateOvalVerticesCW(std::vector<Vector3>& vertices, int pointsPerQuadrant,
                                          const Vector3& topLeft, const Vector3& bottomRight,
                                          float horizontalStretch, float verticalStretch,
                                          ParameterDensity topLeftDensity, ParameterDensity topRightDensity,
                                          ParameterDensity bottomRightDensity,
                                          ParameterDensity bottomLeftDensity) {
    const int n = std::max(pointsPerQuadrant, 0);
    // Sized for exactly four segments of n points, so none of the curve calls below is refused.
    // Earlier contents are replaced, and n = 0 leaves the outline empty.
    vertices.assign(static_cast<size_t>(4 * n), Vector3(0));
    // Corners (-2, 1) and (2, -1) give left (-2, 0), top (0, 1), right (2, 0) and bottom (0, -1).
    const Vector3 left(topLeft.x, (topLeft.y + bottomRight.y) / 2, 0);
    const Vector3 top((topLeft.x + bottomRight.x) / 2, topLeft.y, 0);
    const Vector3 right(bottomRight.x, left.y, 0);
    const Vector3 bottom(top.x, bottomRight.y, 0);
    const Vector3 V(0, verticalStretch, 0);
    const Vector3 H(horizontalStretch, 0, 0);
    int idx = 0;
    // Every segment leaves out its end point because the next one starts there, and the last one
    // ends on vertex 0, so no joint is stored twice. The handles on both sides of a joint lie on
    // one line, V at left and right and H at top and bottom, which keeps the outline smooth there.
    idx = CreateBezierCurve(vertices, n, false, idx, left, left + V, top - H, top, topLeftDensity);
    idx = CreateBezierCurve(vertices, n, false, idx, top, top + H, right + V, right, topRightDensity);
    idx =
        CreateBezierCurve(vertices, n, false, idx, right, right - V, bottom + H, bottom, bottomRightDensity);
    CreateBezierCurve(vertices, n, false, idx, bottom, bottom - H, left - V, left, bottomLeftDensity);
}

void ShapeGenerator::CreateOvalMeshCW(std::vector<Vector3>& vertices, std::vector<Vector3>& normals,
                                      std::vector<Vector2>& uv, int pointsPerQuadrant, const Vector3& topLeft,
                                      const Vector3& bottomRight, float horizontalStretch,
                                      float verticalStretch, ParameterDensity topLeftDensity,
                                      ParameterDensity topRightDensity, ParameterDensity bottomRightDensity,
                                      ParameterDensity bottomLeftDensity) {
    CreateOvalVerticesCW(vertices, pointsPerQuadrant, topLeft, bottomRight, horizontalStretch,
                         verticalStretch, topLeftDensity, topRightDensity, bottomRightDensity,
                         bottomLeftDensity);
    // Must follow the outline call, which sets the vertex count that both arrays are matched to.
    normals.resize(vertices.size());
    uv.resize(vertices.size());
    DefaultNormalsAndUV(normals, uv, static_cast<int>(vertices.size()));
}

void ShapeGenerator::DefaultNormalsAndUV(std::span<Vector3> normals, std::span<Vector2> uv, int count) {
    // Limited to the shorter of the two spans, and a negative count becomes 0 before the cast.
    const size_t n = std::min({static_cast<size_t>(std::max(count, 0)), normals.size(), uv.size()});
    std::fill_n(normals.begin(), n, Vector3(0, 0, -1));
    std::fill_n(uv.begin(), n, Vector2(0, 0));
}

int ShapeGenerator::GetTriangulateNumIndices(int firstIndex, int lastIndex) {
    // The integer division comes before the multiplication, so the result is a multiple of 6: 8
    // vertices give 24 and 5 give 12. It can be negative when lastIndex lies well below
    // firstIndex, which callers have to handle.
    return (lastIndex - firstIndex + 1) / 2 * 6;
}

int ShapeGenerator::TriangulateVerticesCW(std::span<const Vector3> /*vertices*/, int firstIndex,
                                          int lastIndex, std::span<int> triangles, int firstTriangleIndex) {
    return WriteStrip(firstIndex, lastIndex, triangles, firstTriangleIndex, Winding::CW);
}

int ShapeGenerator::TriangulateVerticesCCW(std::span<const Vector3> /*vertices*/, int firstIndex,
                                           int lastIndex, std::span<int> triangles, int firstTriangleIndex) {
    return WriteStrip(firstIndex, lastIndex, triangles, firstTriangleIndex, Winding::CCW);
}

std::vector<int> ShapeGenerator::TriangulateVerticesCW(std::span<const Vector3> vertices) {
    return WholeStrip(vertices, Winding::CW);
}

std::vector<int> ShapeGenerator::TriangulateVerticesCCW(std::span<const Vector3> vertices) {
    return WholeStrip(vertices, Winding::CCW);
}

void ShapeGenerator::CreateCircleMeshCW(std::vector<Vector3>& vertices, std::vector<int>& triangles,
                                        int numOuterVertices, float radius, const Vector3& center) {
    vertices.push_back(center);
    for (int i = 0; i < numOuterVertices; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(numOuterVertices);
        // The minus on the sine makes the rim run clockwise with y up: four points at radius 1 are
        // (1, 0), (0, -1), (-1, 0), (0, 1) around the centre.
        vertices.push_back(center + radius * Vector3(std::cos(a), -std::sin(a), 0));
    }
    for (int j = 0; j < numOuterVertices; ++j) {
        // Rim point j is vertex j + 1 because the centre takes vertex 0. The modulo closes the
        // fan: with four rim points the last triangle is 0, 4, 1.
        triangles.insert(triangles.end(), {0, j + 1, (j + 1) % numOuterVertices + 1});
    }
}
