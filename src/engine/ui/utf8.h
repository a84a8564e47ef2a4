#pragma once
// UTF-8 helpers for texts the player sees and types: counting, cutting and upper-casing work on
// code points, never on bytes, so a name with "ä" or "ж" is never cut in half.

#include <string>
#include <string_view>

namespace engine::ui {

class Utf8 {
public:
    static std::u32string Decode(std::string_view utf8);  // bad bytes become U+FFFD
    static std::string Encode(std::u32string_view codepoints);
    static std::string Encode(char32_t codepoint);
    static int Length(std::string_view utf8);  // in code points
    // `count` code points from code point `start` (clamped to the text).
    static std::string Substring(std::string_view utf8, int start, int count = -1);
    // Drops code point `index` (nothing when out of range).
    static std::string Erase(std::string_view utf8, int index, int count = 1);
    static std::string Insert(std::string_view utf8, int index, std::string_view what);
    // Upper case for Latin (with Latin-1 and Extended-A), Greek and Cyrillic letters.
    static char32_t ToUpper(char32_t c);
    static std::string ToUpper(std::string_view utf8);
};

}  // namespace engine::ui
