/*
 * Decides by form alone whether a text passes as an email address, without looking anything up.
 * IsEmail rejects bad lengths and control characters, splits at the single '@', and hands the two
 * halves to IsName and IsDomain. The helpers work on views into the caller's text and copy
 * nothing.
 */
#include "activities/parental/test_email.h"

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
// The whole alphabet of a name besides the dot, so '+' and non-ASCII bytes are refused.
bool IsWordOrHyphen(char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_' || c == '-';
}

// A single character must be a letter: "a" passes and "7" does not, though "7a" does.
bool IsName(std::string_view name) {
    if (name.empty()) return false;
    if (name.size() == 1) return IsAsciiLetter(name[0]);
    // Dot-joined runs: no empty run, so no leading, trailing or doubled dot.
    size_t runLength = 0;
    for (char c : name) {
        if (c == '.') {
            // In "a..b" the second dot finds a run of length 0 and fails; a trailing dot is caught
            // by the final return.
            if (runLength == 0) return false;
            runLength = 0;
        } else if (IsWordOrHyphen(c)) {
            ++runLength;
        } else {
            return false;
        }
    }
    return runLength > 0;
}

bool IsInnerLabel(std::string_view label) {
    if (label.size() < 2 || !(IsAsciiLetter(label[0]) || IsAsciiDigit(label[0]))) return false;
    for (char c : label)
        if (!IsWordOrHyphen(c)) return false;
    return true;
}

// Digits and hyphens are allowed after the first letter, so a label such as "xn--p1ai" passes. The
// length test also guards label[0].
bool IsLastLabel(std::string_view label) {
    if (label.size() < 2 || label.size() > 24 || !IsAsciiLetter(label[0])) return false;
    for (char c : label.substr(1))
        if (!(IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-')) return false;
    return true;
}

bool IsDomain(std::string_view domain) {
    const size_t lastDot = domain.rfind('.');
    if (lastDot == std::string_view::npos) return false;
    if (!IsLastLabel(domain.substr(lastDot + 1))) return false;
    std::string_view inner = domain.substr(0, lastDot);
    size_t start = 0;
    // The <= lets an empty label be seen. In "mail..com" the inner part is "mail.", start reaches
    // 5, its size, and the empty rest is refused; ".com" fails the same way.
    while (start <= inner.size()) {
        const size_t dot = inner.find('.', start);
        const size_t end = dot == std::string_view::npos ? inner.size() : dot;
        if (!IsInnerLabel(inner.substr(start, end - start))) return false;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return true;
}

}  // namespace

bool TestEmail::IsEmail(std::string_view email) {
    if (email.empty() || email.size() > maxEmailLength) return false;
    for (char c : email)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    const size_t at = email.find('@');
    if (at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos) return false;
    // With nothing after the '@' the domain is an empty view, which fails for want of a dot.
    return IsName(email.substr(0, at)) && IsDomain(email.substr(at + 1));
}
