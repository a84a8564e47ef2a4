/*
 * Draws immediately through one shared state: the current target, the view-projection matrix and a
 * stack of saved matrices. Sizes and the default pixel projection follow the target of the moment,
 * so a target has to be set before a projection that depends on its size. DrawTexture and Blit
 * build four corners for DrawQuad, which uploads them and ends in ExecuteDraw, where DrawMesh goes
 * directly. RenderTargetScope wraps work on another target and puts target and projection back;
 * Blit and CopyTexture rely on it.
 */
#include "engine/render/graphics.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/device_state.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl.h"

namespace engine {
namespace {

struct GraphicsState {
    // Owns nothing and can dangle, so read it through renderTarget(), which clears it once `alive`
    // has expired.
    RenderTexture* target = nullptr;
    std::weak_ptr<Texture> alive;  // tells whether `target` still exists
    Matrix4x4 viewProjection{1.0f};
    std::vector<Matrix4x4> stack;
};

GraphicsState& State() {
    static GraphicsState state;
    return state;
}

// Made on the first Blit that brings no material, then shared by later ones.
const std::shared_ptr<Material>& CopyMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = Material::Create("Unlit/Texture");
        m->blend = BlendMode::Opaque;
        m->name = "Blit";
        return m;
    }();
    return material;
}

void DrawQuad(const Vector3 corners[4], const Vector2 uvs[4], const Color& tint, Texture* texture,
              Material& material) {
    DrawVertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = corners[i];
        vertices[i].uv = uvs[i];
        vertices[i].color = tint.ToColor32();
    }
    // Both triangles use the diagonal from corner 0 to corner 2, so the corners must come in order
    // around the quad.
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    device::UploadStream(vertices, 4, indices, 6);
    DrawCall call;
    call.material = &material;
    call.mainTexture = texture;
    call.indexCount = 6;
    // The four vertices carry the same tint, so the first one's alpha stands for all.
    call.opaqueVertices = vertices[0].color.a == 255;
    ExecuteDraw(call, State().viewProjection);
}

}  // namespace

void Graphics::SetRenderTarget(RenderTexture* target) {
    GraphicsState& s = State();
    if (target && target->isDestroyed()) target = nullptr;
    // Whatever binds a texture as the target may draw into it.
    if (target) target->MarkChanged();
    s.target = target;
    // The target must be owned by a shared_ptr: otherwise this reference is empty and
    // renderTarget() forgets the target at once.
    s.alive = target ? target->weak_from_this() : std::weak_ptr<Texture>{};
    // The state above is recorded even when GL is not alive; only the binding is skipped.
    if (!gl::Alive(gl::Generation())) return;
    unsigned fbo = target ? target->Framebuffer() : device::ScreenFramebuffer();
    if (target && !fbo) fbo = device::ScreenFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // Binding a framebuffer leaves the GL viewport as it was, so it is set to the new target's
    // size, which targetWidth() already reports because s.target was stored above.
    glViewport(0, 0, targetWidth(), targetHeight());
}

RenderTexture* Graphics::renderTarget() {
    GraphicsState& s = State();
    if (s.target && s.alive.expired()) s.target = nullptr;
    return s.target;
}

int Graphics::targetWidth() {
    return renderTarget() ? renderTarget()->width() : device::ScreenWidth();
}
int Graphics::targetHeight() {
    return renderTarget() ? renderTarget()->height() : device::ScreenHeight();
}

void Graphics::Clear(bool clearDepth, bool clearColor, const Color& color) {
    if (!gl::Alive(gl::Generation())) return;
    GLbitfield bits = 0;
    if (clearColor) {
        // glClear obeys the write masks: a colour mask left by an earlier draw would keep channels
        // from being cleared.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(color.r, color.g, color.b, color.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    // The screen's depth and stencil are left alone when nothing has written them since.
    if (clearDepth && !renderTarget()) {
        // Asked before the clear is reported on the next line, so the answer still covers what was
        // written since the last one.
        clearDepth = ScreenDepthOrStencilWritten();
        ScreenDepthAndStencilCleared();
    }
    if (clearDepth) {
        glDepthMask(GL_TRUE);
        glStencilMask(0xff);
        glClearDepthf(1.0f);
        glClearStencil(0);
        bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    // The scissor box limits glClear too, and a leftover one would clear only part of the target.
    glDisable(GL_SCISSOR_TEST);
    if (bits) glClear(bits);
}

void Graphics::PushMatrix() {
    State().stack.push_back(State().viewProjection);
}

void Graphics::PopMatrix() {
    GraphicsState& s = State();
    // An unmatched pop leaves the current projection as it is.
    if (s.stack.empty()) {
        Log::Warning("Graphics: PopMatrix without PushMatrix.");
        return;
    }
    s.viewProjection = s.stack.back();
    s.stack.pop_back();
}

void Graphics::LoadPixelMatrix() {
    // Bottom is the height and top is 0, which turns y downwards: on a target 200 pixels high, y =
    // 0 maps to +1 in clip space and y = 200 to -1. The size is taken now, so call this again
    // after changing the target.
    LoadPixelMatrix(0, float(targetWidth()), float(targetHeight()), 0);
}

void Graphics::LoadPixelMatrix(float left, float right, float bottom, float top) {
    // The quads drawn here lie at z = 0, between the near plane of -1 and the far plane of 100,
    // and so are not clipped.
    State().viewProjection = glm::ortho(left, right, bottom, top, -1.0f, 100.0f);
}

void Graphics::LoadOrtho() {
    State().viewProjection = glm::ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
}

void Graphics::SetViewProjection(const Matrix4x4& viewProjection) {
    State().viewProjection = viewProjection;
}
const Matrix4x4& Graphics::viewProjection() {
    return State().viewProjection;
}

void Graphics::DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture, const Rect& sourceRect,
                           const Color& tint, Material* material) {
    if (!gl::Alive(gl::Generation())) return;
    if (!texture || texture->isDestroyed()) return;
    const Vector3 corners[4] = {{rect.xMin(), rect.yMin(), 0},
                                {rect.xMax(), rect.yMin(), 0},
                                {rect.xMax(), rect.yMax(), 0},
                                {rect.xMin(), rect.yMax(), 0}};
    // Matches the corners index by index: with the full source (0, 0, 1, 1) the first corner, at
    // xMin and yMin, samples (0, 1).
    const Vector2 uvs[4] = {{sourceRect.xMin(), sourceRect.yMax()},
                            {sourceRect.xMax(), sourceRect.yMax()},
                            {sourceRect.xMax(), sourceRect.yMin()},
                            {sourceRect.xMin(), sourceRect.yMin()}};
    DrawQuad(corners, uvs, tint, texture.get(), material ? *material : *Material::Default());
}

void Graphics::DrawMesh(Mesh& mesh, const Matrix4x4& model, Material& material, int submesh) {
    DrawCall call;
    call.material = &material;
    call.mesh = &mesh;
    call.submesh = submesh;
    call.model = model;
    ExecuteDraw(call, State().viewProjection);
}

void Graphics::Blit(const std::shared_ptr<Texture>& source, RenderTexture* target, Material* material) {
    if (!gl::Alive(gl::Generation()) || !source || source->isDestroyed()) return;
    // Saves the projection as well, before LoadOrtho() replaces it, so the caller gets both back
    // on return.
    RenderTargetScope scope(target);
    LoadOrtho();
    // Corners and uvs are the same numbers, both y up, so nothing is flipped here as it is in
    // DrawTexture.
    const Vector3 corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    DrawQuad(corners, uvs, Color::white(), source.get(), material ? *material : *CopyMaterial());
}

bool Graphics::ReadPixels(Texture2D& destination, const RectInt& source, int destX, int destY) {
    if (!gl::Alive(gl::Generation()) || destination.isDestroyed()) return false;
    // Clips the region to the target: x = -10 with a width of 50 leaves columns 0 to 39.
    int x0 = std::max(0, source.x), y0 = std::max(0, source.y);
    int x1 = std::min(targetWidth(), source.x + source.width),
        y1 = std::min(targetHeight(), source.y + source.height);
    if (x1 <= x0 || y1 <= y0) {
        Log::Error("Graphics: ReadPixels was asked for a region outside the target.");
        return false;
    }
    int w = x1 - x0, h = y1 - y0;
    auto out = destination.rawData();
    if (destination.format() == TextureFormat::RGBA32 && destX == 0 && destY == 0 && x0 == source.x &&
        y0 == source.y && w == destination.width() && h == destination.height()) {
        // The rows land as they are read, one under the other: read straight into the pixels.
        glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return gl::CheckErrors("ReadPixels");
    }
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int bpp = BytesPerPixel(destination.format());
    // The columns of the read that land inside the destination, the same on every row.
    const int shiftX = destX + (x0 - source.x);
    // The shift includes what clipping cut off at the left: destX = 5, source.x = -10 and x0 = 0
    // give 15. With w = 40 and a destination 20 wide, endX is 5 and columns 0 to 4 land on 15 to
    // 19.
    const int firstX = std::max(0, -shiftX), endX = std::min(w, destination.width() - shiftX);
    for (int y = 0; y < h && firstX < endX; ++y) {
        int dy = destY + (y0 - source.y) + y;
        if (dy < 0 || dy >= destination.height()) continue;
        const uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(firstX)) * 4];
        uint8_t* q = &out[(size_t(dy) * size_t(destination.width()) + size_t(firstX + shiftX)) * size_t(bpp)];
        if (bpp == 4) {
            std::memcpy(q, p, size_t(endX - firstX) * 4);
            continue;
        }
        for (int x = firstX; x < endX; ++x, p += 4, q += bpp) {
            // A one-byte format takes the alpha; other sizes take the first bpp bytes, so three
            // keep R, G and B.
            if (bpp == 1)
                q[0] = p[3];
            else
                std::memcpy(q, p, size_t(bpp));
        }
    }
    return gl::CheckErrors("ReadPixels");
}

// Chooses by type: two Texture2D are copied in CPU memory, a render texture is read back into a
// Texture2D, and a render texture as destination is drawn into with Blit. Other pairs return
// false.
bool Graphics::CopyTexture(Texture& source, Texture& destination) {
    if (source.isDestroyed() || destination.isDestroyed() || source.width() != destination.width() ||
        source.height() != destination.height()) {
        Log::Error("Graphics: CopyTexture needs two live textures of the same size.");
        return false;
    }
    auto* dst2d = dynamic_cast<Texture2D*>(&destination);
    if (auto* src2d = dynamic_cast<Texture2D*>(&source); src2d && dst2d) {
        if (src2d->format() == dst2d->format()) {
            auto raw = src2d->GetRawTextureData();
            std::memcpy(dst2d->rawData().data(), raw.data(), raw.size());
        } else {
            dst2d->SetPixels32(src2d->GetPixels32());
        }
        dst2d->Apply();
        return true;
    }
    if (auto* srcRt = dynamic_cast<RenderTexture*>(&source); srcRt && dst2d) {
        bool ok = false;
        {
            // The inner block ends the scope, so the former target is back before Apply().
            RenderTargetScope scope(srcRt);
            ok = ReadPixels(*dst2d, {0, 0, source.width(), source.height()});
        }
        dst2d->Apply();
        return ok;
    }
    if (auto* dstRt = dynamic_cast<RenderTexture*>(&destination)) {
        // Shared ownership is not needed for the draw: the source outlives it.
        std::shared_ptr<Texture> view(std::shared_ptr<Texture>{}, &source);
        // With an empty owner the pointer frees nothing, yet it is not null and passes Blit's
        // check.
        Blit(view, dstRt);
        return gl::CheckErrors("CopyTexture");
    }
    return false;
}

RenderTargetScope::RenderTargetScope() : viewProjection_(Graphics::viewProjection()) {
    if (RenderTexture* current = Graphics::renderTarget()) {
        target_ = current->weak_from_this();
        // Tells "was drawing to the screen" from "the target has been freed since", as both give a
        // null lock() later.
        screen_ = false;
    }
}

// Delegating first records the old target before the new one replaces it.
RenderTargetScope::RenderTargetScope(RenderTexture* target) : RenderTargetScope() {
    Graphics::SetRenderTarget(target);
}

RenderTargetScope::~RenderTargetScope() {
    auto saved = screen_ ? nullptr : std::static_pointer_cast<RenderTexture>(target_.lock());
    // Rebinds only on a change. The second test covers a saved target that was freed:
    // renderTarget() may then be null as well and compare equal, though the screen has not been
    // bound.
    if (Graphics::renderTarget() != saved.get() || (!saved && !screen_))
        Graphics::SetRenderTarget(saved.get());
    Graphics::SetViewProjection(viewProjection_);
}

}  // namespace engine
