/*
 * Checks Gaussian draws in two ways: by the mean and spread of a large sample, and by how far one
 * value advances the shared random generator. Each test seeds that generator first, so its numbers
 * repeat from run to run.
 */
#include "ui/helpers/random_number.h"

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
        // The mean of 200000 draws has a standard error of about 0.0022 deviations, so the 0.01
        // tolerance is some 4.5 standard errors wide.
        EXPECT_NEAR(mean, c.mean, 0.01 * deviation);
        EXPECT_NEAR(spread, deviation, 0.01 * deviation);
    }
}

TEST(RandomNumber, ConsumesTwoDrawsAndReplaysWithTheSeed) {
    engine::Random::InitState(7);
    const float first = RandomNumber::RandomGaussian(0, 1);
    engine::Random::InitState(7);
    EXPECT_EQ(RandomNumber::RandomGaussian(0, 1), first);
    // This is the third raw number after the seed if one Gaussian value uses exactly two, which
    // the replay below confirms.
    const uint32_t next = engine::Random::Shared().NextUInt();

    engine::Random::InitState(7);
    engine::Random::Shared().NextUInt();
    engine::Random::Shared().NextUInt();
    EXPECT_EQ(engine::Random::Shared().NextUInt(), next);

    EXPECT_EQ(RandomNumber::RandomGaussian(4.5f, 0), 4.5f);
}

}  // namespace
