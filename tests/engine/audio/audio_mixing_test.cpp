// Levels of the mixed output: sine levels, sources adding up, distance roll-off, master volume,
// clipping and smoothed volume changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine_test/headless_engine.h"
#include "test_clips.h"

namespace {

using namespace audio_test;

// Plays clips of known shape in a headless engine and checks the level of what comes out.
// MakeSource returns a looping source that is not yet playing; a test sets it up, calls Play, and
// then steps the game, as mixing happens during the step. One step of kTapFrame mixes 1024 samples
// at 48 kHz. Output reads the final mix, after distance, master volume and clipping, while
// SourceOutput reads one source after its own volume but before those three.
class AudioMixingTest : public engine_test::EngineTest {
protected:
    engine::AudioSource& MakeSource(std::shared_ptr<engine::AudioClip> clip, float volume,
                                    engine::Vector3 position = engine::Vector3(0)) {
        auto& go = engine::GameObject::Create("source");
        go.transform().setPosition(position);
        auto& source = go.AddComponent<engine::AudioSource>();
        source.setPlayOnAwake(false);
        source.setClip(std::move(clip));
        source.setVolume(volume);
        source.setLoop(true);
        return source;
    }
};

struct SineCase {
    int rate;
    int channels;
};

class SineLevelTest : public AudioMixingTest, public ::testing::WithParamInterface<SineCase> {};

TEST_P(SineLevelTest, SineAtHalfVolumeHasTheSineRmsInBothTaps) {
    auto& source = MakeSource(Sine(440, 1.0f, GetParam().rate, GetParam().channels), 0.5f);
    source.Play();
    game.Step(3, kTapFrame);

    // A sine's RMS is its peak divided by the square root of 2, so half volume gives about 0.354.
    // 1024 samples hold some 9.4 cycles of 440 Hz, not a whole number, hence the tolerance.
    float expected = 0.5f / std::sqrt(2.0f);
    // A mono clip has to reach both output channels at its full level, not split between them.
    for (int channel : {0, 1}) {
        EXPECT_NEAR(Rms(Output(1024, channel)), expected, 0.01f * expected) << "channel " << channel;
        // The source's own meter divides out its volume to get the clip's loudness.
        EXPECT_NEAR(Rms(SourceOutput(source, 1024, channel)) / source.volume(), 1.0f / std::sqrt(2.0f),
                    0.01f);
    }
}

// The 44100 and 22050 Hz cases go through resampling to 48 kHz, which must not change the level.
INSTANTIATE_TEST_SUITE_P(RatesAndChannels, SineLevelTest,
                         ::testing::Values(SineCase{48000, 1}, SineCase{44100, 1}, SineCase{22050, 2},
                                           SineCase{48000, 2}),
                         [](const auto& testCase) {
                             return std::to_string(testCase.param.rate) + "Hz" +
                                    (testCase.param.channels == 1 ? "Mono" : "Stereo");
                         });

TEST_F(AudioMixingTest, TwoSourcesAdd) {
    MakeSource(Constant(0.2f, 4800), 1.0f).Play();
    MakeSource(Constant(0.3f, 4800), 1.0f).Play();
    game.Step(1, kTapFrame);

    for (float s : Output()) ASSERT_FLOAT_EQ(s, 0.5f);
}

TEST_F(AudioMixingTest, TwoSinesInPhaseGiveTwiceTheLevel) {
    auto clip = Sine(440, 1.0f);
    MakeSource(clip, 0.25f).Play();
    MakeSource(clip, 0.25f).Play();
    game.Step(3, kTapFrame);

    EXPECT_NEAR(Rms(Output()), 0.5f / std::sqrt(2.0f), 0.005f);
}

TEST_F(AudioMixingTest, OutputIsClippedOnceAtTheEnd) {
    auto& a = MakeSource(Constant(0.8f, 4800), 1.0f);
    auto& b = MakeSource(Constant(0.8f, 4800), 1.0f);
    // The negative source comes last on purpose. Clipping after each addition in this order would
    // go 0.8, 1.0, 0.5, whereas the plain sum is 1.1 and clips to 1.0.
    auto& c = MakeSource(Constant(-0.5f, 4800), 1.0f);
    a.Play();
    b.Play();
    c.Play();
    game.Step(1, kTapFrame);

    // 0.8 + 0.8 - 0.5: the sum is taken in float before the clip, so it is not clipped to 1 - 0.5.
    for (float s : Output()) ASSERT_FLOAT_EQ(s, 1.0f);
    // The source's tap is filled before the sum is clipped, so it still shows 0.8.
    for (float s : SourceOutput(a)) ASSERT_FLOAT_EQ(s, 0.8f);
}

TEST_F(AudioMixingTest, SumOverOneIsClipped) {
    MakeSource(Constant(0.8f, 4800), 1.0f).Play();
    MakeSource(Constant(0.7f, 4800), 1.0f).Play();
    game.Step(1, kTapFrame);

    for (float s : Output()) ASSERT_FLOAT_EQ(s, 1.0f);
}

// expectedGain is 1 - spatialBlend * (1 - rolloff), where rolloff is (10 - distance) / (10 - 2)
// held between 0 and 1. For distance 8 and blend 0.5 the rolloff is 0.25 and the gain 1 - 0.5 *
// 0.75 = 0.625.
struct RolloffCase {
    float distance;
    float spatialBlend;
    float expectedGain;
};

class RolloffTest : public AudioMixingTest, public ::testing::WithParamInterface<RolloffCase> {};

TEST_P(RolloffTest, GainFollowsDistanceLinearlyBetweenMinimumAndMaximum) {
    auto& ears = engine::GameObject::Create("camera");
    // The listener stands away from the origin, so a gain worked out from the source's position
    // alone would come out wrong.
    ears.transform().setPosition({3, 4, -10});
    ears.AddComponent<engine::AudioListener>();
    auto& source = MakeSource(Constant(0.8f, 4800), 1.0f, {3 + GetParam().distance, 4, -10});
    source.setSpatialBlend(GetParam().spatialBlend);
    source.setMinDistance(2);
    source.setMaxDistance(10);
    source.Play();
    game.Step(1, kTapFrame);

    EXPECT_NEAR(Output().back(), 0.8f * GetParam().expectedGain, 1e-6f);
    // The source's own output does not depend on where it is.
    EXPECT_FLOAT_EQ(SourceOutput(source).back(), 0.8f);
}

INSTANTIATE_TEST_SUITE_P(Distances, RolloffTest,
                         ::testing::Values(RolloffCase{1, 1, 1},           // inside the minimum distance
                                           RolloffCase{2, 1, 1},           // at the minimum
                                           RolloffCase{6, 1, 0.5f},        // halfway
                                           RolloffCase{8, 1, 0.25f},       // three quarters
                                           RolloffCase{10, 1, 0},          // at the maximum
                                           RolloffCase{12, 1, 0},          // beyond it, positional: silent
                                           RolloffCase{12, 0, 1},          // beyond it, flat: unchanged
                                           RolloffCase{8, 0.5f, 0.625f}),  // half blended
                         [](const auto& testCase) {
                             // Test names may not contain a decimal point, so the blend is written
                             // in hundredths: 0.5 at distance 8 gives Distance8Blend50. The blend
                             // also tells apart the cases that share a distance.
                             return "Distance" + std::to_string(int(testCase.param.distance)) + "Blend" +
                                    std::to_string(int(testCase.param.spatialBlend * 100));
                         });

TEST_F(AudioMixingTest, MovingAwayFadesSmoothly) {
    engine::GameObject::Create("camera").AddComponent<engine::AudioListener>();
    auto& source = MakeSource(Constant(1.0f, 48000), 1.0f);
    source.setSpatialBlend(1);
    source.Play();
    game.Step(1, kTapFrame);
    source.transform().setPosition({1000, 0, 0});
    game.Step(1, kTapFrame);

    auto out = Output(2048);
    // Index 1023 is the last sample mixed before the move, so the fade can begin only at 1024.
    EXPECT_FLOAT_EQ(out[1023], 1.0f);
    float largestStep = 0;
    for (size_t i = 1; i < out.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(out[i] - out[i - 1]));
    // An unsmoothed move would show a single step of nearly 1. Spread over 1024 samples, the fall
    // is about 0.001 a sample on average.
    EXPECT_LT(largestStep, 0.01f);
    EXPECT_LT(out.back(), 0.02f);
}

TEST_F(AudioMixingTest, VolumeChangeIsSmoothedNotStepped) {
    auto& source = MakeSource(Constant(1.0f, 48000), 1.0f);
    source.Play();
    game.Step(1, kTapFrame);
    source.setVolume(0);
    game.Step(1, kTapFrame);

    auto out = Output(1024);
    EXPECT_GT(out.front(), 0.99f);  // the fade starts where the level was
    // Sorted when read backwards means the level never rises during the fade.
    EXPECT_TRUE(std::is_sorted(out.rbegin(), out.rend()));
    EXPECT_LT(out.back(), 0.02f);
    game.Step(3, kTapFrame);
    // Compared exactly: the fade has to arrive at zero, not just come close to it.
    EXPECT_EQ(Output().back(), 0.0f);
}

// The master volume applies to the whole mix, 0.8 * 0.5 = 0.4, and leaves the source's tap at 0.8.
TEST_F(AudioMixingTest, MasterVolumeScalesTheOutputButNotTheSourceTap) {
    auto& source = MakeSource(Constant(0.8f, 48000), 1.0f);
    engine::AudioListener::setVolume(0.5f);
    source.Play();
    game.Step(1, kTapFrame);

    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.5f);
    EXPECT_FLOAT_EQ(Output().back(), 0.4f);
    EXPECT_FLOAT_EQ(SourceOutput(source).back(), 0.8f);
}

TEST_F(AudioMixingTest, OutputTapKeepsTheLatestSamplesOldestFirst) {
    MakeSource(Ramp(48000), 1.0f).Play();
    game.Step(1, kTapFrame);
    game.Step(1, kTapFrame);

    auto out = Output(1024);
    // Ramp's sample i is i / 48000, so a value tells its position. Two steps mix samples 0 to
    // 2047, and the latest 1024 of them start at 1024.
    EXPECT_FLOAT_EQ(out.front(), 1024.0f / 48000.0f);
    EXPECT_FLOAT_EQ(out.back(), 2047.0f / 48000.0f);
}

TEST_F(AudioMixingTest, NullDeviceMixesEachFramesTimeWorthOfSamples) {
    auto& source = MakeSource(Ramp(48000), 1.0f);
    // MakeSource turns looping on, and a looping clip would wrap and go on playing instead of
    // ending.
    source.setLoop(false);
    source.Play();
    game.Step(59, 1.0f / 60.0f);
    // A sixtieth of a second is 800 samples at 48 kHz. 59 steps reach 47200 of the clip's 48000,
    // so the next step uses up exactly the rest.
    EXPECT_EQ(source.timeSamples(), 59 * 800);
    EXPECT_TRUE(source.isPlaying());

    game.Step(1, 1.0f / 60.0f);  // one second in all: the clip has just ended and rewound
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.timeSamples(), 0);
}

// A NaN added to the sum would turn every sample it touches into NaN. One source has a NaN
// position and the other a NaN volume and time; both must add nothing, leaving the third source's
// 0.25.
TEST_F(AudioMixingTest, ValuesThatAreNotNumbersDoNotPoisonTheMix) {
    engine::GameObject::Create("camera").AddComponent<engine::AudioListener>();
    auto& lost = MakeSource(Constant(0.5f, 4800), 1.0f, engine::Vector3(std::nanf("")));
    lost.setSpatialBlend(1);
    lost.Play();
    auto& odd = MakeSource(Constant(0.5f, 4800), 1.0f);
    odd.setVolume(std::nanf(""));
    odd.setTime(std::nanf(""));
    odd.Play();
    MakeSource(Constant(0.25f, 4800), 1.0f).Play();
    game.Step(1, kTapFrame);

    for (float s : Output()) ASSERT_FLOAT_EQ(s, 0.25f);
}

TEST_F(AudioMixingTest, BadOutputRequestsAreRefused) {
    float samples[4];
    engine::LogCapture log;
    // The output has channels 0 and 1, so 2 is out of range. The next two calls ask for no samples
    // and pass no buffer, and the three refusals leave three log entries.
    EXPECT_FALSE(engine::AudioListener::GetOutputData(samples, 4, 2));
    EXPECT_FALSE(engine::AudioListener::GetOutputData(samples, 0, 0));
    EXPECT_FALSE(engine::AudioListener::GetOutputData(nullptr, 4, 0));
    EXPECT_EQ(log.entries().size(), 3u);
}

}  // namespace
