#pragma once
// The flat disc that the circle mesh component gives its object: a fan of triangles around the
// centre, built as plain arrays so that it can be checked without a renderer.

#include <optional>
#include <vector>

#include "engine/core/transform.h"

class CircleMeshShape {
public:
    struct Disc {
        std::vector<engine::Vector3> vertices;
        std::vector<engine::Vector3> normals;
        std::vector<engine::Vector2> uv;
        std::vector<int> triangles;
    };

    // Centre, then 360 / angleIncrement (truncated) rim vertices from +x counter-clockwise; each
    // triangle runs clockwise seen from the side the normals face (−z). When 360 is no multiple of
    // the increment the last triangle closes the gap back to the first rim vertex. An increment of
    // 0 or below (or too small to count) gives no disc.
    static std::optional<Disc> CreateDisc(float angleIncrement, float radius, float z);

    // Sizing to a circle collider: the object scale that turns a disc of diameter 1 into the
    // collider's diameter, and the mesh depth that keeps the vertices at zPosition after scaling.
    // None for a radius of 0 or below.
    struct Placement {
        engine::Vector3 localScale;
        float z = 0;
    };
    static std::optional<Placement> PlaceOnCollider(float colliderRadius, float zPosition);
};
