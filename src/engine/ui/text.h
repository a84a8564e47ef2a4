#pragma once
// UTF-8 text drawn in its rectangle with a font, size and style, nine-way alignment, line
// spacing, wrapping or overflow, truncation, and best fit. The layout is redone only when
// something it depends on changes; the chosen best-fit size and the preferred sizes can be read.

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "engine/render/font.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/text_generator.h"

namespace engine::ui {

class Text : public Graphic, public ILayoutElement, public ILayoutSettings {
public:
    Text();
    Text(const Text&) = default;

    const std::string& text() const { return text_; }
    void setText(std::string_view text);

    const std::shared_ptr<Font>& font() const {
        EnsureFont();
        return font_;
    }
    void setFont(std::shared_ptr<Font> font);
    // Measures with these metrics instead of the font's (tests, or a custom font source).
    void setFontMetrics(std::shared_ptr<FontMetrics> metrics);
    FontMetrics* fontMetrics() const;

    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
    // The layout for the current rectangle (redone when stale).
    const TextGenerator& cachedTextGenerator() const;
    int fontSizeUsedForBestFit() const { return cachedTextGenerator().fontSizeUsedForBestFit(); }
    // Preferred sizes for a box of the given extents.
    float GetPreferredWidth(Vector2 extents) const;
    float GetPreferredHeight(Vector2 extents) const;

    float preferredWidth() const override;
    float preferredHeight() const override;
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}

    void PopulateMesh(UiMesh& mesh) const override;
    std::shared_ptr<Texture> mainTexture() const override;
    bool LayoutSettingsChanged() override;

private:
    struct CacheKey {
        std::string text;
        int fontSize = 0, minSize = 0, maxSize = 0, atlasVersion = -1;
        FontStyle style = FontStyle::Normal;
        float lineSpacing = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode h = HorizontalWrapMode::Wrap;
        VerticalWrapMode v = VerticalWrapMode::Truncate;
        bool bestFit = false;
        Vector2 extents{-1.0f};
        const FontMetrics* font = nullptr;
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey KeyFor(Vector2 extents) const;
    void EnsureFont() const;

    std::string text_;
    mutable std::shared_ptr<Font> font_;
    mutable std::shared_ptr<FontMetrics> metrics_;
    mutable TextGenerator generator_;
    mutable CacheKey generatorKey_;
    using Settings =
        std::tuple<int, FontStyle, float, TextAnchor, HorizontalWrapMode, VerticalWrapMode, bool, int, int>;
    Settings Current() const {
        return {fontSize,           fontStyle,        lineSpacing,          alignment,
                horizontalOverflow, verticalOverflow, resizeTextForBestFit, resizeTextMinSize,
                resizeTextMaxSize};
    }
    std::optional<Settings> laidOut_;  // the settings at the last look
};

}  // namespace engine::ui
