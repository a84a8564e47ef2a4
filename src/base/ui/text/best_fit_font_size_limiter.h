#pragma once
// Sets a text's best-fit minimum and maximum sizes from fractions of the screen height, once,
// when it is created.

#include <string_view>

#include "base/ui/text/glyph_sets.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

class BestFitFontSizeLimiter : public engine::Component {
public:
    static constexpr std::string_view glyphsForHeight = standardGlyphs;

    float minFontHeightFrac = 0.0f;  // 0 or below: no bound
    float maxFontHeightFrac = 0.0f;
    engine::Ref<engine::ui::Text> text;

    int GetFontSizeForHeight(float height);

    void Awake() override;
};
