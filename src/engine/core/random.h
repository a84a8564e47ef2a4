#pragma once
// The engine's uniform random generator. One shared, seedable stream (xoshiro128**), so a run
// with a fixed seed replays; code that needs its own stream makes a RandomStream.

#include <cstdint>

namespace engine {

class RandomStream {
public:
    explicit RandomStream(uint64_t seed = 0x5eed);
    void Seed(uint64_t seed);

    uint32_t NextUInt();
    float Value();  // [0, 1], both ends included
    float Range(float minInclusive, float maxInclusive);
    int Range(int minInclusive, int maxExclusive);  // returns min when max <= min

private:
    uint32_t s_[4];
};

class Random {
public:
    static void InitState(uint64_t seed);
    static float value();
    static float Range(float minInclusive, float maxInclusive);
    static int Range(int minInclusive, int maxExclusive);
    static RandomStream& Shared();
    // The seed the shared stream was last given, and how many times it has been given one: a
    // subsystem's own stream follows the game's seed without drawing from the shared one.
    static uint64_t CurrentSeed();
    static uint64_t SeedGeneration();
};

}  // namespace engine
