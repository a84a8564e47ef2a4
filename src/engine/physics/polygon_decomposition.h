#pragma once
// Engine-internal geometry for polygon colliders: checks that a closed path is usable and splits
// it into convex pieces of bounded size (ear clipping, then merging triangles across diagonals
// while the union stays convex). Outlines are split every frame, so the work buffers are kept
// between calls (one set per thread) and the pieces can go into a list the caller keeps.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/transform.h"

namespace engine::detail {

enum class PathProblem { None, TooFewPoints, NotFinite, NoArea, SelfCrossing };

// Convex pieces stored one after another; keeps its room when cleared.
struct ConvexPieces {
    std::vector<Vector2> points;
    std::vector<uint32_t> ends;  // one past each piece's last corner in `points`
    size_t size() const { return ends.size(); }
    std::span<const Vector2> operator[](size_t i) const {
        const uint32_t begin = i == 0 ? 0 : ends[i - 1];
        return {points.data() + begin, ends[i] - begin};
    }
    void clear() {
        points.clear();
        ends.clear();
    }
};

// One split of a path, by the numbers of the path's own corners, so that the next outline of as
// many corners can take the same pieces. Empty until a split that kept every corner.
struct ConvexSplit {
    size_t pathSize = 0;
    bool clockwise = false;         // the path ran clockwise: its corners are taken backwards
    std::vector<uint32_t> corners;  // path indices, piece after piece, counter-clockwise
    std::vector<uint32_t> ends;     // one past each piece's last corner in `corners`
    void Forget() {
        pathSize = 0;
        corners.clear();
        ends.clear();
    }
};

// A plain-English reason for a problem, for the log.
const char* PathProblemText(PathProblem problem);
PathProblem CheckPath(std::span<const Vector2> path);
// Pieces are counter-clockwise with at most maxVertices points (at most 16). The path must have
// passed CheckPath (a scaled copy of one that did is fine); one without area gives none.
void DecomposeConvex(std::span<const Vector2> path, size_t maxVertices, ConvexPieces& pieces);
std::vector<std::vector<Vector2>> DecomposeConvex(std::span<const Vector2> path, size_t maxVertices);
// The same for an outline that changes a little at a time. When `last` holds a split of a path of
// as many corners, run the same way round, and every one of its pieces is still strictly convex on
// the new corners, those pieces are taken again: pieces that came from one triangulation of the
// corners' ring and are each convex and counter-clockwise tile a simple path exactly, as a fresh
// split would. Otherwise the path is split afresh and `last` remembers that split when it kept every
// corner. Returns true when the last split was taken again.
bool DecomposeConvex(std::span<const Vector2> path, size_t maxVertices, ConvexPieces& pieces,
                     ConvexSplit& last);
// Off, as the game plays: every path is split afresh. On, an outline of the same corners takes its
// last split again while it fits. The kept pieces tile the same shape exactly, only their seams lie
// elsewhere, so in a step a contact across a seam comes out a rounding step apart from the one a
// fresh split would give, far inside the physics' linear slop; but over minutes of play those steps
// part the amoebas' choices from the ones fresh splits give.
inline bool reuseConvexSplits = false;
// Signed area, positive for counter-clockwise paths.
float SignedArea(std::span<const Vector2> path);
// Even-odd test, the reference for the pieces.
bool PointInPath(std::span<const Vector2> path, Vector2 point);

}  // namespace engine::detail
