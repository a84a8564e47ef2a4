// What the walls are in the scene: one mesh with every wall triangle, and one polygon collider per
// wall laid along its central points and reaching far past the outer boundary.

#include <algorithm>
#include <cmath>

#include "base/shell/constants/global_tags.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/render/mesh_filter.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/playground_placement.h"

using engine::Vector2;
using engine::Vector3;

// Turns a finished enclosure shape into scene objects: the triangles become one mesh, then each
// wall's central points become a collider outline. The outlines take their reach from the outer
// size in shapeInfo, so that must be set before this runs. Colliders are appended to wallColliders
// in the order top, bottom, left, right, and nothing here empties that list first. Placement is
// initialised last, on request, when mesh and walls already exist.
void EnclosureMaker::GenerateObjects(const std::vector<EnclosureTriangle>& triangles,
                                     const PointList& topCentralPoints, const PointList& rightCentralPoints,
                                     const PointList& bottomCentralPoints, const PointList& leftCentralPoints,
                                     bool populatePlacementWhenDone) {
    MakeTrianglesMesh(triangles);
    struct WallSpec {
        const char* name;
        const PointList* points;
        bool horizontal;
        float outward;
    };
    const WallSpec walls[] = {{"Top", &topCentralPoints, true, 1.0f},
                              {"Bottom", &bottomCentralPoints, true, -1.0f},
                              {"Left", &leftCentralPoints, false, -1.0f},
                              {"Right", &rightCentralPoints, false, 1.0f}};
    for (const WallSpec& wall : walls)
        if (engine::PolygonCollider2D* collider =
                CreateWallCollider(nullptr, wall.name, *wall.points, wall.horizontal, wall.outward))
            wallColliders.emplace_back(collider);

    if (!populatePlacementWhenDone) return;
    if (PlaygroundPlacement* placement = GetComponentInParent<PlaygroundPlacement>(true))
        placement->Initialize();
}

void EnclosureMaker::MakeTrianglesMesh(const std::vector<EnclosureTriangle>& triangles) {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<int> indices;
    vertices.reserve(triangles.size() * 3);
    uv.reserve(triangles.size() * 3);
    indices.reserve(triangles.size() * 3);
    for (const EnclosureTriangle& original : triangles) {
        // A triangle that comes back empty adds neither vertices nor indices, so the reserved
        // sizes are upper limits.
        EnclosureTriangle triangle = original.ShrunkenTriangle(0);
        if (triangle.isEmpty) continue;
        for (const Float3& corner : {triangle.a, triangle.b, triangle.c}) {
            // Corners are not shared between neighbours, because each triangle carries a single uv
            // for its flat colour. The second triangle kept therefore gets indices 3, 4 and 5.
            indices.push_back(int(vertices.size()));
            vertices.emplace_back(corner.x, corner.y, trianglesZ);
            uv.push_back(triangle.uv);
        }
    }
    engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = &gameObject().AddComponent<engine::MeshFilter>();
    // An existing mesh is refilled in place, so a rebuild keeps the same mesh object on the
    // filter.
    if (!filter->sharedMesh) filter->sharedMesh = engine::Mesh::Create();
    mainMesh = filter->sharedMesh;
    mainMesh->Clear();
    mainMesh->SetVertices(vertices);
    mainMesh->SetUVs(uv);
    mainMesh->SetTriangles(indices);
    mainMesh->RecalculateBounds();
}

engine::PolygonCollider2D* EnclosureMaker::CreateWallCollider(engine::GameObject* wallObject,
                                                              const std::string&, const PointList& points,
                                                              bool horizontal, float outward) {
    // With no object passed in, the wall comes from the template, or from a plain object when
    // there is no template or it yields nothing.
    if (!wallObject) {
        if (!wallPrefab.empty()) wallObject = engine::Templates::Instantiate(wallPrefab, &transform());
        if (!wallObject) wallObject = &engine::GameObject::Create("Wall", &transform());
    }
    wallObject->setTag(GlobalTags::EnclosureStructure);
    auto& collider = wallObject->AddComponent<engine::PolygonCollider2D>();
    // A missing material is only logged; the wall still gets its collider.
    if (!wallPhysicsMaterial)
        engine::Log::Error("No PhysicsMaterial2D specified for walls (must set wallPhysicsMaterial");
    else
        collider.setSharedMaterial(*wallPhysicsMaterial);
    collider.SetPath(0, CreateWallPoints(points, horizontal, outward, extendWallCollider, true));
    return &collider;
}

// Follows the central points from first to last, then returns around the outside. Points must run
// left to right for horizontal walls and bottom to top for side walls, or the outline would cross
// itself. No points give an empty outline.
std::vector<Vector2> EnclosureMaker::CreateWallPoints(const PointList& points, bool horizontal, float outward,
                                                      float extendPastOuter, bool closeEnds) const {
    std::vector<Vector2> result;
    if (points.empty()) return result;
    // Room for four far corners and the optional closing point.
    result.reserve(points.size() + 5);
    for (const Float3& point : points) result.emplace_back(point.x, point.y);
    const Float3 f = points.front(), l = points.back();
    const float e = extendPastOuter, sigma = outward < 0 ? -1.0f : 1.0f;
    const float halfOuterWidth = shapeInfo.outerWidth / 2.0f, halfOuterHeight = shapeInfo.outerHeight / 2.0f;
    if (horizontal) {
        // With an outer size of 250 by 190, an extension of 100 and line ends inside that
        // boundary, a top wall reaches x = -225 to 225 and y = 195; a bottom wall reaches y =
        // -195. A line end beyond the boundary pushes the reach further out.
        const float right = std::max(halfOuterWidth, l.x) + e;
        const float far = sigma * (std::max(halfOuterHeight, std::fabs(l.y)) + e);
        const float left = std::min(-halfOuterWidth, f.x) - e;
        result.emplace_back(right, l.y);
        result.emplace_back(right, far);
        result.emplace_back(left, far);
        result.emplace_back(left, f.y);
    } else {
        // In the same example a right wall reaches x = 225 and y = -195 to 195, so it overlaps the
        // top and bottom walls at the corners and leaves no gap there.
        const float top = std::max(halfOuterHeight, l.y) + e;
        const float far = sigma * (std::max(halfOuterWidth, std::fabs(l.x)) + e);
        const float bottom = std::min(-halfOuterHeight, f.y) - e;
        result.emplace_back(l.x, top);
        result.emplace_back(far, top);
        result.emplace_back(far, bottom);
        result.emplace_back(f.x, bottom);
    }
    // Repeats the first point; without it the list stops at the extended corner next to the start.
    if (closeEnds) result.emplace_back(f.x, f.y);
    return result;
}
