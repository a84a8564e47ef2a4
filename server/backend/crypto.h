#pragma once
// The backend's secrets: random tokens, hashes of session tokens and device secrets, salted
// password hashes and the signatures of test identities. Every comparison of a secret takes the
// same time whatever the input.

#include <cstdint>
#include <string>
#include <string_view>

namespace backend {

// `bytes` random bytes from the system's generator, as lower-case hexadecimal.
std::string RandomHex(size_t bytes);
std::string Sha256Hex(std::string_view text);
std::string HmacSha256Hex(std::string_view key, std::string_view text);
// PBKDF2 with HMAC-SHA256, 32 bytes of output, as hexadecimal.
std::string Pbkdf2Hex(std::string_view password, std::string_view salt, int iterations);
bool ConstantTimeEquals(std::string_view a, std::string_view b);
std::string ToHex(std::string_view bytes);
// Empty when the text is not whole pairs of hexadecimal digits.
std::string FromHex(std::string_view hex, bool* ok = nullptr);

}  // namespace backend
