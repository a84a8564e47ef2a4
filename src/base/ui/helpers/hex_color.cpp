/*
 * Converts between colour text and channel values. Both parsing methods skip an optional '#'
 * through DigitsStart and read digits through ParsePair, whose empty result means failure.
 * HexToColor gives no partial colour: one bad pair rejects the whole text.
 */
#include "base/ui/helpers/hex_color.h"

#include <cstdint>

#include "engine/core/log.h"

namespace {

bool IsBlank(char c) {
    // The range from '\t' to '\r' also takes in newline, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A pair of characters read as a hexadecimal byte; blanks before or after the digits are allowed.
std::optional<uint8_t> ParsePair(std::string_view pair) {
    size_t start = 0, end = pair.size();
    while (start < end && IsBlank(pair[start])) ++start;
    while (end > start && IsBlank(pair[end - 1])) --end;
    if (start == end) return std::nullopt;
    int value = 0;
    for (size_t i = start; i < end; ++i) {
        const int digit = DigitValue(pair[i]);
        if (digit < 0) return std::nullopt;
        value = value * 16 + digit;
    }
    // Callers pass at most two characters, so the value fits a byte: "80" gives 8 × 16 + 0 = 128,
    // and " F" gives 15.
    return static_cast<uint8_t>(value);
}

size_t DigitsStart(std::string_view hex) {
    return !hex.empty() && hex[0] == '#' ? 1 : 0;
}

}  // namespace

std::optional<engine::Color> HexColor::HexToColor(std::string_view hex) {
    const size_t s = DigitsStart(hex);
    if (hex.size() < s + 6) {
        engine::Log::Warning("Not a hex colour (too short): \"" + std::string(hex) + "\"");
        return std::nullopt;
    }
    // Alpha starts at 255, so "#FF8000" reads three pairs and becomes 255, 128, 0, 255 before
    // division.
    uint8_t channels[4] = {0, 0, 0, 255};
    // Characters past the last pair used are ignored: seven digits still mean an opaque colour.
    const int pairs = hex.size() >= s + 8 ? 4 : 3;
    for (int i = 0; i < pairs; ++i) {
        const auto value = ParsePair(hex.substr(s + 2 * static_cast<size_t>(i), 2));
        if (!value) {
            engine::Log::Warning("Not a hex colour: \"" + std::string(hex) + "\"");
            return std::nullopt;
        }
        channels[i] = *value;
    }
    return engine::Color(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f,
                         channels[3] / 255.0f);
}

std::string HexColor::ColorToHex(const engine::Color32& color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t channel : {color.r, color.g, color.b}) {
        // The high four bits come first: 128 is 8 and 0, written "80".
        text += kDigits[channel >> 4];
        text += kDigits[channel & 0xF];
    }
    return text;
}

float HexColor::SingleHexToFloat(std::string_view hex) {
    const std::string_view digits = hex.substr(DigitsStart(hex));
    // A wrong length returns −1 silently, while two characters that are not a number also log a
    // warning. "#80" gives 128 / 255, about 0.502.
    if (digits.size() != 2) return -1;
    const auto value = ParsePair(digits);
    if (!value) {
        engine::Log::Warning("Not a hex digit pair: \"" + std::string(hex) + "\"");
        return -1;
    }
    return *value / 255.0f;
}
