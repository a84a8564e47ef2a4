// The amoeba's voice: starting, stopping, play ids and positional set-up.

#include "world/amoeba/life/scene/amoeba_sounds.h"

#include "base/shell/managers/sound_player.h"
#include "scene_fixture.h"

namespace {

using Sounds = AmoebaSounds::Sounds;

// Makes 2 s of a constant level in one channel. That is longer than the 1.69 s advanced in the
// effort test, so the clip does not simply run out there.
std::shared_ptr<engine::AudioClip> Tone(const char* name) {
    return engine::AudioClip::FromSamples(name, std::vector<float>(48000 * 2, 0.1f), 1, 48000);
}

class SoundsTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        amoeba = &MakeAmoeba(false);
        auto& object = amoeba->gameObject();
        // The object stays inactive until the player has its three sources and the amoeba points
        // to it, and only then are the components switched on together.
        object.SetActive(false);
        player = &object.AddComponent<SoundPlayer>();
        player->setNumAudioSources(3);
        amoeba->soundPlayer = player;
        sounds = &object.AddComponent<AmoebaSounds>();
        object.SetActive(true);
        // The kinds are built by hand, two clips each, because CreateSounds makes nothing without
        // an asset manager.
        for (Sounds type : AmoebaSounds::creationOrder)
            sounds->amoebaSounds.emplace_back(type, std::make_unique<AmoebaSounds::AmoebaSound>(
                                                        type, amoeba, std::vector{Tone("a"), Tone("b")}));
    }
    AmoebaStandIn* amoeba = nullptr;
    SoundPlayer* player = nullptr;
    AmoebaSounds* sounds = nullptr;
};

TEST_F(SoundsTest, AStartedKindIsNotRestartedAndAStopFadesIt) {
    sounds->StartAmoebaSound(Sounds::Purr);
    AmoebaSounds::AmoebaSound* purr = sounds->GetAmoebaSound(Sounds::Purr);
    const int64_t id = purr->playId();
    ASSERT_GE(id, 0);
    sounds->StartAmoebaSound(Sounds::Purr);
    // The same id means that the first sound simply plays on.
    EXPECT_EQ(purr->playId(), id);
    EXPECT_TRUE(player->GetGeneralAudioSource(id)->audioSource->loop());
    sounds->StopAmoebaSound(Sounds::Purr);
    // The id is given up as soon as the stop is asked for, without waiting for the fade, so the
    // kind can start again at once.
    EXPECT_EQ(purr->playId(), -1);
    sounds->StartAmoebaSound(Sounds::Purr);
    // A new start gets a higher id, so an old id cannot be mistaken for the new sound.
    EXPECT_GT(purr->playId(), id);
}

TEST_F(SoundsTest, DisabledStartsStillStop) {
    sounds->StartAmoebaSound(Sounds::Happy);
    // The switch blocks new starts, both the looping and the short kind, but a sound already
    // playing can still be stopped.
    sounds->disableStartSounds = true;
    sounds->StartAmoebaSound(Sounds::Angry);
    sounds->PlayShortEffortSound();
    EXPECT_EQ(sounds->GetAmoebaSound(Sounds::Angry)->playId(), -1);
    EXPECT_EQ(sounds->GetAmoebaSound(Sounds::Effort)->playId(), -1);
    sounds->StopAllSounds();
    EXPECT_EQ(sounds->GetAmoebaSound(Sounds::Happy)->playId(), -1);
}

TEST_F(SoundsTest, ASoundWhoseSourceStoppedCountsAsNotPlaying) {
    sounds->StartAmoebaSound(Sounds::Curious);
    const int64_t id = sounds->GetAmoebaSound(Sounds::Curious)->playId();
    // Stops the source through the player, without telling the AmoebaSound. If playId() kept the
    // old id, the kind would count as started and could not be started again.
    player->StopAudio(id);
    EXPECT_EQ(sounds->GetAmoebaSound(Sounds::Curious)->playId(), -1);
    sounds->StartAmoebaSound(Sounds::Curious);
    EXPECT_GT(sounds->GetAmoebaSound(Sounds::Curious)->playId(), id);
}

TEST_F(SoundsTest, AShortEffortSoundFadesWithinItsRange) {
    sounds->PlayShortEffortSound();
    const int64_t id = sounds->GetAmoebaSound(Sounds::Effort)->playId();
    ASSERT_GE(id, 0);
    // The sound must still play at 0.19 s and be gone by 1.69 s. The fade ends it, with no call to
    // stop.
    game.Advance(0.19, 0.01f);
    EXPECT_EQ(sounds->GetAmoebaSound(Sounds::Effort)->playId(), id);
    game.Advance(1.5, 0.01f);
    EXPECT_EQ(sounds->GetAmoebaSound(Sounds::Effort)->playId(), -1);
}

TEST_F(SoundsTest, AMissingKindIsLogged) {
    sounds->amoebaSounds.clear();
    sounds->StartAmoebaSound(Sounds::Eating);
    sounds->StopAmoebaSound(Sounds::Excited);
    // Both starting and stopping look the kind up, so each logs the missing one and goes on.
    EXPECT_TRUE(log.Contains("No AmoebaSound for sound type Eating"));
    EXPECT_TRUE(log.Contains("No AmoebaSound for sound type Excited"));
    sounds->CreateSounds();  // no asset manager: nothing made
    EXPECT_TRUE(sounds->amoebaSounds.empty());
}

TEST_F(SoundsTest, PositionalSoundInAnEnclosure) {
    sounds->SetUpPositionalSound();
    EXPECT_TRUE(player->sound3D);
    const float z = master->allControllers[0]->zOffset;
    // The minimum distance is the depth between z = 0 and the first controller's offset, without
    // its sign.
    const float minDistance = std::abs(0 - z);
    EXPECT_FLOAT_EQ(player->sound3DMinDistance, minDistance);
    // The maximum is a diagonal in space over that depth and the lengths 20 and 12, so it is at
    // least about 23.3 and exceeds the minimum.
    EXPECT_FLOAT_EQ(player->sound3DMaxDistance, std::sqrt(minDistance * minDistance + 20 * 20 + 12 * 12));
    EXPECT_FLOAT_EQ(player->sound3DSpatialBlend, 0.8f);
}

TEST_F(SoundsTest, OutsideAnEnclosureTheDefaultsStay) {
    playground->hasEnclosure = false;
    sounds->SetUpPositionalSound();
    // Without an enclosure there are no distances to work from, so the player stays as it was.
    EXPECT_FALSE(player->sound3D);
}

}  // namespace

// Starts from SceneTest and not SoundsTest, whose set-up would fill in the sounds by hand and hide
// the silent case.
class SilentSoundsTest : public SceneTest {};

TEST_F(SilentSoundsTest, WithoutAnAssetManagerTheAmoebaIsSilentAndSaysSoOnce) {
    engine::LogCapture captured;
    AmoebaStandIn& amoeba = MakeAmoeba(false);
    auto& sounds = amoeba.gameObject().AddComponent<AmoebaSounds>();
    ASSERT_TRUE(sounds.amoebaSounds.empty());
    sounds.StartAmoebaSound(Sounds::Happy);
    sounds.StartAmoebaSoundWithAutoFadeOut(Sounds::Effort, 0.3f);
    sounds.StopAmoebaSound(Sounds::Eating);
    // Happy is asked for a second time, so these four calls name three kinds: Happy, Effort and
    // Eating.
    sounds.StartAmoebaSound(Sounds::Happy);
    int warnings = 0, errors = 0;
    for (const auto& entry : captured.entries()) {
        // Each comparison adds 1 or 0, so warnings and errors are counted apart.
        warnings += entry.level == engine::LogLevel::Warning;
        errors += entry.level == engine::LogLevel::Error;
    }
    // Once for each kind asked for, however often.
    EXPECT_EQ(warnings, 3);
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(
        captured.Contains("No AmoebaSound for sound type Happy: this scene has no AssetManager, on purpose"));
}

TEST_F(SoundsTest, AKindMissingBesideTheOthersIsAFault) {
    engine::LogCapture captured;
    // Removes the last kind made, which is Eating, and leaves the rest in place. The lookup then
    // gives null and a log entry.
    sounds->amoebaSounds.pop_back();
    EXPECT_EQ(sounds->GetAmoebaSound(Sounds::Eating), nullptr);
    EXPECT_TRUE(captured.Contains("No AmoebaSound for sound type Eating"));
}
