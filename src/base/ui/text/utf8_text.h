#pragma once
// Whole code points of UTF-8 text, for the widgets that cut or type a text letter by letter: a
// letter made of several bytes is never split.

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8_text {

// The byte length of the code point that starts with `lead` (1 for a stray continuation byte).
inline size_t CodePointLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The byte offsets at which each code point ends, so the first n letters are s.substr(0, ends[n-1]).
inline std::basic_string<size_t> CodePointEnds(std::string_view s) {
    std::basic_string<size_t> ends;
    size_t i = 0;
    while (i < s.size()) {
        i += CodePointLength(static_cast<unsigned char>(s[i]));
        if (i > s.size()) i = s.size();
        ends.push_back(i);
    }
    return ends;
}

// `s` without its last code point.
inline void PopCodePoint(std::string& s) {
    if (s.empty()) return;
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
}

inline void TrimEndWhiteSpace(std::string& s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
}

}  // namespace utf8_text
