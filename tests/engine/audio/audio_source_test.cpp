// Playing a source: seeking, looping, one-shots, pause, pitch, mute, the end of a clip and
// switched-off sources.

#include <gtest/gtest.h>

#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine_test/headless_engine.h"
#include "test_clips.h"

namespace {

using namespace audio_test;

// Drives a single AudioSource through its controls and checks isPlaying, timeSamples and the
// samples it gave out. Calls such as Play, Pause, Stop and a seek show in the source's state at
// once, while the sound follows in the next game.Step, which mixes 1024 samples at 48 kHz for each
// kTapFrame. Many tests play a Ramp, whose samples rise by a fixed amount, so an output value
// tells which clip position it came from.
class AudioSourceTest : public engine_test::EngineTest {
protected:
    engine::AudioSource& MakeSource(std::shared_ptr<engine::AudioClip> clip) {
        auto& source = engine::GameObject::Create("source").AddComponent<engine::AudioSource>();
        source.setPlayOnAwake(false);
        source.setClip(std::move(clip));
        return source;
    }
};

enum class SeekWhen { BeforePlay, WhilePlaying, WhilePaused };

struct SeekCase {
    SeekWhen when;
    int target;
};

// Builds names such as WhilePlayingTo30000. The target is part of the name because two cases share
// WhilePlaying, and test names must differ.
std::string SeekName(const SeekCase& seek) {
    std::string when = seek.when == SeekWhen::BeforePlay     ? "BeforePlay"
                       : seek.when == SeekWhen::WhilePlaying ? "WhilePlaying"
                                                             : "WhilePaused";
    return when + "To" + std::to_string(seek.target);
}

class SeekTest : public AudioSourceTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(SeekTest, PlaysOnFromTheSampleSought) {
    auto clip = Ramp(48000);
    auto& source = MakeSource(clip);
    if (GetParam().when == SeekWhen::BeforePlay) {
        source.setTimeSamples(GetParam().target);
        source.Play();
    } else {
        source.Play();
        game.Step(2, kTapFrame);
        if (GetParam().when == SeekWhen::WhilePaused) source.Pause();
        source.setTimeSamples(GetParam().target);
        // Also runs in the WhilePlaying case, where nothing is paused. It must then neither
        // restart the source nor move the position just sought.
        source.UnPause();
    }
    // The new position can be read back at once, before anything more is mixed.
    EXPECT_EQ(source.timeSamples(), GetParam().target);
    game.Step(1, kTapFrame);

    auto out = SourceOutput(source);
    for (int k = 0; k < 1024; ++k)
        ASSERT_FLOAT_EQ(out[size_t(k)], float(GetParam().target + k) / 48000.0f) << k;
    // The highest target, 30000, plus 1024 stays below the clip's 48000 samples, so no case runs
    // into the end.
    EXPECT_EQ(source.timeSamples(), GetParam().target + 1024);
}

INSTANTIATE_TEST_SUITE_P(Cases, SeekTest,
                         ::testing::Values(SeekCase{SeekWhen::BeforePlay, 12000},
                                           SeekCase{SeekWhen::WhilePlaying, 30000},
                                           SeekCase{SeekWhen::WhilePlaying, 0},  // rewind
                                           SeekCase{SeekWhen::WhilePaused, 5000}),
                         [](const auto& testCase) { return SeekName(testCase.param); });

TEST_F(AudioSourceTest, TimeInSecondsFollowsTheClipsRate) {
    auto clip = engine::AudioClip::Create("slow", 22050, 1, 22050);
    auto& source = MakeSource(clip);
    source.setTime(0.5f);
    // Positions count in the clip's own samples: half a second at 22050 Hz is 11025, not 24000.
    EXPECT_EQ(source.timeSamples(), 11025);
    source.Play();
    game.Step(1, kTapFrame);
    // The step moves on by 1024 / 48000, about 0.0213 s, which is some 470.4 clip samples. The
    // tolerance allows for about two of them.
    EXPECT_NEAR(source.time(), 0.5f + kTapFrame, 1e-4f);
}

TEST_F(AudioSourceTest, LoopingClipWrapsWithoutAGap) {
    auto& source = MakeSource(Ramp(1000));
    source.setLoop(true);
    source.Play();
    game.Step(1, kTapFrame);

    auto out = SourceOutput(source);
    // The ramp is 24 samples shorter than the block: out[999] is 0.999, out[1000] is 0 again, and
    // the position ends at 24.
    for (int k = 0; k < 1024; ++k) ASSERT_FLOAT_EQ(out[size_t(k)], float(k % 1000) / 1000.0f) << k;
    EXPECT_EQ(source.timeSamples(), 24);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, ClipThatEndsStopsAndRewinds) {
    auto& source = MakeSource(Constant(0.5f, 600));
    source.Play();
    game.Step(1, kTapFrame);

    auto out = SourceOutput(source);
    // The clip ends inside the block. Index 599 is its last sample, the rest of the block is
    // silence, and the source has stopped and rewound by the time the step returns.
    EXPECT_FLOAT_EQ(out[599], 0.5f);
    EXPECT_FLOAT_EQ(out[600], 0.0f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.timeSamples(), 0);
}

TEST_F(AudioSourceTest, PlayOneShotOverlaps) {
    // One-shots bring their own clip, so the source needs none, and isPlaying still counts them.
    auto& source = MakeSource(nullptr);
    auto shot = Constant(0.25f, 2048);
    source.PlayOneShot(shot);
    game.Step(1, kTapFrame);
    source.PlayOneShot(shot);
    // The second argument scales this one-shot alone: 0.25 * 2 = 0.5.
    source.PlayOneShot(shot, 2.0f);
    EXPECT_TRUE(source.isPlaying());
    game.Step(1, kTapFrame);

    // First alone, then all three together.
    auto out = SourceOutput(source, 2048);
    EXPECT_FLOAT_EQ(out[1023], 0.25f);
    EXPECT_FLOAT_EQ(out[1024], 0.25f + 0.25f + 0.5f);
    game.Step(1, kTapFrame);
    EXPECT_FLOAT_EQ(SourceOutput(source).back(), 0.75f);  // the first one has ended
    // The two later one-shots began at sample 1024 and used up their 2048 samples in the third
    // step. After this one nothing is left to play.
    game.Step(1, kTapFrame);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndStopWithIt) {
    auto& source = MakeSource(Constant(0.1f, 48000));
    source.Play();
    source.PlayOneShot(Constant(0.2f, 48000));
    game.Step(1, kTapFrame);
    EXPECT_FLOAT_EQ(SourceOutput(source).back(), 0.3f);

    // Stop ends the one-shot too, although it has most of its 48000 samples still to go.
    source.Stop();
    game.Step(1, kTapFrame);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(Output().back(), 0.0f);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndSilences) {
    auto& source = MakeSource(Ramp(48000));
    source.Play();
    game.Step(1, kTapFrame);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    game.Step(3, kTapFrame);
    // The three paused steps would otherwise have moved the position on to 4096.
    EXPECT_EQ(source.timeSamples(), 1024);
    EXPECT_FLOAT_EQ(Output().back(), 0.0f);

    source.Play();  // resumes
    game.Step(1, kTapFrame);
    EXPECT_EQ(source.timeSamples(), 2048);
}

TEST_F(AudioSourceTest, PlayWhilePlayingRestarts) {
    auto& source = MakeSource(Ramp(48000));
    source.Play();
    game.Step(2, kTapFrame);
    // Play on a source that is already playing starts over, whereas after Pause it carries on from
    // where it was.
    source.Play();
    EXPECT_EQ(source.timeSamples(), 0);
    game.Step(1, kTapFrame);
    EXPECT_FLOAT_EQ(SourceOutput(source).front(), 0.0f);
}

TEST_F(AudioSourceTest, StopRewindsToTheFirstSample) {
    auto& source = MakeSource(Ramp(48000));
    source.Play();
    game.Step(2, kTapFrame);
    source.Stop();
    // The rewind shows at once, without a step in between.
    EXPECT_EQ(source.timeSamples(), 0);
    source.Play();
    game.Step(1, kTapFrame);
    EXPECT_FLOAT_EQ(SourceOutput(source).front(), 0.0f);
}

TEST_F(AudioSourceTest, PitchChangesTheSpeed) {
    auto& source = MakeSource(Ramp(48000));
    source.setPitch(2);
    source.Play();
    game.Step(1, kTapFrame);

    // At pitch 2 the source uses up two clip samples for each output sample, so 1024 become 2048
    // and out[10] is clip sample 20.
    EXPECT_EQ(source.timeSamples(), 2048);
    auto out = SourceOutput(source);
    EXPECT_FLOAT_EQ(out[10], 20.0f / 48000.0f);
}

TEST_F(AudioSourceTest, ClipAtAnotherRateIsResampled) {
    // A 24 kHz ramp plays each of its samples over two output samples, in between interpolated.
    std::vector<float> samples(24000);
    // The values rise in a straight line, so a linearly interpolated sample can be foretold:
    // out[101] lies halfway between clip samples 50 and 51, at 50.5.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = float(i) / 24000.0f;
    auto& source = MakeSource(engine::AudioClip::FromSamples("half", samples, 1, 24000));
    source.Play();
    game.Step(1, kTapFrame);

    auto out = SourceOutput(source);
    EXPECT_FLOAT_EQ(out[100], 50.0f / 24000.0f);
    EXPECT_FLOAT_EQ(out[101], 50.5f / 24000.0f);
    // Counted in clip samples, not output samples: 1024 * 24000 / 48000 = 512.
    EXPECT_EQ(source.timeSamples(), 512);
}

TEST_F(AudioSourceTest, MuteSilencesButKeepsPlaying) {
    auto& source = MakeSource(Constant(0.5f, 48000));
    source.setMute(true);
    source.Play();
    game.Step(3, kTapFrame);

    EXPECT_TRUE(source.isPlaying());
    // A muted source keeps its place in time, 3 * 1024 samples on, so unmuting it would not pick
    // up at the old spot.
    EXPECT_EQ(source.timeSamples(), 3072);
    EXPECT_FLOAT_EQ(Output().back(), 0.0f);
}

TEST_F(AudioSourceTest, NewClipStopsTheOldOne) {
    auto& source = MakeSource(Constant(0.5f, 48000));
    source.Play();
    game.Step(1, kTapFrame);
    source.setClip(Constant(0.1f, 48000));
    // Setting a clip stops playback and does not start the new one, hence the second Play.
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    game.Step(1, kTapFrame);
    EXPECT_FLOAT_EQ(SourceOutput(source).back(), 0.1f);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenSwitchedOn) {
    auto& go = engine::GameObject::Create("music");
    // The object is switched off before the source is added, so the clip is in place by the time
    // the source wakes. MakeSource is not used because it turns play-on-awake off, and this test
    // relies on the default being on.
    go.SetActive(false);
    auto& source = go.AddComponent<engine::AudioSource>();
    source.setClip(Constant(0.5f, 48000));
    go.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, SwitchedOffSourceStopsAndDoesNotPlay) {
    auto& source = MakeSource(Constant(0.5f, 48000));
    source.Play();
    game.Step(1, kTapFrame);
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());

    engine::LogCapture log;
    source.Play();
    // Play on a disabled source is refused with a log message, not kept for when the source is
    // enabled again.
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log.Contains("switched off"));
    game.Step(1, kTapFrame);
    EXPECT_FLOAT_EQ(Output().back(), 0.0f);
}

TEST_F(AudioSourceTest, DestroyedSourceFallsSilent) {
    auto& source = MakeSource(Constant(0.5f, 48000));
    source.Play();
    game.Step(1, kTapFrame);
    engine::Destroy(source.gameObject());
    game.Step(2, kTapFrame);
    // Reads the whole mix, as `source` may no longer be used once its object is destroyed.
    EXPECT_FLOAT_EQ(Output().back(), 0.0f);
}

TEST_F(AudioSourceTest, CopiedSourceKeepsTheSettingsButDoesNotPlay) {
    auto& source = MakeSource(Constant(0.5f, 48000));
    source.setVolume(0.3f);
    source.setSpatialBlend(1);
    source.setMaxDistance(20);
    source.Play();
    auto& other = engine::GameObject::Create("other");
    // The original is playing while it is copied. Clip, volume and distances carry over, but the
    // playing state does not.
    auto& copy = other.AddComponent<engine::AudioSource>(source);

    EXPECT_EQ(copy.clip(), source.clip());
    EXPECT_FLOAT_EQ(copy.volume(), 0.3f);
    EXPECT_FLOAT_EQ(copy.maxDistance(), 20.0f);
    EXPECT_FALSE(copy.isPlaying());
}

}  // namespace
