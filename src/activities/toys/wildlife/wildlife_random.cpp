#include "activities/toys/wildlife/wildlife_random.h"

#include <cstdint>

#include "engine/core/random_seed.h"

namespace WildlifeRandom {
namespace {
constexpr uint64_t streamSalt = 0x77696c646c696665ull;
}  // namespace

engine::RandomStream& Stream() {
    static engine::SeedFollowingStream stream(streamSalt);
    return stream.Get();
}

float Range(float minInclusive, float maxInclusive) {
    return Stream().Range(minInclusive, maxInclusive);
}

int Range(int minInclusive, int maxExclusive) {
    return Stream().Range(minInclusive, maxExclusive);
}

float InRange(const Range::FloatRange& range) {
    return Stream().Range(range.a, range.b);
}

float RandomSign() {
    return Stream().Range(0, 2) == 1 ? -1.0f : 1.0f;
}

}  // namespace WildlifeRandom
