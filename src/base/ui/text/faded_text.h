#pragma once
// A text element that fades out by itself after each new text and hides its object when it is
// nearly transparent; a different new text shows it again at its first colour.

#include <optional>
#include <string_view>

#include "engine/ui/text.h"

class FadedText : public engine::ui::Text {
public:
    static constexpr float fadeRate = 3.0f;

    std::optional<engine::Color> initialColor;

    const std::string& text() const { return engine::ui::Text::text(); }
    void setText(std::string_view value);
    const engine::Color& color() const { return engine::ui::Text::color(); }
    void setColor(const engine::Color& c);

    void Awake() override;
    void Update() override;

private:
    void RecordInitialColor() {
        if (!initialColor) initialColor = engine::ui::Text::color();
    }
};
