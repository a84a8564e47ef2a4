/*
 * Holds a string with its style, keeps a laid-out copy of it and turns that copy into quads.
 * PopulateMesh asks cachedTextGenerator for the glyphs, which runs the generator again only when
 * the key built by KeyFor differs from the stored one. The font, metrics, generator and key are
 * mutable because const getters fill them on demand. Text and font setters mark the layout for
 * rebuild; the public style fields are compared in LayoutSettingsChanged instead.
 */
#include "engine/ui/text.h"

#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/render_font_metrics.h"

namespace engine::ui {

Text::Text() {
    setColor(Color(0.196f, 0.196f, 0.196f, 1.0f));
}

void Text::setText(std::string_view text) {
    if (text == text_) return;
    text_ = std::string(text);
    LayoutRebuilder::MarkLayoutForRebuild(gameObject());
}

void Text::setFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    // A null font clears the metrics too, which makes the next EnsureFont fall back to the default
    // font.
    metrics_ = font_ ? std::make_shared<RenderFontMetrics>(font_) : nullptr;
    LayoutRebuilder::MarkLayoutForRebuild(gameObject());
}

void Text::setFontMetrics(std::shared_ptr<FontMetrics> metrics) {
    metrics_ = std::move(metrics);
    LayoutRebuilder::MarkLayoutForRebuild(gameObject());
}

// Each call stores what it saw, so a change is reported once; the first call returns true because
// nothing is stored yet.
bool Text::LayoutSettingsChanged() {
    Settings now = Current();
    if (laidOut_ && *laidOut_ == now) return false;
    laidOut_ = now;
    return true;
}

void Text::EnsureFont() const {
    // Like a new text in an editor, one without a font gets the default font.
    if (metrics_) return;
    font_ = Font::Default();
    if (font_) metrics_ = std::make_shared<RenderFontMetrics>(font_);
}

FontMetrics* Text::fontMetrics() const {
    EnsureFont();
    return metrics_.get();
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
    TextGenerationSettings s;
    // A raw pointer: the settings are valid only while this text keeps the same metrics_.
    s.font = fontMetrics();
    s.fontSize = fontSize;
    s.fontStyle = fontStyle;
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.resizeTextForBestFit = resizeTextForBestFit;
    s.resizeTextMinSize = resizeTextMinSize;
    s.resizeTextMaxSize = resizeTextMaxSize;
    s.generationExtents = extents;
    return s;
}

Text::CacheKey Text::KeyFor(Vector2 extents) const {
    CacheKey k;
    k.text = text_;
    k.fontSize = fontSize;
    k.minSize = resizeTextMinSize;
    k.maxSize = resizeTextMaxSize;
    // Part of the key because an atlas changed by another text leaves the stored glyph coordinates
    // out of date.
    k.atlasVersion = metrics_ ? metrics_->atlasVersion() : -1;
    k.style = fontStyle;
    k.lineSpacing = lineSpacing;
    k.alignment = alignment;
    k.h = horizontalOverflow;
    k.v = verticalOverflow;
    k.bestFit = resizeTextForBestFit;
    k.extents = extents;
    k.font = metrics_.get();
    return k;
}

const TextGenerator& Text::cachedTextGenerator() const {
    EnsureFont();
    Vector2 extents = rectTransform().rect().size();
    CacheKey key = KeyFor(extents);
    if (!(key == generatorKey_)) {
        generator_.Populate(text_, GetGenerationSettings(extents));
        // Laying out may have rendered new glyphs and grown the atlas.
        key.atlasVersion = metrics_ ? metrics_->atlasVersion() : -1;
        // The key is stored with the version read after the layout. If Populate takes the atlas
        // from 3 to 4, a key still holding 3 would never match and every call would lay out again.
        generatorKey_ = key;
    }
    return generator_;
}

float Text::GetPreferredWidth(Vector2 extents) const {
    return TextGenerator::GetPreferredWidth(text_, GetGenerationSettings(extents));
}

float Text::GetPreferredHeight(Vector2 extents) const {
    return TextGenerator::GetPreferredHeight(text_, GetGenerationSettings(extents));
}

// The extents do not matter here, as the width is measured without wrapping.
float Text::preferredWidth() const {
    return GetPreferredWidth(Vector2(0.0f));
}

// Wraps to the current width, so the rectangle's width must be settled before this is read.
float Text::preferredHeight() const {
    return GetPreferredHeight(Vector2(rectTransform().rect().width, 0.0f));
}

// Reads font_ as it stands and does not pick the default, so it gives null until a font is set or
// EnsureFont has found one.
std::shared_ptr<Texture> Text::mainTexture() const {
    return font_ ? font_->atlas() : nullptr;
}

void Text::PopulateMesh(UiMesh& mesh) const {
    const auto& gen = cachedTextGenerator();
    Rect r = rectTransform().rect();
    for (auto& g : gen.glyphs()) {
        // Glyphs are placed from the box's lower-left corner, so the rectangle's own origin is
        // added: with r.x at -50, a glyph at 10 lands at -40.
        Rect q(r.x + g.rect.x, r.y + g.rect.y, g.rect.width, g.rect.height);
        Rect uv = Rect::MinMax(g.uvBottomLeft.x, g.uvBottomLeft.y, g.uvTopRight.x, g.uvTopRight.y);
        mesh.AddQuad(q, uv, color());
    }
}

}  // namespace engine::ui
