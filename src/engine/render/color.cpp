/*
 * Interpolates float colours and rounds them to bytes.
 */
#include "engine/render/color.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color Color::Lerp(const Color& from, const Color& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Color32 Color::ToColor32() const {
    // Clamping precedes the cast, so 1.7 gives 255 instead of wrapping; 0.5 becomes 127.5, which
    // lround takes to 128.
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(r), byte(g), byte(b), byte(a)};
}

}  // namespace engine
