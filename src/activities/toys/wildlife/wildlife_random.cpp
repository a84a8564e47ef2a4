/*
 * Keeps one stream for the wildlife, made on first use, and sends every draw function through
 * Stream(). While a SharedDraws lives, that stream's state sits in the shared generator instead,
 * so Stream() points there and both kinds of caller continue one sequence.
 */
#include "activities/toys/wildlife/wildlife_random.h"

#include <cstdint>

#include "engine/core/random_seed.h"

namespace WildlifeRandom {
namespace {
constexpr uint64_t streamSalt = 0x77696c646c696665ull;

// How many SharedDraws are alive; while any is, the wildlife's draws are the shared stream's.
int sharedDrawsDepth = 0;

engine::RandomStream& Own() {
    static engine::SeedFollowingStream stream(streamSalt);
    return stream.Get();
}
}  // namespace

engine::RandomStream& Stream() {
    return sharedDrawsDepth > 0 ? engine::Random::Shared() : Own();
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

SharedDraws::SharedDraws() {
    if (sharedDrawsDepth++ > 0) return;
    shared_ = engine::Random::Shared();
    // From here the live state is in the shared stream; the copy in Own() stays behind until the
    // outermost destructor writes it back.
    engine::Random::Shared() = Own();
}

SharedDraws::~SharedDraws() {
    if (--sharedDrawsDepth > 0) return;
    Own() = engine::Random::Shared();
    engine::Random::Shared() = shared_;
}

}  // namespace WildlifeRandom
