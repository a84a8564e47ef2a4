/*
 * Computes MD5 text, checks it against a given hash and builds the salt string.
 */
#include "base/records/md5_utilities.h"

#include <cctype>
#include <cstdint>

#include "engine/services/md5.h"

std::string MD5Utilities::GetMd5Hash(std::string_view input) {
    return engine::Md5::Hex(input);
}

bool MD5Utilities::VerifyMd5Hash(std::string_view input, std::string_view hash) {
    const std::string digest = GetMd5Hash(input);
    // An empty digest never matches, not even an empty hash.
    if (digest.empty() || digest.size() != hash.size()) return false;
    for (size_t i = 0; i < digest.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(hash[i])) != digest[i]) return false;
    return true;
}

// Widened to 64 bits before multiplying so that large arguments do not overflow int. 1, 2, 3, 4
// give 9, 29, 55, 77 and 33, so "929557733-".
std::string MD5Utilities::GetSalt(int a, int b, int c, int d) {
    const int64_t first = int64_t(a) * 7 + b;
    const int64_t second = int64_t(b) * 13 + c;
    const int64_t third = int64_t(c) * 17 + d;
    const int64_t fourth = int64_t(d) * 19 + a;
    const int64_t fifth = int64_t(a) + b + c + d + 23;
    return std::to_string(first) + std::to_string(second) + std::to_string(third) + std::to_string(fourth) +
           std::to_string(fifth) + "-";
}
