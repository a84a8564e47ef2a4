// The insect maker on the playground: a single insect every 120 seconds of wall-clock time, sooner
// with much poo, the swarm warning at ten poos, the swarm once ten or more poos stay uncleaned,
// the quiet time after it, the full pools, the parental switch and the return after time away.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "activities/parental/parental_controls_manager.h"
#include "activities/toys/insect_maker.h"
#include "base/shell/managers/sound_player.h"
#include "base/shell/screens/on_screen_notifications.h"
#include "engine/audio/audio_source.h"
#include "engine/core/date_time.h"
#include "engine/core/random.h"
#include "insect_fixture.h"
#include "world/care/poo_item.h"
#include "world/care/poo_templates.h"

namespace insect_test {
namespace {

using Notification = OnScreenNotifications::NotificationID;

// Puts the maker on the master's object beside the banners and sounds it reports to, and counts
// what it brings through the pools. Time runs mostly in frames of a quarter second, 20 of them to
// each of the maker's checks.
class InsectMakerTest : public InsectTest {
protected:
    void RegisterTemplates() override {
        // This override replaces the insects' registration, so it has to call it; without their
        // templates the pools could not hand out any insects.
        InsectTest::RegisterTemplates();
        PooTemplates::Register();
    }
    void SetUp() override {
        InsectTest::SetUp();
        engine::GameObject& root = master->gameObject();
        banners = &root.AddComponent<OnScreenNotifications>();
        // The banners stay queued, where the test counts them.
        banners->setStopShowingNotifications(true);
        playground->onScreenNotifications = banners;
        sounds = &root.AddComponent<SoundPlayer>();
        playground->soundPlayer = sounds;
        maker = &root.AddComponent<InsectMaker>();
        // Set before the first frame runs, so the maker has its sound from the start.
        maker->generateAudio = Clip();
        game.Step();
    }
    static std::shared_ptr<engine::AudioClip> Clip() {
        // One second of silence. The clip is static because ArrivalsPlaying() recognises the
        // arrival sound by comparing with this very object.
        static auto clip =
            engine::AudioClip::FromSamples("arrival", std::vector<float>(22050, 0.0f), 1, 22050);
        return clip;
    }

    // Adds or cleans away poo until `count` lie in the enclosure.
    void SetPoos(int count) {
        while (coins->NumberOfActiveItems<PooItem>(false) > count) coins->InactivateItems<PooItem>(1, false);
        while (coins->NumberOfActiveItems<PooItem>(false) < count) {
            const int n = coins->NumberOfActiveItems<PooItem>(false);
            // Each poo goes 7 units to the right of the one before: the first at x -40, the tenth
            // at 23.
            ASSERT_NE(coins->NewItem<PooItem>(engine::Vector3(-40 + 7.0f * float(n), -45, 0), false, true),
                      nullptr);
        }
    }
    // Frames of a quarter second until the maker's next five-second check has run.
    void NextCheck() {
        // The maker notes the frame of its last check, so a changed value shows that a check has
        // run. The loop ends on that frame, and the caller sees the state just after it. 40 frames
        // are ten seconds, twice the interval.
        const int64_t before = maker->lastNumberOfPoosFrame;
        for (int frame = 0; frame < 40 && maker->lastNumberOfPoosFrame == before; ++frame)
            game.Step(1, 0.25f);
        // A failed ASSERT leaves this helper but not the test that called it, which goes on with
        // its next line.
        ASSERT_NE(maker->lastNumberOfPoosFrame, before);
    }
    // Whether the swarm warning was asked for since the last look (the queue is emptied).
    bool WarningShown() {
        const bool shown = banners->HasNotification(Notification::InsectSwarmWarning, nullptr);
        // The banners are held back, so a warning once queued would stay there and be counted
        // again at the next look.
        banners->queuedNotifications.clear();
        return shown;
    }
    int Insects() { return Active<MpomopoplInsectItem>() + Active<ImpapopoplInsectItem>(); }
    int ArrivalsPlaying() {
        int playing = 0;
        for (const auto& source : sounds->audioSources())
            if (source->audioSource && source->audioSource->clip() == Clip() &&
                source->audioSource->isPlaying())
                ++playing;
        return playing;
    }
    void SwitchOffInsectSquashing() {
        auto& parental = engine::GameObject::Create("Parental").AddComponent<ParentalControlsManager>();
        game.Step();
        // Written after the manager's first frame, so that nothing it does on starting can replace
        // them.
        parental.settings.passcodeVerifier = "verifier";
        parental.settings.email = "parent@example.com";
        parental.settings.parentalControlsEnabled = true;
        parental.settings.disableInsectSquashing = true;
        ASSERT_TRUE(parental.ShouldDisableInsectSquashing());
    }
    double SecondsToNextInsect() const {
        // Measured on the wall clock, so the result is negative once an insect is overdue.
        return (maker->nextInsectTime - engine::DateTime::UtcNow()).TotalSeconds();
    }

    InsectMaker* maker = nullptr;
    OnScreenNotifications* banners = nullptr;
    SoundPlayer* sounds = nullptr;
};

TEST_F(InsectMakerTest, ASingleInsectComesEveryHundredAndTwentySecondsWithItsSound) {
    // Three poos are too few to shorten the wait, so the first insect is due at 120 s: none at
    // 118, one at 118 + 3 = 121.
    SetPoos(3);
    game.Advance(118, 0.25f);
    EXPECT_EQ(Insects(), 0);
    game.Advance(3, 0.25f);
    EXPECT_EQ(Insects(), 1);
    EXPECT_EQ(ArrivalsPlaying(), 1);
    EXPECT_NEAR(SecondsToNextInsect(), 120, 1);
    // The new wait counts from the arrival at about 120 s, so the second insect is due near 240
    // and is there at 121 + 121 = 242.
    game.Advance(121, 0.25f);
    EXPECT_EQ(Insects(), 2);
}

TEST_F(InsectMakerTest, MorePooThanSevenBringsTheNextInsectSooner) {
    struct Case {
        int poos;
        float frac;
    };
    for (const Case c :
         {Case{0, 0}, Case{7, 0}, Case{8, 0.1f}, Case{10, 0.3f}, Case{12, 0.5f}, Case{15, 0.5f}}) {
        // The count is set by hand, so the fraction is tested without poo or a check. It grows by
        // 0.1 for each poo above seven and stops at 0.5, which twelve already reach.
        maker->lastNumberOfPoos = c.poos;
        EXPECT_FLOAT_EQ(maker->GetCurrentPooFrac(), c.frac) << c.poos << " poos";
    }
    // With 8 poos each check takes half a second off the wait.
    SetPoos(8);
    // Replaces the 15 left by the loop with the real count of 8 and puts the first reading right
    // after a check, so that exactly one interval lies between the two readings.
    NextCheck();
    const double before = SecondsToNextInsect();
    NextCheck();
    // Five seconds pass, and the fraction 0.1 of those five takes off another 0.5.
    EXPECT_NEAR(before - SecondsToNextInsect(), 5 + 0.5, 0.01);
}

TEST_F(InsectMakerTest, TheWarningComesOnReachingTenPoosAndAgainAfterFallingBelow) {
    SetPoos(9);
    NextCheck();
    EXPECT_FALSE(WarningShown());
    SetPoos(10);
    NextCheck();
    EXPECT_TRUE(WarningShown());
    NextCheck();
    EXPECT_FALSE(WarningShown()) << "staying at ten does not repeat it";
    SetPoos(9);
    NextCheck();
    EXPECT_FALSE(WarningShown());
    // The warning belongs to the step from below ten to ten or more, so going from 9 to 11 without
    // stopping at ten brings it too.
    SetPoos(11);
    NextCheck();
    EXPECT_TRUE(WarningShown());
}

TEST_F(InsectMakerTest, CleaningBelowTenPoosResetsTheSwarmCountdown) {
    SetPoos(10);
    NextCheck();
    NextCheck();
    NextCheck();
    // The countdown starts at 20 and loses 5 at each check with ten poos: 15, 10, 5.
    EXPECT_FLOAT_EQ(maker->swarmInvasionRemain, 5);
    SetPoos(9);
    NextCheck();
    // One check below ten gives back the whole countdown, not just one step of it.
    EXPECT_FLOAT_EQ(maker->swarmInvasionRemain, 20);
    SetPoos(10);
    NextCheck();
    EXPECT_FLOAT_EQ(maker->swarmInvasionRemain, 15);
    EXPECT_EQ(Insects(), 0);
}

TEST_F(InsectMakerTest, TenPoosBringASwarmAtTheFourthCheckAndTwelveAtTheThird) {
    struct Case {
        int poos;
        int swarmCheck;
    };
    for (const Case c : {Case{10, 4}, Case{12, 3}}) {
        // Ten poos take 5 per check, so 20 is used up at the fourth. Three such steps would leave
        // 5, so twelve must take off more at each check.
        SCOPED_TRACE(c.poos);
        // Insects left from the case before would end the loop below at once, and the quiet time
        // of 180 would hold back the second swarm.
        coins->InactivateAllItems(typeid(MpomopoplInsectItem), false);
        coins->InactivateAllItems(typeid(ImpapopoplInsectItem), false);
        playground->insectSwarmTutorialWhenReady = false;
        maker->noSwarmRemain = -1;
        SetPoos(c.poos);
        int check = 0;
        // Both cases together take about 35 seconds, far less than the wait for a single insect,
        // so the first insects seen are the swarm. The bound of six ends the loop if no swarm
        // comes.
        while (Insects() == 0 && check < 6) {
            NextCheck();
            ++check;
        }
        EXPECT_EQ(check, c.swarmCheck);
        // Both pools filled to their maxima, the countdown back at its start, the quiet time begun
        // and the hint asked for.
        EXPECT_EQ(Active<MpomopoplInsectItem>(), 5);
        EXPECT_EQ(Active<ImpapopoplInsectItem>(), 3);
        EXPECT_FLOAT_EQ(maker->swarmInvasionRemain, 20);
        EXPECT_FLOAT_EQ(maker->noSwarmRemain, 180);
        EXPECT_TRUE(playground->insectSwarmTutorialWhenReady);
    }
}

TEST_F(InsectMakerTest, AfterASwarmTheCountdownWaitsThirtySixChecks) {
    SetPoos(10);
    maker->CreateInsectSwarm();
    // The quiet time of 180 s lasts 180 / 5 = 36 checks. The check that uses up its last five
    // seconds still leaves the countdown at 20; the one after it takes the first 5.
    for (int check = 0; check < 36; ++check) NextCheck();
    EXPECT_FLOAT_EQ(maker->swarmInvasionRemain, 20);
    NextCheck();
    EXPECT_FLOAT_EQ(maker->swarmInvasionRemain, 15);
}

TEST_F(InsectMakerTest, WithBothPoolsFullNoInsectAndNoSoundButTheTimerStartsAgain) {
    // Five of one kind and three of the other fill both pools, whichever order they are drawn in.
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(maker->CreateInsect());
    // Lets the one-second arrival sounds run out, so that a sound heard later could only come from
    // the failed attempt.
    game.Advance(3, 0.25f);
    ASSERT_EQ(ArrivalsPlaying(), 0);
    // After 63 seconds about 57 are left of the wait, so the 120 found below shows that the failed
    // attempt started it again.
    game.Advance(60, 0.25f);
    EXPECT_FALSE(maker->CreateInsect());
    EXPECT_EQ(maker->CreateRandomInsect(), nullptr);
    EXPECT_EQ(Insects(), 8);
    EXPECT_EQ(ArrivalsPlaying(), 0);
    EXPECT_NEAR(SecondsToNextInsect(), 120, 0.01);
    // A swarm over full pools ends at once.
    maker->CreateInsectSwarm();
    EXPECT_EQ(Insects(), 8);
    // The quiet time begins even when the swarm could not add a single insect.
    EXPECT_FLOAT_EQ(maker->noSwarmRemain, 180);
}

TEST_F(InsectMakerTest, WithInsectSquashingSwitchedOffNothingComesButTheCountdownsRun) {
    SwitchOffInsectSquashing();
    SetPoos(12);
    // With twelve poos the third check is the one that would bring the swarm.
    for (int check = 0; check < 3; ++check) NextCheck();
    EXPECT_EQ(Insects(), 0);
    EXPECT_FLOAT_EQ(maker->noSwarmRemain, 180) << "the swarm's time came";
    EXPECT_FLOAT_EQ(maker->swarmInvasionRemain, 20);
    game.Advance(125, 0.25f);
    EXPECT_EQ(Insects(), 0);
    // 125 seconds take the quiet time from 180 to about 55, and they also cover the 120 after
    // which a single insect would have come.
    EXPECT_LT(maker->noSwarmRemain, 60);
    EXPECT_EQ(ArrivalsPlaying(), 0);
}

TEST_F(InsectMakerTest, BackAfterTimeAwayOnlyOneInsectComes) {
    game.Advance(30, 0.25f);
    // The clock jumps without any frames. 45 minutes hold 22 whole waits of 120 s, yet one insect
    // comes and the next wait starts from now.
    game.AdvanceDeviceClock(engine::TimeSpan::FromMinutes(45));
    game.Step(4, 0.25f);
    EXPECT_EQ(Insects(), 1);
    EXPECT_NEAR(SecondsToNextInsect(), 120, 1);
}

TEST_F(InsectMakerTest, ANewInsectsPlaceIsDrawnWithoutMovingTheSharedStream) {
    // A copy of the stream as it stands. If making an insect drew from the shared one, that would
    // be ahead of the copy and its next numbers would differ.
    engine::RandomStream untouched = engine::Random::Shared();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(maker->CreateInsect());
    EXPECT_EQ(engine::Random::Shared().NextUInt(), untouched.NextUInt());
    EXPECT_EQ(engine::Random::Shared().NextUInt(), untouched.NextUInt());
}

TEST_F(InsectMakerTest, ThePlaygroundSeesWhetherInsectsAreAbout) {
    EXPECT_FALSE(maker->PlaygroundHasActiveInsects());
    ASSERT_TRUE(maker->CreateInsect());
    EXPECT_TRUE(maker->PlaygroundHasActiveInsects());
    EXPECT_TRUE(InsectMaker::CheckIfRecognizedInsectItemType(typeid(MpomopoplInsectItem)));
    EXPECT_TRUE(InsectMaker::CheckIfRecognizedInsectItemType(typeid(ImpapopoplInsectItem)));
    // The exact type counts: the base class of both kinds is not recognised.
    EXPECT_FALSE(InsectMaker::CheckIfRecognizedInsectItemType(typeid(InsectItem)));
    EXPECT_FALSE(InsectMaker::CheckIfRecognizedInsectItemType(typeid(PooItem)));
}

}  // namespace
}  // namespace insect_test
