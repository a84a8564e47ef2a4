#pragma once
// Immediate 2D drawing over the finished camera images, for the UI toolkit: quads, vertex lists
// and laid-out text in screen pixels (y up from the lower-left corner), each with a material,
// colour, optional clip rectangle and stencil state. Submissions are drawn at the end of the
// frame in ascending sortKey, and in the order submitted within one key, then forgotten.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/rect.h"
#include "engine/render/text_layout.h"

namespace engine {

struct ScreenVertex {
    Vector3 position{0.0f};  // screen pixels (or the viewProjection's space)
    Color32 color;
    Vector2 uv{0.0f};
};

struct ScreenDrawState {
    std::optional<Rect> clip;                 // screen pixels, y up
    std::optional<StencilState> stencil;      // replaces the material's
    std::optional<bool> colorWrite;           // replaces the material's
    std::optional<Matrix4x4> viewProjection;  // replaces the screen pixel projection
    int sortKey = 0;
};

class RenderTexture;

// A picture of a layer of submissions, kept from frame to frame (see ScreenDraw::KeepPicture).
struct KeptScreenPicture {
    KeptScreenPicture() = default;
    KeptScreenPicture(const KeptScreenPicture&) = default;
    KeptScreenPicture& operator=(const KeptScreenPicture&) = default;
    // A picture that goes before the frame is drawn is not kept in it.
    ~KeptScreenPicture();

    std::shared_ptr<RenderTexture> target;
    uint64_t key = 0;    // what the picture was drawn from
    uint64_t stamp = 0;  // the target's change stamp just after
    // How often the layer's steady items were drawn into the picture, how often the picture stood
    // for them, and how often items that changed were drawn over it.
    int64_t drawn = 0, reused = 0, drawnOver = 0;
    // What each submission of the layer drew the frame before, and what the picture would have
    // been drawn from then.
    std::vector<uint64_t> lastKeys;
    uint64_t lastPictureKey = 0;
};

class ScreenDraw {
public:
    // A textured quad; `uv` is the texture rectangle drawn (normalised, y up). A null texture
    // draws the colour; a destroyed one draws nothing.
    static void Quad(const Rect& rect, const std::shared_ptr<Texture>& texture, const Rect& uv,
                     const Color& color, const ScreenDrawState& state = {},
                     std::shared_ptr<Material> material = nullptr);
    // Triangles (three indices each) of screen vertices, tinted by `color`.
    static void Triangles(std::span<const ScreenVertex> vertices, std::span<const uint32_t> indices,
                          const std::shared_ptr<Texture>& texture, const Color& color = Color::white(),
                          const ScreenDrawState& state = {}, std::shared_ptr<Material> material = nullptr);
    // A mesh placed by `model` in screen pixels.
    static void DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& model,
                         std::shared_ptr<Material> material, const Color& color = Color::white(),
                         const ScreenDrawState& state = {});
    // Laid-out text with its lower-left box corner at `origin` (glyph quads from the font atlas).
    static void Text(const TextLayout& layout, const Vector2& origin, const Color& color,
                     const ScreenDrawState& state = {}, std::shared_ptr<Material> material = nullptr);

    static size_t pendingCount();
    // The submissions made since `first` (a pendingCount taken before them) become one copy of
    // the kept picture's pixels over the target, and after it those that changed since the frame
    // before (in geometry, colours, textures or their pixels, materials or states) with the later
    // ones that touch their pixels, drawn as they come. While the rest come as they came when the
    // picture was drawn, on a target of the same size, the picture is not drawn again; once they
    // have come alike two frames in a row, they are drawn into it, on a transparent picture. For a
    // layer whose first draw covers the whole target with opaque pixels: the copy replaces every
    // pixel under it, as the layer's own draws would. A layer whose first draw changed, whose
    // changed draws use the stencil, or that draws meshes or has its own projection, is drawn as
    // it is, and nothing is kept. The layer is kept when the frame is drawn (KeepPictures), once
    // the textures it shows hold this frame's pictures.
    static void KeepPicture(size_t first, KeptScreenPicture& picture);
    // Keeps the layers asked for so far (the render module calls this once the cameras that
    // draw into textures have drawn; Flush does it for what is left).
    static void KeepPictures();
    // Whether the first submission to be drawn covers the whole current target with pixels that
    // do not depend on what lies under it.
    static bool FirstCoversTarget();
    // Draws every submission into the current target now (the render module calls this) and
    // forgets them.
    static void Flush();
    static void Clear();
};

}  // namespace engine
