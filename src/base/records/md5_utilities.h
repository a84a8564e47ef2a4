#pragma once
// MD5 digests as text and the salt builder of the game's settings-file hashes (the cached backend
// settings, the alien's settings, the parental passcode). The hashes detect a changed file; they
// keep nothing secret.

#include <string>
#include <string_view>

class MD5Utilities {
public:
    // The RFC 1321 digest of the UTF-8 bytes, as 32 lower-case hexadecimal characters.
    static std::string GetMd5Hash(std::string_view input);
    // The digest of `input` equals `hash`, upper or lower case alike.
    static bool VerifyMd5Hash(std::string_view input, std::string_view hash);
    // Five numbers worked out from the four by fixed arithmetic (no division), written one after
    // another and followed by "-".
    static std::string GetSalt(int a, int b, int c, int d);
};
