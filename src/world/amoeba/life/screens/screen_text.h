/*
 * Copies the text from left to right and swaps each numbered place for the argument of that index;
 * whatever is no such place is copied unchanged.
 */
#pragma once
// Fills the numbered places {0}, {1}, ... of a screen text.

#include <string>
#include <string_view>
#include <vector>

namespace screen_text {

inline std::string Format(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            const size_t close = format.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                const std::string_view digits = format.substr(i + 1, close - i - 1);
                bool numeric = true;
                size_t index = 0;
                for (char c : digits) {
                    if (c < '0' || c > '9') numeric = false;
                    index = index * 10 + size_t(c - '0');
                }
                // With two arguments "{1}" appends args[1] and skips to its brace, while "{2}" or
                // "{a}" fails here and is copied as plain text.
                if (numeric && index < args.size()) {
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        out += format[i];
    }
    return out;
}

}  // namespace screen_text
