// The amoeba's play with a snail: the close-up and distant lists weighted by their entries, the
// circling that turns round each time, the effort sound only while bobbing, the switch to distant
// play when the snail crawls off, and an end that leaves another amoeba's look on the snail.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "activities/toys/aquarium/snail/snail_behavior.h"
#include "base/shell/managers/sound_player.h"
#include "engine/audio/audio_clip.h"
#include "snail_fixture.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/scene/amoeba_sounds.h"

namespace {

using State = SnailBehavior::SnailState;
using engine::Vector3;

// A state listed twice gets two shares, which is how the lists carry their weights. With six
// close-up entries a share is 1/6, so LookAtSnail owns draws up to a third; with two distant
// entries a share is one half.
TEST(SnailChoice, EachListEntryTakesAnEqualShareOfTheDraw) {
    const std::vector<State> closeup{State::LookAtSnail, State::LookAtSnail, State::BobAtSnail,
                                     State::BobAtSnail,  State::PushHead,    State::MoveInFront};
    const std::vector<State> distant{State::CircleSnail, State::MoveInFront};
    struct Case {
        const std::vector<State>* list;
        float draw;
        State state;
    };
    // Draws sit just beside the borders: 0.33 * 6 = 1.98 is still entry 1, 0.34 * 6 = 2.04 is
    // entry 2. A draw of exactly 1.0 would give entry 6, past the end, and must yield the last
    // entry instead. A draw on a border belongs to the next entry: 0.5 * 2 = 1.
    const Case cases[] = {
        {&closeup, 0.0f, State::LookAtSnail},  {&closeup, 0.33f, State::LookAtSnail},
        {&closeup, 0.34f, State::BobAtSnail},  {&closeup, 0.66f, State::BobAtSnail},
        {&closeup, 0.67f, State::PushHead},    {&closeup, 0.83f, State::PushHead},
        {&closeup, 0.84f, State::MoveInFront}, {&closeup, 1.0f, State::MoveInFront},
        {&distant, 0.49f, State::CircleSnail}, {&distant, 0.5f, State::MoveInFront},
    };
    for (const Case& c : cases) EXPECT_EQ(SnailBehavior::StateAtDraw(*c.list, c.draw), c.state) << c.draw;
}

// Tests start play through PlayWith, then set the behaviour's state, remaining time or draw by
// hand, so that a single step shows one decision. A test that listens for sounds calls GiveVoice
// first.
class SnailBehaviorTest : public snail_test::SnailTest {
protected:
    static AmoebaSphere& Head(AmoebaMaker& amoeba) { return *amoeba.amoebaController()->head.get(); }
    // An amoeba playing with `snail`, started as a tap starts it.
    SnailBehavior& PlayWith(AmoebaMaker& amoeba, SnailItem& snail) {
        // These checks are EXPECT because gtest's ASSERT cannot be used in a function that returns
        // a value; a failed start is reported and the test carries on.
        EXPECT_TRUE(snail.ActivateBehavior(amoeba, true));
        // The behaviour is looked at after two frames, so that the activation has taken effect.
        game.Step(2);
        SnailBehavior& b = Get<SnailBehavior>(amoeba);
        EXPECT_TRUE(b.IsRunning());
        EXPECT_EQ(b.currentSnail.get(), &snail);
        return b;
    }
    // A voice with clips on the amoeba, so that its sounds play.
    AmoebaSounds& GiveVoice(AmoebaMaker& amoeba) {
        auto& voice = engine::GameObject::Create("Voice", &amoeba.transform());
        // The object stays inactive while it is built, so that its components start with the
        // number of sources and the amoeba already set.
        voice.SetActive(false);
        auto& player = voice.AddComponent<SoundPlayer>();
        player.setNumAudioSources(8);
        auto& sounds = voice.AddComponent<AmoebaSounds>();
        sounds.amoeba = &amoeba;
        voice.SetActive(true);
        amoeba.soundPlayer = &player;
        amoeba.amoebaSounds = &sounds;
        // One second of sound: 48000 mono samples at 48000 per second.
        auto tone = engine::AudioClip::FromSamples("tone", std::vector<float>(48000, 0.1f), 1, 48000);
        // The list is emptied and refilled with one entry for each item of creationOrder, all
        // sharing the tone, so any sound a state asks for has a clip to play.
        sounds.amoebaSounds.clear();
        for (auto type : AmoebaSounds::creationOrder)
            sounds.amoebaSounds.emplace_back(
                type, std::make_unique<AmoebaSounds::AmoebaSound>(type, &amoeba, std::vector{tone}));
        return sounds;
    }
};

// The behaviour is started by force although its weight is zero, and must end by itself within one
// frame. The snail made afterwards must still reach allSnails, so the list cannot be a one-time
// look at the scene when the behaviour was made.
TEST_F(SnailBehaviorTest, WithoutASnailTheWeightIsZeroAndABeginEndsAtOnce) {
    AmoebaMaker& amoeba = MakeAmoebaAt({0, 0, 0});
    SnailBehavior& b = Get<SnailBehavior>(amoeba);
    EXPECT_EQ(b.GetSelectionWeight(), 0.0f);
    RunAlone(Manager(amoeba), b);
    game.Step();
    EXPECT_FALSE(b.IsRunning());
    MakeSnail(SnailItems::SnailTemplate, {30, 0, 0});
    EXPECT_EQ(b.allSnails.size(), 1u);
}

TEST_F(SnailBehaviorTest, CirclingAgainTurnsTheOtherWayEveryTime) {
    SnailItem& snail = MakeSnail(SnailItems::SnailTemplate, {20, 0, 0});
    AmoebaMaker& amoeba = MakeAmoebaAt({-10, 0, 0});
    SnailBehavior& b = PlayWith(amoeba, snail);
    std::vector<bool> directions;
    for (int i = 0; i < 4; ++i) {
        b.StartState(State::CircleSnail);
        directions.push_back(b.circleClockwise);
    }
    // The first direction is not fixed, so the expected pattern is built from it: whatever came
    // first, the next three must alternate.
    EXPECT_EQ(directions, (std::vector<bool>{directions[0], !directions[0], directions[0], !directions[0]}));
    // A circle that ends with a draw below one half circles again, the other way round.
    b.drawUnit = [] { return 0.1f; };
    const bool before = b.circleClockwise;
    // The remaining time is shorter than a frame, so the next step ends this circle and draws
    // again. The fixed 0.1 falls in the first half of the distant list, which is CircleSnail.
    b.currentRemain = 0.001f;
    game.Step();
    EXPECT_EQ(b.currentState, State::CircleSnail);
    EXPECT_EQ(b.circleClockwise, !before);
}

TEST_F(SnailBehaviorTest, TheEffortSoundRunsOnlyWhileBobbing) {
    SnailItem& snail = MakeSnail(SnailItems::SnailTemplate, {8, 0, 0});
    AmoebaMaker& amoeba = MakeAmoebaAt({0, 0, 0});
    AmoebaSounds& sounds = GiveVoice(amoeba);
    SnailBehavior& b = PlayWith(amoeba, snail);
    // A play id of zero or more means that the sound is playing; a negative one means that it is
    // not.
    const auto effort = [&] { return sounds.GetAmoebaSound(AmoebaSounds::Sounds::Effort)->playId() >= 0; };
    for (State state : {State::LookAtSnail, State::PushHead, State::CircleSnail, State::MoveInFront}) {
        b.StartState(state);
        EXPECT_FALSE(effort()) << int(state);
    }
    b.StartState(State::BobAtSnail);
    EXPECT_TRUE(effort());
    b.StartState(State::LookAtSnail);
    EXPECT_FALSE(effort());
    // Bobbing starts once more so that EndBehavior meets a running sound; without that the last
    // check would prove nothing.
    b.StartState(State::BobAtSnail);
    ASSERT_TRUE(effort()) << sounds.GetAmoebaSound(AmoebaSounds::Sounds::Effort)->playId();
    b.EndBehavior();
    EXPECT_FALSE(effort());
}

TEST_F(SnailBehaviorTest, ACloseUpStateWhoseSnailCrawlsOffSwitchesToDistantPlayThatFrame) {
    SnailItem& snail = MakeSnail(SnailItems::SnailTemplate, {8, 0, 0});
    AmoebaMaker& amoeba = MakeAmoebaAt({0, 0, 0});
    SnailBehavior& b = PlayWith(amoeba, snail);
    // The switch draws from the distant list, where 0.1 gives its first entry, CircleSnail, so the
    // outcome does not depend on chance.
    b.drawUnit = [] { return 0.1f; };
    for (State closeup : {State::LookAtSnail, State::BobAtSnail, State::PushHead}) {
        b.StartState(closeup);
        // With so much time left the state cannot run out during these frames, which leaves the
        // distance as the reason for the change.
        b.currentRemain = 100;
        snail.pauseLocomotion = true;
        // A paused, kinematic snail stays where it is teleported: neither its own crawling nor a
        // push from the amoeba shifts the measured distance.
        snail.rb.get()->setBodyType(engine::RigidbodyType2D::Kinematic);
        const Vector3 head = Head(amoeba).transform().position();
        // 34 units off the close-up play goes on; 36 units off it turns distant.
        snail.rb.get()->Teleport(engine::Vector2(head.x + 34, head.y), 0);
        game.Step();
        EXPECT_EQ(b.currentState, closeup);
        // The amoeba may have moved during the last frame, so the head is read again before the
        // second distance is set.
        const Vector3 now = Head(amoeba).transform().position();
        snail.rb.get()->Teleport(engine::Vector2(now.x + 36, now.y), 0);
        game.Step();
        EXPECT_EQ(b.currentState, State::CircleSnail) << int(closeup);
    }
}

// The first half ends play while the snail looks at this amoeba's head, the second while it looks
// at another object. Clearing the look without comparing would pass the first half and fail the
// second.
TEST_F(SnailBehaviorTest, TheEndStopsTheSnailsLookAtThisAmoebaButLeavesAnotherAmoebasLook) {
    SnailItem& snail = MakeSnail(SnailItems::SnailTemplate, {8, 0, 0});
    AmoebaMaker& amoeba = MakeAmoebaAt({0, 0, 0});
    SnailBehavior& b = PlayWith(amoeba, snail);
    engine::GameObject& head = Head(amoeba).gameObject();
    snail.StartLookingAt(&head);
    b.EndBehavior();
    EXPECT_EQ(snail.lookAtObject.get(), nullptr);

    SnailBehavior& again = PlayWith(amoeba, snail);
    auto& other = engine::GameObject::Create("AnotherAmoebasHead");
    // This replaces any look that the play itself has set, as if another amoeba had caught the
    // snail's attention meanwhile.
    snail.StartLookingAt(&other);
    again.EndBehavior();
    EXPECT_EQ(snail.lookAtObject.get(), &other);
}

TEST_F(SnailBehaviorTest, ReachingTheSnailStartsThePlayWithThePlayersMultipliers) {
    SnailItem& snail = MakeSnail(SnailItems::SnailTemplate, {30, 0, 0});
    snail.pauseLocomotion = true;
    AmoebaMaker& amoeba = MakeAmoebaAt({0, 0, 0});
    // Set before play starts, so that the draw made on arrival already uses it.
    Get<SnailBehavior>(amoeba).drawUnit = [] { return 0.1f; };
    SnailBehavior& b = PlayWith(amoeba, snail);
    EXPECT_EQ(b.currentState, State::MoveToSnail);
    // The frame limit turns an amoeba that never arrives into a failed check instead of an endless
    // loop; 900 frames are 15 seconds at 60 a second.
    for (int frame = 0; frame < 900 && b.currentState == State::MoveToSnail; ++frame) game.Step();
    // A draw of 0.1: close-up play, its first entry.
    EXPECT_EQ(b.currentState, State::LookAtSnail);
    EXPECT_FLOAT_EQ(b.awardUnitsPerSecondGoodMultiplier, 2.5f);
    // The look goes both ways: once the amoeba plays, the snail looks at its head.
    EXPECT_EQ(snail.lookAtObject.get(), &Head(amoeba).gameObject());
}

}  // namespace
