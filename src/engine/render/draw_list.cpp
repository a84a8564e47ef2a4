#include "engine/render/draw_list.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <span>
#include <type_traits>
#include <typeinfo>

#include "engine/render/draw_stats.h"
#include "engine/render/gl.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/texture_2d.h"

namespace engine {
namespace {

GLenum Compare(CompareFunction f) {
    switch (f) {
        case CompareFunction::Always:
            return GL_ALWAYS;
        case CompareFunction::Never:
            return GL_NEVER;
        case CompareFunction::Less:
            return GL_LESS;
        case CompareFunction::Equal:
            return GL_EQUAL;
        case CompareFunction::LessEqual:
            return GL_LEQUAL;
        case CompareFunction::Greater:
            return GL_GREATER;
        case CompareFunction::NotEqual:
            return GL_NOTEQUAL;
        case CompareFunction::GreaterEqual:
            return GL_GEQUAL;
    }
    return GL_ALWAYS;
}

GLenum Operation(StencilOp op) {
    switch (op) {
        case StencilOp::Keep:
            return GL_KEEP;
        case StencilOp::Zero:
            return GL_ZERO;
        case StencilOp::Replace:
            return GL_REPLACE;
        case StencilOp::IncrementSaturate:
            return GL_INCR;
        case StencilOp::DecrementSaturate:
            return GL_DECR;
        case StencilOp::Invert:
            return GL_INVERT;
        case StencilOp::IncrementWrap:
            return GL_INCR_WRAP;
        case StencilOp::DecrementWrap:
            return GL_DECR_WRAP;
    }
    return GL_KEEP;
}

// What the draws of one run have set already, so that a draw sets only what differs from the one
// before. Outside a run every draw sets everything and leaves the masks open, as a pass expects.
struct StateCache {
    bool open = false;
    bool known = false;  // false until the run's first draw has set everything
    unsigned program = 0;
    BlendMode blend = BlendMode::Opaque;
    StencilState stencil;
    bool colorWrite = true;
    bool depthTest = false;
    CompareFunction depthFunction = CompareFunction::Always;
    bool depthWrite = true;
    bool scissor = false;
    int scissorBox[4] = {0, 0, 0, 0};
    bool depthOrStencilWritten = false;  // since the screen's depth and stencil were last cleared
};

StateCache& Cache() {
    static StateCache cache;
    return cache;
}

bool Cached() {
    return Cache().open && Cache().known;
}

void ApplyBlend(BlendMode mode) {
    if (Cached() && Cache().blend == mode) return;
    Cache().blend = mode;
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    switch (mode) {
        // Alpha accumulates as "over", so a transparent render texture ends with the right alpha.
        case BlendMode::Alpha:
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Premultiplied:
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Multiply:
            glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Opaque:
            break;
    }
}

void ApplyStencil(const StencilState& s) {
    if (Cached() && Cache().stencil == s) return;
    if (Cached() && !s.enabled && !Cache().stencil.enabled) return;
    Cache().stencil = s;
    if (!s.enabled) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(Compare(s.comparison), s.reference, s.readMask);
    glStencilOp(Operation(s.fail), Operation(s.depthFail), Operation(s.pass));
    glStencilMask(s.writeMask);
}

void ApplyColorWrite(bool write) {
    if (Cached() && Cache().colorWrite == write) return;
    Cache().colorWrite = write;
    glColorMask(write, write, write, write);
}

void ApplyDepth(const Material& m) {
    bool test = !(m.depthTest == CompareFunction::Always && !m.depthWrite);
    StateCache& c = Cache();
    if (test && m.depthWrite) c.depthOrStencilWritten = true;
    if (Cached() && c.depthTest == test &&
        (!test || (c.depthFunction == m.depthTest && c.depthWrite == m.depthWrite)))
        return;
    c.depthTest = test;
    c.depthFunction = m.depthTest;
    c.depthWrite = m.depthWrite;
    if (!test) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(Compare(m.depthTest));
        glDepthMask(m.depthWrite ? GL_TRUE : GL_FALSE);
    }
}

void ApplyClip(const std::optional<Rect>& clip) {
    StateCache& c = Cache();
    if (!clip) {
        if (Cached() && !c.scissor) return;
        c.scissor = false;
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rect& r = *clip;
    int box[4] = {int(std::floor(r.x + 0.5f)), int(std::floor(r.y + 0.5f)),
                  std::max(0, int(std::floor(r.width + 0.5f))),
                  std::max(0, int(std::floor(r.height + 0.5f)))};
    if (Cached() && c.scissor && std::equal(box, box + 4, c.scissorBox)) return;
    if (!(Cached() && c.scissor)) glEnable(GL_SCISSOR_TEST);
    c.scissor = true;
    std::copy(box, box + 4, c.scissorBox);
    glScissor(box[0], box[1], box[2], box[3]);
}

void ApplyProgram(unsigned program) {
    if (Cached() && Cache().program == program) return;
    Cache().program = program;
    glUseProgram(program);
}

// A copy of the current target, for a material that samples the texture it draws into (GL does
// not allow reading and writing the same texture in one draw).
unsigned FeedbackCopy(RenderTexture& target) {
    static unsigned name = 0;
    static uint64_t generation = 0;
    static int w = 0, h = 0;
    if (!gl::Alive(generation)) name = 0;
    if (!name) {
        glGenTextures(1, &name);
        generation = gl::Generation();
        w = h = 0;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    if (w != target.width() || h != target.height()) {
        w = target.width();
        h = target.height();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
    return name;
}

template <class Map>
const typename Map::mapped_type* Lookup(const Map& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// Binds the shader's textures; `main` is left at the one bound for "_MainTex" (null without one).
bool BindTextures(const Shader& shader, const DrawCall& call, Texture*& main) {
    main = nullptr;
    const Material& m = *call.material;
    const MaterialPropertyBlock* block = call.properties;
    for (const auto& u : shader.uniforms()) {
        if (u.textureUnit < 0) continue;
        Texture* texture = nullptr;
        if (call.mainTexture && u.name == "_MainTex") {
            texture = call.mainTexture;
        } else if (auto* fromBlock = block ? Lookup(block->textures(), u.name) : nullptr) {
            texture = fromBlock->get();
        } else if (auto* fromMaterial = Lookup(m.textures(), u.name)) {
            texture = fromMaterial->get();
        }
        if (!texture) texture = Texture2D::White().get();
        if (texture->isDestroyed()) return false;
        if (u.name == "_MainTex") main = texture;
        glActiveTexture(GLenum(GL_TEXTURE0 + u.textureUnit));
        if (texture == Graphics::renderTarget()) {
            FeedbackCopy(*Graphics::renderTarget());
            continue;
        }
        if (!texture->BindableName()) return false;
    }
    glActiveTexture(GL_TEXTURE0);
    return true;
}

// The value of a non-texture property: the block's, else the material's, else the global one,
// else the shader's default, else zero. Floats read the first component of vectors and the other way round.
void LookupValue(const Shader& shader, const Material& m, const MaterialPropertyBlock* block,
                 const std::string& name, Vector4& v, float& f) {
    const Vector4* vector = block ? Lookup(block->vectors(), name) : nullptr;
    const float* number = block ? Lookup(block->floats(), name) : nullptr;
    if (!vector && !number) {
        vector = Lookup(m.vectors(), name);
        number = vector ? nullptr : Lookup(m.floats(), name);
    }
    if (!vector && !number)
        if (const Shader::Value* g = Shader::FindGlobal(name)) {
            vector = std::get_if<Vector4>(g);
            number = std::get_if<float>(g);
        }
    if (!vector && !number)
        if (const Shader::Value* d = shader.FindDefault(name)) {
            vector = std::get_if<Vector4>(d);
            number = std::get_if<float>(d);
        }
    v = vector ? *vector : Vector4(number ? *number : 0.0f, 0, 0, 0);
    f = vector ? vector->x : number ? *number : 0.0f;
}

void SetValues(const Shader& shader, const Material& m, const MaterialPropertyBlock* block) {
    for (const auto& u : shader.uniforms()) {
        if (u.textureUnit >= 0) continue;
        Vector4 v(0.0f);
        float f = 0.0f;
        LookupValue(shader, m, block, u.name, v, f);
        switch (u.type) {
            case GL_FLOAT:
                glUniform1f(u.location, f);
                break;
            case GL_FLOAT_VEC2:
                glUniform2f(u.location, v.x, v.y);
                break;
            case GL_FLOAT_VEC3:
                glUniform3f(u.location, v.x, v.y, v.z);
                break;
            case GL_FLOAT_VEC4:
                glUniform4f(u.location, v.x, v.y, v.z, v.w);
                break;
            case GL_INT:
            case GL_BOOL:
                glUniform1i(u.location, int(f));
                break;
            default:
                break;
        }
    }
}

// The built-in shaders whose fragment alpha is the product of the main texture's (when they
// sample one), the vertex colour's and "_Color"'s. (The masked one also takes the mask's.)
bool AlphaFromInputs(const Shader& shader) {
    static const std::shared_ptr<Shader> texture = Shader::Find("Unlit/Texture");
    static const std::shared_ptr<Shader> color = Shader::Find("Unlit/Color");
    static const Shader* plain = texture ? texture->withoutCutoff() : nullptr;
    return &shader == texture.get() || &shader == color.get() || &shader == plain;
}

bool OpaqueColors(const Mesh& mesh) {
    // Colours that do not match the vertices are not drawn: the vertices are white.
    const std::vector<Color32>& colors = mesh.colors();
    if (colors.size() != size_t(mesh.vertexCount())) return true;
    return std::all_of(colors.begin(), colors.end(), [](const Color32& c) { return c.a == 255; });
}

// The texture as one with pixels of its own, or null.
const Texture2D* PixelTexture(const Texture* texture) {
    return AsKind<const Texture2D>(texture);
}

// Whether every pixel of the texture has full alpha, so that sampling it anywhere gives alpha 1.
bool OpaqueTexture(const Texture& texture) {
    const Texture2D* pixels = PixelTexture(&texture);
    return pixels && pixels->fullyOpaque();
}

// Whether every fragment of an alpha-blended draw comes out with alpha 1, so that blending gives
// exactly the fragment's colour: a shader whose alpha is its inputs', with opaque vertex
// colours, an opaque "_Color" and, when it samples one, an opaque main texture.
bool ShowsNothingThrough(const Shader& shader, const DrawCall& call, const Texture* mainTexture) {
    if (!AlphaFromInputs(shader)) return false;
    if (call.mesh ? !OpaqueColors(*call.mesh) : !call.opaqueVertices) return false;
    if (mainTexture && !OpaqueTexture(*mainTexture)) return false;
    static const std::string color = "_Color";
    Vector4 v(0.0f);
    float f = 0.0f;
    LookupValue(shader, *call.material, call.properties, color, v, f);
    return v.w >= 1.0f;
}

void OpenMasks() {
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

}  // namespace

void ResetDrawState() {
    Cache().known = false;
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
}

namespace {
uint64_t drawCount = 0;
uint64_t blendedDrawCount = 0;
}  // namespace

uint64_t DrawStats::draws() {
    return drawCount;
}
uint64_t DrawStats::blendedDraws() {
    return blendedDrawCount;
}

namespace {

// The shader a draw is made with: the material's, or its form without the cut-off when the
// material cuts nothing.
Shader* DrawnShader(const DrawCall& call) {
    Shader* shader = call.material->shader().get();
    if (Shader* plain = shader ? shader->withoutCutoff() : nullptr) {
        static const std::string cutoff = "_Cutoff";
        Vector4 v(0.0f);
        float cut = 0.0f;
        LookupValue(*shader, *call.material, call.properties, cutoff, v, cut);
        if (!(cut > 0.0f)) shader = plain;
    }
    return shader;
}

// The texture a draw samples as "_MainTex", found as BindTextures finds it (null when the shader
// samples none).
Texture* MainTextureOf(const Shader& shader, const DrawCall& call) {
    for (const auto& u : shader.uniforms()) {
        if (u.textureUnit < 0 || u.name != "_MainTex") continue;
        Texture* texture = nullptr;
        if (call.mainTexture) {
            texture = call.mainTexture;
        } else if (auto* fromBlock =
                       call.properties ? Lookup(call.properties->textures(), u.name) : nullptr) {
            texture = fromBlock->get();
        } else if (auto* fromMaterial = Lookup(call.material->textures(), u.name)) {
            texture = fromMaterial->get();
        }
        return texture ? texture : Texture2D::White().get();
    }
    return nullptr;
}

// Whether a draw leaves in every pixel it covers a colour that does not depend on what was there:
// a built-in shader that discards nothing, drawn without blending or with alpha blending through
// which nothing shows, all channels written, no stencil, no depth test, no clip.
bool ReplacesWhatItCovers(const DrawCall& call) {
    const Material& m = *call.material;
    const StencilState& stencil = call.stencil ? *call.stencil : m.stencil;
    if (stencil.enabled || !(call.colorWrite ? *call.colorWrite : m.colorWrite) || call.clip ||
        m.depthTest != CompareFunction::Always)
        return false;
    Shader* shader = DrawnShader(call);
    static const Shader* cutting = Shader::Find("Unlit/Texture").get();
    if (!shader || shader == cutting || !AlphaFromInputs(*shader) || !shader->Prepare()) return false;
    if (m.blend == BlendMode::Opaque) return true;
    return m.blend == BlendMode::Alpha && ShowsNothingThrough(*shader, call, MainTextureOf(*shader, call));
}

// Whether a draw may change the depth or stencil buffer (which later draws may test).
bool WritesDepthOrStencil(const DrawCall& call) {
    const Material& m = *call.material;
    return m.depthWrite || (call.stencil ? *call.stencil : m.stencil).enabled;
}

// Whether every pixel of the texture is the same colour (then `color` is it), so that sampling it
// anywhere, with any filter, gives exactly that colour. Looked through at the draw, so only
// textures of up to 256 x 256 pixels, without mipmaps, in RGBA or RGB; a pixel that differs ends
// the look early.
bool SingleColor(const Texture2D& texture, Color32& color) {
    const std::span<const uint8_t> pixels = texture.GetRawTextureData();
    const size_t step = texture.format() == TextureFormat::RGBA32  ? 4
                        : texture.format() == TextureFormat::RGB24 ? 3
                                                                   : 0;
    if (step == 0 || texture.hasMipmaps() || pixels.size() < step || pixels.size() > step * 256 * 256)
        return false;
    for (size_t i = step; i + step <= pixels.size(); i += step)
        if (std::memcmp(&pixels[i], pixels.data(), step) != 0) return false;
    color = Color32(pixels[0], pixels[1], pixels[2], step == 4 ? pixels[3] : uint8_t(255));
    return true;
}

// The one colour that a draw which replaces what it covers leaves in every pixel, when that is the
// same everywhere: its shader's colour is the product of the main texture's (one colour in every
// pixel, so that any filter gives exactly it), the vertex colour (the same at every corner) and
// "_Color". The target's 8 bits are that product rounded; a product near half-way between two
// steps is left to the draw, whose own rounding then decides.
std::optional<Color32> FlatColor(const DrawCall& call, const DrawVertex* const corners[4]) {
    if (WritesDepthOrStencil(call)) return std::nullopt;
    const Shader* shader = DrawnShader(call);
    if (!shader || !AlphaFromInputs(*shader)) return std::nullopt;
    const Color32 vertex = corners[0]->color;
    for (int i = 1; i < 4; ++i)
        if (std::memcmp(&corners[i]->color, &vertex, sizeof vertex) != 0) return std::nullopt;
    Color32 texel(255, 255, 255, 255);
    if (const Texture* main = MainTextureOf(*shader, call)) {
        const Texture2D* pixels = PixelTexture(main);
        if (!pixels || main == Graphics::renderTarget() || !SingleColor(*pixels, texel)) return std::nullopt;
    }
    static const std::string colorName = "_Color";
    Vector4 tint(0.0f);
    float unused = 0.0f;
    LookupValue(*shader, *call.material, call.properties, colorName, tint, unused);
    uint8_t out[4];
    const uint8_t texels[4] = {texel.r, texel.g, texel.b, texel.a};
    const uint8_t vertices[4] = {vertex.r, vertex.g, vertex.b, vertex.a};
    for (int c = 0; c < 4; ++c) {
        double v = double(texels[c]) / 255.0 * (double(vertices[c]) / 255.0) * double(tint[c]);
        if (!(v >= 0.0)) v = 0.0;  // NaN too
        double steps = std::min(v, 1.0) * 255.0;
        if (std::abs(steps - std::floor(steps) - 0.5) < 0.01) return std::nullopt;
        out[c] = uint8_t(std::lround(steps));
    }
    return Color32(out[0], out[1], out[2], out[3]);
}

// Fills the viewport with one colour, as a draw covering it without a clip and writing every
// channel leaves it: the cache then holds what that draw would have set.
void FillView(const Color32& color) {
    GLint view[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, view);
    glEnable(GL_SCISSOR_TEST);
    glScissor(view[0], view[1], view[2], view[3]);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(float(color.r) / 255.0f, float(color.g) / 255.0f, float(color.b) / 255.0f,
                 float(color.a) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    Cache().scissor = false;
    Cache().colorWrite = true;
}

// Whether the quad (corners in order, as AddQuad writes them) covers the whole view: every corner
// of the clip volume's face lies inside it, and nothing of it is cut off by the near or far plane.
bool CoversView(const DrawVertex* const corners[4], const Matrix4x4& mvp) {
    Vector2 p[4];
    for (int i = 0; i < 4; ++i) {
        Vector4 c = mvp * Vector4(corners[i]->position, 1.0f);
        if (!(c.w > 0.0f) || !(std::abs(c.z) <= c.w)) return false;
        p[i] = Vector2(c.x / c.w, c.y / c.w);
    }
    // Convex, turning one way: then the view's corners inside it mean the view is inside it.
    float turn = 0.0f;
    for (int i = 0; i < 4; ++i) {
        Vector2 e = p[(i + 1) % 4] - p[i], f = p[(i + 2) % 4] - p[(i + 1) % 4];
        float cross = e.x * f.y - e.y * f.x;
        if (!(cross != 0.0f) || (turn != 0.0f && (cross > 0.0f) != (turn > 0.0f))) return false;
        turn = cross;
    }
    // The view's corners taken a hair inwards, so that a quad exactly the view's size counts
    // whatever the rounding of its corners: the nearest pixel centres lie half a pixel further in.
    constexpr float in = 1.0f - 1e-5f;
    const Vector2 view[4] = {{-in, -in}, {in, -in}, {in, in}, {-in, in}};
    for (const Vector2& v : view)
        for (int i = 0; i < 4; ++i) {
            Vector2 e = p[(i + 1) % 4] - p[i], d = v - p[i];
            float side = e.x * d.y - e.y * d.x;
            if (!(turn > 0.0f ? side > 0.0f : side < 0.0f)) return false;
        }
    return true;
}

}  // namespace

bool DrawReplacesWhatItCovers(const DrawCall& call) {
    return call.material && ReplacesWhatItCovers(call);
}

bool ExecuteDraw(const DrawCall& call, const Matrix4x4& viewProjection) {
    if (!call.material || !gl::Alive(gl::Generation())) return false;
    Shader* shader = DrawnShader(call);
    if (!shader || !shader->Prepare()) return false;
    if (call.mesh) {
        if (!call.mesh->BindForDraw()) return false;
    } else {
        if (call.indexCount == 0) return false;
        if (call.stream)
            call.stream->Bind();
        else
            device::BindStream();
    }
    ApplyProgram(shader->program());
    Texture* mainTexture = nullptr;
    if (!BindTextures(*shader, call, mainTexture)) return false;
    SetValues(*shader, *call.material, call.properties);
    Matrix4x4 mvp = viewProjection * call.model;
    if (shader->mvpLocation() >= 0) glUniformMatrix4fv(shader->mvpLocation(), 1, GL_FALSE, &mvp[0][0]);
    if (shader->modelLocation() >= 0)
        glUniformMatrix4fv(shader->modelLocation(), 1, GL_FALSE, &call.model[0][0]);
    if (shader->viewProjectionLocation() >= 0)
        glUniformMatrix4fv(shader->viewProjectionLocation(), 1, GL_FALSE, &viewProjection[0][0]);

    const Material& m = *call.material;
    BlendMode blend = m.blend;
    if (blend == BlendMode::Alpha && ShowsNothingThrough(*shader, call, mainTexture))
        blend = BlendMode::Opaque;
    ApplyBlend(blend);
    const StencilState& stencil = call.stencil ? *call.stencil : m.stencil;
    ApplyStencil(stencil);
    if (stencil.enabled) Cache().depthOrStencilWritten = true;
    ApplyColorWrite(call.colorWrite ? *call.colorWrite : m.colorWrite);
    ApplyDepth(m);
    ApplyClip(call.clip);
    if (Cache().open) Cache().known = true;

    size_t first = call.firstIndex, count = call.indexCount;
    if (call.mesh) call.mesh->SubmeshRange(call.submesh, first, count);
    if (count > 0) {
        glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * sizeof(uint32_t)));
        ++drawCount;
        if (blend != BlendMode::Opaque) ++blendedDrawCount;
    }
    if (!Cache().open) OpenMasks();
    return true;
}

void BeginDrawRun() {
    Cache().open = true;
    Cache().known = false;
}

void EndDrawRun() {
    if (!Cache().open) return;
    Cache().open = false;
    Cache().known = false;
    OpenMasks();
}

bool ScreenDepthOrStencilWritten() {
    return Cache().depthOrStencilWritten;
}

void ScreenDepthAndStencilCleared() {
    Cache().depthOrStencilWritten = false;
}

DrawsAside::DrawsAside()
    : draws_(drawCount), blendedDraws_(blendedDrawCount), screenWritten_(Cache().depthOrStencilWritten) {}

DrawsAside::~DrawsAside() {
    drawCount = draws_;
    blendedDrawCount = blendedDraws_;
    Cache().depthOrStencilWritten = screenWritten_;
}

DrawList::~DrawList() {
    stream_.Release();
}

void DrawList::Reset() {
    EndCollection();
    // Draws made for an earlier collection than the last one are no use.
    if (!executed_) drawsValid_ = false;
    executed_ = false;
    lastItemCount_ = itemCount_;
    itemCount_ = 0;
    itemsChanged_ = false;
    orderKept_ = false;
    layerKnown_ = false;
    std::swap(order_, lastOrder_);
    order_.clear();
    std::swap(pieces_, lastPieces_);
    pieces_.clear();
    // The last collection's geometry stays in place for pieces that come again.
    vertices_.resize(vertexCount_);
    indices_.resize(indexCount_);
    vertexCount_ = indexCount_ = 0;
}

uint64_t DrawList::NewStamp() {
    static uint64_t last = 0;
    return ++last;
}

bool DrawList::Kept(uint64_t stamp, size_t vertexCount, size_t indexCount) const {
    // The same stamp at the same place: its data is still there.
    size_t g = pieces_.size();
    return stamp != 0 && g < lastPieces_.size() && lastPieces_[g].stamp == stamp &&
           lastPieces_[g].firstVertex == vertexCount_ && lastPieces_[g].firstIndex == indexCount_ &&
           vertexCount_ + vertexCount <= vertices_.size() && indexCount_ + indexCount <= indices_.size();
}

bool DrawList::Holds(const DrawVertex* v, size_t vertexCount, const uint32_t* k, size_t indexCount,
                     uint32_t base) const {
    if (vertexCount_ + vertexCount > vertices_.size() || indexCount_ + indexCount > indices_.size())
        return false;
    if (std::memcmp(vertices_.data() + vertexCount_, v, vertexCount * sizeof(DrawVertex)) != 0) return false;
    for (size_t i = 0; i < indexCount; ++i)
        if (indices_[indexCount_ + i] != base + k[i]) return false;
    return true;
}

DrawVertex* DrawList::WriteVertices(size_t count) {
    size_t at = vertexCount_;
    if (at + count > vertices_.size()) vertices_.resize(at + count);
    dirtyVertexBegin_ = std::min(dirtyVertexBegin_, at);
    dirtyVertexEnd_ = std::max(dirtyVertexEnd_, at + count);
    verticesWrittenSinceExecute_ += count;
    return vertices_.data() + at;
}

uint32_t* DrawList::WriteIndices(size_t count) {
    size_t at = indexCount_;
    if (at + count > indices_.size()) indices_.resize(at + count);
    dirtyIndexBegin_ = std::min(dirtyIndexBegin_, at);
    dirtyIndexEnd_ = std::max(dirtyIndexEnd_, at + count);
    return indices_.data() + at;
}

DrawCall DrawList::AddGeometry(const DrawVertex* v, size_t vertexCount, const uint32_t* idx,
                               size_t indexCount, uint64_t stamp) {
    DrawCall call;
    auto base = uint32_t(vertexCount_);
    call.firstIndex = uint32_t(indexCount_);
    call.indexCount = uint32_t(indexCount);
    call.stream = &stream_;
    call.opaqueVertices =
        std::all_of(v, v + vertexCount, [](const DrawVertex& d) { return d.color.a == 255; });
    if (!Kept(stamp, vertexCount, indexCount) && !Holds(v, vertexCount, idx, indexCount, base)) {
        std::copy(v, v + vertexCount, WriteVertices(vertexCount));
        uint32_t* k = WriteIndices(indexCount);
        for (size_t i = 0; i < indexCount; ++i) k[i] = base + idx[i];
    }
    pieces_.push_back({stamp, base, call.firstIndex});
    vertexCount_ += vertexCount;
    indexCount_ += indexCount;
    return call;
}

uint32_t DrawList::AppendQuad(const Vector3 corners[4], const Vector2 uvs[4], const Color32& color,
                              uint64_t stamp) {
    auto base = uint32_t(vertexCount_);
    auto first = uint32_t(indexCount_);
    if (!Kept(stamp, 4, 6)) {
        DrawVertex quad[4];
        for (int i = 0; i < 4; ++i) {
            quad[i].position = corners[i];
            quad[i].normal = Vector3(0.0f, 0.0f, -1.0f);
            quad[i].uv = uvs[i];
            quad[i].color = color;
        }
        static constexpr uint32_t corner[6] = {0, 1, 2, 0, 2, 3};
        if (!Holds(quad, 4, corner, 6, base)) {
            std::copy(quad, quad + 4, WriteVertices(4));
            uint32_t* k = WriteIndices(6);
            for (int i = 0; i < 6; ++i) k[i] = base + corner[i];
        }
    }
    pieces_.push_back({stamp, base, first});
    vertexCount_ += 4;
    indexCount_ += 6;
    return first;
}

DrawCall DrawList::AddQuad(const Vector3 corners[4], const Vector2 uvs[4], const Color32& color,
                           uint64_t stamp) {
    DrawCall call;
    call.firstIndex = AppendQuad(corners, uvs, color, stamp);
    call.indexCount = 6;
    call.stream = &stream_;
    call.opaqueVertices = color.a == 255;
    return call;
}

int DrawList::LayerValue(int layerId) {
    // Renderers one after the other mostly share a layer; the table does not change while a list
    // is collected.
    if (!layerKnown_ || layerId != layerId_) {
        layerId_ = layerId;
        layerValue_ = SortingLayers::GetLayerValueFromID(layerId);
        layerKnown_ = true;
    }
    return layerValue_;
}

DrawList::Item* DrawList::NextItem() {
    // Items beyond the last collection's count are not the last collection's.
    size_t i = itemCount_++;
    if (i < items_.size() && i < lastItemCount_) return &items_[i];
    if (i >= items_.size()) items_.emplace_back();
    itemsChanged_ = true;
    return nullptr;
}

namespace {

bool SameCall(const DrawCall& a, const DrawCall& b) {
    return a.material == b.material && a.mainTexture == b.mainTexture && a.properties == b.properties &&
           a.mesh == b.mesh && a.submesh == b.submesh && a.firstIndex == b.firstIndex &&
           a.indexCount == b.indexCount && a.model == b.model && a.stencil == b.stencil &&
           a.colorWrite == b.colorWrite && a.clip == b.clip && a.stream == b.stream &&
           a.opaqueVertices == b.opaqueVertices;
}

}  // namespace

void DrawList::Put(Item&& item) {
    Item* old = NextItem();
    if (old && old->layer == item.layer && old->order == item.order && old->depth == item.depth &&
        old->plainQuad == item.plainQuad && SameCall(old->call, item.call))
        return;
    itemsChanged_ = true;
    items_[itemCount_ - 1] = std::move(item);
}

void DrawList::Add(const Renderer& renderer, float depth, DrawCall call) {
    Add(LayerValue(renderer.sortingLayerID), renderer.sortingOrder, depth, std::move(call));
}

void DrawList::Add(int layerValue, int order, float depth, DrawCall call) {
    // A NaN depth (an object flung to nowhere) would break the sort's ordering.
    if (std::isnan(depth)) depth = 0;
    Put({layerValue, order, depth, false, std::move(call)});
}

void DrawList::AddQuad(const Renderer& renderer, float depth, const Quad& quad) {
    uint32_t first = AppendQuad(quad.corners, quad.uvs, quad.color, quad.stamp);
    int layer = LayerValue(renderer.sortingLayerID);
    if (std::isnan(depth)) depth = 0;
    bool opaque = quad.color.a == 255;
    Item* old = NextItem();
    if (old && old->plainQuad && old->layer == layer && old->order == renderer.sortingOrder &&
        old->depth == depth && old->call.firstIndex == first && old->call.material == quad.material &&
        old->call.mainTexture == quad.texture && old->call.properties == quad.properties &&
        old->call.opaqueVertices == opaque)
        return;
    itemsChanged_ = true;
    Item& item = items_[itemCount_ - 1];
    item.layer = layer;
    item.order = renderer.sortingOrder;
    item.depth = depth;
    item.plainQuad = true;
    item.call = DrawCall{};
    item.call.material = quad.material;
    item.call.mainTexture = quad.texture;
    item.call.properties = quad.properties;
    item.call.firstIndex = first;
    item.call.indexCount = 6;
    item.call.stream = &stream_;
    item.call.opaqueVertices = opaque;
}

void DrawList::EndCollection() {
    if (items_.size() > itemCount_) items_.resize(itemCount_);
}

void DrawList::Sort() {
    EndCollection();
    // Unchanged items keep last frame's order.
    if (!itemsChanged_ && itemCount_ == lastItemCount_ && lastOrder_.size() == itemCount_) {
        std::swap(order_, lastOrder_);
        orderKept_ = true;
        return;
    }
    orderKept_ = false;
    // The items stay where they are; only their order is sorted. Position breaks ties, so the
    // order is total: last frame's, when it still sorts the items, is the order.
    auto before = [this](uint32_t ia, uint32_t ib) {
        const Item& a = items_[ia];
        const Item& b = items_[ib];
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return ia < ib;
    };
    if (lastOrder_.size() == itemCount_ && std::is_sorted(lastOrder_.begin(), lastOrder_.end(), before)) {
        std::swap(order_, lastOrder_);
        return;
    }
    order_.resize(itemCount_);
    std::iota(order_.begin(), order_.end(), 0u);
    if (!std::is_sorted(order_.begin(), order_.end(), before))
        std::sort(order_.begin(), order_.end(), before);
}

namespace {

// Two draws that differ only in their geometry: one draw can do both. (Models compared bit for
// bit: equal bits are the same matrix; anything else just stays two draws.)
bool Alike(const DrawCall& a, const DrawCall& b) {
    return !a.mesh && !b.mesh && a.material == b.material && a.mainTexture == b.mainTexture &&
           a.properties == b.properties && a.stream == b.stream &&
           std::memcmp(&a.model, &b.model, sizeof(Matrix4x4)) == 0 && a.stencil == b.stencil &&
           a.colorWrite == b.colorWrite && a.clip == b.clip;
}

}  // namespace

void DrawList::ArrangeIndices() {
    // The immediate indices again, in drawing order.
    drawOrder_.clear();
    drawOrder_.reserve(indexCount_);
    for (uint32_t k : order_) {
        const DrawCall& call = items_[k].call;
        if (call.mesh) continue;
        drawOrder_.insert(drawOrder_.end(), indices_.begin() + call.firstIndex,
                          indices_.begin() + call.firstIndex + call.indexCount);
    }
    drawOrderDirty_ = true;
}

void DrawList::BuildDraws() {
    // The immediate geometry's indices go in drawing order, so that a run of alike items (sprites
    // of one texture, say) is one range and one draw. Often they are in that order already.
    inOrder_ = true;
    uint32_t expected = 0;
    for (size_t i = 0; i < order_.size() && inOrder_; ++i) {
        const DrawCall& call = items_[order_[i]].call;
        if (call.mesh) continue;
        inOrder_ = call.firstIndex == expected;
        expected += call.indexCount;
    }
    if (!inOrder_) ArrangeIndices();
    draws_.clear();
    uint32_t arranged = 0;  // where the next immediate range starts in drawOrder_
    for (size_t i = 0; i < order_.size();) {
        draws_.push_back(items_[order_[i]].call);
        DrawCall& draw = draws_.back();
        if (!draw.mesh && !inOrder_) draw.firstIndex = arranged;
        if (!draw.mesh) arranged += draw.indexCount;
        size_t next = i + 1;
        while (next < order_.size()) {
            const DrawCall& more = items_[order_[next]].call;
            uint32_t moreFirst = inOrder_ ? more.firstIndex : arranged;
            if (!Alike(draw, more) || moreFirst != draw.firstIndex + draw.indexCount) break;
            draw.indexCount += more.indexCount;
            draw.opaqueVertices = draw.opaqueVertices && more.opaqueVertices;
            arranged += more.indexCount;
            ++next;
        }
        i = next;
    }
}

void DrawList::Upload() {
    if (vertexCount_ == 0) return;
    const uint32_t* drawIndices = inOrder_ ? indices_.data() : drawOrder_.data();
    // Indices to upload: what was written, or all when the uploaded ones are the other
    // arrangement or the arrangement was made again.
    size_t indexBegin = dirtyIndexBegin_, indexEnd = std::min(dirtyIndexEnd_, indexCount_);
    if (inOrder_ == uploadedDrawOrder_ || drawOrderDirty_) indexBegin = 0, indexEnd = indexCount_;
    size_t vertexEnd = std::min(dirtyVertexEnd_, vertexCount_);
    if (!stream_.valid()) {
        stream_.Upload(vertices_.data(), vertexCount_, drawIndices, indexCount_);
    } else if (dirtyVertexBegin_ < vertexEnd || indexBegin < indexEnd) {
        size_t vb = std::min(dirtyVertexBegin_, vertexEnd), ib = std::min(indexBegin, indexEnd);
        stream_.Update(vertices_.data(), vertexCount_, vb, vertexEnd - vb, drawIndices, indexCount_, ib,
                       indexEnd - ib);
    }
    uploadedDrawOrder_ = !inOrder_;
    drawOrderDirty_ = false;
    dirtyVertexBegin_ = dirtyIndexBegin_ = SIZE_MAX;
    dirtyVertexEnd_ = dirtyIndexEnd_ = 0;
}

void DrawList::Execute(const Matrix4x4& viewProjection) {
    EndCollection();
    // Items added since the sort (or without one) come last, in the order they came.
    if (order_.size() != itemCount_) {
        orderKept_ = false;
        for (auto k = uint32_t(order_.size()); k < itemCount_; ++k) order_.push_back(k);
    }
    // Last frame's draws hold while its items and their order do; only geometry written since
    // is uploaded (and its arrangement made again when the indices are drawn rearranged).
    drawsRebuilt_ = !(drawsValid_ && orderKept_);
    if (drawsRebuilt_)
        BuildDraws();
    else if (!inOrder_ && dirtyIndexBegin_ < dirtyIndexEnd_)
        ArrangeIndices();
    drawsValid_ = true;
    executed_ = true;
    Upload();
    verticesWritten_ = verticesWrittenSinceExecute_;
    verticesWrittenSinceExecute_ = 0;
    // A draw that covers the whole view and replaces what it covers hides every draw before it:
    // those are left out, except for what they write into depth and stencil.
    // When that draw leaves one colour everywhere, a clear of the view does the same for less.
    size_t hiding = HidingDraw(viewProjection);
    std::optional<Color32> fill;
    if (hiding < draws_.size()) {
        const DrawVertex* corners[4];
        if (QuadCorners(draws_[hiding], corners)) fill = FlatColor(draws_[hiding], corners);
    }
    BeginDrawRun();
    for (size_t i = 0; i < draws_.size(); ++i) {
        if (i == hiding && fill)
            FillView(*fill);
        else if (i >= hiding || hiding == draws_.size() || WritesDepthOrStencil(draws_[i]))
            ExecuteDraw(draws_[i], viewProjection);
    }
    EndDrawRun();
}

std::optional<RectInt> DrawList::CoveredPixels(const Matrix4x4& viewProjection,
                                               const RectInt& viewport) const {
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
    bool behind = false;
    auto take = [&](const Matrix4x4& mvp, const Vector3& p) {
        const glm::vec4 c = mvp * glm::vec4(p, 1.0f);
        if (!(c.w > 0.0f)) {
            behind = true;
            return;
        }
        x0 = std::min(x0, c.x / c.w), y0 = std::min(y0, c.y / c.w);
        x1 = std::max(x1, c.x / c.w), y1 = std::max(y1, c.y / c.w);
    };
    for (size_t i = 0; i < itemCount_ && !behind; ++i) {
        const DrawCall& call = items_[i].call;
        const Matrix4x4 mvp = viewProjection * call.model;
        if (call.mesh)
            for (const Vector3& p : call.mesh->vertices()) take(mvp, p);
        else
            for (size_t k = call.firstIndex; k < size_t(call.firstIndex) + call.indexCount; ++k)
                take(mvp, vertices_[indices_[k]].position);
    }
    if (behind || !(x0 <= x1 && y0 <= y1)) return behind ? std::nullopt : std::optional<RectInt>(RectInt{});
    // From the clip volume to pixels, two pixels wider all round than the vertices reach.
    auto pixel = [](float ndc, int origin, int size) {
        return float(origin) + (ndc * 0.5f + 0.5f) * float(size);
    };
    const float left = std::floor(pixel(x0, viewport.x, viewport.width)) - 2.0f,
                bottom = std::floor(pixel(y0, viewport.y, viewport.height)) - 2.0f,
                right = std::ceil(pixel(x1, viewport.x, viewport.width)) + 2.0f,
                top = std::ceil(pixel(y1, viewport.y, viewport.height)) + 2.0f;
    const float vx0 = float(viewport.x), vy0 = float(viewport.y), vx1 = float(viewport.x + viewport.width),
                vy1 = float(viewport.y + viewport.height);
    if (right <= vx0 || top <= vy0 || left >= vx1 || bottom >= vy1) return RectInt{};
    const int bx0 = int(std::max(left, vx0)), by0 = int(std::max(bottom, vy0));
    const int bx1 = int(std::min(right, vx1)), by1 = int(std::min(top, vy1));
    return RectInt{bx0, by0, bx1 - bx0, by1 - by0};
}

bool DrawList::QuadCorners(const DrawCall& draw, const DrawVertex* corners[4]) const {
    const uint32_t* drawIndices = inOrder_ ? indices_.data() : drawOrder_.data();
    const size_t indexCount = inOrder_ ? indexCount_ : drawOrder_.size();
    // One quad as AddQuad writes it: triangles (0, 1, 2) and (0, 2, 3).
    if (draw.mesh || !draw.material || draw.indexCount != 6 || draw.firstIndex + 6 > indexCount) return false;
    const uint32_t* k = drawIndices + draw.firstIndex;
    if (k[3] != k[0] || k[4] != k[2]) return false;
    const uint32_t corner[4] = {k[0], k[1], k[2], k[5]};
    for (int c = 0; c < 4; ++c) {
        if (corner[c] >= vertexCount_) return false;
        corners[c] = &vertices_[corner[c]];
    }
    return true;
}

size_t DrawList::HidingDraw(const Matrix4x4& viewProjection) const {
    for (size_t i = draws_.size(); i-- > 0;) {
        const DrawCall& draw = draws_[i];
        const DrawVertex* corners[4];
        if (QuadCorners(draw, corners) && CoversView(corners, viewProjection * draw.model) &&
            ReplacesWhatItCovers(draw))
            return i;
    }
    return draws_.size();
}

}  // namespace engine
