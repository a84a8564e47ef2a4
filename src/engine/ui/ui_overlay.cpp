/*
 * Queues text and boxes in one shared list and turns them into screen draws on Flush, all under
 * the overlay sort key. Requests last for a single Flush or Clear, so a caller repeats them every
 * frame it wants them shown. Access to the list takes no lock, so calls belong on one thread.
 */
#include "engine/ui/ui_overlay.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/screen_draw.h"
#include "engine/ui/render_font_metrics.h"
#include "engine/ui/text_generator.h"
#include "engine/ui/ui_renderer.h"

namespace engine::ui {

namespace {
// The text flag tells which fields count: position, content and size for text, rect for a box.
struct Item {
    bool text = false;
    Vector2 position{0.0f};
    std::string content;
    Color color;
    int size = 16;
    Rect rect;
};
std::vector<Item>& Items() {
    static std::vector<Item> items;
    return items;
}
}  // namespace

void UiOverlay::Text(Vector2 position, std::string_view text, const Color& color, int size) {
    Items().push_back({true, position, std::string(text), color, size, {}});
}

void UiOverlay::Box(const Rect& rect, const Color& color) {
    Items().push_back({false, {}, {}, color, 0, rect});
}

void UiOverlay::Clear() {
    Items().clear();
}

void UiOverlay::Flush() {
    auto items = std::move(Items());
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    Items().clear();
    if (items.empty()) return;
    static std::shared_ptr<Font> font = Font::Default();
    static RenderFontMetrics metrics(font);
    ScreenDrawState state;
    state.sortKey = UiRenderer::kOverlaySortKey;
    for (auto& item : items) {
        if (!item.text) {
            ScreenDraw::Quad(item.rect, nullptr, Rect(0, 0, 1, 1), item.color, state);
            continue;
        }
        // Without a font the texts are dropped but boxes still draw.
        if (!font) continue;
        TextGenerationSettings s;
        s.font = &metrics;
        s.fontSize = item.size;
        s.horizontalOverflow = HorizontalWrapMode::Overflow;
        s.verticalOverflow = VerticalWrapMode::Overflow;
        // Measured first, so that the generation area fits the text exactly.
        float w = TextGenerator::GetPreferredWidth(item.content, s);
        float h = TextGenerator::GetPreferredHeight(item.content, s);
        s.generationExtents = Vector2(w, h);
        TextGenerator gen;
        gen.Populate(item.content, s);
        TextLayout layout;
        layout.font = font;
        for (auto& g : gen.glyphs()) {
            GlyphQuad q;
            q.rect = g.rect;
            q.uvBottomLeft = g.uvBottomLeft;
            q.uvTopRight = g.uvTopRight;
            q.characterIndex = g.characterIndex;
            layout.glyphs.push_back(q);
        }
        // Callers give the top-left corner with y up, so the origin moves down by the height: y
        // 700 with a height of 20 becomes 680.
        ScreenDraw::Text(layout, item.position - Vector2(0.0f, h), item.color, state);
    }
}

}  // namespace engine::ui
