/*
 * Cleans name text into well-formed UTF-8 without control characters, limited in code points.
 * Clean runs the text through Decode, Dropped and Append; CleanAndTrim decodes that result again
 * to strip white space at both ends; NamesComplete asks whether two names still have something
 * left after that. Nothing is kept between calls.
 */
#include "enclosure/pond_names.h"

#include <cstdint>

namespace {

constexpr char32_t replacement = 0xFFFD;

// Decodes one code point at `i`, moving `i` past it; a malformed sequence (a stray continuation
// byte, a cut sequence, an overlong form, a surrogate or a value past U+10FFFF) gives the
// replacement character and moves past its first byte only.
char32_t Decode(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // C0, C1 and F5 to FF never begin a valid sequence, and 80 to BF only continue one, so all of
    // them fall to the last branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return replacement;
    }
    // Checked before the loop so that reading the continuation bytes cannot run past the end.
    if (i + length > s.size()) {
        ++i;
        return replacement;
    }
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return replacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // The minimum catches overlong forms: E0 9F BF gives 0x7FF, below 0x800, and is refused.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++i;
        return replacement;
    }
    i += length;
    return value;
}

void Append(std::string& out, char32_t c) {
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
}

bool Dropped(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

bool WhiteSpace(char32_t c) {
    return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

}  // namespace

namespace PondNames {

std::string Clean(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    int kept = 0;
    for (size_t i = 0; i < text.size() && kept < maxCodePoints;) {
        const char32_t c = Decode(text, i);
        // Dropped characters do not count toward the limit, while a replacement character does.
        if (Dropped(c)) continue;
        Append(out, c);
        ++kept;
    }
    return out;
}

std::string CleanAndTrim(std::string_view text) {
    // The limit is applied before the trim, so white space at the start counts toward it.
    const std::string cleaned = Clean(text);
    std::u32string points;
    for (size_t i = 0; i < cleaned.size();) points.push_back(Decode(cleaned, i));
    size_t begin = 0, end = points.size();
    while (begin < end && WhiteSpace(points[begin])) ++begin;
    while (end > begin && WhiteSpace(points[end - 1])) --end;
    std::string out;
    for (size_t k = begin; k < end; ++k) Append(out, points[k]);
    return out;
}

bool NamesComplete(std::string_view left, std::string_view right) {
    return !CleanAndTrim(left).empty() && !CleanAndTrim(right).empty();
}

}  // namespace PondNames
