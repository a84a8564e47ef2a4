/*
 * Judges what a player can see by drawing the present frame several times with different
 * components hidden and comparing the pictures pixel by pixel. DrawAll makes the four pictures,
 * Count turns them into a Sight, and the Look overloads choose which components belong to the
 * object and where its box lies. For a text, Look also walks the generated glyphs to find missing,
 * cut or overflowing characters. Seen and Legible turn those counts into test results that carry
 * the full report. The pictures are comparable only because the game is not stepped between them.
 */
#include "game_run/visibility.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_filter.h"
#include "engine/render/material.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/utf8.h"

namespace game_run {

namespace {

// Two pictures differ at a pixel when a colour channel differs by more than this (of 255): enough
// for a player to tell the two apart, more than the rasteriser's rounding.
constexpr int kChannelStep = 24;
// Glyph edges may reach this far past the text's rectangle (antialiasing, rounding to pixels).
constexpr float kGlyphMargin = 2.0f;

// A picture with zero width means that no frame could be captured; Count and OwnPixels test for it
// before they read pixels.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the bottom, as the frame is read back

    // Both pictures must have the same size and hold the pixel, as nothing is checked here. Alpha
    // is ignored, and the step itself does not count: a red of 100 against 124 is alike, against
    // 125 it differs.
    bool Differs(const Picture& other, int x, int y) const {
        // Four bytes a pixel, row after row: in a picture 100 wide, pixel (5, 2) starts at byte (2
        // * 100 + 5) * 4 = 820.
        const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(rgba[at + c]) - int(other.rgba[at + c])) > kChannelStep) return true;
        return false;
    }
};

using Hidden = engine::DrawFilter::Hidden;

// The frame drawn now, without stepping the game, leaving out what `hidden` names.
std::shared_ptr<engine::Texture2D> DrawFrame(Hidden hidden) {
    {
        // The filter lives only for this block, so it covers layout, submission and rendering and
        // is gone before the frame is read back and the next picture drawn.
        engine::DrawFilter::Scope scope(std::move(hidden));
        auto& ui = engine::ui::UiModule::Get();
        ui.LayoutAll();
        engine::ui::UiRenderer::Submit(ui);
        engine::RenderModule::Get().RenderFrame();
    }
    return engine::RenderModule::Get().CaptureFrame(engine::TextureFormat::RGBA32);
}

Picture Draw(Hidden hidden) {
    Picture picture;
    std::shared_ptr<engine::Texture2D> frame = DrawFrame(std::move(hidden));
    if (!frame) return picture;
    picture.width = frame->width();
    picture.height = frame->height();
    const auto raw = frame->GetRawTextureData();
    picture.rgba.assign(raw.begin(), raw.end());
    return picture;
}

// What stays in both the "alone" and the "nothing" pictures: a mask keeps what it cuts, so that
// what lies inside it is drawn there as in the real frame, and a graphic that shows a camera's
// picture (an amoeba in its vial) carries what that camera draws to the view. Where they draw
// themselves, the two pictures are alike and cancel out.
bool StaysForTheLook(const engine::Component& c) {
    // The test is on the game object, so a graphic that sits beside a Mask stays too, whatever it
    // draws itself.
    if (c.gameObject().GetComponent<engine::ui::Mask>()) return true;
    if (const auto* graphic = dynamic_cast<const engine::ui::Graphic*>(&c))
        return bool(std::dynamic_pointer_cast<engine::RenderTexture>(graphic->mainTexture()));
    // A material that writes the stencil shapes what other renderers show, so it stays like a
    // mask. One that only tests the stencil, with Keep as its pass operation, does not.
    if (const auto* renderer = dynamic_cast<const engine::Renderer*>(&c))
        for (const auto& material : renderer->sharedMaterials)
            if (material && material->stencil.enabled && material->stencil.pass != engine::StencilOp::Keep)
                return true;
    return false;
}

// The four pictures of a look, and the pixels of the object's own picture and of its change.
struct Pictures {
    Picture real, without, alone, nothing;
};

// `belongs` tells the object's components from the rest, and each picture hides a different set by
// it. A part that both belongs and stays for the look is drawn in `alone` and in `nothing`, so it
// adds no own pixels; an object made only of such parts ends with `own` at 0.
Pictures DrawAll(const std::function<bool(const engine::Component&)>& belongs) {
    Pictures p;
    p.real = Draw(nullptr);
    p.without = Draw([&](const engine::Component& c) { return belongs(c); });
    p.alone = Draw([&](const engine::Component& c) { return !belongs(c) && !StaysForTheLook(c); });
    p.nothing = Draw([&](const engine::Component& c) { return !StaysForTheLook(c); });
    return p;
}

// Rounds outwards so that partly covered pixels count: x from 10.4 to 19.2 becomes 10 to 20, ten
// pixels wide. A box wholly off the view collapses to zero width or height, and loops over it then
// do nothing.
engine::RectInt Clamped(const engine::Rect& r, int width, int height) {
    const int x0 = std::clamp(int(std::floor(r.xMin())), 0, width);
    const int y0 = std::clamp(int(std::floor(r.yMin())), 0, height);
    const int x1 = std::clamp(int(std::ceil(r.xMax())), 0, width);
    const int y1 = std::clamp(int(std::ceil(r.yMax())), 0, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The first point makes a box of no size at that point, and later points stretch it. An empty
// optional therefore means that no point was met, which a zero-sized box could not tell.
void Grow(std::optional<engine::Rect>& box, const engine::Vector2& p) {
    if (!box)
        box = engine::Rect(p.x, p.y, 0, 0);
    else
        box = engine::Rect::MinMax(std::min(box->xMin(), p.x), std::min(box->yMin(), p.y),
                                   std::max(box->xMax(), p.x), std::max(box->yMax(), p.y));
}

// The camera that shows a graphic of a world-space canvas (null for one over the screen).
engine::Camera* CanvasCamera(const engine::ui::Graphic& graphic) {
    // Null has more than one cause: no canvas, a canvas that is not in world space, or a
    // world-space one with neither its own camera nor a main camera. Callers that care must tell
    // these apart.
    engine::ui::Canvas* canvas = graphic.canvas();
    if (!canvas || canvas->rootCanvas().renderMode() != engine::ui::RenderMode::WorldSpace) return nullptr;
    engine::ui::Canvas& root = canvas->rootCanvas();
    return root.worldCamera.get() ? root.worldCamera.get() : engine::Camera::main();
}

// Where a UI graphic's rectangle lies on the view.
std::optional<engine::Rect> ScreenRect(const engine::ui::Graphic& graphic) {
    if (!graphic.canvas()) return std::nullopt;
    engine::Camera* camera = CanvasCamera(graphic);
    // A world-space canvas without a camera is shown nowhere, so it has no box; without this test
    // its world units would be taken for pixels below.
    if (!camera && graphic.canvas()->rootCanvas().renderMode() == engine::ui::RenderMode::WorldSpace)
        return std::nullopt;
    std::optional<engine::Rect> box;
    for (const engine::Vector3& corner : graphic.rectTransform().GetWorldCorners()) {
        // Corners of a canvas over the screen are used as view pixels as they stand; only those of
        // a world-space canvas are projected.
        const engine::Vector3 p = camera ? camera->WorldToScreenPoint(corner) : corner;
        Grow(box, {p.x, p.y});
    }
    return box;
}

// Where a renderer's world box lies on the view, as the main camera shows it.
std::optional<engine::Rect> ScreenRect(const engine::Renderer& renderer) {
    engine::Camera* camera = engine::Camera::main();
    // A main camera that draws into a texture does not put the renderer on the view, so there is
    // no box to give.
    if (!camera || camera->targetTexture) return std::nullopt;
    const engine::Bounds b = renderer.bounds();
    std::optional<engine::Rect> box;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of `corner` choose the minimum or maximum on each axis: corner 5, binary
        // 101, takes the greatest x, the least y and the greatest z. All eight are needed because
        // a turned camera can bring any of them to the edge of the projected box.
        const engine::Vector3 w(corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                                corner & 4 ? b.max().z : b.min().z);
        const engine::Vector3 p = camera->WorldToScreenPoint(w);
        Grow(box, {p.x, p.y});
    }
    return box;
}

// Every renderer and UI graphic that draws now, in the order the frame draws them: the main
// camera's renderers, then the canvases bottom-most first.
std::vector<const engine::Component*> DrawingOrder() {
    std::vector<const engine::Component*> order;
    if (engine::Camera* camera = engine::Camera::main())
        for (engine::Renderer* r : engine::RenderModule::Get().DrawingOrder(*camera)) order.push_back(r);
    auto& ui = engine::ui::UiModule::Get();
    for (engine::ui::Canvas* canvas : ui.SortedCanvases())
        for (const auto& item : ui.CollectDrawItems(*canvas))
            if (item.kind == engine::ui::UiModule::DrawItem::Kind::Graphic) order.push_back(item.graphic);
    return order;
}

std::optional<engine::Rect> ScreenRectOf(const engine::Component& c) {
    if (const auto* g = dynamic_cast<const engine::ui::Graphic*>(&c)) return ScreenRect(*g);
    if (const auto* r = dynamic_cast<const engine::Renderer*>(&c)) return ScreenRect(*r);
    return std::nullopt;
}

// Names what draws after the object's last part over the box of its pixels that are not seen.
std::vector<std::string> DrawnOver(const std::function<bool(const engine::Component&)>& belongs,
                                   const engine::Rect& unseen) {
    const std::vector<const engine::Component*> order = DrawingOrder();
    // The list's size stands for "no part of the object draws", as no index can equal it; in that
    // case nothing can be said to lie over the object.
    size_t last = order.size();
    for (size_t i = 0; i < order.size(); ++i)
        if (belongs(*order[i])) last = i;
    std::vector<std::string> names;
    if (last == order.size()) return names;
    // At most six names are gathered, to keep the failure message readable.
    for (size_t i = last + 1; i < order.size() && names.size() < 6; ++i) {
        const engine::Component& c = *order[i];
        if (belongs(c)) continue;
        // Boxes are compared here, not pixels, so a name is a hint: a graphic whose rectangle
        // overlaps is listed even where it is transparent.
        if (const std::optional<engine::Rect> r = ScreenRectOf(c); r && r->Overlaps(unseen))
            names.push_back(c.gameObject().name());
    }
    return names;
}

// Needs the pictures of one DrawAll call and the same `belongs`, which is used again to find what
// was drawn over the object. Without a box the bounds and their counts stay zero, while `own` and
// `seen` are still counted.
Sight Count(const Pictures& p, const std::function<bool(const engine::Component&)>& belongs,
            std::optional<engine::Rect> box) {
    Sight sight;
    const int w = p.real.width, h = p.real.height;
    // A failed capture, or pictures of different widths, gives a Sight of zeros, whose share is 0,
    // rather than reads at wrong offsets.
    if (w == 0 || p.without.width != w || p.alone.width != w || p.nothing.width != w) return sight;
    std::optional<engine::Rect> unseen;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixels outside the object's own picture are passed over, so `seen` never exceeds
            // `own` and the share stays between 0 and 1. With 200 own pixels of which 150 change
            // in the real frame, the share is 0.75.
            if (!p.alone.Differs(p.nothing, x, y)) continue;
            ++sight.own;
            if (p.real.Differs(p.without, x, y))
                ++sight.seen;
            else
                Grow(unseen, {float(x), float(y)});
        }
    if (box) {
        sight.bounds = Clamped(*box, w, h);
        for (int y = sight.bounds.y; y < sight.bounds.y + sight.bounds.height; ++y)
            for (int x = sight.bounds.x; x < sight.bounds.x + sight.bounds.width; ++x) {
                // Here the whole box counts, own pixel or not, so a change that the object causes
                // through a mask or a camera's picture shows up too.
                ++sight.inBounds;
                if (p.real.Differs(p.without, x, y)) ++sight.changedInBounds;
            }
    }
    if (unseen) {
        // Grow was fed the lower left corners of pixels, so the box lacks the last column and row:
        // unseen pixels 10 to 14 give a width of 4, and 5 after this.
        unseen->width += 1;
        unseen->height += 1;
        sight.over = DrawnOver(belongs, *unseen);
    }
    return sight;
}

std::string Percent(float share) {
    std::ostringstream out;
    // Three significant digits, not decimals: a share of 0.5 prints as "50 %" and two thirds as
    // "66.7 %".
    out.precision(3);
    out << share * 100.0f << " %";
    return out.str();
}

}  // namespace

std::string Sight::Report() const {
    std::ostringstream out;
    out << '"' << name << "\": " << seen << " of its " << own << " own pixels seen (" << Percent(share())
        << "); inside its box " << bounds.width << "x" << bounds.height << " at (" << bounds.x << ", "
        << bounds.y << "), " << changedInBounds << " of " << inBounds << " pixels change when it is hidden";
    if (!over.empty()) {
        out << "; drawn over it:";
        for (const std::string& n : over) out << " \"" << n << '"';
    }
    return out.str();
}

// Hides the base's Report rather than overriding it, as that one is not virtual: a TextSight held
// as a Sight reports only the pixel counts.
std::string TextSight::Report() const {
    std::ostringstream out;
    out << Sight::Report() << "; the text \"" << text << "\": " << laidOut << " of " << characters
        << " characters laid out, " << cut << " glyphs cut off, " << outside
        << " glyph pixels outside its rectangle";
    return out.str();
}

Sight Look(const engine::GameObject& object) {
    return Look(std::vector<const engine::GameObject*>{&object});
}

Sight Look(const std::vector<const engine::GameObject*>& objects) {
    // Null entries are skipped here, in the box and in the name, so a list with nothing but nulls
    // yields no own pixels and no box.
    const auto belongs = [&objects](const engine::Component& c) {
        for (const engine::GameObject* object : objects)
            if (object && c.gameObject().transform().IsChildOf(object->transform())) return true;
        return false;
    };
    std::optional<engine::Rect> box;
    for (const engine::GameObject* object : objects) {
        if (!object) continue;
        for (const engine::Renderer* r : object->GetComponentsInChildren<engine::Renderer>())
            if (r->isActiveAndEnabled())
                if (const auto rect = ScreenRect(*r)) {
                    // Two opposite corners are enough to join one upright rectangle to the box,
                    // which ends as the union over the enabled renderers and graphics of all the
                    // objects.
                    Grow(box, rect->position());
                    Grow(box, {rect->xMax(), rect->yMax()});
                }
        for (const engine::ui::Graphic* g : object->GetComponentsInChildren<engine::ui::Graphic>())
            if (g->isActiveAndEnabled())
                if (const auto rect = ScreenRect(*g)) {
                    Grow(box, rect->position());
                    Grow(box, {rect->xMax(), rect->yMax()});
                }
    }
    Sight sight = Count(DrawAll(belongs), belongs, box);
    for (const engine::GameObject* object : objects)
        if (object) sight.name += (sight.name.empty() ? "" : " + ") + object->name();
    return sight;
}

// Draws just the two pictures that define the object's own pixels, so what covers the object in
// the real frame plays no part. The result is empty when a capture fails or the object draws
// nothing, and runs row by row from the bottom.
std::vector<engine::Vector2> OwnPixels(const engine::GameObject& object) {
    const engine::Transform& root = object.transform();
    const Picture alone = Draw([&root](const engine::Component& c) {
        return !c.gameObject().transform().IsChildOf(root) && !StaysForTheLook(c);
    });
    const Picture nothing = Draw([](const engine::Component& c) { return !StaysForTheLook(c); });
    std::vector<engine::Vector2> pixels;
    if (alone.width == 0 || nothing.width != alone.width) return pixels;
    // Half a pixel is added to reach the centre: pixel (3, 7) is returned as (3.5, 7.5).
    for (int y = 0; y < alone.height; ++y)
        for (int x = 0; x < alone.width; ++x)
            if (alone.Differs(nothing, x, y)) pixels.emplace_back(float(x) + 0.5f, float(y) + 0.5f);
    return pixels;
}

std::shared_ptr<engine::Texture2D> DrawnWithout(const engine::GameObject& object) {
    const engine::Transform& root = object.transform();
    return DrawFrame(
        [&root](const engine::Component& c) { return c.gameObject().transform().IsChildOf(root); });
}

TextSight Look(const engine::ui::Text& text) {
    // Compares addresses, so other components on the same object, such as a background graphic, do
    // not belong to the text.
    const auto belongs = [&text](const engine::Component& c) { return &c == &text; };
    const Pictures pictures = DrawAll(belongs);
    const std::optional<engine::Rect> rect = ScreenRect(text);
    TextSight sight;
    // Assigns only the base part, leaving the counts that TextSight adds to be filled in below.
    static_cast<Sight&>(sight) = Count(pictures, belongs, rect);
    sight.name = text.gameObject().name();
    sight.text = text.text();

    // Glyph pixels outside the rectangle.
    if (rect) {
        const engine::Rect inside =
            engine::Rect::MinMax(rect->xMin() - kGlyphMargin, rect->yMin() - kGlyphMargin,
                                 rect->xMax() + kGlyphMargin, rect->yMax() + kGlyphMargin);
        // Taken from the own picture rather than the real frame, so overflow is found even where
        // something covers it. Pixel centres are tested against the rectangle widened by the
        // margin.
        for (int y = 0; y < pictures.alone.height; ++y)
            for (int x = 0; x < pictures.alone.width; ++x)
                if (!inside.Contains({float(x) + 0.5f, float(y) + 0.5f}) &&
                    pictures.alone.Differs(pictures.nothing, x, y))
                    ++sight.outside;
    }

    // Every character other than blanks laid out, and no glyph beyond a clip or the view.
    const std::u32string codepoints = engine::ui::Utf8::Decode(text.text());
    // Counted in code points, not UTF-8 bytes, because glyphs refer to characters by such an
    // index: an accented letter stored as two bytes counts once. "ab c" gives 3.
    for (char32_t c : codepoints)
        if (c != U' ' && c != U'\n' && c != U'\t' && c != U'\r') ++sight.characters;
    // Stays empty when the text's draw item is not clipped or the text is not drawn at all; its
    // glyphs are then tested against the view alone.
    std::optional<engine::Rect> clip;
    auto& ui = engine::ui::UiModule::Get();
    for (engine::ui::Canvas* sorting : ui.SortedCanvases())
        for (const auto& item : ui.CollectDrawItems(*sorting))
            if (item.graphic == &text && item.clipped) clip = item.clip;
    const engine::Rect local = text.rectTransform().rect();
    const engine::Matrix4x4& toWorld = text.transform().localToWorldMatrix();
    // A world-space canvas stands in the world: its glyphs are where its camera shows them.
    engine::Camera* camera = CanvasCamera(text);
    const float viewWidth = float(engine::RenderDevice::width()),
                viewHeight = float(engine::RenderDevice::height());
    // Keeps a character with several glyphs from being counted twice, which would let `laidOut`
    // reach `characters` while another character is missing. Only its first glyph is tested for
    // cuts.
    std::vector<bool> counted(codepoints.size(), false);
    for (const engine::ui::TextGlyph& glyph : text.cachedTextGenerator().glyphs()) {
        if (glyph.characterIndex < 0 || size_t(glyph.characterIndex) >= codepoints.size()) continue;
        const char32_t c = codepoints[size_t(glyph.characterIndex)];
        if (c == U' ' || c == U'\n' || c == U'\t' || c == U'\r' || counted[size_t(glyph.characterIndex)])
            continue;
        counted[size_t(glyph.characterIndex)] = true;
        ++sight.laidOut;
        std::optional<engine::Rect> onView;
        for (const engine::Vector2& corner :
             {glyph.rect.position(), engine::Vector2(glyph.rect.xMax(), glyph.rect.yMax())}) {
            // Glyph rectangles are measured from the lower left of the text's rectangle, so its
            // local origin is added before the step to the world.
            const engine::Vector4 p = toWorld * engine::Vector4(local.x + corner.x, local.y + corner.y, 0, 1);
            const engine::Vector3 q =
                camera ? camera->WorldToScreenPoint({p.x, p.y, p.z}) : engine::Vector3(p);
            Grow(onView, {q.x, q.y});
        }
        const engine::Rect g = *onView;
        // A glyph may pass the view's edge by the margin: one that starts at x = -1.5 is still in
        // view, one at -3 is cut.
        const bool inView = g.xMin() >= -kGlyphMargin && g.yMin() >= -kGlyphMargin &&
                            g.xMax() <= viewWidth + kGlyphMargin && g.yMax() <= viewHeight + kGlyphMargin;
        const bool inClip =
            !clip || (g.xMin() >= clip->xMin() - kGlyphMargin && g.yMin() >= clip->yMin() - kGlyphMargin &&
                      g.xMax() <= clip->xMax() + kGlyphMargin && g.yMax() <= clip->yMax() + kGlyphMargin);
        // A glyph beyond both the view and the clip counts once. It stays in `laidOut` too, so the
        // two counts tell a character that was never laid out from one that was laid out but cut.
        if (!inView || !inClip) ++sight.cut;
    }
    return sight;
}

::testing::AssertionResult Seen(const engine::GameObject& object, float share, int minPixels) {
    return Seen(std::vector<const engine::GameObject*>{&object}, share, minPixels);
}

::testing::AssertionResult Seen(const std::vector<const engine::GameObject*>& objects, float share,
                                int minPixels) {
    const Sight sight = Look(objects);
    // The two limits catch different faults: 10 own pixels, all seen, fail the default minimum of
    // 16, while 200 own pixels with 90 seen fail the default share of 0.5.
    if (sight.own >= minPixels && sight.share() >= share)
        return ::testing::AssertionSuccess() << sight.Report();
    return ::testing::AssertionFailure() << "not seen (at least " << Percent(share) << " of at least "
                                         << minPixels << " own pixels asked): " << sight.Report();
}

::testing::AssertionResult Legible(const engine::ui::Text& text, float share) {
    const TextSight sight = Look(text);
    // Something must be drawn at all: with `own` at 0 the share is 0, which a caller's `share` of
    // 0 would otherwise let pass. An empty or blank text thus fails, though its character counts
    // agree.
    const bool seen = sight.own > 0 && sight.share() >= share;
    // The share alone is not enough, since a text that lost its last word in layout may have all
    // its remaining pixels seen; the character counts catch that.
    if (seen && sight.outside == 0 && sight.laidOut == sight.characters && sight.cut == 0)
        return ::testing::AssertionSuccess() << sight.Report();
    return ::testing::AssertionFailure() << "not legible (at least " << Percent(share)
                                         << " of its glyph pixels seen asked): " << sight.Report();
}

}  // namespace game_run
