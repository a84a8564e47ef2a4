#pragma once
// MD5 digests as lower-case hex text, for the game's settings hashes and passcode digests.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Md5 {
public:
    // 32 lower-case hex digits; empty (and a logged error) if the digest could not be made.
    static std::string Hex(std::string_view text);
    static std::string Hex(std::span<const uint8_t> bytes);

    // The first digest of a process starts the crypto library (its configuration read, its
    // providers loaded): a few milliseconds. This does that ahead, on a thread of its own, once a
    // process; the first digest after waits for it, and a thread still running at exit is joined.
    static void StartUpInBackground();
};

}  // namespace engine
