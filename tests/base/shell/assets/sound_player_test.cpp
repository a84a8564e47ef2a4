/*
 * Checks SoundPlayer's pool of audio sources and the loudness meter AudioSourceProcessor, using
 * generated tones on a headless engine. PlayAudio hands out an id, and later calls reach the sound
 * through that id until its source is given to another sound. Time moves only when a test calls
 * game.Step or game.Advance, so fades and clip ends are checked at chosen moments. The expected
 * times follow from the tone lengths and a fade of 0.2 seconds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "base/shell/managers/audio_source_processor.h"
#include "base/shell/managers/sound_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine_test/headless_engine.h"

namespace {

// A mono 440 Hz sine at 48000 samples a second: two seconds are 96000 samples. The level is the
// peak, and a level of 0 gives a clip that plays but is silent.
std::shared_ptr<engine::AudioClip> Tone(float seconds, float level = 0.5f) {
    std::vector<float> samples(size_t(seconds * 48000.0f));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = level * float(std::sin(2.0 * std::numbers::pi * 440.0 * double(i) / 48000.0));
    return engine::AudioClip::FromSamples("tone", std::move(samples), 1, 48000);
}

class SoundPlayerTest : public engine_test::EngineTest {
protected:
    SoundPlayer& MakePlayer(int sources) {
        auto& go = engine::GameObject::Create("sounds");
        // The object stays inactive until the pool size is set, so the player first becomes active
        // with the size the test wants.
        go.SetActive(false);
        auto& player = go.AddComponent<SoundPlayer>();
        player.setNumAudioSources(sources);
        go.SetActive(true);
        return player;
    }
    // The index is not checked and must be below the current pool size.
    static engine::AudioSource& Source(SoundPlayer& player, int index) {
        return *player.audioSources()[size_t(index)]->audioSource;
    }
    std::shared_ptr<engine::AudioClip> clip = Tone(4.0f);
};

TEST_F(SoundPlayerTest, EachPlayGetsTheNextIdAndNothingPlayedIsMinusOne) {
    auto& player = MakePlayer(3);
    const int64_t first = player.PlayAudio(clip, 0.5f, false);
    const int64_t second = player.PlayAudio(clip);
    EXPECT_GE(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(player.GetGeneralAudioSource(second)->audioSource->volume(), 1.0f) << "negative volume is full";
    // The typed empty pointer and the empty span pick the two overloads. Each reports -1, which
    // cannot be mistaken for an id because ids start at 0 or above.
    EXPECT_EQ(player.PlayAudio(std::shared_ptr<engine::AudioClip>{}), -1);
    EXPECT_EQ(player.PlayAudio(std::span<const SoundPlayer::Clip>{}), -1);
    EXPECT_EQ(player.GetGeneralAudioSource(12345), nullptr);
}

TEST_F(SoundPlayerTest, FullPoolTakesOverTheLongestPlayingButNeverALoop) {
    auto& player = MakePlayer(2);
    const int64_t loop = player.PlayAudio(clip, 1, true);
    const int64_t old = player.PlayAudio(clip, 1, false);
    // The tone lasts four seconds, so both sources are still busy after one, and the next play has
    // to take one over.
    game.Advance(1.0);
    const int64_t fresh = player.PlayAudio(clip, 1, false);
    ASSERT_NE(fresh, -1);
    EXPECT_EQ(player.GetGeneralAudioSource(loop), player.audioSources()[0].get());
    EXPECT_EQ(player.GetGeneralAudioSource(old), nullptr) << "its source went to the new sound";
    EXPECT_EQ(player.GetGeneralAudioSource(fresh), player.audioSources()[1].get());

    player.StopAudio(old);  // an id no source holds any more does nothing
    EXPECT_TRUE(Source(player, 1).isPlaying());

    player.PlayAudio(clip, 1, true);  // takes over the second source, now both loop
    // With both sources looping there is none to take over, so the new sound is refused.
    EXPECT_EQ(player.PlayAudio(clip, 1, false), -1);
}

TEST_F(SoundPlayerTest, FadeOutTakesAFifthOfASecondAndStops) {
    auto& player = MakePlayer(1);
    const int64_t id = player.PlayAudio(clip, 1, false);
    game.Step();
    player.FadeOutClip(id);
    game.Advance(0.1);
    EXPECT_TRUE(Source(player, 0).isPlaying());
    // Halfway through the 0.2 second fade the volume is about half. The tolerance allows for time
    // moving in whole steps.
    EXPECT_NEAR(Source(player, 0).volume(), 0.5f, 0.1f);
    // Brings the total to 0.22 seconds, just past the end of the fade.
    game.Advance(0.12);
    EXPECT_FALSE(Source(player, 0).isPlaying());
}

TEST_F(SoundPlayerTest, FadeLeavesASoundThatTookOverTheSource) {
    auto& player = MakePlayer(1);
    const int64_t id = player.PlayAudio(clip, 1, false);
    player.FadeOutClip(id);
    // Lets the fade begin but not finish, so it is still running when the next sound takes the
    // only source.
    game.Step(3);
    const int64_t next = player.PlayAudio(clip, 0.8f, false);
    // Much longer than the fade: if the old fade still acted on the source, the new sound would by
    // now be quieter or stopped.
    game.Advance(0.5);
    EXPECT_TRUE(Source(player, 0).isPlaying());
    EXPECT_FLOAT_EQ(Source(player, 0).volume(), 0.8f);
    EXPECT_NE(player.GetGeneralAudioSource(next), nullptr);
}

TEST_F(SoundPlayerTest, AutoFadeOutStartsAfterItsDuration) {
    auto& player = MakePlayer(1);
    const SoundPlayer::Clip set[] = {clip};
    player.PlayAudioAtRandomPositionWithAutoFadeOut(set, 0.5f, 1, true);
    // The random start must lie inside the four-second clip.
    EXPECT_LT(Source(player, 0).time(), 4.0f);
    game.Advance(0.4);
    EXPECT_FLOAT_EQ(Source(player, 0).volume(), 1.0f);
    // Now 0.8 seconds in, past the 0.5 second wait and the 0.2 second fade, which end at 0.7.
    game.Advance(0.4);
    EXPECT_FALSE(Source(player, 0).isPlaying());
}

TEST_F(SoundPlayerTest, StopLoopingLetsTheClipEnd) {
    auto& player = MakePlayer(1);
    const int64_t id = player.PlayAudio(Tone(0.2f), 1, true);
    // Longer than two passes of the 0.2 second tone, so only looping can keep it playing.
    game.Advance(0.5);
    EXPECT_TRUE(Source(player, 0).isPlaying());
    player.StopLooping(id);
    // At most 0.2 seconds of the current pass remain, so 0.3 is enough for it to end.
    game.Advance(0.3);
    EXPECT_FALSE(Source(player, 0).isPlaying());
}

TEST_F(SoundPlayerTest, ThreeDSettingsReachEverySourceAlsoNewOnes) {
    auto& player = MakePlayer(2);
    EXPECT_EQ(Source(player, 0).spatialBlend(), 0.0f);
    player.SetAs3DSound(2, 40, 0.7f);
    // Grows the pool after the 3D settings were made; the added source must take them over too.
    player.setNumAudioSources(3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(Source(player, i).spatialBlend(), 0.7f);
        EXPECT_FLOAT_EQ(Source(player, i).minDistance(), 2.0f);
        EXPECT_FLOAT_EQ(Source(player, i).maxDistance(), 40.0f);
    }
}

TEST_F(SoundPlayerTest, ShrinkingThePoolDestroysTheLastSourcesEvenWhilePlaying) {
    auto& player = MakePlayer(3);
    player.PlayAudio(clip);
    player.PlayAudio(clip);
    player.PlayAudio(clip);
    // A Ref turns false once its object is destroyed, so it can be tested after the pool has let
    // the source go.
    const engine::Ref<engine::AudioSource> last(Source(player, 2));
    player.setNumAudioSources(1);
    game.Step();
    EXPECT_EQ(player.audioSources().size(), 1u);
    EXPECT_FALSE(last);
    EXPECT_TRUE(Source(player, 0).isPlaying());
}

TEST_F(SoundPlayerTest, MeterReadsTheClipLoudnessAndFloorsAtMinus160) {
    auto& go = engine::GameObject::Create("speaker");
    auto& source = go.AddComponent<engine::AudioSource>();
    source.setPlayOnAwake(false);
    auto& meter = go.AddComponent<AudioSourceProcessor>();
    source.setClip(Tone(2.0f, 0.5f));
    source.setVolume(0.5f);
    source.Play();
    game.Step(4);
    // The RMS of a sine is its peak divided by the square root of 2, here about 0.354. Without
    // dividing out the source volume of 0.5, the meter would read about 0.177.
    EXPECT_NEAR(meter.CurrentRMSVolume(), 0.5f / std::sqrt(2.0f), 0.02f) << "volume divided out";

    // A volume of 0 cannot be divided out, so both readings are plain 0 here, not the -160 floor.
    source.setVolume(0);
    game.Step(2);
    EXPECT_EQ(meter.CurrentRMSVolume(), 0.0f);
    EXPECT_EQ(meter.CurrentdBVolume(), 0.0f);

    source.setClip(Tone(2.0f, 0.0f));
    source.setVolume(1);
    source.Play();
    game.Step(4);
    // A silent clip at full volume has an RMS of 0, whose logarithm has no finite value, so the
    // floor applies.
    EXPECT_EQ(meter.CurrentdBVolume(), -160.0f);
}

}  // namespace
