#pragma once
// The ten state keys in their fixed order and what the genetic draw of each needs to know: its
// polarity, the range its set point is drawn from, how far it may pass 0 and 1, and its least
// sensitivities. Every loop over all states follows this order.

#include <array>
#include <optional>
#include <string_view>

struct AmoebaStateRow {
    std::string_view key;
    bool isPositiveState = true;
    float startingRangeA = 0;
    float startingRangeB = 0;
    float maxOvershoot = 0;
    float maxUndershoot = 0;
    float minPositiveSensitivity = 0.6f;
    float minNegativeSensitivity = 0.6f;

    // Uniform in the starting range.
    float RandomStartingValue() const;
    // Uniform in clamp01(increaseFactor) * max * 0.5 .. max.
    float RandomOvershoot(float increaseFactor) const;
    float RandomUndershoot(float increaseFactor) const;
};

struct AmoebaStateTable {
    static constexpr float maxOvershootForPositive = 0.1f;
    static constexpr float maxUndershootForNegative = 0.1f;
    static constexpr float maxHungerUndershoot = 0.25f;
    static constexpr float defaultMinPositiveSensitivity = 0.6f;
    static constexpr float defaultMinNegativeSensitivity = 0.6f;

    static constexpr std::array<AmoebaStateRow, 10> rows = {{
        {"moo", true, 1, 1, maxOvershootForPositive, 0, 0.6f, 0.6f},
        {"hun", false, 0, 0, 0, maxHungerUndershoot, 0.6f, 0.6f},
        {"str", false, 0, 0, 0, maxUndershootForNegative, 0.6f, 0.6f},
        {"bor", false, 0, 0, 0, maxUndershootForNegative, 0.6f, 0.6f},
        {"int", true, 0, 1, maxOvershootForPositive, 0, 0.6f, 0.6f},
        {"cur", true, 0, 1, maxOvershootForPositive, 0, 0.6f, 0.6f},
        {"phy", true, 0, 1, maxOvershootForPositive, 0, 0.6f, 0.6f},
        {"fri", true, 0, 1, maxOvershootForPositive, 0, 0.6f, 0.6f},
        {"cre", true, 0, 1, maxOvershootForPositive, 0, 0.6f, 0.6f},
        {"drt", false, 0, 0, maxOvershootForPositive, 0, 0.6f, 0.6f},
    }};

    // The row of a key, or null for a text that names no state.
    static const AmoebaStateRow* Find(std::string_view key);
    // The position of a key in the order above, or -1.
    static int IndexOf(std::string_view key);
};
