#pragma once
// Immediate drawing into the current target (a render texture or the screen): clear, set up a
// projection, draw textured quads and meshes, blit, read pixels back and copy textures.
//
// LoadPixelMatrix() maps target pixels with y down from the top-left corner; DrawTexture puts a
// texture's top row at the rectangle's smaller y, so under that projection pictures stand
// upright, and under a y-up projection (LoadPixelMatrix(0, w, 0, h)) they come out flipped.

#include <memory>

#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/rect.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture_2d.h"

namespace engine {

class Graphics {
public:
    // Null draws to the screen. A target that is destroyed or freed falls back to the screen.
    static void SetRenderTarget(RenderTexture* target);
    static RenderTexture* renderTarget();
    static int targetWidth();
    static int targetHeight();

    static void Clear(bool clearDepth, bool clearColor, const Color& color);

    // Projection for the draws below; Push/Pop save and restore it (not the target: see
    // RenderTargetScope).
    static void PushMatrix();
    static void PopMatrix();
    static void LoadPixelMatrix();  // 0..width, 0..height of the target, y down
    static void LoadPixelMatrix(float left, float right, float bottom, float top);
    static void LoadOrtho();  // 0..1, y up
    static void SetViewProjection(const Matrix4x4& viewProjection);
    static const Matrix4x4& viewProjection();

    // Draws `sourceRect` (normalised, y up) of a texture into `rect` under the current projection
    // with the material (the default one when null), its "_MainTex" replaced by `texture`.
    static void DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture, const Rect& sourceRect,
                            const Color& tint = Color::white(), Material* material = nullptr);
    static void DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture,
                            Material* material = nullptr) {
        DrawTexture(rect, texture, Rect(0, 0, 1, 1), Color::white(), material);
    }
    static void DrawMesh(Mesh& mesh, const Matrix4x4& model, Material& material, int submesh = 0);

    // Copies a texture over a whole render texture (or the screen when null), upright.
    static void Blit(const std::shared_ptr<Texture>& source, RenderTexture* target,
                     Material* material = nullptr);

    // Reads `source` (pixels of the current target, y up) into `destination` at (destX, destY);
    // the CPU pixels change at once (Apply uploads them). False when nothing could be read.
    static bool ReadPixels(Texture2D& destination, const RectInt& source, int destX = 0, int destY = 0);
    // Copies all pixels of one texture into another of the same size.
    static bool CopyTexture(Texture& source, Texture& destination);
};

// Keeps the render target and projection of its creation and restores both when it ends.
class RenderTargetScope {
public:
    RenderTargetScope();
    explicit RenderTargetScope(RenderTexture* target);  // and makes `target` current
    ~RenderTargetScope();
    RenderTargetScope(const RenderTargetScope&) = delete;
    RenderTargetScope& operator=(const RenderTargetScope&) = delete;

private:
    std::weak_ptr<Texture> target_;  // a target freed meanwhile restores the screen
    bool screen_ = true;
    Matrix4x4 viewProjection_;
};

}  // namespace engine
