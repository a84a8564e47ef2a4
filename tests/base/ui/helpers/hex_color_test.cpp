/*
 * Runs tables of text through the hexadecimal colour conversions in both directions and compares
 * channel by channel. A log capture stays open around each table, because malformed text must be
 * reported as well as refused.
 */
#include "base/ui/helpers/hex_color.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace {

TEST(HexColor, HexToColor) {
    struct Case {
        const char* text;
        bool valid;
        engine::Color color;
    };
    // The byte 80 is 128 of 255, about 0.50196. A plain 0.5 would fail the float comparisons
    // below.
    const float half = 128 / 255.0f;
    const Case cases[] = {
        {"#FF8000", true, {1, half, 0, 1}},
        {"FF8000", true, {1, half, 0, 1}},
        {"ff8000", true, {1, half, 0, 1}},
        {"FF800080", true, {1, half, 0, half}},
        {"#FF8000801234", true, {1, half, 0, half}},  // only the first four pairs are read
        {"FF80008", true, {1, half, 0, 1}},           // a seventh digit is never read
        {" F8000", true, {15 / 255.0f, half, 0, 1}},  // blanks around the digits of a pair
        {"FF800", false, {}},
        {"#FF80", false, {}},
        {"", false, {}},
        {"#", false, {}},
        {"GG8000", false, {}},
        {"FF80-0", false, {}},
        {"FF  00", false, {}},
        {"FF8000zz", false, {}},  // an alpha pair that is there must be hexadecimal
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto color = HexColor::HexToColor(c.text);
        // An ASSERT, so that a refused text never reaches the dereferences below.
        ASSERT_EQ(color.has_value(), c.valid);
        if (c.valid) {
            EXPECT_FLOAT_EQ(color->r, c.color.r);
            EXPECT_FLOAT_EQ(color->g, c.color.g);
            EXPECT_FLOAT_EQ(color->b, c.color.b);
            EXPECT_FLOAT_EQ(color->a, c.color.a);
        }
    }
    EXPECT_TRUE(log.Contains("Not a hex colour"));
}

TEST(HexColor, ColorToHexAndSingleChannel) {
    // Alpha 7 leaves no trace in the text, and 10 becomes "0A", padded to two digits.
    EXPECT_EQ(HexColor::ColorToHex({10, 255, 0, 7}), "0AFF00");
    EXPECT_EQ(HexColor::ColorToHex({171, 205, 239, 255}), "ABCDEF");

    struct Case {
        const char* text;
        float value;
    };
    // Here −1 marks failure, as no valid pair can give it: results run from 0 to 1.
    const Case cases[] = {{"FF", 1}, {"#80", 128 / 255.0f}, {"00", 0}, {"F", -1}, {"FFF", -1}, {"", -1},
                          {"ZZ", -1}};
    engine::LogCapture log;
    for (const Case& c : cases) EXPECT_FLOAT_EQ(HexColor::SingleHexToFloat(c.text), c.value) << c.text;
    EXPECT_TRUE(log.Contains("Not a hex digit pair: \"ZZ\""));
}

}  // namespace
