#pragma once
// The seed the shared random stream was last given (engine::Random::InitState), and how many times
// it has been given one: a subsystem's own stream follows the game's seed this way without
// drawing from the shared one.

#include <cstdint>

#include "engine/core/random.h"

namespace engine {

uint64_t CurrentRandomSeed();
uint64_t RandomSeedGeneration();

// A subsystem's own stream: the game's seed mixed with `salt`, seeded again whenever the game's
// stream is, so it repeats with the game's seed without drawing from the shared stream.
class SeedFollowingStream {
public:
    explicit SeedFollowingStream(uint64_t salt);
    RandomStream& Get();

private:
    uint64_t salt_;
    uint64_t seededFor_;
    RandomStream stream_;
};

}  // namespace engine
