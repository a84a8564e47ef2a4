/*
 * Holds the two colour value types, which convert into each other: float colours are blended and
 * multiplied, then ToColor32 clamps and quantises them, and ToColor goes back.
 */
#pragma once
// Colours: Color (float channels 0..1) for materials and tints, Color32 (bytes) for pixels and
// vertex colours. Conversions round to the nearest byte.

#include <cstdint>

namespace engine {

struct Color32;

struct Color {
    // Nothing here enforces the range: values outside 0..1 survive construction and
    // multiplication, and are only cut off in ToColor32.
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }

    static Color Lerp(const Color& from, const Color& to, float t);  // t clamped to 0..1
    Color32 ToColor32() const;
    friend bool operator==(const Color&, const Color&) = default;
    // Multiplies alpha as well, so tinting by white changes nothing, while two half-transparent
    // colours give an alpha of 0.25.
    friend Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}
    // Dividing by 255 rather than 256 makes a full byte exactly 1.0.
    Color ToColor() const {
        return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
    }
    friend bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace engine
