#pragma once
// A text element that cuts its text, a whole letter at a time, and appends "..." until it fits
// its width.

#include <string>
#include <string_view>

#include "engine/ui/text.h"

class EllipsesText : public engine::ui::Text {
public:
    std::string fullText;
    std::string ellipses = "...";
    bool awoken = false;

    // Shows the value at once, keeps it as the full text and fits it.
    void setText(std::string_view value);
    const std::string& text() const { return engine::ui::Text::text(); }

    void UpdateText();
    bool FitsWidth(const std::string& str);

    void Awake() override;
    void Start() override;
    void OnEnable() override { UpdateText(); }
    void OnRectTransformDimensionsChange() override { UpdateText(); }
};
