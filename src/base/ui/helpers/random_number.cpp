#include "base/ui/helpers/random_number.h"

#include <cmath>

#include "engine/core/random.h"

namespace {

// Uniform in [0, 1), strictly below 1, so that 1 − u never reaches 0 and its logarithm stays finite.
float UniformBelowOne() {
    return static_cast<float>(engine::Random::Shared().NextUInt() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace

float RandomNumber::RandomGaussian(float mean, float standardDeviation) {
    const float u1 = UniformBelowOne();
    const float u2 = UniformBelowOne();
    return GaussianFromUniforms(u1, u2, mean, standardDeviation);
}

float RandomNumber::GaussianFromUniforms(float u1, float u2, float mean, float standardDeviation) {
    const float r = std::sqrt(-2.0f * std::log(1.0f - u1));
    const float z = r * std::sin(6.2831855f * (1.0f - u2));
    return z * standardDeviation + mean;
}
