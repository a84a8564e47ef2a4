#include "engine/render/screen_draw.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <vector>

#include "engine/render/device_state.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl.h"
#include "engine/render/graphics.h"
#include "engine/render/render_module.h"

namespace engine {
namespace {

struct Item {
    int sortKey = 0;
    uint32_t sequence = 0;
    std::shared_ptr<Material> material;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Mesh> mesh;
    Matrix4x4 model{1.0f};
    uint32_t firstIndex = 0, indexCount = 0;
    bool opaque = false;  // every vertex colour is fully opaque
    ScreenDrawState state;
};

// What an item may touch on the target, in pixels: its vertices' box, a pixel wider all round.
// Not known for items whose pixels are not known here (meshes, items of their own projection) or
// that read the target itself.
struct Box {
    float x0, y0, x1, y1;
    bool known;
    bool Overlaps(const Box& o) const {
        return !known || !o.known || (x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1);
    }
};

struct Queue {
    std::vector<Item> items;
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    // Kept from frame to frame, so that joining alike items allocates nothing once warm.
    std::vector<Box> boxes;
    std::vector<size_t> order;
    std::vector<Item> joinedItems;
    std::vector<uint32_t> joinedIndices;
};

Queue& Pending() {
    static Queue queue;
    return queue;
}

void AddItem(Item item) {
    // The module draws and empties the queue each frame; make sure there is one to do it.
    if (Engine::HasInstance()) Engine::Instance().RequireModule<RenderModule>();
    Queue& q = Pending();
    item.sequence = uint32_t(q.items.size());
    if (!item.material) item.material = Material::Default();
    q.items.push_back(std::move(item));
}

// Appends vertices and indices; returns the first index. `opaque` tells whether every vertex
// colour ended fully opaque.
uint32_t AppendGeometry(std::span<const ScreenVertex> vertices, std::span<const uint32_t> indices,
                        const Color& tint, bool& opaque) {
    Queue& q = Pending();
    auto base = uint32_t(q.vertices.size());
    auto first = uint32_t(q.indices.size());
    opaque = true;
    for (const ScreenVertex& v : vertices) {
        DrawVertex d;
        d.position = v.position;
        d.color = (v.color.ToColor() * tint).ToColor32();
        d.uv = v.uv;
        opaque = opaque && d.color.a == 255;
        q.vertices.push_back(d);
    }
    for (uint32_t i : indices)
        if (i < vertices.size()) q.indices.push_back(base + i);
    return first;
}

// The default material as it comes: textured, alpha-blended, white, with no state of its own.
bool IsPlainDefault(const Material& m) {
    return &m == Material::Default().get() && m.textures().empty() && m.floats().empty() &&
           m.vectors().empty() && m.blend == BlendMode::Alpha && m.stencil == StencilState{} &&
           m.colorWrite && m.depthTest == CompareFunction::Always && !m.depthWrite;
}

// What the plain default material draws for an untextured item, without sampling a white
// texture: the colour shader, blended, or not blended at all when nothing shows through.
Material* UntexturedMaterial(bool opaque) {
    static const std::shared_ptr<Material> blended = Material::Create("Unlit/Color");
    static const std::shared_ptr<Material> solid = [] {
        auto m = Material::Create("Unlit/Color");
        m->blend = BlendMode::Opaque;
        return m;
    }();
    return opaque ? solid.get() : blended.get();
}

bool SameState(const ScreenDrawState& a, const ScreenDrawState& b) {
    return a.clip == b.clip && a.stencil == b.stencil && a.colorWrite == b.colorWrite &&
           a.viewProjection == b.viewProjection;
}

// The material an item is drawn with.
Material* DrawnMaterial(const Item& item) {
    Material* material = item.material.get();
    if (!item.mesh && !item.texture && IsPlainDefault(*material)) return UntexturedMaterial(item.opaque);
    return material;
}

// Items that one draw can do, their geometry one after the other.
bool Joinable(const Item& a, const Item& b) {
    return !a.mesh && !b.mesh && a.texture == b.texture && a.material == b.material &&
           DrawnMaterial(a) == DrawnMaterial(b) && SameState(a.state, b.state);
}

Box PixelsOf(const Item& item, const Queue& q) {
    Box box{0, 0, 0, 0, false};
    if (item.mesh || item.state.viewProjection || item.indexCount == 0) return box;
    if (item.texture && item.texture.get() == Graphics::renderTarget()) return box;
    if (!item.material->textures().empty()) return box;
    box = {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, true};
    for (uint32_t k = item.firstIndex; k < item.firstIndex + item.indexCount; ++k) {
        const Vector3& p = q.vertices[q.indices[k]].position;
        box.x0 = std::min(box.x0, p.x), box.y0 = std::min(box.y0, p.y);
        box.x1 = std::max(box.x1, p.x), box.y1 = std::max(box.y1, p.y);
    }
    if (!(box.x0 <= box.x1 && box.y0 <= box.y1)) return {0, 0, 0, 0, false};  // not finite
    box.x0 -= 1, box.y0 -= 1, box.x1 += 1, box.y1 += 1;
    return box;
}

// How far back an item looks for a draw to join.
constexpr size_t joinLookBack = 64;

// Moves each item next to an earlier one it can be drawn with, when nothing drawn in between
// touches its pixels (draws that touch no common pixel leave the same picture in either order),
// and lays the indices out again in the new order, so that such items make one draw.
void JoinAlikeItems(Queue& q) {
    std::vector<Box>& boxes = q.boxes;
    boxes.clear();
    for (const Item& item : q.items) boxes.push_back(PixelsOf(item, q));
    std::vector<size_t>& order = q.order;
    order.clear();
    bool moved = false;
    for (size_t j = 0; j < q.items.size(); ++j) {
        size_t at = order.size();
        if (boxes[j].known)
            for (size_t back = 0; back < std::min(order.size(), joinLookBack); ++back) {
                size_t k = order.size() - 1 - back;
                if (Joinable(q.items[order[k]], q.items[j])) {
                    at = k + 1;
                    break;
                }
                if (boxes[order[k]].Overlaps(boxes[j])) break;
            }
        moved = moved || at != order.size();
        order.insert(order.begin() + std::ptrdiff_t(at), j);
    }
    if (!moved) return;
    std::vector<Item>& items = q.joinedItems;
    std::vector<uint32_t>& indices = q.joinedIndices;
    items.clear();
    indices.clear();
    for (size_t k : order) {
        Item& item = q.items[k];
        if (!item.mesh) {
            auto first = uint32_t(indices.size());
            indices.insert(indices.end(), q.indices.begin() + item.firstIndex,
                           q.indices.begin() + item.firstIndex + item.indexCount);
            item.firstIndex = first;
        }
        items.push_back(std::move(item));
    }
    q.items.swap(items);
    q.indices.swap(indices);
    items.clear();  // the moved-from items of the old order
}

}  // namespace

void ScreenDraw::Quad(const Rect& rect, const std::shared_ptr<Texture>& texture, const Rect& uv,
                      const Color& color, const ScreenDrawState& state, std::shared_ptr<Material> material) {
    const ScreenVertex v[4] = {{{rect.xMin(), rect.yMin(), 0}, {255, 255, 255, 255}, {uv.xMin(), uv.yMin()}},
                               {{rect.xMax(), rect.yMin(), 0}, {255, 255, 255, 255}, {uv.xMax(), uv.yMin()}},
                               {{rect.xMax(), rect.yMax(), 0}, {255, 255, 255, 255}, {uv.xMax(), uv.yMax()}},
                               {{rect.xMin(), rect.yMax(), 0}, {255, 255, 255, 255}, {uv.xMin(), uv.yMax()}}};
    static const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    Triangles(v, quad, texture, color, state, std::move(material));
}

void ScreenDraw::Triangles(std::span<const ScreenVertex> vertices, std::span<const uint32_t> indices,
                           const std::shared_ptr<Texture>& texture, const Color& color,
                           const ScreenDrawState& state, std::shared_ptr<Material> material) {
    if (vertices.empty() || indices.size() < 3) return;
    Item item;
    item.sortKey = state.sortKey;
    item.state = state;
    item.material = std::move(material);
    item.texture = texture;
    size_t before = Pending().indices.size();
    item.firstIndex = AppendGeometry(vertices, indices, color, item.opaque);
    item.indexCount = uint32_t(Pending().indices.size() - before);
    AddItem(std::move(item));
}

void ScreenDraw::DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& model,
                          std::shared_ptr<Material> material, const Color& color,
                          const ScreenDrawState& state) {
    if (!mesh || mesh->vertexCount() == 0) return;
    if (!material) material = Material::Default();
    if (color != Color::white()) {
        // The tint goes into a copy so the shared material stays as it is.
        auto tinted = std::make_shared<Material>(*material);
        tinted->setColor(material->color() * color);
        material = tinted;
    }
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        Item item;
        item.sortKey = state.sortKey;
        item.state = state;
        item.material = material;
        item.mesh = mesh;
        item.model = model;
        item.firstIndex = uint32_t(s);  // the submesh, for mesh items
        AddItem(std::move(item));
    }
}

void ScreenDraw::Text(const TextLayout& layout, const Vector2& origin, const Color& color,
                      const ScreenDrawState& state, std::shared_ptr<Material> material) {
    if (!layout.font || layout.glyphs.empty()) return;
    std::vector<ScreenVertex> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(layout.glyphs.size() * 4);
    indices.reserve(layout.glyphs.size() * 6);
    for (const GlyphQuad& g : layout.glyphs) {
        auto k = uint32_t(vertices.size());
        float x0 = origin.x + g.rect.xMin(), x1 = origin.x + g.rect.xMax();
        float y0 = origin.y + g.rect.yMin(), y1 = origin.y + g.rect.yMax();
        vertices.push_back({{x0, y0, 0}, {255, 255, 255, 255}, {g.uvBottomLeft.x, g.uvBottomLeft.y}});
        vertices.push_back({{x1, y0, 0}, {255, 255, 255, 255}, {g.uvTopRight.x, g.uvBottomLeft.y}});
        vertices.push_back({{x1, y1, 0}, {255, 255, 255, 255}, {g.uvTopRight.x, g.uvTopRight.y}});
        vertices.push_back({{x0, y1, 0}, {255, 255, 255, 255}, {g.uvBottomLeft.x, g.uvTopRight.y}});
        indices.insert(indices.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
    }
    Triangles(vertices, indices, layout.font->atlas(), color, state, std::move(material));
}

size_t ScreenDraw::pendingCount() {
    return Pending().items.size();
}

void ScreenDraw::Clear() {
    Queue& q = Pending();
    q.items.clear();
    q.vertices.clear();
    q.indices.clear();
}

void ScreenDraw::Flush() {
    Queue& q = Pending();
    if (q.items.empty() || !gl::Alive(gl::Generation())) {
        Clear();
        return;
    }
    std::stable_sort(q.items.begin(), q.items.end(), [](const Item& a, const Item& b) {
        return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.sequence < b.sequence;
    });
    JoinAlikeItems(q);
    if (!q.vertices.empty())
        device::UploadStream(q.vertices.data(), q.vertices.size(), q.indices.data(), q.indices.size());
    const Matrix4x4 pixels = glm::ortho(0.0f, float(Graphics::targetWidth()), 0.0f,
                                        float(Graphics::targetHeight()), -100.0f, 100.0f);
    // Consecutive items with the same material, texture and state, whose geometry follows on,
    // go in one draw.
    BeginDrawRun();
    for (size_t i = 0; i < q.items.size();) {
        const Item& item = q.items[i];
        if (item.texture && item.texture->isDestroyed()) {
            ++i;
            continue;
        }
        Material* material = DrawnMaterial(item);
        uint32_t indexCount = item.indexCount;
        bool opaque = item.opaque;
        size_t next = i + 1;
        if (!item.mesh)
            for (; next < q.items.size(); ++next) {
                const Item& more = q.items[next];
                if (!Joinable(item, more) || more.firstIndex != item.firstIndex + indexCount) break;
                indexCount += more.indexCount;
                opaque = opaque && more.opaque;
            }
        DrawCall call;
        call.material = material;
        call.mainTexture =
            item.mesh ? nullptr : (item.texture ? item.texture.get() : Texture2D::White().get());
        if (item.mesh) {
            call.mesh = item.mesh.get();
            call.submesh = int(item.firstIndex);
            call.model = item.model;
        } else {
            call.firstIndex = item.firstIndex;
            call.indexCount = indexCount;
            call.opaqueVertices = opaque;
        }
        call.stencil = item.state.stencil;
        call.colorWrite = item.state.colorWrite;
        call.clip = item.state.clip;
        ExecuteDraw(call, item.state.viewProjection ? *item.state.viewProjection : pixels);
        i = next;
    }
    EndDrawRun();
    ResetDrawState();
    Clear();
}

}  // namespace engine
