#include "engine/physics/polygon_decomposition.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace engine::detail {
namespace {

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return Cross(a - o, b - o);
}

bool SegmentsCross(Vector2 p1, Vector2 p2, Vector2 q1, Vector2 q2) {
    float d1 = Cross(q1, q2, p1);
    float d2 = Cross(q1, q2, p2);
    float d3 = Cross(p1, p2, q1);
    float d4 = Cross(p1, p2, q2);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    // Touching or overlapping segments also make the outline ambiguous.
    auto onSegment = [](Vector2 a, Vector2 b, Vector2 p) {
        return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
               p.y <= std::max(a.y, b.y);
    };
    if (d1 == 0 && onSegment(q1, q2, p1)) return true;
    if (d2 == 0 && onSegment(q1, q2, p2)) return true;
    if (d3 == 0 && onSegment(p1, p2, q1)) return true;
    if (d4 == 0 && onSegment(p1, p2, q2)) return true;
    return false;
}

// Drops repeated points and points on a straight line between their neighbours.
std::vector<Vector2> Clean(std::span<const Vector2> path) {
    std::vector<Vector2> pts;
    pts.reserve(path.size());
    for (Vector2 p : path)
        if (pts.empty() || glm::length(p - pts.back()) > 1e-6f) pts.push_back(p);
    while (pts.size() > 1 && glm::length(pts.front() - pts.back()) <= 1e-6f) pts.pop_back();
    bool removed = true;
    while (removed && pts.size() >= 3) {
        removed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            Vector2 a = pts[(i + pts.size() - 1) % pts.size()];
            Vector2 b = pts[i];
            Vector2 c = pts[(i + 1) % pts.size()];
            float scale = std::max(glm::length(b - a) * glm::length(c - b), 1e-12f);
            if (std::fabs(Cross(a, b, c)) <= 1e-7f * scale) {
                pts.erase(pts.begin() + std::ptrdiff_t(i));
                removed = true;
                break;
            }
        }
    }
    return pts;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Triangles as index triples of a counter-clockwise simple polygon. The corners form a ring that
// is walked once around, clipping ears as they come, so a path of n points costs about n * n.
std::vector<std::vector<size_t>> Triangulate(const std::vector<Vector2>& pts) {
    size_t n = pts.size();
    std::vector<std::vector<size_t>> triangles;
    triangles.reserve(n);
    std::vector<size_t> prev(n), next(n);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    auto reflex = [&](size_t i) { return Cross(pts[prev[i]], pts[i], pts[next[i]]) <= 0; };
    auto isEar = [&](size_t i) {
        size_t a = prev[i], c = next[i];
        if (reflex(i)) return false;
        // Only reflex corners can lie inside an ear of a simple polygon.
        for (size_t j = next[c]; j != a; j = next[j])
            if (reflex(j) && InTriangle(pts[j], pts[a], pts[i], pts[c])) return false;
        return true;
    };
    size_t remaining = n;
    size_t at = 0;
    size_t sinceClip = 0;
    while (remaining > 3 && sinceClip < remaining) {
        if (isEar(at)) {
            size_t a = prev[at], c = next[at];
            triangles.push_back({a, at, c});
            next[a] = c;
            prev[c] = a;
            --remaining;
            sinceClip = 0;
            at = a;
        } else {
            at = next[at];
            ++sinceClip;
        }
    }
    if (remaining == 3) triangles.push_back({prev[at], at, next[at]});
    return triangles;
}

bool IsConvex(const std::vector<size_t>& poly, const std::vector<Vector2>& pts) {
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(pts[poly[i]], pts[poly[(i + 1) % n]], pts[poly[(i + 2) % n]]) < 0) return false;
    return true;
}

// Joins two counter-clockwise polygons that share the edge (u, v) of `a` (which is (v, u) in `b`).
std::vector<size_t> Join(const std::vector<size_t>& a, size_t ai, const std::vector<size_t>& b, size_t bi) {
    // a: ... a[ai]=u, a[ai+1]=v ...; b: ... b[bi]=v, b[bi+1]=u ...
    std::vector<size_t> out;
    size_t na = a.size(), nb = b.size();
    for (size_t k = 0; k < na; ++k) out.push_back(a[(ai + 1 + k) % na]);  // v ... u
    for (size_t k = 2; k < nb; ++k) out.push_back(b[(bi + k) % nb]);      // after u in b, up to before v
    return out;
}

}  // namespace

const char* PathProblemText(PathProblem problem) {
    switch (problem) {
        case PathProblem::None:
            return "no problem";
        case PathProblem::TooFewPoints:
            return "it has fewer than three distinct points";
        case PathProblem::NotFinite:
            return "a coordinate is not a finite number";
        case PathProblem::NoArea:
            return "it encloses no area";
        case PathProblem::SelfCrossing:
            return "its edges cross each other";
    }
    return "unknown problem";
}

float SignedArea(std::span<const Vector2> path) {
    double area = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        Vector2 a = path[i], b = path[(i + 1) % path.size()];
        area += double(a.x) * double(b.y) - double(b.x) * double(a.y);
    }
    return float(area * 0.5);
}

bool PointInPath(std::span<const Vector2> path, Vector2 p) {
    bool inside = false;
    for (size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
        Vector2 a = path[i], b = path[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

PathProblem CheckPath(std::span<const Vector2> path) {
    for (Vector2 p : path)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return PathProblem::NotFinite;
    std::vector<Vector2> pts = Clean(path);
    if (pts.size() < 3) return pts.size() == path.size() ? PathProblem::TooFewPoints : PathProblem::NoArea;
    size_t n = pts.size();
    std::vector<Vector2> lo(n), hi(n);
    for (size_t i = 0; i < n; ++i) {
        lo[i] = glm::min(pts[i], pts[(i + 1) % n]);
        hi[i] = glm::max(pts[i], pts[(i + 1) % n]);
    }
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours share a corner
            if (hi[i].x < lo[j].x || hi[j].x < lo[i].x || hi[i].y < lo[j].y || hi[j].y < lo[i].y) continue;
            if (SegmentsCross(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n]))
                return PathProblem::SelfCrossing;
        }
    float extent = 0;
    for (Vector2 p : pts) extent = std::max({extent, std::fabs(p.x - pts[0].x), std::fabs(p.y - pts[0].y)});
    if (std::fabs(SignedArea(pts)) <= 1e-6f * extent * extent) return PathProblem::NoArea;
    return PathProblem::None;
}

std::vector<std::vector<Vector2>> DecomposeConvex(std::span<const Vector2> path, size_t maxVertices) {
    std::vector<std::vector<Vector2>> pieces;
    if (maxVertices < 3) return pieces;
    std::vector<Vector2> pts = Clean(path);
    if (pts.size() < 3 || std::fabs(SignedArea(pts)) <= 1e-12f) return pieces;
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());

    std::vector<std::vector<size_t>> polys = Triangulate(pts);
    std::vector<bool> alive(polys.size(), true);
    // Each directed edge belongs to one piece; a diagonal is an edge whose reverse is in another.
    const size_t n = pts.size();
    auto key = [n](size_t u, size_t v) { return uint64_t(u) * n + v; };
    std::unordered_map<uint64_t, size_t> owner;
    owner.reserve(polys.size() * 3);
    for (size_t p = 0; p < polys.size(); ++p)
        for (size_t k = 0; k < polys[p].size(); ++k)
            owner[key(polys[p][k], polys[p][(k + 1) % polys[p].size()])] = p;
    std::vector<std::pair<size_t, size_t>> diagonals;
    for (auto& [edge, p] : owner) {
        size_t u = size_t(edge / n), v = size_t(edge % n);
        if (u < v && owner.count(key(v, u))) diagonals.push_back({u, v});
    }
    std::sort(diagonals.begin(), diagonals.end());
    // Hertel-Mehlhorn: drop each diagonal whose two sides still join into a small convex piece.
    for (auto [u, v] : diagonals) {
        auto pa = owner.find(key(u, v));
        auto pb = owner.find(key(v, u));
        if (pa == owner.end() || pb == owner.end()) continue;
        size_t p = pa->second, q = pb->second;
        if (p == q || !alive[p] || !alive[q] || polys[p].size() + polys[q].size() - 2 > maxVertices) continue;
        const auto& a = polys[p];
        const auto& b = polys[q];
        size_t ai = size_t(std::find(a.begin(), a.end(), u) - a.begin());
        size_t bi = size_t(std::find(b.begin(), b.end(), v) - b.begin());
        std::vector<size_t> joined = Join(a, ai, b, bi);
        if (!IsConvex(joined, pts)) continue;
        owner.erase(key(u, v));
        owner.erase(key(v, u));
        for (size_t k = 0; k < joined.size(); ++k) owner[key(joined[k], joined[(k + 1) % joined.size()])] = p;
        polys[p] = std::move(joined);
        alive[q] = false;
    }
    std::vector<std::vector<size_t>> kept;
    for (size_t p = 0; p < polys.size(); ++p)
        if (alive[p]) kept.push_back(std::move(polys[p]));
    polys = std::move(kept);
    pieces.reserve(polys.size());
    for (auto& poly : polys) {
        std::vector<Vector2> piece;
        piece.reserve(poly.size());
        for (size_t i : poly) piece.push_back(pts[i]);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

}  // namespace engine::detail
