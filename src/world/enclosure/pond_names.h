#pragma once
// The rules for the names the player types in the pond: what a name field may hold and when the
// two names are complete. A name keeps no control characters (C0, DEL, C1) and no line or
// paragraph breaks, malformed UTF-8 becomes the replacement character U+FFFD, and it is at most
// 24 code points long. The fields hold the cleaned text and every use cleans again.

#include <string>
#include <string_view>

namespace PondNames {

inline constexpr int maxCodePoints = 24;

// The text with control characters and line breaks removed, bad UTF-8 replaced and cut to
// maxCodePoints code points.
std::string Clean(std::string_view text);
// The cleaned text without the white space around it: the name as it is used.
std::string CleanAndTrim(std::string_view text);
// Both names are usable: neither is empty once cleaned and trimmed.
bool NamesComplete(std::string_view left, std::string_view right);

}  // namespace PondNames
