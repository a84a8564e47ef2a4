#pragma once
// The e-mail address check of the parental controls. An address is accepted when
//  1. the name before the at sign is two or more runs of word characters or hyphens joined by
//     single dots, or a single ASCII letter, or two or more word characters or hyphens; and
//  2. the domain after it is one or more labels, each an ASCII letter or digit followed by one or
//     more word characters or hyphens, each ended by a dot, and then a last label of an ASCII
//     letter followed by 1 to 23 ASCII letters, digits or hyphens.
// Word characters are the ASCII letters, digits and the underscore. The check reads each
// character once; control characters (a trailing line feed included) and texts over 254
// characters are refused.

#include <string_view>

class TestEmail {
public:
    static constexpr size_t maxEmailLength = 254;
    static bool IsEmail(std::string_view email);
};
