/*
 * Cuts flat objects along a line into new objects with their own mesh and collider. CutObject
 * reads an outline and its texture mapping from a sprite or an earlier piece, brings the line into
 * the object's space, splits the outline and builds one piece per part. Each piece carries a
 * CutSprite record holding what ReadSource needs, so it can be cut again without a sprite. The
 * original is destroyed or switched off after the pieces have been made from it.
 */
#include "engine/cutting/sprite_cutter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

// Areas below this (in the object's own units) are not pieces worth keeping.
constexpr float kMinimumArea = 1e-7f;
// A vertex this close to the cut line counts as lying on its left side, so that every crossing
// falls strictly inside an edge.
constexpr float kOnLine = 1e-6f;

// Positive when b points counterclockwise from a: (1, 0) and (0, 1) give 1. The side, winding and
// ear tests below rest on this sign.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// What a cut needs to know of the object being cut.
struct CutSource {
    std::vector<Vector2> outline;
    // A point p of the outline has the texture coordinate uvOffset + p * uvScale, and this holds
    // unchanged for every piece.
    Vector2 uvOffset{0.0f};
    Vector2 uvScale{1.0f};
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Material> material;
    Color color = Color::white();
    int cutDepth = 0;
    int sortingLayerID = 0;
    int sortingOrder = 0;
};

// The record of an earlier cut is looked for first, since a piece has a MeshRenderer and no
// SpriteRenderer. Returns false when there is no usable outline or sprite.
bool ReadSource(GameObject& object, CutSource& source) {
    if (const auto* piece = object.GetComponent<CutSprite>()) {
        source.outline = piece->outline;
        source.uvOffset = piece->uvOffset;
        source.uvScale = piece->uvScale;
        source.texture = piece->texture;
        source.material = piece->material;
        source.color = piece->color;
        source.cutDepth = piece->cutDepth;
        if (const auto* renderer = object.GetComponent<MeshRenderer>()) {
            source.sortingLayerID = renderer->sortingLayerID;
            source.sortingOrder = renderer->sortingOrder;
        }
        return source.outline.size() >= 3;
    }
    const auto* renderer = object.GetComponent<SpriteRenderer>();
    if (!renderer || !renderer->sprite) return false;
    const Rect quad = renderer->sprite->localQuad();
    const Rect uv = renderer->sprite->uvRect();
    if (quad.width <= 0 || quad.height <= 0) return false;
    source.uvScale = Vector2(uv.width / quad.width, uv.height / quad.height);
    // Chosen so that the quad's corner lands on the corner of the sprite's texture rectangle. With
    // quad x = -1, width 2 and uv x = 0.5, width 0.25, the scale is 0.125 and the offset 0.625, so
    // -1 maps to 0.5 and 1 maps to 0.75.
    source.uvOffset = Vector2(uv.x, uv.y) - Vector2(quad.x, quad.y) * source.uvScale;
    source.texture = renderer->sprite->texture();
    // Made on the first cut; the pieces share it and later cuts take it over from their record.
    source.material = Material::Create("Unlit/Texture");
    source.material->setMainTexture(source.texture);
    source.color = renderer->color;
    source.sortingLayerID = renderer->sortingLayerID;
    source.sortingOrder = renderer->sortingOrder;
    if (const auto* collider = object.GetComponent<PolygonCollider2D>();
        collider && collider->pathCount() > 0 && collider->points().size() >= 3) {
        // The collider's offset is folded in, so the outline is in the object's own space like the
        // quad.
        for (Vector2 p : collider->points()) source.outline.push_back(p + collider->offset());
    } else {
        source.outline = {{quad.xMin(), quad.yMin()},
                          {quad.xMax(), quad.yMin()},
                          {quad.xMax(), quad.yMax()},
                          {quad.xMin(), quad.yMax()}};
    }
    return true;
}

// Solves a + r * t = c + s * u; the segments meet when both t and u lie in 0 to 1, end points
// included. Parallel segments count as not meeting, even when they overlap.
bool SegmentsMeet(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    const Vector2 r = b - a, s = d - c;
    const float denominator = Cross(r, s);
    if (std::fabs(denominator) < 1e-12f) return false;
    const float t = Cross(c - a, s) / denominator;
    const float u = Cross(c - a, r) / denominator;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

// Counts the edges crossed by a ray going towards positive x; an odd number means inside.
bool Inside(std::span<const Vector2> polygon, Vector2 p) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vector2 a = polygon[i], b = polygon[j];
        // Comparing with > on both ends skips level edges, which would divide by zero, and counts
        // a corner shared by two edges once.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool SegmentMeetsOutline(std::span<const Vector2> outline, Vector2 a, Vector2 b) {
    for (size_t i = 0; i < outline.size(); ++i)
        if (SegmentsMeet(a, b, outline[i], outline[(i + 1) % outline.size()])) return true;
    // Without a crossing the segment lies wholly inside or wholly outside, so testing one end is
    // enough.
    return Inside(outline, a);
}

// Builds a sibling of the original with the same local placement. The outline stays in that local
// space, so the piece appears exactly where its part of the original was.
GameObject& MakePiece(GameObject& original, const CutSource& source, std::vector<Vector2> outline) {
    GameObject& piece = GameObject::Create(original.name(), original.transform().parent());
    piece.setLayer(original.layer());
    piece.setTag(original.tag());
    Transform& from = original.transform();
    piece.transform().setLocalPosition(from.localPosition());
    piece.transform().setLocalRotation(from.localRotation());
    piece.transform().setLocalScale(from.localScale());

    auto mesh = Mesh::Create();
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    vertices.reserve(outline.size());
    uv.reserve(outline.size());
    for (Vector2 p : outline) {
        vertices.emplace_back(p.x, p.y, 0.0f);
        uv.push_back(source.uvOffset + p * source.uvScale);
    }
    // The tint goes into the vertex colours, which leaves the shared material untouched.
    const std::vector<Color> colors(outline.size(), source.color);
    mesh->SetVertices(vertices);
    mesh->SetUVs(uv);
    mesh->SetColors(colors);
    mesh->SetTriangles(SpriteCutter::Triangulate(outline));
    mesh->RecalculateBounds();
    piece.AddComponent<MeshFilter>().sharedMesh = std::move(mesh);
    auto& renderer = piece.AddComponent<MeshRenderer>();
    renderer.setSharedMaterial(source.material);
    renderer.sortingLayerID = source.sortingLayerID;
    renderer.sortingOrder = source.sortingOrder;

    auto& collider = piece.AddComponent<PolygonCollider2D>();
    collider.setPoints(outline);
    // Settings come from whichever Collider2D the original has; the shape comes from the outline.
    if (const auto* old = original.GetComponent<Collider2D>()) {
        collider.setIsTrigger(old->isTrigger());
        collider.setSharedMaterial(old->sharedMaterial());
        collider.setDensity(old->density());
        collider.setEnabled(old->enabled());
    }
    if (const auto* body = original.GetComponent<Rigidbody2D>()) piece.AddComponent<Rigidbody2D>(*body);

    auto& record = piece.AddComponent<CutSprite>();
    // Moved last, because the mesh, the triangles and the collider above still read the outline.
    record.outline = std::move(outline);
    record.uvOffset = source.uvOffset;
    record.uvScale = source.uvScale;
    record.texture = source.texture;
    record.material = source.material;
    record.color = source.color;
    // One more than the source, which is what CutObject compares with maxCutDepth.
    record.cutDepth = source.cutDepth + 1;
    return piece;
}

}  // namespace

// Sums the cross products of neighbouring corners and halves the result. Counterclockwise polygons
// come out positive: the unit square from (0, 0) gives 2 * 0.5 = 1.
float SpriteCutter::SignedArea(std::span<const Vector2> polygon) {
    float area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) area += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    return area * 0.5f;
}

// Splits along the endless line through point, not along a segment. Returns nothing for fewer than
// three corners or an unusable direction, and the whole polygon if it lies on one side. Pieces
// keep the winding of the input.
std::vector<std::vector<Vector2>> SpriteCutter::SplitPolygon(std::span<const Vector2> polygon, Vector2 point,
                                                             Vector2 direction) {
    std::vector<std::vector<Vector2>> pieces;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Writing !(length > 0) also turns away NaN.
    if (polygon.size() < 3 || !(length > 0) || !std::isfinite(length)) return pieces;
    const Vector2 d = direction / length;

    const size_t n = polygon.size();
    std::vector<float> side(n);
    bool left = false, right = false;
    for (size_t i = 0; i < n; ++i) {
        // As d has length 1, this is the signed distance from the line, positive on its left.
        // Small values are replaced, so no side is 0.
        float s = Cross(d, polygon[i] - point);
        if (std::fabs(s) < kOnLine) s = kOnLine;
        side[i] = s;
        (s > 0 ? left : right) = true;
    }
    if (!(left && right)) {
        if (std::fabs(SignedArea(polygon)) > kMinimumArea)
            pieces.emplace_back(polygon.begin(), polygon.end());
        return pieces;
    }

    // The ring of corners with the crossings put in; crossings sorted along the line pair up into
    // the bridges that close the pieces.
    struct Node {
        Vector2 p;
        // Distance along the cut line from point, used to sort the crossings.
        float t = 0;
        // Index of the crossing at the other end of the bridge, or -1 for an original corner.
        int partner = -1;
    };
    std::vector<Node> ring;
    std::vector<int> crossings;
    ring.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        ring.push_back({polygon[i]});
        if ((side[i] > 0) != (side[j] > 0)) {
            // The signs differ, so the divisor cannot be 0. Sides of 3 and -1 give u = 0.75, three
            // quarters of the way along the edge.
            const float u = side[i] / (side[i] - side[j]);
            const Vector2 x = polygon[i] + (polygon[j] - polygon[i]) * u;
            crossings.push_back(int(ring.size()));
            ring.push_back({x, glm::dot(x - point, d)});
        }
    }
    std::sort(crossings.begin(), crossings.end(), [&](int a, int b) { return ring[a].t < ring[b].t; });
    // Along the line the polygon's inside lies between crossings 0 and 1, 2 and 3, and so on. A U
    // cut through both arms has four crossings, hence two bridges and three pieces. A closed ring
    // changes sides an even number of times, so none is left over.
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
        ring[crossings[k]].partner = crossings[k + 1];
        ring[crossings[k + 1]].partner = crossings[k];
    }

    const int m = int(ring.size());
    std::vector<char> visited(m, 0);
    // Walks the ring from each corner not yet used and jumps over the bridge at a crossing. A
    // square cut down the middle has ring c0, x1, c1, c2, x4, c3: starting at c0 gives c0, x1, x4,
    // c3, and starting at c1 gives c1, c2, x4, x1. Crossings belong to two pieces, so they are not
    // used as starts.
    for (int start = 0; start < m; ++start) {
        if (visited[start] || ring[start].partner >= 0) continue;
        std::vector<Vector2> piece;
        int k = start;
        // The limit ends the walk even if the bridges of an odd outline do not lead back to the
        // start.
        for (int guard = 0; guard < 2 * m; ++guard) {
            visited[k] = 1;
            piece.push_back(ring[k].p);
            if (ring[k].partner >= 0) {
                k = ring[k].partner;
                visited[k] = 1;
                piece.push_back(ring[k].p);
            }
            k = (k + 1) % m;
            if (k == start) break;
        }
        // Slivers are dropped here, so a crossed polygon can still yield fewer than two pieces.
        if (piece.size() >= 3 && std::fabs(SignedArea(piece)) > kMinimumArea)
            pieces.push_back(std::move(piece));
    }
    return pieces;
}

// Clips ears: a convex corner with no other corner in its triangle is cut off until three remain.
// The result holds indices into polygon, three per triangle and n - 2 triangles, so a square gives
// 6 indices.
std::vector<int> SpriteCutter::Triangulate(std::span<const Vector2> polygon) {
    std::vector<int> triangles;
    const int n = int(polygon.size());
    if (n < 3) return triangles;
    std::vector<int> open(n);
    for (int i = 0; i < n; ++i) open[i] = i;
    // Clockwise input is walked backwards, so the convex test holds and triangles come out
    // counterclockwise.
    if (SignedArea(polygon) < 0) std::reverse(open.begin(), open.end());
    auto convex = [&](int a, int b, int c) {
        return Cross(polygon[b] - polygon[a], polygon[c] - polygon[b]) > 0;
    };
    auto inTriangle = [&](Vector2 p, int a, int b, int c) {
        return Cross(polygon[b] - polygon[a], p - polygon[a]) >= 0 &&
               Cross(polygon[c] - polygon[b], p - polygon[b]) >= 0 &&
               Cross(polygon[a] - polygon[c], p - polygon[c]) >= 0;
    };
    triangles.reserve(size_t(n - 2) * 3);
    size_t i = 0, sinceEar = 0;
    while (open.size() > 3) {
        const size_t count = open.size();
        const int a = open[(i + count - 1) % count], b = open[i % count], c = open[(i + 1) % count];
        bool ear = convex(a, b, c);
        for (size_t k = 0; ear && k < count; ++k) {
            const int v = open[k];
            if (v == a || v == b || v == c) continue;
            // Corners at the same position as a tip of the triangle would count as inside and
            // block the ear where an outline touches itself.
            if (polygon[v] == polygon[a] || polygon[v] == polygon[b] || polygon[v] == polygon[c]) continue;
            if (inTriangle(polygon[v], a, b, c)) ear = false;
        }
        // sinceEar passes count after more than a full round without an ear; cutting anyway makes
        // open shrink, so the loop ends.
        if (ear || sinceEar > count) {
            // A polygon with no ear left (points in a line, rounding) is closed off as it is.
            triangles.insert(triangles.end(), {a, b, c});
            open.erase(open.begin() + long(i % count));
            sinceEar = 0;
            if (i >= open.size()) i = 0;
        } else {
            i = (i + 1) % count;
            ++sinceEar;
        }
    }
    triangles.insert(triangles.end(), {open[0], open[1], open[2]});
    return triangles;
}

// Takes the line in world space and appends to results when the object was really cut; each return
// of false leaves results and the object as they were.
bool SpriteCutter::CutObject(GameObject& object, Vector2 lineStart, Vector2 lineEnd,
                             std::vector<SlicedSprite>& results, int maxCutDepth, bool destroySlicedObject) {
    if (!object.activeInHierarchy() || object.isDestroyQueued()) return false;
    if (!std::isfinite(lineStart.x) || !std::isfinite(lineStart.y) || !std::isfinite(lineEnd.x) ||
        !std::isfinite(lineEnd.y) || lineStart == lineEnd)
        return false;
    CutSource source;
    // A limit of 1 lets an uncut object be cut but not its pieces, which have depth 1.
    if (!ReadSource(object, source) || source.cutDepth >= maxCutDepth) return false;
    const Transform& frame = object.transform();
    // The object's own z is used so that the line lies in its plane before the change to local
    // space.
    const Vector3 a3 = frame.InverseTransformPoint(Vector3(lineStart, frame.position().z));
    const Vector3 b3 = frame.InverseTransformPoint(Vector3(lineEnd, frame.position().z));
    const Vector2 a(a3.x, a3.y), b(b3.x, b3.y);
    if (!std::isfinite(a.x) || !std::isfinite(b.x) || a == b) return false;
    // The stroke has to touch the outline, but the split then runs along the whole line, so a
    // short stroke inside still cuts right through.
    if (!SegmentMeetsOutline(source.outline, a, b)) return false;
    std::vector<std::vector<Vector2>> parts = SplitPolygon(source.outline, a, b - a);
    if (parts.size() < 2) return false;

    SlicedSprite record;
    record.originalObject = &object;
    for (std::vector<Vector2>& part : parts)
        record.childObjects.emplace_back(&MakePiece(object, source, std::move(part)));
    results.push_back(std::move(record));
    if (destroySlicedObject)
        Destroy(object);
    else
        object.SetActive(false);
    return true;
}

// Skips handles whose object is gone and returns how many objects were cut. With
// destroySlicedObject off, an object listed twice counts once, because the first cut switches it
// off.
int SpriteCutter::CutObjects(std::span<const Ref<GameObject>> objects, Vector2 lineStart, Vector2 lineEnd,
                             std::vector<SlicedSprite>& results, int maxCutDepth, bool destroySlicedObject) {
    int cut = 0;
    for (const Ref<GameObject>& handle : objects)
        if (GameObject* object = handle.get())
            cut += CutObject(*object, lineStart, lineEnd, results, maxCutDepth, destroySlicedObject) ? 1 : 0;
    return cut;
}

// Without the record ReadSource finds neither a CutSprite nor a sprite on the piece, so it can no
// longer be cut. Its mesh and collider stay.
void SpriteCutter::DropBookkeeping(GameObject& piece) {
    if (auto* record = piece.GetComponent<CutSprite>()) DestroyImmediate(*record);
}

}  // namespace engine
