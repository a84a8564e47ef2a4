/*
 * Turns price text into whole millionths and back with integers alone, so no binary rounding
 * enters: "19.99" becomes 19990000 units and prints as "19.99" again.
 */
#include "activities/economy/money_decimal.h"

#include <cctype>

std::optional<MoneyDecimal> MoneyDecimal::Parse(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t whole = 0;
    int64_t fraction = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        if (point) {
            if (++decimals > 6) return std::nullopt;
            fraction = fraction * 10 + (c - '0');
        } else {
            if (whole > (INT64_MAX / unitsPerOne) / 10) return std::nullopt;
            whole = whole * 10 + (c - '0');
        }
        ++digits;
    }
    // A sign or point alone is refused, while "5." and ".5" pass.
    if (digits == 0) return std::nullopt;
    // Fills the fraction up to six places: "0.5" gives 5 with one decimal, and five more zeros
    // make 500000.
    for (int d = decimals; d < 6; ++d) fraction *= 10;
    const int64_t units = whole * unitsPerOne + fraction;
    return FromUnits(negative ? -units : units);
}

std::string MoneyDecimal::ToString() const {
    const bool negative = units_ < 0;
    // Negated as unsigned because the lowest int64_t has no positive counterpart.
    const uint64_t magnitude =
        negative ? uint64_t(0) - static_cast<uint64_t>(units_) : static_cast<uint64_t>(units_);
    std::string text = std::to_string(magnitude / unitsPerOne);
    std::string fraction = std::to_string(magnitude % unitsPerOne);
    // Restores leading zeros: 1050000 units leave 50000, padded to "050000" and trimmed to give
    // "1.05".
    fraction.insert(0, 6 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "." + fraction;
    return negative ? "-" + text : text;
}
