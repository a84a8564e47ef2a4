#pragma once
// A polygon collider of one or more closed paths in the object's local frame. Concave paths are
// split into convex pieces. A path that has fewer than three points, no area, a crossing edge or
// a coordinate that is not finite is left out (each kind of problem logged once per collider).
// Replacing the paths every frame is meant to be cheap: the shapes are rebuilt once before the
// next step or query, however often the paths change in between.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/physics/polygon_decomposition.h"

namespace engine {

struct PolygonCollider2DDef {
    // A unit square until the game gives its own outline.
    std::vector<std::vector<Vector2>> paths{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
    Vector2 offset{0.0f};
    bool isTrigger = false;
    PhysicsMaterial2D material{};
    float density = 1.0f;
};

class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D() : PolygonCollider2D(PolygonCollider2DDef{}) {}
    explicit PolygonCollider2D(const PolygonCollider2DDef& def);

    int pathCount() const { return int(paths_.size()); }
    void setPathCount(int count);
    const std::vector<Vector2>& GetPath(int index) const;
    void SetPath(int index, std::vector<Vector2> points);
    void SetPath(int index, std::span<const Vector2> points);
    // The first path; the same as SetPath(0, ...) with a single path.
    const std::vector<Vector2>& points() const { return GetPath(0); }
    void setPoints(std::vector<Vector2> points);
    // Why a path would be left out, in plain English, or null for a path the collider can use.
    // For callers that would rather keep their last good path than lose the shape.
    static const char* PathProblem(std::span<const Vector2> points);
    // Sets the path when the collider can use it and returns null; otherwise leaves the path as it
    // was and returns why not. The path is not checked again when the shapes are built.
    const char* SetUsablePath(int index, std::span<const Vector2> points);

    void AppendShapes(detail::ShapeSink& sink, Vector2 scale) const override;

private:
    std::vector<std::vector<Vector2>> paths_;
    // Each path's last split into convex pieces, taken again while the path keeps its corners and
    // the pieces stay convex: an outline that bends a little each frame is not split anew.
    mutable std::vector<detail::ConvexSplit> splits_;
    std::vector<uint8_t> checked_;  // the paths set through SetUsablePath and not changed since
    mutable unsigned warned_ = 0;   // the kinds of path problem already logged
};

}  // namespace engine
