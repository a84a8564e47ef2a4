#pragma once
// Engine-internal geometry for polygon colliders: checks that a closed path is usable and splits
// it into convex pieces of bounded size (ear clipping, then merging triangles across diagonals
// while the union stays convex).

#include <span>
#include <vector>

#include "engine/core/transform.h"

namespace engine::detail {

enum class PathProblem { None, TooFewPoints, NotFinite, NoArea, SelfCrossing };

// A plain-English reason for a problem, for the log.
const char* PathProblemText(PathProblem problem);
PathProblem CheckPath(std::span<const Vector2> path);
// Pieces are counter-clockwise with at most maxVertices points. The path must have passed
// CheckPath (a scaled copy of one that did is fine); one without area gives none.
std::vector<std::vector<Vector2>> DecomposeConvex(std::span<const Vector2> path, size_t maxVertices);
// Signed area, positive for counter-clockwise paths.
float SignedArea(std::span<const Vector2> path);
// Even-odd test, the reference for the pieces.
bool PointInPath(std::span<const Vector2> path, Vector2 point);

}  // namespace engine::detail
