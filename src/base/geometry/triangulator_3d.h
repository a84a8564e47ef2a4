#pragma once
// Ear-clipping triangulation of a simple polygon given as a run of points (only x and y count).
// Triangulator3D triangulates the flat shapes bent along a backbone and the wall strips;
// TriangulatorList3D fills the body outline on every mesh rebuild and so allocates nothing per
// call. Every emitted triangle is counter-clockwise whatever the winding of the input, and its
// indices point into the caller's whole point array.
//
// Both keep shared scratch storage: neither is re-entrant, and both run on the main thread only.

#include <span>
#include <vector>

#include "base/geometry/general_buffer.h"
#include "engine/core/transform.h"

class Triangulator3D {
public:
    // The whole array is the polygon. The points are not copied: they must outlive the object.
    explicit Triangulator3D(std::span<const engine::Vector3> points);
    // Points firstIndex to lastIndex inclusive; a run outside the array is refused (no polygon).
    Triangulator3D(std::span<const engine::Vector3> points, int firstIndex, int lastIndex);

    std::vector<int> Triangulate();
    std::vector<int> TriangulateList();  // empty for fewer than 3 points
    void TriangulateToBuffer(GeneralBuffer<int>& buffer);

    // Signed area, positive when the polygon runs counter-clockwise.
    float Area() const;
    // Whether corner v of the remaining corners V[u], V[v], V[w] is an ear.
    bool Snip(int u, int v, int w, int n, std::span<const int> V) const;
    // A point on an edge or a corner counts as inside.
    static bool InsideTriangle(const engine::Vector3& A, const engine::Vector3& B, const engine::Vector3& C,
                               const engine::Vector3& P);

    // The shared corner scratch array, replaced by a longer one when it is shorter than size.
    static std::vector<int>& GetIntArray(int size);

    std::span<const engine::Vector3> m_points;
    int firstPointIndex = 0;
    int numberOfPointIndices = 0;

private:
    template <class Emit>
    void Run(Emit&& emit);
};

class TriangulatorList3D {
public:
    // Triangulates points firstIndex to lastIndex inclusive and appends the triangles to indices,
    // after what it already holds.
    static void Triangulate(const std::vector<engine::Vector3>& points, int firstIndex, int lastIndex,
                            std::vector<int>& indices);
};
