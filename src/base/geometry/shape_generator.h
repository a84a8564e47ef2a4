#pragma once
// Flat shapes for the organelles: sampled cubic Bezier segments with a choice of parameter
// spacing, clockwise oval outlines made of four such segments, zig-zag strip triangulation of
// closed outlines, default normals and texture coordinates, and circle fans. Points are in the
// caller's local frame with y up, so left -> top -> right -> bottom runs clockwise.

#include <span>
#include <vector>

#include "engine/core/transform.h"

class ShapeGenerator {
public:
    // How a uniform t in [0, 1] is reshaped before a Bezier point is evaluated.
    enum class ParameterDensity : int {
        Linear = 0,
        DenseAtStart = 1,      // t²
        DenseAtEnd = 2,        // 1 − (1 − t)²
        VeryDenseAtStart = 3,  // t³
        VeryDenseAtEnd = 4,    // 1 − (1 − t)³
    };

    // The cubic with control points in curve order: p0 start, p1 and p2 handles, p3 end. Defined
    // here so that the loops sampling curves take it inline.
    static engine::Vector3 GetBezierPoint(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                                          const engine::Vector3& p2, const engine::Vector3& p3) {
        const float s = 1 - t;
        return s * s * s * p0 + 3 * t * s * s * p1 + 3 * t * t * s * p2 + t * t * t * p3;
    }

    // Writes numPoints samples into vertices[idx ...] and returns idx + numPoints. Without
    // includeEndPoint the end point is left for the next segment. Samples that would not fit are
    // refused: nothing is written and idx comes back.
    static int CreateBezierCurve(std::span<engine::Vector3> vertices, int numPoints, bool includeEndPoint,
                                 int idx, const engine::Vector3& p0, const engine::Vector3& p1,
                                 const engine::Vector3& p2, const engine::Vector3& p3,
                                 ParameterDensity density);
    // Appends numPoints samples spaced as Linear.
    static void AppendBezierCurve(std::vector<engine::Vector3>& vertexList, int numPoints,
                                  bool includeEndPoint, const engine::Vector3& p0, const engine::Vector3& p1,
                                  const engine::Vector3& p2, const engine::Vector3& p3);

    // 4 × pointsPerQuadrant outline points, clockwise from the left point (vertex 0), through the
    // top (n), right (2n) and bottom (3n). The stretches are the handle lengths: about 0.552 × the
    // half-size gives a circle-like curve, the half-width itself flat long sides.
    static void CreateOvalVerticesCW(std::vector<engine::Vector3>& vertices, int pointsPerQuadrant,
                                     const engine::Vector3& topLeft, const engine::Vector3& bottomRight,
                                     float horizontalStretch, float verticalStretch,
                                     ParameterDensity topLeftDensity, ParameterDensity topRightDensity,
                                     ParameterDensity bottomRightDensity, ParameterDensity bottomLeftDensity);
    static void CreateOvalMeshCW(std::vector<engine::Vector3>& vertices,
                                 std::vector<engine::Vector3>& normals, std::vector<engine::Vector2>& uv,
                                 int pointsPerQuadrant, const engine::Vector3& topLeft,
                                 const engine::Vector3& bottomRight, float horizontalStretch,
                                 float verticalStretch, ParameterDensity topLeftDensity,
                                 ParameterDensity topRightDensity, ParameterDensity bottomRightDensity,
                                 ParameterDensity bottomLeftDensity);

    // The first count normals become (0, 0, −1) and texture coordinates (0, 0).
    static void DefaultNormalsAndUV(std::span<engine::Vector3> normals, std::span<engine::Vector2> uv,
                                    int count);

    // (lastIndex − firstIndex + 1) / 2 × 6.
    static int GetTriangulateNumIndices(int firstIndex, int lastIndex);

    // The zig-zag strip from both ends of vertices firstIndex..lastIndex inward, written from
    // triangles[firstTriangleIndex]; returns the next free index. It suits outlines that are
    // monotone from the first vertex to the middle one, such as the ovals above. The vertices are
    // not read. A strip that would not fit in triangles is refused: nothing is written.
    static int TriangulateVerticesCW(std::span<const engine::Vector3> vertices, int firstIndex, int lastIndex,
                                     std::span<int> triangles, int firstTriangleIndex);
    static int TriangulateVerticesCCW(std::span<const engine::Vector3> vertices, int firstIndex,
                                      int lastIndex, std::span<int> triangles, int firstTriangleIndex);
    // The strip over the whole array.
    static std::vector<int> TriangulateVerticesCW(std::span<const engine::Vector3> vertices);
    static std::vector<int> TriangulateVerticesCCW(std::span<const engine::Vector3> vertices);

    // Appends a clockwise fan: the centre, then numOuterVertices rim points from +x. Its indices
    // count from the start of the lists, so they are passed empty.
    static void CreateCircleMeshCW(std::vector<engine::Vector3>& vertices, std::vector<int>& triangles,
                                   int numOuterVertices, float radius, const engine::Vector3& center);
};
