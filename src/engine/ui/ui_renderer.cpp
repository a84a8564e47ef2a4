#include "engine/ui/ui_renderer.h"

#include <limits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/draw_filter.h"
#include "engine/render/material.h"
#include "engine/render/screen_draw.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/ui_overlay.h"

namespace engine::ui {

namespace {

Color Times(const Color& a, const Color& b, float alpha) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}

void DrawMesh(const UiMesh& mesh, const Matrix4x4& m, const Color& tint, float alpha, bool world,
              const std::shared_ptr<Texture>& texture, const ScreenDrawState& state,
              const std::shared_ptr<Material>& material) {
    if (mesh.indices.empty()) return;
    std::vector<ScreenVertex> vertices;
    vertices.reserve(mesh.vertices.size());
    for (const UiVertex& v : mesh.vertices) {
        Vector4 p = m * Vector4(v.position, 0.0f, 1.0f);
        ScreenVertex sv;
        sv.position = world ? Vector3(p) : Vector3(p.x, p.y, 0.0f);
        sv.color = Times(v.color, tint, alpha).ToColor32();
        sv.uv = v.uv;
        vertices.push_back(sv);
    }
    ScreenDraw::Triangles(vertices, mesh.indices, texture, Color::white(), state, material);
}

void DrawCaret(const Text& text, const Matrix4x4& m, float alpha, bool world, const ScreenDrawState& state) {
    auto* field = text.GetComponentInParent<InputField>();
    if (!field || field->textComponent.get() != &text || !field->caretVisible()) return;
    const auto& gen = text.cachedTextGenerator();
    Rect r = text.rectTransform().rect();
    Vector2 at = gen.CaretPosition(field->caretPosition());
    FontMetrics* f = text.fontMetrics();
    int size = gen.fontSizeUsedForBestFit();
    float ascent = f ? f->Ascent(size) : float(size);
    float height = f ? f->LineHeight(size) : float(size);
    UiMesh caret;
    caret.AddQuad(Rect(r.x + at.x, r.y + at.y + ascent - height, float(field->caretWidth), height),
                  Rect(0, 0, 1, 1), field->caretColor);
    DrawMesh(caret, m, Color::white(), alpha, world, nullptr, state, nullptr);
}

// Whether a mesh drawn over the screen lies wholly outside a clip rectangle (with a pixel to
// spare for the rounding of the clip to whole pixels): nothing of it would show.
bool OutsideClip(const UiMesh& mesh, const Matrix4x4& m, const Rect& clip) {
    if (mesh.vertices.empty()) return false;
    Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const UiVertex& v : mesh.vertices) {
        const Vector4 p = m * Vector4(v.position, 0.0f, 1.0f);
        lo = glm::min(lo, Vector2(p));
        hi = glm::max(hi, Vector2(p));
    }
    constexpr float spare = 1.0f;
    return hi.x < clip.xMin() - spare || lo.x > clip.xMax() + spare || hi.y < clip.yMin() - spare ||
           lo.y > clip.yMax() + spare;
}

// Masks write the stencil only where their sprite is drawn, so transparent pixels are cut.
const std::shared_ptr<Material>& MaskMaterial() {
    static std::shared_ptr<Material> material = [] {
        auto m = Material::Create("Unlit/Texture");
        m->name = "UI mask";
        m->SetFloat("_Cutoff", 0.01f);
        return m;
    }();
    return material;
}

// Marks each mask that holds no graphic at all (only switched-off or empty children): its
// stencil would cut nothing, so its two passes are left out, and a mask that shows its graphic
// draws it as a plain graphic.
std::vector<bool> EmptyMasks(const std::vector<UiModule::DrawItem>& items) {
    std::vector<bool> empty(items.size(), false);
    for (size_t i = 0; i + 1 < items.size(); ++i)
        if (items[i].kind == UiModule::DrawItem::Kind::MaskBegin &&
            items[i + 1].kind == UiModule::DrawItem::Kind::MaskEnd &&
            items[i + 1].graphic == items[i].graphic)
            empty[i] = empty[i + 1] = true;
    return empty;
}

}  // namespace

void UiRenderer::Submit(UiModule& module) {
    const std::vector<Canvas*> canvases = module.SortedCanvases();
    std::vector<std::vector<UiModule::DrawItem>> drawItems;
    drawItems.reserve(canvases.size());
    for (Canvas* canvas : canvases) drawItems.push_back(module.CollectDrawItems(*canvas));
    // Laying a text out can render new glyphs into its font's atlas and grow it, which moves the
    // glyphs of every text laid out before it. So all texts are laid out before any is drawn; a
    // text whose glyphs an atlas moved meanwhile is laid out again when it is drawn.
    for (const auto& items : drawItems)
        for (const UiModule::DrawItem& item : items)
            if (item.kind == UiModule::DrawItem::Kind::Graphic)
                if (const auto* text = engine::detail::ComponentCast<Text>(item.graphic))
                    text->cachedTextGenerator();
    UiMesh mesh;
    for (size_t c = 0; c < canvases.size(); ++c) {
        Canvas* canvas = canvases[c];
        Canvas& root = canvas->rootCanvas();
        bool world = root.renderMode() == RenderMode::WorldSpace;
        ScreenDrawState base;
        base.sortKey = kCanvasSortKey;
        if (world) {
            Camera* cam = root.worldCamera.get();
            if (!cam) cam = Camera::main();
            if (!cam) continue;
            base.viewProjection = cam->viewProjection();
        }
        const size_t firstOfCanvas = ScreenDraw::pendingCount();
        const std::vector<bool> emptyMasks = EmptyMasks(drawItems[c]);
        for (size_t k = 0; k < drawItems[c].size(); ++k) {
            UiModule::DrawItem item = drawItems[c][k];
            if (emptyMasks[k]) {
                const auto* mask = item.graphic->gameObject().GetComponent<Mask>();
                if (item.kind == UiModule::DrawItem::Kind::MaskEnd || (mask && !mask->showMaskGraphic))
                    continue;
                item.kind = UiModule::DrawItem::Kind::Graphic;
            }
            Graphic& g = *item.graphic;
            if (DrawFilter::Hides(g)) continue;
            ScreenDrawState state = base;
            if (item.clipped) state.clip = item.clip;
            StencilState stencil;
            stencil.enabled = true;
            if (item.kind == UiModule::DrawItem::Kind::Graphic) {
                if (item.stencilLevel > 0) {
                    stencil.reference = item.stencilLevel;
                    stencil.comparison = CompareFunction::Equal;
                    state.stencil = stencil;
                }
            } else if (item.kind == UiModule::DrawItem::Kind::MaskBegin) {
                // The mask adds one to the stencil where it draws, inside the masks around it.
                stencil.reference = item.stencilLevel;
                stencil.comparison = item.stencilLevel > 0 ? CompareFunction::Equal : CompareFunction::Always;
                stencil.pass = StencilOp::IncrementSaturate;
                state.stencil = stencil;
                auto* mask = g.gameObject().GetComponent<Mask>();
                if (mask && !mask->showMaskGraphic) state.colorWrite = false;
            } else {
                stencil.reference = item.stencilLevel + 1;
                stencil.comparison = CompareFunction::Equal;
                stencil.pass = StencilOp::DecrementSaturate;
                state.stencil = stencil;
                state.colorWrite = false;
            }
            Color tint = g.tint();
            if (item.kind == UiModule::DrawItem::Kind::Graphic && tint.a * item.alpha * g.color().a <= 0.0f)
                continue;
            mesh.Clear();
            g.PopulateMesh(mesh);
            const Matrix4x4& m = g.transform().localToWorldMatrix();
            // Rows scrolled out of their list's window are not drawn at all. A mask and its end
            // are skipped together, as the clip would have kept both from the stencil anyway.
            if (!world && state.clip && OutsideClip(mesh, m, *state.clip)) continue;
            bool maskPass = item.kind != UiModule::DrawItem::Kind::Graphic;
            DrawMesh(mesh, m, tint, item.alpha, world, g.mainTexture(), state,
                     maskPass && !g.material ? MaskMaterial() : g.material);
            if (item.kind == UiModule::DrawItem::Kind::Graphic)
                if (auto* text = engine::detail::ComponentCast<Text>(&g))
                    DrawCaret(*text, m, item.alpha, world, state);
        }
        if (canvas == &root && canvas->keepUnchangedPicture &&
            root.renderMode() == RenderMode::ScreenSpaceOverlay)
            ScreenDraw::KeepPicture(firstOfCanvas, canvas->keptPicture());
    }
    UiOverlay::Flush();
}

}  // namespace engine::ui
