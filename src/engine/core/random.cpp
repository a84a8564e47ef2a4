/*
 * Produces repeatable random numbers from a four-word state filled from a 64-bit seed. The static
 * Random calls draw from one shared stream. InitState seeds that stream and also records the seed
 * and a count of seedings, which SeedFollowingStream compares on each Get to learn when to seed
 * itself again.
 */
#include "engine/core/random.h"

#include "engine/core/random_seed.h"

namespace engine {
namespace {

// k must be 1 to 31: at 0 the right shift would be by 32, which is undefined for a 32-bit value.
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// Advances x through the reference, so calls in a row give different words from one seed.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

RandomStream::RandomStream(uint64_t seed) {
    Seed(seed);
}

void RandomStream::Seed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = uint32_t(a);
    s_[1] = uint32_t(a >> 32);
    s_[2] = uint32_t(b);
    s_[3] = uint32_t(b >> 32);
    // From an all-zero state NextUInt would return 0 forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t RandomStream::NextUInt() {
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    // Taken before s_[1] changes below; the order of these steps defines the sequence.
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

float RandomStream::Value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return float(NextUInt() >> 8) / float((1u << 24) - 1);
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracts in 64 bits because the distance between two ints can exceed an int.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Rejection sampling keeps every value equally likely.
    uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t r;
    // For a span of 10 the limit is 4294967290, so the six highest draws are repeated; otherwise
    // remainders 0 to 5 would come up slightly more often.
    do r = NextUInt();
    while (r >= limit);
    return int(int64_t(minInclusive) + int64_t(r % span));
}

RandomStream& Random::Shared() {
    static RandomStream stream;
    return stream;
}

namespace {
// Equals the default seed of RandomStream, so it is true of the shared stream even before
// InitState is called.
uint64_t currentSeed = 0x5eed;
uint64_t seedGeneration = 0;
}  // namespace

void Random::InitState(uint64_t seed) {
    Shared().Seed(seed);
    currentSeed = seed;
    // Counting seedings, not comparing seeds, makes the following streams restart even when the
    // same seed is given again.
    ++seedGeneration;
}
uint64_t CurrentRandomSeed() {
    return currentSeed;
}
uint64_t RandomSeedGeneration() {
    return seedGeneration;
}

SeedFollowingStream::SeedFollowingStream(uint64_t salt)
    : salt_(salt), seededFor_(RandomSeedGeneration()), stream_(CurrentRandomSeed() ^ salt) {}

RandomStream& SeedFollowingStream::Get() {
    if (seededFor_ != RandomSeedGeneration()) {
        seededFor_ = RandomSeedGeneration();
        stream_.Seed(CurrentRandomSeed() ^ salt_);
    }
    return stream_;
}

float Random::value() {
    return Shared().Value();
}
float Random::Range(float minInclusive, float maxInclusive) {
    return Shared().Range(minInclusive, maxInclusive);
}
int Random::Range(int minInclusive, int maxExclusive) {
    return Shared().Range(minInclusive, maxExclusive);
}

}  // namespace engine
