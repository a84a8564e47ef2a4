#pragma once
// The seed the shared random stream was last given (engine::Random::InitState), and how many times
// it has been given one: a subsystem's own stream follows the game's seed this way without
// drawing from the shared one.

#include <cstdint>

namespace engine {

uint64_t CurrentRandomSeed();
uint64_t RandomSeedGeneration();

}  // namespace engine
