#pragma once
// Fixes a text's font size for its height (the size at which the prepared characters fit one
// line) and renders the glyphs it will need into the font's texture ahead of time.

#include <string>
#include <string_view>

#include "base/ui/text/glyph_sets.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

class TextGlyphPreloader : public engine::Component {
public:
    static constexpr std::string_view defaultGlyphs = standardGlyphs;

    std::string loadGlyphs;
    bool wasResizedForBestFit = false;
    float previousPreloadRectHeight = -1.0f;
    bool preloadNextFrame = false;
    bool _delayPreload = false;

    bool delayPreload() const { return _delayPreload; }
    void setDelayPreload(bool value) {
        _delayPreload = value;
        if (!value) preloadNextFrame = true;
    }

    engine::ui::Text* text();
    void Preload();

    void Start() override { Preload(); }
    void Update() override {
        if (preloadNextFrame && !_delayPreload) Preload();
    }
    void OnRectTransformDimensionsChange() override { preloadNextFrame = true; }

private:
    engine::Ref<engine::ui::Text> text_;
};
