/*
 * Turns UTF-8 bytes into code points and back, and builds the text edits on that pair. An edit
 * decodes the whole text, changes the code point array and encodes it again, so indices count code
 * points and the cost grows with the length of the text. Bytes that do not decode turn into U+FFFD
 * on the way, so damaged input does not come back byte for byte.
 */
#include "engine/ui/utf8.h"

#include <algorithm>

namespace engine::ui {

std::u32string Utf8::Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte give the number of bytes that follow; a stray
        // continuation byte gives -1. For "ä" (C3 A4), 0xC3 >> 5 is 6, so one byte follows, and (3
        // << 6) | 0x24 makes 0xE4.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto n = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((n & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (n & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || c < minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            // Only the first byte is given up, so a good character right after a broken start
            // survives: C3 41 becomes U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(c);
        i += size_t(extra) + 1;
    }
    return out;
}

std::string Utf8::Encode(char32_t c) {
    std::string out;
    // Surrogates and values past U+10FFFF have no UTF-8 form, so the output always decodes again.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = U'\uFFFD';
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
    return out;
}

std::string Utf8::Encode(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t c : cps) out += Encode(c);
    return out;
}

int Utf8::Length(std::string_view utf8) {
    return int(Decode(utf8).size());
}

std::string Utf8::Substring(std::string_view utf8, int start, int count) {
    auto cps = Decode(utf8);
    int n = int(cps.size());
    start = std::clamp(start, 0, n);
    // A negative count means up to the end. With 5 code points, start 3 and count 10, end is
    // clamped to 5 and two are returned.
    int end = count < 0 ? n : std::clamp(start + count, start, n);
    return Encode(std::u32string_view(cps).substr(size_t(start), size_t(end - start)));
}

std::string Utf8::Erase(std::string_view utf8, int index, int count) {
    auto cps = Decode(utf8);
    // With nothing to erase the bytes are returned untouched, without the round trip through
    // Decode.
    if (index < 0 || index >= int(cps.size()) || count <= 0) return std::string(utf8);
    cps.erase(size_t(index), size_t(std::min(count, int(cps.size()) - index)));
    return Encode(cps);
}

std::string Utf8::Insert(std::string_view utf8, int index, std::string_view what) {
    auto cps = Decode(utf8);
    index = std::clamp(index, 0, int(cps.size()));
    cps.insert(size_t(index), Decode(what));
    return Encode(cps);
}

char32_t Utf8::ToUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c < 0x80) return c;
    // 0xF7 is the division sign, which sits among the lower-case letters but has no upper case.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c == 0xB5) return 0x39C;
    // Latin Extended-A pairs an upper-case letter with the lower-case one after it, in two runs.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c % 2 == 1) ? c - 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
    if (c == 0x17F) return U'S';
    // Final sigma shares its capital with the ordinary sigma; the range below would send it to the
    // unassigned 0x3A2.
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x3B1 && c <= 0x3C9) return c - 32;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 37;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 63;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    if (c >= 0x460 && c <= 0x4FF && c % 2 == 1 && !(c >= 0x482 && c <= 0x489)) return c - 1;
    return c;
}

// Each code point maps to exactly one, so the count stays the same though the byte length may
// shrink: U+017F takes two bytes, its "S" one.
std::string Utf8::ToUpper(std::string_view utf8) {
    auto cps = Decode(utf8);
    for (auto& c : cps) c = ToUpper(c);
    return Encode(cps);
}

}  // namespace engine::ui
