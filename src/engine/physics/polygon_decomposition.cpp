#include "engine/physics/polygon_decomposition.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace engine::detail {
namespace {

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return Cross(a - o, b - o);
}

// The place after i (before i) in a ring of n, without a division.
template <class T>
T After(T i, T n) {
    return i + 1 == n ? T(0) : i + 1;
}
template <class T>
T Before(T i, T n) {
    return i == 0 ? n - 1 : i - 1;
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

// Work buffers of one thread, kept between calls so that splitting an outline every frame
// allocates nothing once they have grown.
constexpr size_t kMaxPieceCorners = 16;
struct Poly {
    uint32_t count = 0;
    // A triangle clipped as an ear: the turn at its middle corner, its tip, is known to be left.
    bool tipTurnsLeft = false;
    std::array<uint32_t, kMaxPieceCorners> v{};
};
struct Scratch {
    std::vector<Vector2> pts, checked, lo, hi;
    std::vector<size_t> prev, next;
    std::vector<uint8_t> reflex;
    std::vector<Poly> polys;
    std::vector<uint32_t> edgeOwner;  // directed edge u -> v at u * n + v: its piece, for small paths
    std::vector<uint8_t> alive;
    std::vector<std::pair<uint64_t, uint32_t>> owner;  // directed edge -> piece, sorted by edge
    std::vector<std::pair<size_t, size_t>> diagonals;
};
Scratch& Buffers() {
    thread_local Scratch scratch;
    return scratch;
}
constexpr uint32_t kNoOwner = ~uint32_t(0);
// Paths of up to this many corners keep their edges' pieces in a table of every corner pair.
constexpr size_t kDenseEdgeCorners = 128;

// Drops repeated points and points on a straight line between their neighbours, into `pts`.
void Clean(std::span<const Vector2> path, std::vector<Vector2>& pts) {
    pts.clear();
    for (Vector2 p : path)
        if (pts.empty() || glm::length(p - pts.back()) > 1e-6f) pts.push_back(p);
    while (pts.size() > 1 && glm::length(pts.front() - pts.back()) <= 1e-6f) pts.pop_back();
    bool removed = true;
    while (removed && pts.size() >= 3) {
        removed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            Vector2 a = pts[Before(i, pts.size())];
            Vector2 b = pts[i];
            Vector2 c = pts[After(i, pts.size())];
            const float turn = Cross(a, b, c);
            // A corner that turns by twice the limit and more, with edges not too short, is kept
            // without the square roots.
            const double ab = double(glm::dot(b - a, b - a)), bc = double(glm::dot(c - b, c - b));
            if (ab * bc > 4e-24 && double(turn) * double(turn) > 4e-14 * ab * bc) continue;
            float scale = std::max(glm::length(b - a) * glm::length(c - b), 1e-12f);
            if (std::fabs(turn) <= 1e-7f * scale) {
                pts.erase(pts.begin() + std::ptrdiff_t(i));
                removed = true;
                break;
            }
        }
    }
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Triangles of a counter-clockwise simple polygon, into `triangles`. The corners form a ring that
// is walked once around, clipping ears as they come, so a path of n points costs about n * n.
// Whether a corner is reflex depends only on its two neighbours, so it is worked out once and
// again only for the two corners beside an ear that goes.
void Triangulate(const std::vector<Vector2>& pts, Scratch& w, std::vector<Poly>& triangles) {
    size_t n = pts.size();
    triangles.clear();
    auto& prev = w.prev;
    auto& next = w.next;
    auto& reflex = w.reflex;
    prev.resize(n);
    next.resize(n);
    reflex.resize(n);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = Before(i, n);
        next[i] = After(i, n);
    }
    size_t reflexCount = 0;  // reflex corners still in the ring
    // For rings of up to 64 corners, the reflex ones as bits (a clipped corner was none).
    const bool asBits = n <= 64;
    uint64_t reflexBits = 0;
    auto turn = [&](size_t i) {
        reflexCount -= reflex[i];
        reflex[i] = Cross(pts[prev[i]], pts[i], pts[next[i]]) <= 0;
        reflexCount += reflex[i];
        if (asBits) reflexBits = (reflexBits & ~(uint64_t(1) << i)) | (uint64_t(reflex[i]) << i);
    };
    std::fill(reflex.begin(), reflex.end(), uint8_t(0));
    for (size_t i = 0; i < n; ++i) turn(i);
    auto isEar = [&](size_t i) {
        size_t a = prev[i], c = next[i];
        if (reflex[i]) return false;
        // Only reflex corners can lie inside an ear of a simple polygon; with none but the ear's
        // own there is nothing to look for.
        if (reflexCount == size_t(reflex[a]) + size_t(reflex[c])) return true;
        if (asBits) {
            // The reflex corners of the ring but the ear's own, in any order: one inside is enough.
            uint64_t others = reflexBits & ~((uint64_t(1) << a) | (uint64_t(1) << i) | (uint64_t(1) << c));
            for (; others; others &= others - 1)
                if (InTriangle(pts[size_t(std::countr_zero(others))], pts[a], pts[i], pts[c])) return false;
            return true;
        }
        for (size_t j = next[c]; j != a; j = next[j])
            if (reflex[j] && InTriangle(pts[j], pts[a], pts[i], pts[c])) return false;
        return true;
    };
    auto add = [&](size_t a, size_t b, size_t c, bool ear) {
        Poly t;
        t.count = 3;
        t.tipTurnsLeft = ear;
        t.v[0] = uint32_t(a);
        t.v[1] = uint32_t(b);
        t.v[2] = uint32_t(c);
        triangles.push_back(t);
    };
    size_t remaining = n;
    size_t at = 0;
    size_t sinceClip = 0;
    while (remaining > 3 && sinceClip < remaining) {
        if (isEar(at)) {
            size_t a = prev[at], c = next[at];
            add(a, at, c, true);
            next[a] = c;
            prev[c] = a;
            turn(a);
            turn(c);
            --remaining;
            sinceClip = 0;
            at = a;
        } else {
            at = next[at];
            ++sinceClip;
        }
    }
    if (remaining == 3) add(prev[at], at, next[at], false);
}

// Whether the turn at corner c of the polygon, between its neighbours there, is not to the right.
bool TurnsLeft(const Poly& poly, uint32_t c, const std::vector<Vector2>& pts) {
    const uint32_t n = poly.count;
    return !(Cross(pts[poly.v[Before(c, n)]], pts[poly.v[c]], pts[poly.v[After(c, n)]]) < 0);
}

// Whether no turn of `joined` (Join(a, ai, b, bi)) is to the right. Every corner but u and v keeps
// its two neighbours: a corner of a piece already joined turns left (its piece was found convex),
// and so does the tip of a triangle clipped as an ear; only the others are worked out.
bool JoinedIsConvex(const Poly& joined, const Poly& a, uint32_t ai, const Poly& b, uint32_t bi,
                    const std::vector<Vector2>& pts) {
    const uint32_t na = a.count;
    if (!TurnsLeft(joined, 0, pts) || !TurnsLeft(joined, na - 1, pts)) return false;
    // A triangle's one corner besides u and v, and whether it is its tip.
    if (na == 3 && !(a.tipTurnsLeft && ai == 2) && !TurnsLeft(joined, 1, pts)) return false;
    if (b.count == 3 && !(b.tipTurnsLeft && bi == 2) && !TurnsLeft(joined, na, pts)) return false;
    return true;
}

// Joins two counter-clockwise polygons that share the edge (u, v) of `a` (which is (v, u) in `b`).
Poly Join(const Poly& a, uint32_t ai, const Poly& b, uint32_t bi) {
    // a: ... a[ai]=u, a[ai+1]=v ...; b: ... b[bi]=v, b[bi+1]=u ...
    Poly out;
    const uint32_t na = a.count, nb = b.count;
    for (uint32_t k = 0, at = After(ai, na); k < na; ++k, at = After(at, na))
        out.v[out.count++] = a.v[at];  // v ... u
    for (uint32_t k = 2, at = After(After(bi, nb), nb); k < nb; ++k, at = After(at, nb))
        out.v[out.count++] = b.v[at];  // after u in b, up to before v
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
        Vector2 a = path[i], b = path[After(i, path.size())];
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
    Scratch& w = Buffers();
    std::vector<Vector2>& pts = w.checked;
    Clean(path, pts);
    if (pts.size() < 3) return pts.size() == path.size() ? PathProblem::TooFewPoints : PathProblem::NoArea;
    size_t n = pts.size();
    std::vector<Vector2>& lo = w.lo;
    std::vector<Vector2>& hi = w.hi;
    lo.resize(n);
    hi.resize(n);
    for (size_t i = 0; i < n; ++i) {
        lo[i] = glm::min(pts[i], pts[After(i, n)]);
        hi[i] = glm::max(pts[i], pts[After(i, n)]);
    }
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours share a corner
            if (hi[i].x < lo[j].x || hi[j].x < lo[i].x || hi[i].y < lo[j].y || hi[j].y < lo[i].y) continue;
            if (SegmentsCross(pts[i], pts[After(i, n)], pts[j], pts[After(j, n)]))
                return PathProblem::SelfCrossing;
        }
    float extent = 0;
    for (Vector2 p : pts) extent = std::max({extent, std::fabs(p.x - pts[0].x), std::fabs(p.y - pts[0].y)});
    if (std::fabs(SignedArea(pts)) <= 1e-6f * extent * extent) return PathProblem::NoArea;
    return PathProblem::None;
}

namespace {

// Every corner turns left and every other corner lies strictly left of every edge: a convex
// counter-clockwise piece with no corner on a straight line.
bool StrictlyConvex(std::span<const Vector2> piece) {
    const size_t n = piece.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = piece[i], b = piece[(i + 1) % n];
        for (size_t j = 0; j < n; ++j)
            if (j != i && j != (i + 1) % n && !(Cross(a, b, piece[j]) > 0)) return false;
    }
    return true;
}

// Splits the path afresh; `allKept` tells whether every corner of the path is a corner of the
// split (none dropped as a repeat or as lying on a straight line), and `reversed` whether the path
// ran clockwise. With `corners`, each piece's corners by their place in the path, when all kept.
void Split(std::span<const Vector2> path, size_t maxVertices, ConvexPieces& pieces, bool& allKept,
           bool& reversed, std::vector<uint32_t>* corners) {
    pieces.clear();
    allKept = false;
    reversed = false;
    maxVertices = std::min(maxVertices, kMaxPieceCorners);
    if (maxVertices < 3) return;
    Scratch& w = Buffers();
    std::vector<Vector2>& pts = w.pts;
    Clean(path, pts);
    if (pts.size() < 3) return;
    const float area = SignedArea(pts);
    if (std::fabs(area) <= 1e-12f) return;
    if (area < 0) {
        std::reverse(pts.begin(), pts.end());
        reversed = true;
    }
    allKept = pts.size() == path.size();

    std::vector<Poly>& polys = w.polys;
    Triangulate(pts, w, polys);
    std::vector<uint8_t>& alive = w.alive;
    alive.assign(polys.size(), 1);
    // Each directed edge belongs to one piece; a diagonal is an edge whose reverse is in another.
    const size_t n = pts.size();
    auto key = [n](size_t u, size_t v) { return uint64_t(u) * n + v; };
    auto& diagonals = w.diagonals;
    diagonals.clear();
    // Hertel-Mehlhorn: drop each diagonal whose two sides still join into a small convex piece.
    // `find` gives the piece an edge belongs to, or null for an edge that is none's (any more).
    auto merge = [&](auto&& find) {
        for (auto [u, v] : diagonals) {
            uint32_t* pa = find(key(u, v));
            uint32_t* pb = find(key(v, u));
            if (!pa || !pb) continue;
            uint32_t p = *pa, q = *pb;
            if (p == q || !alive[p] || !alive[q] || polys[p].count + polys[q].count - 2 > maxVertices)
                continue;
            const Poly& a = polys[p];
            const Poly& b = polys[q];
            const uint32_t ai =
                uint32_t(std::find(a.v.begin(), a.v.begin() + a.count, uint32_t(u)) - a.v.begin());
            const uint32_t bi =
                uint32_t(std::find(b.v.begin(), b.v.begin() + b.count, uint32_t(v)) - b.v.begin());
            Poly joined = Join(a, ai, b, bi);
            if (!JoinedIsConvex(joined, a, ai, b, bi, pts)) continue;
            *pa = kNoOwner;
            *pb = kNoOwner;
            for (uint32_t k = 0; k < joined.count; ++k)
                if (uint32_t* e = find(key(joined.v[k], joined.v[After(k, joined.count)]))) *e = p;
            polys[p] = joined;
            alive[q] = 0;
        }
    };
    if (n <= kDenseEdgeCorners) {
        // A table of every directed edge; a later piece that names an edge again takes it over.
        auto& owner = w.edgeOwner;
        owner.assign(n * n, kNoOwner);
        for (size_t p = 0; p < polys.size(); ++p)
            for (uint32_t k = 0; k < polys[p].count; ++k)
                owner[key(polys[p].v[k], polys[p].v[After(k, polys[p].count)])] = uint32_t(p);
        for (size_t u = 0; u < n; ++u) {
            const uint32_t* row = &owner[u * n];  // u -> v
            const uint32_t* column = &owner[u];   // v -> u, a row further for each v
            for (size_t v = u + 1; v < n; ++v)
                if (row[v] != kNoOwner && column[v * n] != kNoOwner) diagonals.push_back({u, v});
        }
        merge([&owner](uint64_t k) -> uint32_t* {
            uint32_t* e = &owner[size_t(k)];
            return *e == kNoOwner ? nullptr : e;
        });
    } else {
        // The edges sorted, each with the piece that named it last; an edge that goes away keeps
        // its place with no owner.
        auto& owner = w.owner;
        owner.clear();
        for (size_t p = 0; p < polys.size(); ++p)
            for (uint32_t k = 0; k < polys[p].count; ++k)
                owner.emplace_back(key(polys[p].v[k], polys[p].v[After(k, polys[p].count)]), uint32_t(p));
        std::sort(owner.begin(), owner.end());
        size_t kept = 0;
        for (size_t i = 0; i < owner.size(); ++i) {
            if (i + 1 < owner.size() && owner[i + 1].first == owner[i].first) continue;
            owner[kept++] = owner[i];
        }
        owner.resize(kept);
        auto find = [&owner](uint64_t k) -> uint32_t* {
            auto it = std::lower_bound(
                owner.begin(), owner.end(), k,
                [](const std::pair<uint64_t, uint32_t>& e, uint64_t x) { return e.first < x; });
            if (it == owner.end() || it->first != k || it->second == kNoOwner) return nullptr;
            return &it->second;
        };
        for (const auto& [edge, p] : owner) {
            size_t u = size_t(edge / n), v = size_t(edge % n);
            if (u < v && find(key(v, u))) diagonals.push_back({u, v});
        }
        merge(find);
    }
    if (corners) corners->clear();
    for (size_t p = 0; p < polys.size(); ++p) {
        if (!alive[p]) continue;
        for (uint32_t k = 0; k < polys[p].count; ++k) {
            pieces.points.push_back(pts[polys[p].v[k]]);
            if (corners && allKept)
                corners->push_back(reversed ? uint32_t(n - 1 - polys[p].v[k]) : polys[p].v[k]);
        }
        pieces.ends.push_back(uint32_t(pieces.points.size()));
    }
}

}  // namespace

void DecomposeConvex(std::span<const Vector2> path, size_t maxVertices, ConvexPieces& pieces) {
    bool kept = false, reversed = false;
    Split(path, maxVertices, pieces, kept, reversed, nullptr);
}

bool DecomposeConvex(std::span<const Vector2> path, size_t maxVertices, ConvexPieces& pieces,
                     ConvexSplit& last) {
    if (reuseConvexSplits && last.pathSize == path.size() && last.pathSize >= 3 &&
        (SignedArea(path) < 0) == last.clockwise) {
        pieces.clear();
        bool convex = true;
        uint32_t begin = 0;
        for (uint32_t end : last.ends) {
            for (uint32_t k = begin; k < end; ++k) pieces.points.push_back(path[last.corners[k]]);
            pieces.ends.push_back(uint32_t(pieces.points.size()));
            if (!StrictlyConvex(pieces[pieces.size() - 1])) {
                convex = false;
                break;
            }
            begin = end;
        }
        if (convex) return true;
    }
    bool kept = false, reversed = false;
    Split(path, maxVertices, pieces, kept, reversed, &last.corners);
    if (kept && !pieces.points.empty()) {
        last.pathSize = path.size();
        last.clockwise = reversed;
        last.ends = pieces.ends;
    } else {
        last.Forget();
    }
    return false;
}

std::vector<std::vector<Vector2>> DecomposeConvex(std::span<const Vector2> path, size_t maxVertices) {
    ConvexPieces flat;
    DecomposeConvex(path, maxVertices, flat);
    std::vector<std::vector<Vector2>> pieces;
    pieces.reserve(flat.size());
    for (size_t i = 0; i < flat.size(); ++i) pieces.emplace_back(flat[i].begin(), flat[i].end());
    return pieces;
}

}  // namespace engine::detail
