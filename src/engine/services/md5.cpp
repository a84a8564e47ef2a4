#include "engine/services/md5.h"

#include <openssl/evp.h>

#include "engine/core/log.h"

namespace engine {

namespace {

std::string DigestHex(const void* data, size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data, size, digest, &length, EVP_md5(), nullptr) != 1) {
        Log::Error("Could not compute an MD5 digest");
        return {};
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kDigits[digest[i] >> 4]);
        hex.push_back(kDigits[digest[i] & 0x0f]);
    }
    return hex;
}

}  // namespace

std::string Md5::Hex(std::string_view text) {
    return DigestHex(text.data(), text.size());
}

std::string Md5::Hex(std::span<const uint8_t> bytes) {
    return DigestHex(bytes.data(), bytes.size());
}

}  // namespace engine
