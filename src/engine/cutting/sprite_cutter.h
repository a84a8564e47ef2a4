#pragma once
// Cuts sprites along a straight line. A sprite object (a sprite renderer, its outline taken from
// its polygon collider, else from the sprite's quad) or a piece of an earlier cut is split along
// the line through two world points; every piece is a new object beside it with its own mesh
// (the outline's part, triangulated, with uvs into the same texture), a mesh renderer, a polygon
// collider and a copy of the original's physics body, if it had one. A concave outline may fall
// into more than two pieces. The cut object is deactivated, or destroyed when asked.
//
// A piece carries its outline as a `CutSprite` component, so that it can be cut again; dropping
// that bookkeeping leaves the piece's mesh and collider as they are.

#include <climits>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine {

// The bookkeeping of one piece: its outline in its object's frame, how that frame maps onto the
// texture, and how many cuts made it.
class CutSprite : public Component {
public:
    std::vector<Vector2> outline;
    Vector2 uvOffset{0.0f};  // uv = uvOffset + point * uvScale (component by component)
    Vector2 uvScale{1.0f};
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Material> material;
    Color color = Color::white();
    int cutDepth = 0;
};

// One record per cut object: the object cut and its pieces.
struct SlicedSprite {
    Ref<GameObject> originalObject;
    std::vector<Ref<GameObject>> childObjects;
};

class SpriteCutter {
public:
    // Cuts one object when the segment from lineStart to lineEnd (world space) meets its outline;
    // appends one record when it fell into two or more pieces. Objects already cut maxCutDepth
    // times are left whole. Returns whether the object was cut.
    static bool CutObject(GameObject& object, Vector2 lineStart, Vector2 lineEnd,
                          std::vector<SlicedSprite>& results, int maxCutDepth = INT_MAX,
                          bool destroySlicedObject = false);
    // Cuts every object of the list (inactive ones and empty handles are skipped); returns how
    // many were cut.
    static int CutObjects(std::span<const Ref<GameObject>> objects, Vector2 lineStart, Vector2 lineEnd,
                          std::vector<SlicedSprite>& results, int maxCutDepth = INT_MAX,
                          bool destroySlicedObject = false);
    // Removes the cutter's bookkeeping from a piece; its mesh, renderer and collider stay.
    static void DropBookkeeping(GameObject& piece);

    // The polygon operations the cut is made of, in a plane (exposed for tests).
    // Splits a simple polygon by the infinite line through `point` along `direction`; the pieces
    // keep the polygon's winding. Pieces of no area are left out.
    static std::vector<std::vector<Vector2>> SplitPolygon(std::span<const Vector2> polygon, Vector2 point,
                                                          Vector2 direction);
    // Triangle indices of a simple polygon (either winding), by ear clipping.
    static std::vector<int> Triangulate(std::span<const Vector2> polygon);
    static float SignedArea(std::span<const Vector2> polygon);
};

}  // namespace engine
