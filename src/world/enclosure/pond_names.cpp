/*
 * Cleans typed names as decoded code points, not bytes, so the length limit cannot split a
 * character's encoding. NamesComplete relies on CleanAndTrim, which relies on Clean, so one set of
 * rules serves all three.
 */
#include "world/enclosure/pond_names.h"

#include <cstdint>

#include "engine/ui/utf8.h"

namespace {

bool Dropped(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// Tabs and line breaks are not listed because Dropped has already removed them.
bool WhiteSpace(char32_t c) {
    return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

}  // namespace

namespace PondNames {

std::string Clean(std::string_view text) {
    // Bad bytes decode to U+FFFD, which is kept.
    std::u32string kept;
    for (char32_t c : engine::ui::Utf8::Decode(text)) {
        // Only kept points count towards the limit.
        if (kept.size() >= size_t(maxCodePoints)) break;
        if (!Dropped(c)) kept.push_back(c);
    }
    return engine::ui::Utf8::Encode(kept);
}

std::string CleanAndTrim(std::string_view text) {
    const std::u32string points = engine::ui::Utf8::Decode(Clean(text));
    // Trimming follows the cut: 24 spaces and then a letter give an empty name.
    size_t begin = 0, end = points.size();
    while (begin < end && WhiteSpace(points[begin])) ++begin;
    while (end > begin && WhiteSpace(points[end - 1])) --end;
    return engine::ui::Utf8::Encode(std::u32string_view(points).substr(begin, end - begin));
}

bool NamesComplete(std::string_view left, std::string_view right) {
    return !CleanAndTrim(left).empty() && !CleanAndTrim(right).empty();
}

}  // namespace PondNames
