/*
 * Each setText or setColor writes through to the base text, and Update then lowers the alpha a
 * little every frame until the object is switched off. The first colour is recorded before
 * anything can change it, so a later change of text can bring the element back at full strength.
 */
#include "base/ui/text/faded_text.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

void FadedText::Awake() {
    engine::ui::Text::Awake();
    RecordInitialColor();
}

// Compares before handing the value on, because afterwards the two would always be equal. Setting
// the same text again therefore leaves the faded colour as it is, and the fade goes on from there.
// An empty value does not reactivate the object.
void FadedText::setText(std::string_view value) {
    RecordInitialColor();
    bool differs = value != engine::ui::Text::text();
    engine::ui::Text::setText(value);
    if (differs) engine::ui::Text::setColor(*initialColor);
    if (!value.empty()) gameObject().SetActive(true);
}

// Records the old colour first, so a colour set here changes what is shown now but not what the
// next different text starts from.
void FadedText::setColor(const engine::Color& c) {
    RecordInitialColor();
    engine::ui::Text::setColor(c);
}

void FadedText::Update() {
    RecordInitialColor();
    engine::Color c = engine::ui::Text::color();
    // Each frame takes away a share of the remaining alpha. At 1/60 s the share is 3/60 = 0.05, so
    // 1.0 becomes 0.95, then 0.9025. The cap of 1 keeps a frame longer than 1/3 s from pushing the
    // alpha below zero.
    float alpha = c.a + (0.0f - c.a) * std::min(1.0f, engine::Time::deltaTime() * fadeRate);
    // A shrinking share never reaches zero by itself, so this threshold ends the fade, after about
    // 135 frames at 1/60 s from full alpha.
    if (alpha < 0.001f) {
        gameObject().SetActive(false);
        alpha = 0.0f;
    }
    c.a = alpha;
    engine::ui::Text::setColor(c);
}
