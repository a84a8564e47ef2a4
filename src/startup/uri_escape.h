#pragma once
// Percent-escaping of texts put into web and mail addresses: every byte of the UTF-8 text except
// the unreserved letters, digits and "-._~" becomes %XX, so a setting or a player's name can never
// add a parameter, a header or another address.

#include <string>
#include <string_view>

class UriEscape {
public:
    static std::string EscapeDataString(std::string_view text);
    // True for addresses the game may open: http, https and mailto.
    static bool IsOpenableAddress(std::string_view address);
    // True for http and https addresses only.
    static bool IsWebAddress(std::string_view address);
};
