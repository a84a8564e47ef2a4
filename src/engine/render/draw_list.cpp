#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <numeric>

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

void ApplyBlend(BlendMode mode) {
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
    if (!s.enabled) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(Compare(s.comparison), s.reference, s.readMask);
    glStencilOp(Operation(s.fail), Operation(s.depthFail), Operation(s.pass));
    glStencilMask(s.writeMask);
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

bool BindTextures(const Shader& shader, const DrawCall& call) {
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

// The value of a non-texture property: the block's, else the material's, else the shader's
// default, else zero. Floats read the first component of vectors and the other way round.
void LookupValue(const Shader& shader, const Material& m, const MaterialPropertyBlock* block,
                 const std::string& name, Vector4& v, float& f) {
    const Vector4* vector = block ? Lookup(block->vectors(), name) : nullptr;
    const float* number = block ? Lookup(block->floats(), name) : nullptr;
    if (!vector && !number) {
        vector = Lookup(m.vectors(), name);
        number = vector ? nullptr : Lookup(m.floats(), name);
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

}  // namespace

void ResetDrawState() {
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
}

bool ExecuteDraw(const DrawCall& call, const Matrix4x4& viewProjection) {
    if (!call.material || !gl::Alive(gl::Generation())) return false;
    Shader* shader = call.material->shader().get();
    if (Shader* plain = shader ? shader->withoutCutoff() : nullptr) {
        static const std::string cutoff = "_Cutoff";
        Vector4 v(0.0f);
        float cut = 0.0f;
        LookupValue(*shader, *call.material, call.properties, cutoff, v, cut);
        if (!(cut > 0.0f)) shader = plain;
    }
    if (!shader || !shader->Prepare()) return false;
    if (call.mesh) {
        if (!call.mesh->BindForDraw()) return false;
    } else {
        if (call.indexCount == 0) return false;
        device::BindStream();
    }
    glUseProgram(shader->program());
    if (!BindTextures(*shader, call)) return false;
    SetValues(*shader, *call.material, call.properties);
    Matrix4x4 mvp = viewProjection * call.model;
    if (shader->mvpLocation() >= 0) glUniformMatrix4fv(shader->mvpLocation(), 1, GL_FALSE, &mvp[0][0]);
    if (shader->modelLocation() >= 0)
        glUniformMatrix4fv(shader->modelLocation(), 1, GL_FALSE, &call.model[0][0]);
    if (shader->viewProjectionLocation() >= 0)
        glUniformMatrix4fv(shader->viewProjectionLocation(), 1, GL_FALSE, &viewProjection[0][0]);

    const Material& m = *call.material;
    ApplyBlend(m.blend);
    ApplyStencil(call.stencil ? *call.stencil : m.stencil);
    bool colorWrite = call.colorWrite ? *call.colorWrite : m.colorWrite;
    glColorMask(colorWrite, colorWrite, colorWrite, colorWrite);
    if (m.depthTest == CompareFunction::Always && !m.depthWrite) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(Compare(m.depthTest));
        glDepthMask(m.depthWrite ? GL_TRUE : GL_FALSE);
    }
    if (call.clip) {
        const Rect& c = *call.clip;
        glEnable(GL_SCISSOR_TEST);
        glScissor(int(std::floor(c.x + 0.5f)), int(std::floor(c.y + 0.5f)),
                  std::max(0, int(std::floor(c.width + 0.5f))),
                  std::max(0, int(std::floor(c.height + 0.5f))));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }

    size_t first = call.firstIndex, count = call.indexCount;
    if (call.mesh) call.mesh->SubmeshRange(call.submesh, first, count);
    if (count > 0)
        glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * sizeof(uint32_t)));
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    return true;
}

void DrawList::Reset() {
    vertices.clear();
    indices.clear();
    items_.clear();
}

DrawCall DrawList::AddGeometry(const DrawVertex* v, size_t vertexCount, const uint32_t* idx,
                               size_t indexCount) {
    DrawCall call;
    auto base = uint32_t(vertices.size());
    call.firstIndex = uint32_t(indices.size());
    call.indexCount = uint32_t(indexCount);
    vertices.insert(vertices.end(), v, v + vertexCount);
    for (size_t i = 0; i < indexCount; ++i) indices.push_back(base + idx[i]);
    return call;
}

DrawCall DrawList::AddQuad(const Vector3 corners[4], const Vector2 uvs[4], const Color32& color) {
    DrawVertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = corners[i];
        v[i].uv = uvs[i];
        v[i].color = color;
    }
    static const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    return AddGeometry(v, 4, quad, 6);
}

void DrawList::Add(const Renderer& renderer, float depth, DrawCall call) {
    Add(SortingLayers::GetLayerValueFromID(renderer.sortingLayerID), renderer.sortingOrder, depth,
        std::move(call));
}

void DrawList::Add(int layerValue, int order, float depth, DrawCall call) {
    // A NaN depth (an object flung to nowhere) would break the sort's ordering.
    if (std::isnan(depth)) depth = 0;
    items_.push_back({layerValue, order, depth, uint32_t(items_.size()), std::move(call)});
}

void DrawList::Sort() {
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
}

namespace {

// Two draws that differ only in their geometry: one draw can do both.
bool Alike(const DrawCall& a, const DrawCall& b) {
    return !a.mesh && !b.mesh && a.material == b.material && a.mainTexture == b.mainTexture &&
           a.properties == b.properties && a.model == b.model && a.stencil == b.stencil &&
           a.colorWrite == b.colorWrite && a.clip == b.clip;
}

}  // namespace

void DrawList::Execute(const Matrix4x4& viewProjection) {
    // The immediate geometry's indices go in drawing order, so that a run of alike items (sprites
    // of one texture, say) is one range and one draw.
    drawOrder_.clear();
    drawOrder_.reserve(indices.size());
    for (Item& item : items_) {
        if (item.call.mesh) continue;
        auto first = uint32_t(drawOrder_.size());
        drawOrder_.insert(drawOrder_.end(), indices.begin() + item.call.firstIndex,
                          indices.begin() + item.call.firstIndex + item.call.indexCount);
        item.call.firstIndex = first;
    }
    if (!vertices.empty())
        device::UploadStream(vertices.data(), vertices.size(), drawOrder_.data(), drawOrder_.size());
    for (size_t i = 0; i < items_.size();) {
        DrawCall call = items_[i].call;
        size_t next = i + 1;
        while (next < items_.size() && Alike(call, items_[next].call) &&
               items_[next].call.firstIndex == call.firstIndex + call.indexCount) {
            call.indexCount += items_[next].call.indexCount;
            ++next;
        }
        ExecuteDraw(call, viewProjection);
        i = next;
    }
}

}  // namespace engine
