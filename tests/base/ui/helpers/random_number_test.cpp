#include "base/ui/helpers/random_number.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"

namespace {

TEST(RandomNumber, GaussianMeanAndSpreadOverManyDraws) {
    struct Case {
        float mean;
        float deviation;
    };
    const Case cases[] = {{0, 1}, {5, 2}, {-3, 0.5f}};
    for (const Case& c : cases) {
        engine::Random::InitState(20240611);
        constexpr int kDraws = 200000;
        double sum = 0, sumSquares = 0;
        for (int i = 0; i < kDraws; ++i) {
            const double z = RandomNumber::RandomGaussian(c.mean, c.deviation);
            ASSERT_TRUE(std::isfinite(z));
            sum += z;
            sumSquares += z * z;
        }
        const double mean = sum / kDraws;
        const double spread = std::sqrt(sumSquares / kDraws - mean * mean);
        const double deviation = c.deviation;
        EXPECT_NEAR(mean, c.mean, 0.01 * deviation);
        EXPECT_NEAR(spread, deviation, 0.01 * deviation);
    }
}

// The formula for given uniforms. The cases are worked by hand: 1 − u1 = e^−0.5 gives a radius of
// 1, e^−2 a radius of 2; 1 − u2 of 0.25, 0.75, 0.0625 gives the angles π/2, 3π/2, π/8.
TEST(RandomNumber, TheGaussianOfGivenUniformsFollowsBoxMuller) {
    struct Case {
        float u1, u2, mean, deviation, expected;
    };
    const float radiusOne = 1.0f - std::exp(-0.5f);
    const float radiusTwo = 1.0f - std::exp(-2.0f);
    const Case cases[] = {
        {0.0f, 0.75f, 5, 2, 5.0f},                     // u1 = 0: no spread at all
        {radiusOne, 0.75f, 5, 2, 7.0f},                // sin(π/2) = 1
        {radiusOne, 0.25f, 5, 2, 3.0f},                // sin(3π/2) = −1
        {radiusTwo, 0.75f, 0, 1, 2.0f},                // the radius is √(−2 ln(1 − u1))
        {radiusTwo, 0.9375f, -1, 0.5f, -0.61731657f},  // −1 + 0.5 × 2 × sin(π/8)
        {radiusTwo, 0.0625f, 10, 3, 7.7038994f},       // 10 + 3 × 2 × sin(15π/8)
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(RandomNumber::GaussianFromUniforms(c.u1, c.u2, c.mean, c.deviation), c.expected)
            << c.u1 << ", " << c.u2;
    // The largest uniform below 1 still gives a finite draw.
    const float below = std::nextafter(1.0f, 0.0f);
    EXPECT_TRUE(std::isfinite(RandomNumber::GaussianFromUniforms(below, below, 0, 1)));
}

TEST(RandomNumber, ConsumesTwoDrawsAndReplaysWithTheSeed) {
    engine::Random::InitState(7);
    const float first = RandomNumber::RandomGaussian(0, 1);
    engine::Random::InitState(7);
    EXPECT_EQ(RandomNumber::RandomGaussian(0, 1), first);
    const uint32_t next = engine::Random::Shared().NextUInt();

    engine::Random::InitState(7);
    engine::Random::Shared().NextUInt();
    engine::Random::Shared().NextUInt();
    EXPECT_EQ(engine::Random::Shared().NextUInt(), next);

    EXPECT_EQ(RandomNumber::RandomGaussian(4.5f, 0), 4.5f);
}

}  // namespace
