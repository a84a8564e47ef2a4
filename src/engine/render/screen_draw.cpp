#include "engine/render/screen_draw.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "engine/render/device_state.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl.h"
#include "engine/render/graphics.h"
#include "engine/render/render_module.h"
#include "engine/render/render_texture.h"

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
    // A copy of this render texture's pixels over the whole target, in place of a draw.
    std::shared_ptr<RenderTexture> copyOf;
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
    // The layers to keep, [first, end) of the items, taken once the textures they show are drawn.
    struct Keep {
        size_t first, end;
        KeptScreenPicture* picture;
    };
    std::vector<Keep> keeps;
    // Of each kept picture: which of its layer's items changed the frame before.
    std::vector<std::pair<const KeptScreenPicture*, std::vector<bool>>> changedBefore;
    // Set once the pending queue went with the program's statics.
    static inline bool gone = false;
};

Queue& Pending() {
    // Only the pending queue's going says so: a picture's own queue goes after each drawing.
    struct PendingQueue : Queue {
        ~PendingQueue() { gone = true; }
    };
    static PendingQueue queue;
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
    return !a.mesh && !b.mesh && !a.copyOf && !b.copyOf && a.texture == b.texture &&
           a.material == b.material && DrawnMaterial(a) == DrawnMaterial(b) && SameState(a.state, b.state);
}

// Whether an item's pixels depend on the target's stencil values.
bool UsesStencil(const Item& item) {
    return (item.state.stencil && item.state.stencil->enabled) || DrawnMaterial(item)->stencil.enabled;
}

// A box that touches no pixel.
constexpr Box nowhere{-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, true};

// Of a quad showing a render texture that is transparent black outside the part a camera drew,
// blended plainly so that transparent black leaves the target as it is: the target pixels that
// part can reach (a pixel wider all round). None for other items.
std::optional<Box> PaintedPixels(const Item& item, const Queue& q) {
    auto* texture = AsKind<RenderTexture>(item.texture.get());
    if (!texture || item.mesh || item.copyOf || item.state.viewProjection || item.indexCount != 6 ||
        !IsPlainDefault(*item.material) || UsesStencil(item) || texture == Graphics::renderTarget())
        return std::nullopt;
    const std::optional<RectInt> area = texture->paintedArea();
    if (!area || texture->width() <= 0 || texture->height() <= 0) return std::nullopt;
    // An upright rectangle whose texture coordinates follow its sides, within the texture.
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
    for (uint32_t k = item.firstIndex; k < item.firstIndex + 6; ++k) {
        const Vector3& p = q.vertices[q.indices[k]].position;
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    if (!(x0 < x1 && y0 < y1)) return std::nullopt;
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0;  // at x0, x1, y0 and y1
    for (uint32_t k = item.firstIndex; k < item.firstIndex + 6; ++k) {
        const DrawVertex& d = q.vertices[q.indices[k]];
        if ((d.position.x != x0 && d.position.x != x1) || (d.position.y != y0 && d.position.y != y1))
            return std::nullopt;
        if (d.uv.x < 0.0f || d.uv.x > 1.0f || d.uv.y < 0.0f || d.uv.y > 1.0f) return std::nullopt;
        (d.position.x == x0 ? u0 : u1) = d.uv.x;
        (d.position.y == y0 ? v0 : v1) = d.uv.y;
    }
    for (uint32_t k = item.firstIndex; k < item.firstIndex + 6; ++k) {
        const DrawVertex& d = q.vertices[q.indices[k]];
        if (d.uv.x != (d.position.x == x0 ? u0 : u1) || d.uv.y != (d.position.y == y0 ? v0 : v1))
            return std::nullopt;
    }
    if (u0 == u1 || v0 == v1) return std::nullopt;
    // The drawn part a texel wider all round, for filtering; to the texture's edge where it comes
    // within a texel of it, as samples there may wrap round.
    const float w = float(texture->width()), h = float(texture->height());
    float a0 = float(area->x) - 1.0f, a1 = float(area->x + area->width) + 1.0f;
    float b0 = float(area->y) - 1.0f, b1 = float(area->y + area->height) + 1.0f;
    if (area->width <= 0 || area->height <= 0) return nowhere;
    if (a0 <= 0.0f || a1 >= w) a0 = 0.0f, a1 = w;
    if (b0 <= 0.0f || b1 >= h) b0 = 0.0f, b1 = h;
    auto onX = [&](float texel) { return x0 + (texel / w - u0) / (u1 - u0) * (x1 - x0); };
    auto onY = [&](float texel) { return y0 + (texel / h - v0) / (v1 - v0) * (y1 - y0); };
    Box box{std::max(x0, std::min(onX(a0), onX(a1))), std::max(y0, std::min(onY(b0), onY(b1))),
            std::min(x1, std::max(onX(a0), onX(a1))), std::min(y1, std::max(onY(b0), onY(b1))), true};
    if (!(box.x0 < box.x1 && box.y0 < box.y1)) return nowhere;
    box.x0 = std::floor(box.x0) - 1, box.y0 = std::floor(box.y0) - 1;
    box.x1 = std::ceil(box.x1) + 1, box.y1 = std::ceil(box.y1) + 1;
    return box;
}

Box PixelsOf(const Item& item, const Queue& q) {
    Box box{0, 0, 0, 0, false};
    if (item.mesh || item.state.viewProjection || item.indexCount == 0) return box;
    if (item.texture && item.texture.get() == Graphics::renderTarget()) return box;
    if (!item.material->textures().empty()) return box;
    if (const std::optional<Box> painted = PaintedPixels(item, q)) return *painted;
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
    q.keeps.clear();
    q.items.clear();
    q.vertices.clear();
    q.indices.clear();
}

namespace {

// Copies a kept picture over the whole current target, outside a draw run.
void CopyPicture(RenderTexture& picture) {
    const GLuint from = picture.Framebuffer();
    if (!from) return;
    GLint to = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &to);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    const int w = std::min(picture.width(), Graphics::targetWidth()),
              h = std::min(picture.height(), Graphics::targetHeight());
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(to));
    gl::CheckErrors("ScreenDraw: picture copy");
}

// Draws the queue's items into the current target (the queue's geometry stays).
void FlushQueue(Queue& q) {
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
        if (item.copyOf) {
            EndDrawRun();
            CopyPicture(*item.copyOf);
            ResetDrawState();
            BeginDrawRun();
            ++i;
            continue;
        }
        // A texture a camera drew only a part of is drawn over that part alone: the rest of it
        // is transparent and leaves the target as it is.
        std::optional<Rect> clip = item.state.clip;
        const std::optional<Box> painted = PaintedPixels(item, q);
        if (painted) {
            const float px0 = std::max(painted->x0, 0.0f), py0 = std::max(painted->y0, 0.0f);
            const float px1 = std::min(painted->x1, float(Graphics::targetWidth())),
                        py1 = std::min(painted->y1, float(Graphics::targetHeight()));
            Rect part{px0, py0, px1 - px0, py1 - py0};
            if (clip) {
                const float cx0 = std::max(part.xMin(), clip->xMin()),
                            cy0 = std::max(part.yMin(), clip->yMin());
                const float cx1 = std::min(part.xMax(), clip->xMax()),
                            cy1 = std::min(part.yMax(), clip->yMax());
                part = Rect{cx0, cy0, cx1 - cx0, cy1 - cy0};
            }
            if (!(part.width > 0.0f && part.height > 0.0f)) {
                ++i;
                continue;
            }
            clip = part;
        }
        Material* material = DrawnMaterial(item);
        uint32_t indexCount = item.indexCount;
        bool opaque = item.opaque;
        size_t next = i + 1;
        if (!item.mesh && !painted)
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
        call.clip = clip;
        ExecuteDraw(call, item.state.viewProjection ? *item.state.viewProjection : pixels);
        i = next;
    }
    EndDrawRun();
    ResetDrawState();
}

uint64_t Mix(uint64_t hash, uint64_t value) {
    // FNV-1a over the value's eight bytes.
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xffu;
        hash *= 1099511628211ull;
    }
    return hash;
}

uint64_t MixFloat(uint64_t hash, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return Mix(hash, bits);
}

uint64_t MixTexture(uint64_t hash, const Texture* texture) {
    hash = Mix(hash, uint64_t(reinterpret_cast<uintptr_t>(texture)));
    return texture ? Mix(Mix(hash, texture->changeStamp()), texture->isDestroyed()) : hash;
}

uint64_t MixStencil(uint64_t hash, const StencilState& st) {
    hash = Mix(hash, uint64_t(st.enabled) | uint64_t(uint8_t(st.reference)) << 8 |
                         uint64_t(st.comparison) << 16 | uint64_t(st.pass) << 24 | uint64_t(st.fail) << 32 |
                         uint64_t(st.depthFail) << 40);
    return Mix(hash, uint64_t(st.readMask) | uint64_t(st.writeMask) << 32);
}

uint64_t MixMaterial(uint64_t hash, const Material& m) {
    hash = Mix(hash, uint64_t(reinterpret_cast<uintptr_t>(&m)));
    hash = Mix(hash, uint64_t(reinterpret_cast<uintptr_t>(m.shader().get())));
    hash = Mix(hash, uint64_t(m.blend) | uint64_t(m.colorWrite) << 8 | uint64_t(m.depthTest) << 16 |
                         uint64_t(m.depthWrite) << 24);
    hash = MixStencil(hash, m.stencil);
    for (const auto& [name, texture] : m.textures()) hash = MixTexture(Mix(hash, name.size()), texture.get());
    for (const auto& [name, v] : m.vectors())
        hash = MixFloat(MixFloat(MixFloat(MixFloat(Mix(hash, name.size()), v.x), v.y), v.z), v.w);
    for (const auto& [name, f] : m.floats()) hash = MixFloat(Mix(hash, name.size()), f);
    return hash;
}

uint64_t MixState(uint64_t hash, const ScreenDrawState& state) {
    hash = Mix(hash, uint64_t(int64_t(state.sortKey)));
    if (state.clip)
        hash = MixFloat(
            MixFloat(MixFloat(MixFloat(Mix(hash, 1), state.clip->x), state.clip->y), state.clip->width),
            state.clip->height);
    if (state.stencil) hash = MixStencil(Mix(hash, 2), *state.stencil);
    if (state.colorWrite) hash = Mix(hash, 3 + uint64_t(*state.colorWrite));
    return hash;
}

// Whether an item is one quad over the whole target that replaces every pixel under it.
bool CoversTarget(const Item& item, const Queue& q) {
    if (item.mesh || item.copyOf || item.state.viewProjection || item.indexCount != 6) return false;
    if (item.texture && item.texture->isDestroyed()) return false;
    const float w = float(Graphics::targetWidth()), h = float(Graphics::targetHeight());
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
    for (uint32_t k = item.firstIndex; k < item.firstIndex + 6; ++k) {
        const Vector3& p = q.vertices[q.indices[k]].position;
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    if (!(x0 <= 0.0f && y0 <= 0.0f && x1 >= w && y1 >= h)) return false;
    // Its two triangles are halves of the box on either side of one diagonal: each leaves out one
    // corner, and the two left out are opposite corners.
    int leftOut = 0;
    for (uint32_t t = item.firstIndex; t < item.firstIndex + 6; t += 3) {
        int corners = 0;
        for (uint32_t k = t; k < t + 3; ++k) {
            const Vector3& p = q.vertices[q.indices[k]].position;
            if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
            corners |= 1 << ((p.x == x1 ? 1 : 0) + (p.y == y1 ? 2 : 0));
        }
        leftOut |= 15 & ~corners;
    }
    if (leftOut != 9 && leftOut != 6) return false;
    DrawCall call;
    call.material = DrawnMaterial(item);
    call.mainTexture = item.texture ? item.texture.get() : Texture2D::White().get();
    call.opaqueVertices = item.opaque;
    call.stencil = item.state.stencil;
    call.colorWrite = item.state.colorWrite;
    call.clip = item.state.clip;
    return DrawReplacesWhatItCovers(call);
}

// What an item draws, as one number; none when it cannot be kept.
std::optional<uint64_t> ItemKey(const Queue& q, const Item& item) {
    if (item.mesh || item.copyOf || item.state.viewProjection) return std::nullopt;
    uint64_t hash = 14695981039346656037ull;
    hash = MixState(MixMaterial(MixTexture(hash, item.texture.get()), *item.material), item.state);
    hash = Mix(Mix(hash, uint64_t(int64_t(item.sortKey))), item.indexCount);
    for (uint32_t k = item.firstIndex; k < item.firstIndex + item.indexCount; ++k) {
        const DrawVertex& v = q.vertices[q.indices[k]];
        hash = MixFloat(MixFloat(MixFloat(hash, v.position.x), v.position.y), v.position.z);
        hash = Mix(hash, uint64_t(v.color.r) | uint64_t(v.color.g) << 8 | uint64_t(v.color.b) << 16 |
                             uint64_t(v.color.a) << 24);
        hash = MixFloat(MixFloat(hash, v.uv.x), v.uv.y);
    }
    return hash;
}

}  // namespace

namespace {

// KeepPicture for the items [first, end), in place: they become the copy of the picture and the
// items drawn over it, in their order among the others.
void KeepLayer(Queue& q, size_t first, size_t end, KeptScreenPicture& picture) {
    if (first >= end || end > q.items.size() || !gl::Alive(gl::Generation())) return;
    const size_t count = end - first;
    const int sortKey = q.items[first].sortKey;
    // What each item draws, against what it drew the frame before.
    std::vector<uint64_t> keys;
    keys.reserve(count);
    for (size_t i = first; i < end; ++i) {
        const std::optional<uint64_t> key = ItemKey(q, q.items[i]);
        if (!key || q.items[i].sortKey != sortKey) {
            picture.lastKeys.clear();
            return;
        }
        keys.push_back(*key);
    }
    const bool sameItems = picture.lastKeys.size() == count;
    // The items that changed since the frame before are drawn over the picture, and with them
    // every later item that touches their pixels (draws that touch no common pixel leave the same
    // picture in either order); the rest are the picture. A camera's picture drawn over a part of
    // the screen alone is drawn over it in every frame, whether the camera drew anew or not, so
    // that the picture holds while what the camera shows moves now and then.
    // An item that changed is drawn over the picture the frame after as well, so that a frame in
    // which something that moves holds still for once keeps to the same picture.
    auto before = std::find_if(q.changedBefore.begin(), q.changedBefore.end(),
                               [&](const auto& entry) { return entry.first == &picture; });
    if (before == q.changedBefore.end()) before = q.changedBefore.insert(before, {&picture, {}});
    std::vector<bool> changed(count, false);
    if (before->second.size() != count) before->second.assign(count, false);
    std::vector<bool> live(count, !sameItems);
    std::vector<Box> liveBoxes;
    bool liveOnStencil = false;
    for (size_t i = 0; i < count && sameItems; ++i) {
        const Item& item = q.items[first + i];
        const Box box = PixelsOf(item, q);
        changed[i] = keys[i] != picture.lastKeys[i] || PaintedPixels(item, q);
        live[i] =
            changed[i] || before->second[i] ||
            std::any_of(liveBoxes.begin(), liveBoxes.end(), [&](const Box& b) { return b.Overlaps(box); });
        if (!live[i]) continue;
        liveBoxes.push_back(box);
        // The picture's own stencil values do not come over with its copy.
        liveOnStencil = liveOnStencil || UsesStencil(item);
    }
    before->second = std::move(changed);
    picture.lastKeys = std::move(keys);
    // The picture stands for its items only where nothing under the layer shows.
    if (live[0] || liveOnStencil || !CoversTarget(q.items[first], q)) return;
    const int w = Graphics::targetWidth(), h = Graphics::targetHeight();
    uint64_t key = Mix(Mix(14695981039346656037ull, uint64_t(w)), uint64_t(h));
    for (size_t i = 0; i < count; ++i) key = Mix(Mix(key, live[i]), live[i] ? 0 : picture.lastKeys[i]);
    RenderTexture* kept = picture.target.get();
    // Made again on a new device, the target is empty, and its stamp says so.
    const bool same = kept && !kept->isDestroyed() && kept->width() == w && kept->height() == h &&
                      kept->Framebuffer() && picture.key == key && kept->changeStamp() == picture.stamp;
    // A picture is drawn only of items that stood as they are for a frame before: a layer that
    // changes all over from frame to frame is drawn as it comes, once.
    const bool steady = picture.lastPictureKey == key;
    picture.lastPictureKey = key;
    if (!same && !steady) return;
    const uint32_t sequence = q.items[first].sequence;
    std::vector<Item> layer, over;
    for (size_t i = 0; i < count; ++i) (live[i] ? over : layer).push_back(std::move(q.items[first + i]));
    q.items.erase(q.items.begin() + std::ptrdiff_t(first), q.items.begin() + std::ptrdiff_t(end));
    if (same) {
        ++picture.reused;
    } else {
        if (!kept || kept->isDestroyed() || kept->width() != w || kept->height() != h)
            picture.target = RenderTexture::Create(w, h, 24);
        // The picture's items alone, drawn into the picture as they would be drawn over the target.
        Queue drawn;
        drawn.vertices = q.vertices;
        for (Item& item : layer) {
            const auto at = uint32_t(drawn.indices.size());
            drawn.indices.insert(drawn.indices.end(), q.indices.begin() + item.firstIndex,
                                 q.indices.begin() + item.firstIndex + item.indexCount);
            item.firstIndex = at;
            item.sequence = uint32_t(drawn.items.size());
            drawn.items.push_back(std::move(item));
        }
        {
            RenderTargetScope scope(picture.target.get());
            Graphics::Clear(true, true, Color(0, 0, 0, 0));
            FlushQueue(drawn);
        }
        ++picture.drawn;
        picture.key = key;
        picture.stamp = picture.target->changeStamp();
    }
    if (!over.empty()) ++picture.drawnOver;
    // The copy takes the first item's place in the drawing order; the items over it keep theirs.
    Item copy;
    copy.sortKey = sortKey;
    copy.copyOf = picture.target;
    copy.material = Material::Default();
    copy.sequence = sequence;
    over.insert(over.begin(), std::move(copy));
    q.items.insert(q.items.begin() + std::ptrdiff_t(first), std::make_move_iterator(over.begin()),
                   std::make_move_iterator(over.end()));
}

// Keeps the pictures asked for, the last layer first, so that the places of the earlier ones
// stay as they were asked.
void KeepLayers(Queue& q) {
    for (auto keep = q.keeps.rbegin(); keep != q.keeps.rend(); ++keep)
        KeepLayer(q, keep->first, keep->end, *keep->picture);
    q.keeps.clear();
}

}  // namespace

void ScreenDraw::KeepPicture(size_t first, KeptScreenPicture& picture) {
    Queue& q = Pending();
    if (first >= q.items.size()) return;
    q.keeps.push_back({first, q.items.size(), &picture});
}

void ScreenDraw::KeepPictures() {
    KeepLayers(Pending());
}

bool ScreenDraw::FirstCoversTarget() {
    const Queue& q = Pending();
    if (q.items.empty() || !gl::Alive(gl::Generation())) return false;
    const auto first = std::min_element(q.items.begin(), q.items.end(), [](const Item& a, const Item& b) {
        return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.sequence < b.sequence;
    });
    // A kept picture is copied over the whole target only in place of a layer whose first draw did so.
    if (first->copyOf)
        return !first->copyOf->isDestroyed() && first->copyOf->width() >= Graphics::targetWidth() &&
               first->copyOf->height() >= Graphics::targetHeight();
    return CoversTarget(*first, q);
}

void ScreenDraw::Flush() {
    Queue& q = Pending();
    if (q.items.empty() || !gl::Alive(gl::Generation())) {
        Clear();
        return;
    }
    KeepLayers(q);
    FlushQueue(q);
    Clear();
}

KeptScreenPicture::~KeptScreenPicture() {
    if (Queue::gone) return;
    std::erase_if(Pending().keeps, [this](const Queue::Keep& keep) { return keep.picture == this; });
    std::erase_if(Pending().changedBefore, [this](const auto& entry) { return entry.first == this; });
}

}  // namespace engine
