#pragma once
// The fixed numbers of the game's settings-file hashes, in one place: every writer and every
// checker of a hashed record uses these. Changing one makes every stored hash fail once, after
// which the records are replaced by their defaults.

#include <cstdint>

struct HashConstants {
    // The salt numbers: a character's code times each weight goes into three slots in turn, and
    // each slot's sum is reduced by the modulus.
    static constexpr int64_t firstWeight = 31;
    static constexpr int64_t secondWeight = 17;
    static constexpr int64_t thirdWeight = 7;
    static constexpr int64_t modulus = 1000003;
    // The two numbers written around a field's value, from its position in the sorted fields.
    static constexpr int64_t PositionBefore(int64_t position) { return position * 3 + 11; }
    static constexpr int64_t PositionAfter(int64_t position) { return position * 5 + 29; }
    // The daily alien's settings: the scale of its chance sums and its two fixed salt arguments.
    static constexpr float chanceScale = 10000.0f;
    static constexpr int fixedSaltA = 31;
    static constexpr int fixedSaltB = 7919;
};
