/*
 * Escapes text for use inside addresses and sorts addresses by their scheme, comparing prefixes
 * without regard to case.
 */
#include "startup/uri_escape.h"

#include <cctype>

namespace {

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

std::string UriEscape::EscapeDataString(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // The unsigned value keeps the shift below within 0 to 15. As a negative char, a byte such
        // as 0xE9 would index outside `hex`; here it becomes "%E9".
        auto byte = static_cast<unsigned char>(c);
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

bool UriEscape::IsWebAddress(std::string_view address) {
    return StartsWithNoCase(address, "https://") || StartsWithNoCase(address, "http://");
}

bool UriEscape::IsOpenableAddress(std::string_view address) {
    return IsWebAddress(address) || StartsWithNoCase(address, "mailto:");
}
