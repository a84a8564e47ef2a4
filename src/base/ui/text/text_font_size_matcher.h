#pragma once
// Gives its text the font size that another text shows (its best-fit size, scaled), retrying
// every frame until both have been laid out.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

class TextFontSizeMatcher : public engine::Component {
public:
    engine::Ref<engine::ui::Text> matchText;
    float fontSizeMultiplier = 1.0f;
    bool requiresRecalculate = false;

    engine::ui::Text* text();
    void RecalculateFontSize();

    void Awake() override { RecalculateFontSize(); }
    void Start() override { RecalculateFontSize(); }
    void OnEnable() override { RecalculateFontSize(); }
    void OnRectTransformDimensionsChange() override { RecalculateFontSize(); }
    void Update() override {
        if (requiresRecalculate) RecalculateFontSize();
    }
    void LateUpdate() override {
        if (requiresRecalculate) RecalculateFontSize();
    }

private:
    engine::Ref<engine::ui::Text> text_;
};
