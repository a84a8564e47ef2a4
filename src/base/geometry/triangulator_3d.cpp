#include "base/geometry/triangulator_3d.h"

#include <limits>
#include <string>

#include "engine/core/log.h"

namespace {

using engine::Vector3;

constexpr float kFloatEpsilon = std::numeric_limits<float>::denorm_min();

// The polygon as one run of a point array; p(i) is corner i of the run.
struct Polygon {
    std::span<const Vector3> points;
    int first = 0;
    int count = 0;
    const Vector3& p(int i) const { return points[static_cast<size_t>(i + first)]; }
};

float PolygonArea(const Polygon& poly) {
    float area = 0;
    for (int i = 0, j = poly.count - 1; i < poly.count; j = i++) {
        area += poly.p(j).x * poly.p(i).y - poly.p(j).y * poly.p(i).x;
    }
    return area * 0.5f;
}

float Cross(float ax, float ay, float bx, float by) {
    return ax * by - ay * bx;
}

bool InsideTriangle(const Vector3& A, const Vector3& B, const Vector3& C, const Vector3& P) {
    return Cross(C.x - B.x, C.y - B.y, P.x - B.x, P.y - B.y) >= 0 &&
           Cross(A.x - C.x, A.y - C.y, P.x - C.x, P.y - C.y) >= 0 &&
           Cross(B.x - A.x, B.y - A.y, P.x - A.x, P.y - A.y) >= 0;
}

bool Snip(const Polygon& poly, int u, int v, int w, int n, std::span<const int> V) {
    const Vector3& A = poly.p(V[static_cast<size_t>(u)]);
    const Vector3& B = poly.p(V[static_cast<size_t>(v)]);
    const Vector3& C = poly.p(V[static_cast<size_t>(w)]);
    // A reflex or flat corner is no ear.
    if ((B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x) < kFloatEpsilon) return false;
    for (int k = 0; k < n; ++k) {
        if (k == u || k == v || k == w) continue;
        if (InsideTriangle(A, B, C, poly.p(V[static_cast<size_t>(k)]))) return false;
    }
    return true;
}

// One corner still to clip: its place, and its index in the polygon's run.
struct Corner {
    float x, y;
    int index;
};

// Snip on the corners left, in their order: u, v and w follow each other round the list, so the
// others are the corners from the one after w round to the one before u. Whether any of them lies
// in the triangle does not depend on the order they are tried in.
bool IsEar(const Corner* corners, int n, int u, int v, int w) {
    const Corner &A = corners[u], &B = corners[v], &C = corners[w];
    if ((B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x) < kFloatEpsilon) return false;
    // InsideTriangle with the triangle's edges taken once for all the corners tested.
    const float cbx = C.x - B.x, cby = C.y - B.y;
    const float acx = A.x - C.x, acy = A.y - C.y;
    const float bax = B.x - A.x, bay = B.y - A.y;
    auto inside = [&](const Corner& P) {
        return cbx * (P.y - B.y) - cby * (P.x - B.x) >= 0 && acx * (P.y - C.y) - acy * (P.x - C.x) >= 0 &&
               bax * (P.y - A.y) - bay * (P.x - A.x) >= 0;
    };
    if (u < w) {
        for (int k = w + 1; k < n; ++k)
            if (inside(corners[k])) return false;
        for (int k = 0; k < u; ++k)
            if (inside(corners[k])) return false;
    } else {
        for (int k = w + 1; k < u; ++k)
            if (inside(corners[k])) return false;
    }
    return true;
}

// Clips ears from the polygon's corners (the scratch list is filled here) and hands each
// triangle, as indices into the whole point array, to emit. The same ears in the same order as
// clipping a list of corner numbers with Snip.
template <class Emit>
void ClipEars(const Polygon& poly, std::vector<Corner>& corners, Emit&& emit) {
    const int n = poly.count;
    if (n < 3) return;
    corners.resize(static_cast<size_t>(n));
    // Walk counter-clockwise: a clockwise or degenerate polygon is listed backwards.
    const bool forwards = PolygonArea(poly) > 0;
    for (int i = 0; i < n; ++i) {
        const int index = forwards ? i : n - 1 - i;
        const Vector3& p = poly.p(index);
        corners[static_cast<size_t>(i)] = {p.x, p.y, index};
    }
    Corner* c = corners.data();
    int nv = n;
    int tries = 2 * nv;
    int v = nv - 1;
    while (nv > 2) {
        // No ear in 2 × nv tries: the polygon is not simple or is degenerate; keep what was found.
        if (tries-- <= 0) return;
        int u = v;
        if (u >= nv) u = 0;
        v = u + 1;
        if (v >= nv) v = 0;
        int w = v + 1;
        if (w >= nv) w = 0;
        if (IsEar(c, nv, u, v, w)) {
            emit(c[u].index + poly.first, c[v].index + poly.first, c[w].index + poly.first);
            for (int s = v, t = v + 1; t < nv; ++s, ++t) c[s] = c[t];
            --nv;
            tries = 2 * nv;
        }
    }
}

// The corners' scratch list, shared by every triangulation (all on the main thread).
std::vector<Corner>& CornerScratch() {
    static std::vector<Corner> corners;
    return corners;
}

// A run outside the array is refused as an empty polygon, with a message naming it.
int CheckedCount(std::span<const Vector3> points, int firstIndex, int lastIndex, const char* who) {
    const int size = static_cast<int>(points.size());
    if (lastIndex < firstIndex) return 0;
    if (firstIndex < 0 || lastIndex >= size) {
        engine::Log::Error(std::string(who) + ": points " + std::to_string(firstIndex) + " to " +
                           std::to_string(lastIndex) + " lie outside the " + std::to_string(size) +
                           " points given");
        return 0;
    }
    return lastIndex - firstIndex + 1;
}

}  // namespace

Triangulator3D::Triangulator3D(std::span<const Vector3> points)
    : m_points(points), numberOfPointIndices(static_cast<int>(points.size())) {}

Triangulator3D::Triangulator3D(std::span<const Vector3> points, int firstIndex, int lastIndex)
    : m_points(points),
      firstPointIndex(firstIndex),
      numberOfPointIndices(CheckedCount(points, firstIndex, lastIndex, "Triangulator3D")) {}

std::vector<int>& Triangulator3D::GetIntArray(int size) {
    static std::vector<int> intArray(3);
    if (static_cast<int>(intArray.size()) < size) intArray = std::vector<int>(static_cast<size_t>(size));
    return intArray;
}

template <class Emit>
void Triangulator3D::Run(Emit&& emit) {
    const Polygon poly{m_points, firstPointIndex, numberOfPointIndices};
    if (poly.count < 3) return;
    ClipEars(poly, CornerScratch(), emit);
}

std::vector<int> Triangulator3D::TriangulateList() {
    std::vector<int> indices;
    Run([&](int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); });
    return indices;
}

std::vector<int> Triangulator3D::Triangulate() {
    return TriangulateList();
}

void Triangulator3D::TriangulateToBuffer(GeneralBuffer<int>& buffer) {
    Run([&](int a, int b, int c) {
        buffer.AddItem(a);
        buffer.AddItem(b);
        buffer.AddItem(c);
    });
}

float Triangulator3D::Area() const {
    return PolygonArea({m_points, firstPointIndex, numberOfPointIndices});
}

bool Triangulator3D::Snip(int u, int v, int w, int n, std::span<const int> V) const {
    return ::Snip({m_points, firstPointIndex, numberOfPointIndices}, u, v, w, n, V);
}

bool Triangulator3D::InsideTriangle(const Vector3& A, const Vector3& B, const Vector3& C, const Vector3& P) {
    return ::InsideTriangle(A, B, C, P);
}

void TriangulatorList3D::Triangulate(const std::vector<Vector3>& points, int firstIndex, int lastIndex,
                                     std::vector<int>& indices) {
    // The scratch list is reused across calls, so the per-frame outline fill allocates nothing once
    // warm.
    const Polygon poly{points, firstIndex, CheckedCount(points, firstIndex, lastIndex, "TriangulatorList3D")};
    if (poly.count < 3) return;
    ClipEars(poly, CornerScratch(), [&](int a, int b, int c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    });
}
