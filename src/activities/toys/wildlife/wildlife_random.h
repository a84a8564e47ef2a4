#pragma once
// The wildlife's own random stream. Insects come and go at times the other items do not know of,
// so their draws must not move the shared stream that the amoebas, toys and placements draw from.
// It is seeded from the game's seed (again whenever the game is given a new one).

#include "base/geometry/float_range.h"
#include "engine/core/random.h"

namespace WildlifeRandom {

engine::RandomStream& Stream();
// Uniform, both ends included.
float Range(float minInclusive, float maxInclusive);
// Uniform, the upper end excluded.
int Range(int minInclusive, int maxExclusive);
// A draw in the range, both ends included.
float InRange(const Range::FloatRange& range);
// −1 when the integer draw 0..1 gives 1, else 1.
float RandomSign();

// While one lives, the shared stream's draws come from the wildlife's stream (and the wildlife's
// own draws go on with it): the playground's code (the pools' free places) draws for a wildlife
// visitor without moving the shared stream. Scopes may nest; the outermost one swaps.
class SharedDraws {
public:
    SharedDraws();
    ~SharedDraws();
    SharedDraws(const SharedDraws&) = delete;
    SharedDraws& operator=(const SharedDraws&) = delete;

private:
    engine::RandomStream shared_;
};

}  // namespace WildlifeRandom
