/*
 * Stores the outlines and turns them into shapes on demand. Setters only replace points, drop the
 * path's checked flag and mark the shape changed; AppendShapes later validates each unflagged
 * path, scales it and hands it to the sink with that path's remembered split. Paths, flags and
 * splits are matched by index.
 */
#include "engine/physics/polygon_collider2d.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/polygon_decomposition.h"
#include "engine/physics/world_state.h"

namespace engine {

PolygonCollider2D::PolygonCollider2D(const PolygonCollider2DDef& def) : paths_(def.paths) {
    SetUpFrom(def);
}

void PolygonCollider2D::setPathCount(int count) {
    paths_.resize(size_t(std::max(count, 0)));
    checked_.clear();
    MarkShapeChanged();
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    static const std::vector<Vector2> none;
    if (index < 0 || index >= int(paths_.size())) return none;
    return paths_[size_t(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    if (index < 0) {
        Log::Error("A polygon collider path index cannot be negative");
        return;
    }
    // Setting index 3 on a collider with one path also creates empty paths 1 and 2, which are left
    // out of the shapes until filled.
    if (index >= int(paths_.size())) paths_.resize(size_t(index) + 1);
    paths_[size_t(index)] = std::move(points);
    if (size_t(index) < checked_.size()) checked_[size_t(index)] = 0;
    MarkShapeChanged();
}

void PolygonCollider2D::SetPath(int index, std::span<const Vector2> points) {
    if (index >= 0 && index < int(paths_.size())) {
        // Reuses the path's storage: outlines are replaced every frame, often by the same one.
        std::vector<Vector2>& path = paths_[size_t(index)];
        // Equal points leave the checked flag and the built shapes as they are. A NaN never
        // compares equal, so such a path is marked changed each time.
        if (std::equal(path.begin(), path.end(), points.begin(), points.end())) return;
        path.assign(points.begin(), points.end());
        if (size_t(index) < checked_.size()) checked_[size_t(index)] = 0;
        MarkShapeChanged();
        return;
    }
    SetPath(index, std::vector<Vector2>(points.begin(), points.end()));
}

void PolygonCollider2D::setPoints(std::vector<Vector2> points) {
    paths_.resize(1);
    SetPath(0, std::move(points));
}

const char* PolygonCollider2D::PathProblem(std::span<const Vector2> points) {
    const detail::PathProblem problem = detail::CheckPath(points);
    return problem == detail::PathProblem::None ? nullptr : detail::PathProblemText(problem);
}

const char* PolygonCollider2D::SetUsablePath(int index, std::span<const Vector2> points) {
    if (const char* problem = PathProblem(points)) return problem;
    if (index < 0) return "its index is negative";
    // The flag is set after this call because SetPath clears it when the points differ.
    SetPath(index, points);
    if (checked_.size() < paths_.size()) checked_.resize(paths_.size(), 0);
    checked_[size_t(index)] = 1;
    return nullptr;
}

void PolygonCollider2D::AppendShapes(detail::ShapeSink& sink, Vector2 scale) const {
    std::vector<Vector2>& scaled = sink.scratch;
    // Resizing keeps the splits of the remaining paths, so they can be reused in this rebuild.
    splits_.resize(paths_.size());
    for (size_t i = 0; i < paths_.size(); ++i) {
        const auto& path = paths_[i];
        const bool checked = i < checked_.size() && checked_[i];
        detail::PathProblem problem = checked ? detail::PathProblem::None : detail::CheckPath(path);
        if (problem != detail::PathProblem::None) {
            // An outline that moves may turn bad and good again every few frames: each kind of
            // problem is told once per collider, not every time it comes back.
            const unsigned bit = 1u << unsigned(problem);
            if (!(warned_ & bit))
                Log::Warning("Path " + std::to_string(i) + " of the polygon collider on '" +
                             gameObject().name() + "' was left out: " + detail::PathProblemText(problem));
            warned_ |= bit;
            continue;
        }
        scaled.resize(path.size());
        // The offset is in local units and scales too: x 0.5 with offset 1 and scale 2 gives 3.
        for (size_t k = 0; k < path.size(); ++k) scaled[k] = (path[k] + offset()) * scale;
        sink.AddPath(scaled, &splits_[i]);
    }
}

}  // namespace engine
