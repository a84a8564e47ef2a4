#pragma once
// For runs that must replay (the whole-game test runs): from now on Guid::NewGuid draws its bytes
// from a stream of its own with this seed, so that a run makes the same identifiers each time, and
// with them lists its files, orders its maps and seeds whatever follows an identifier the same way.
// Null: the operating system's random source again, as the game always has it.

#include <cstdint>
#include <optional>

namespace engine {

void UseGuidSeedForTests(std::optional<uint64_t> seed);

}  // namespace engine
