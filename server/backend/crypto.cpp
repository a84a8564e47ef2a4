/*
 * Wraps OpenSSL's random, digest, HMAC and key derivation calls and turns their raw bytes into
 * lower-case hexadecimal through ToHex. FromHex is the way back, and ConstantTimeEquals compares
 * two such texts or any other bytes.
 */
#include "backend/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <random>
#include <stdexcept>
#include <vector>

namespace backend {

std::string ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Read as unsigned, so that a byte of 0x80 or more does not shift to a negative index. 0xA7
    // gives "a" and then "7".
    for (unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 0xf]);
    }
    return out;
}

std::string FromHex(std::string_view hex, bool* ok) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    // Set to false first, so both early returns report failure. The flag is what tells a malformed
    // text from an empty one, since both give an empty result.
    if (ok) *ok = false;
    if (hex.size() % 2 != 0) return {};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return {};
        out.push_back(static_cast<char>(high * 16 + low));
    }
    if (ok) *ok = true;
    return out;
}

std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    // On failure the buffer could still hold its initial zeros, so the function throws instead of
    // returning a predictable token.
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1)
        throw std::runtime_error("The system's random generator failed");
    return ToHex(std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()));
}

std::string Sha256Hex(std::string_view text) {
    // The digest's implementation is looked up once: the one-call SHA256 looks it up among the
    // library's providers, under their locks, at every call, which costs more than the digest of
    // a token.
    static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    unsigned char digest[SHA256_DIGEST_LENGTH];
    unsigned int length = 0;
    if (!sha256 || EVP_Digest(text.data(), text.size(), digest, &length, sha256, nullptr) != 1 ||
        length != sizeof digest)
        throw std::runtime_error("SHA-256 is not available");
    return ToHex(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

std::string HmacSha256Hex(std::string_view key, std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length);
    // The buffer has room for OpenSSL's largest digest; only the reported length is written out,
    // 32 bytes or 64 digits here.
    return ToHex(std::string_view(reinterpret_cast<const char*>(digest), length));
}

std::string Pbkdf2Hex(std::string_view password, std::string_view salt, int iterations) {
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                      iterations, EVP_sha256(), sizeof out, out);
    // The same password, salt and iteration count give the same text, so a stored hash can only be
    // checked with the salt and count that made it.
    return ToHex(std::string_view(reinterpret_cast<const char*>(out), sizeof out));
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp needs two runs of equal length. Its time depends on that length, not on where
    // the bytes differ.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace backend
