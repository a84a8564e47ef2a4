/*
 * Checks how a BehaviorManager registers, chooses, queues, replaces and ends behaviours, using
 * probe behaviours whose weights and answers the tests set. Tests build an amoeba through the
 * fixture, reach its manager and probes with Manager and Get, start runs, and step the virtual
 * clock. A replacement ends the old run during the call but puts the new one in behaviorQueue,
 * where it waits for a later game.Step; the tests therefore read the queue before stepping and the
 * probe's counters after. The BehaviorParameters test needs no amoeba and compares parameter sets
 * directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "behaviour_fixture.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/generic_behaviors.h"
#include "world/amoeba/life/scene/amoeba_monitor.h"
#include "world/playground/playground_item.h"

namespace behaviour_test {
namespace {

class BehaviorManagerTest : public BehaviourTest {
protected:
    // The item sits on a parentless object and is not announced to the enclosure; the tests here
    // use it as a session parameter.
    PlaygroundItem& MakeItem(const char* name) {
        return engine::GameObject::Create(name).AddComponent<PlaygroundItem>();
    }
};

TEST_F(BehaviorManagerTest, RegistrationFollowsTheCatalogueOrder) {
    AmoebaMaker& maker = MakeAmoebaWith(1);
    BehaviorManager& manager = Manager(maker);
    using T = BehaviorManager::BehaviorTypes;
    // The world's own rows and the fixture's probes: the toys add theirs from their folders.
    EXPECT_EQ(manager.allBehaviors(T::playing).size(), 16u);
    // Comparing whole vectors makes a row in the wrong place fail just as a missing row does.
    auto names = [&](T type) {
        std::vector<std::string> out;
        for (BaseBehavior* b : manager.allBehaviors(type)) out.push_back(b->BehaviorName());
        return out;
    };
    EXPECT_EQ(names(T::stressRelief), (std::vector<std::string>{"Chase Ball", "Puff", "Poo"}));
    // EscapeProbe is catalogued as "Insect Avoid", yet it shows up as "Probe": BehaviorName gives
    // what the probe's constructor set, not the catalogue name.
    EXPECT_EQ(names(T::escape), (std::vector<std::string>{"Lunge Escape", "Backup Escape", "Probe"}));
    EXPECT_EQ(names(T::explore), (std::vector<std::string>{"Explore Item", "Explore Amoeba"}));
    EXPECT_EQ(names(T::feeding), (std::vector<std::string>{"Probe"}));
    EXPECT_EQ(manager.allBehaviors(T::playing).front()->BehaviorName(), "Chase Ball");
    EXPECT_EQ(manager.allBehaviors(T::playing).back()->BehaviorName(), "Chase Flying");
    // The five lists above hold 16 + 3 + 3 + 2 + 1 = 25 entries, but the merged list holds 21. It
    // is not their plain sum: Chase Ball, for one, is filed under both playing and stress relief.
    EXPECT_EQ(manager.mergedBehaviors().size(), 21u);
    EXPECT_EQ(manager.mergedBehaviors().front(), manager.allBehaviors(T::feeding).front());
    // The selector array is indexed by the type's enum value and may hold null, as it does for
    // escape, so a caller has to check an entry before using it.
    EXPECT_EQ(manager.behaviorTypeSelectors()[size_t(T::escape)], nullptr);
    EXPECT_EQ(manager.behaviorTypeSelectors()[size_t(T::feeding)]->BehaviorName(), "Feeding Selector");
}

TEST_F(BehaviorManagerTest, AFeedingOnlyAmoebaHasOnlyTheSeekPellet) {
    AmoebaMaker& maker = MakeAmoeba([](AmoebaMaker& m) {
        GeneticsValues genes = body_test::FixedGenes();
        m.Inherit(&genes, nullptr);
        // The flag is set inside the set-up callback, before MakeAmoeba returns, and not on the
        // finished amoeba.
        m.behaviorManager()->feedingOnly = true;
    });
    BehaviorManager& manager = Manager(maker);
    ASSERT_EQ(manager.mergedBehaviors().size(), 1u);
    EXPECT_EQ(manager.mergedBehaviors().front()->BehaviorName(), "Seek Pellet");
    // The single merged entry is Seek Pellet, so the blank behaviour is kept outside that list and
    // is there even for a feeding-only amoeba.
    EXPECT_NE(manager.blankBehavior(), nullptr);
}

TEST_F(BehaviorManagerTest, ANewAmoebaPausesTwoToThreeSecondsThenChoosesInThatFrame) {
    AmoebaMaker& maker = MakeAmoebaWith(1, {{"hun", 0.0f}, {"str", 0.0f}, {"moo", 1.0f}});
    BehaviorManager& manager = Manager(maker);
    auto& play = Get<PlayProbe>(maker);
    // Probes weigh 0 until a test says otherwise, so this makes PlayProbe a candidate when the
    // pause is over.
    play.weight = 1;
    ASSERT_TRUE(manager.IsActiveBehaviorOfType<BlankBehavior>());
    auto* blank = static_cast<BlankBehavior*>(manager.blankBehavior());
    // Part of the pause may already have run. Adding the elapsed time to the remainder recovers
    // the full length that was drawn.
    const float pause = blank->endBehaviorRemain + blank->CurrentBehaviorElapsed();
    EXPECT_GE(pause, 2.0f);
    EXPECT_LE(pause, 3.0f + 1.0f / 60);
    EXPECT_FALSE(blank->firstTime);
    // A step is 1/60 s, so 400 frames give about 6.7 s, more than twice the longest pause; the
    // loop cannot hang if the probe is not chosen.
    for (int frame = 0; frame < 400 && play.begins == 0; ++frame) {
        game.Step();
        ASSERT_TRUE(manager.HasActiveBehavior()) << "never a frame without a session";
    }
    ASSERT_EQ(play.begins, 1);
    EXPECT_FALSE(manager.IsActiveBehaviorOfType<BlankBehavior>());
    EXPECT_TRUE(manager.IsActiveBehaviorOfType<PlayProbe>());
}

TEST_F(BehaviorManagerTest, ReplaceCases) {
    AmoebaMaker& maker = MakeAmoebaWith(1);
    BehaviorManager& manager = Manager(maker);
    auto& play = Get<PlayProbe>(maker);
    PlaygroundItem& ball = MakeItem("Ball");
    PlaygroundItem& other = MakeItem("Other");
    // Stepping until the queue is empty lets the first case start with nothing waiting. The cases
    // then build on one another, so their order matters.
    auto runWithBall = [&] {
        RunAlone(manager, play, std::make_shared<BehaviorSessionInfo>(false, &ball));
        while (!manager.behaviorQueue().empty()) game.Step();
    };

    runWithBall();
    const int begins = play.begins;
    // The running session is not user-initiated and this request is, yet they count as the same:
    // the call succeeds, keeps the run and queues nothing.
    EXPECT_TRUE(manager.ReplaceActiveBehaviors<PlayProbe>(true, &ball, false)) << "same parameters";
    EXPECT_EQ(play.begins, begins);
    EXPECT_TRUE(play.IsRunning());
    EXPECT_TRUE(manager.behaviorQueue().empty());

    // A different item ends the old run within the call. The new run exists only as a queue entry
    // until the next step begins it.
    EXPECT_TRUE(manager.ReplaceActiveBehaviors<PlayProbe>(true, &other, false)) << "another item";
    EXPECT_FALSE(play.IsRunning());
    ASSERT_EQ(manager.behaviorQueue().size(), 1u);
    game.Step();
    EXPECT_EQ(play.begins, begins + 1);
    EXPECT_EQ(play.currentSessionInfo()->parameters.playgroundItemParam.get(), &other);
    EXPECT_TRUE(play.currentSessionInfo()->parameters.userInitiated);

    play.highPriority = true;
    // A refusal changes nothing: the high-priority run goes on and the queue stays empty. Passing
    // true as the last argument, as below, overrides the priority.
    EXPECT_FALSE(manager.ReplaceActiveBehaviors<PlayProbe2>(true, &ball, false)) << "high priority";
    EXPECT_TRUE(play.IsRunning());
    EXPECT_TRUE(manager.behaviorQueue().empty());
    EXPECT_TRUE(manager.ReplaceActiveBehaviors<PlayProbe2>(true, &ball, true)) << "high priority, always";
    EXPECT_FALSE(play.IsRunning());
    game.Step();
    EXPECT_TRUE(manager.IsActiveBehaviorOfType<PlayProbe2>());
    // PlayProbe runs again before the last case, which passes false as its last argument; a
    // leftover high priority would keep it running there.
    play.highPriority = false;

    auto& play2 = Get<PlayProbe2>(maker);
    play2.MarkAsSelfEndedBehavior(true);
    // A self-ended behaviour is asked through RequestEndSelfEndedBehavior, and the probe answers
    // with acceptEnd, still false. Its refusal holds even against the "always" argument.
    EXPECT_FALSE(manager.ReplaceActiveBehaviors<PlayProbe>(true, &ball, true)) << "self-ended refuses";
    EXPECT_TRUE(play2.IsRunning());
    play2.acceptEnd = true;
    EXPECT_TRUE(manager.ReplaceActiveBehaviors<PlayProbe>(true, &ball, false)) << "self-ended agrees";
    EXPECT_FALSE(play2.IsRunning());
    game.Step();

    // A false result does not mean that nothing happened: the active run has ended and nothing is
    // queued to follow it.
    EXPECT_FALSE(manager.ReplaceActiveBehaviors<UnfiledProbe>(true, &ball, false)) << "not registered";
    EXPECT_FALSE(play.IsRunning()) << "the active behaviours still end";
    EXPECT_TRUE(manager.behaviorQueue().empty());
}

TEST_F(BehaviorManagerTest, TwoRequestsRunInTheirOrder) {
    AmoebaMaker& maker = MakeAmoebaWith(1);
    BehaviorManager& manager = Manager(maker);
    auto& first = Get<PlayProbe>(maker);
    auto& second = Get<PlayProbe2>(maker);
    EXPECT_TRUE(manager.ReplaceActiveBehaviors(typeid(PlayProbe), false, nullptr, false));
    // The second request finds PlayProbe still queued and is added behind it instead of taking its
    // place.
    EXPECT_TRUE(manager.ReplaceActiveBehaviors(typeid(PlayProbe2), false, nullptr, false));
    EXPECT_EQ(manager.behaviorQueue().size(), 2u);
    game.Step();
    EXPECT_TRUE(first.IsRunning());
    EXPECT_FALSE(second.IsRunning());
    // This extra step shows that the second entry is held back by the running first one, and not
    // merely delayed by a frame.
    game.Step();
    EXPECT_TRUE(first.IsRunning()) << "the second waits";
    first.EndBehavior();
    game.Step();
    EXPECT_TRUE(second.IsRunning());
}

TEST_F(BehaviorManagerTest, TheTooHungryWindowRefusesThePlayersSecondRequestToPlay) {
    AmoebaMaker& maker = MakeAmoebaWith(1);
    BehaviorManager& manager = Manager(maker);
    // The template's own monitor, held still so that the test sets its flag.
    auto& monitor = *maker.gameObject().GetComponent<AmoebaMonitor>();
    monitor.setEnabled(false);
    monitor.badHunger = true;
    manager.hasAmoebaMonitor = true;
    auto& play = Get<PlayProbe>(maker);
    auto& feed = Get<FeedProbe>(maker);
    // StartBehavior may refuse silently, so IsRunning afterwards tells whether the request was
    // accepted. Ending everything first keeps an earlier run from passing for a new one.
    auto start = [&](BaseBehavior& b, bool userInitiated) {
        manager.EndActiveBehaviors();
        manager.StartBehavior(userInitiated, b);
        return b.IsRunning();
    };
    EXPECT_TRUE(start(play, true)) << "the first request to play";
    // Only the device clock moves and no frame is stepped, so the window is measured on the device
    // clock.
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(14.9));
    EXPECT_FALSE(start(play, true)) << "within 15 s";
    EXPECT_TRUE(start(feed, true)) << "feeding is never refused";
    EXPECT_TRUE(start(play, false)) << "the amoeba's own choice is never refused";
    // 14.9 + 0.2 = 15.1 s have passed since the accepted request. The one refused at 14.9 s did
    // not open a new window.
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(0.2));
    EXPECT_TRUE(start(play, true)) << "after 15 s";
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(1));
    // The request accepted a second ago opened a window of its own, so this one is refused again.
    EXPECT_FALSE(start(play, true));
    monitor.badHunger = false;
    EXPECT_TRUE(start(play, true)) << "no longer hungry";
}

TEST_F(BehaviorManagerTest, TheAutoEndEndsInThatFrameWithFiveStressUnits) {
    AmoebaMaker& maker = MakeAmoebaWith(1, {{"str", 0.3f}});
    BehaviorManager& manager = Manager(maker);
    auto& play = Get<PlayProbe>(maker);
    // This must be set before RunAlone, because the probe's BeginBehavior reads it to start the
    // auto-end.
    play.autoEnd = 0.25f;
    RunAlone(manager, play);
    const float stress = maker.stateDynamics->GetStateValue("str");
    // The copy is taken before the step and given the five units directly, so the expected value
    // comes from the same unit conversion and not from a fixed number.
    AmoebaStateDynamics reference = *maker.stateDynamics;
    reference.AddStateUnits({{"str", 5.0f}}, 1, 1);
    // One frame of 0.25 s covers the whole auto-end time, so ending, stress and pause must all
    // happen within it.
    game.Step(1, 0.25f);
    EXPECT_FALSE(play.IsRunning());
    EXPECT_GT(maker.stateDynamics->GetStateValue("str"), stress);
    EXPECT_NEAR(maker.stateDynamics->GetStateValue("str"), reference.GetStateValue("str"), 1e-4f);
    EXPECT_TRUE(manager.IsActiveBehaviorOfType<BlankBehavior>()) << "the pause follows";
}

TEST_F(BehaviorManagerTest, APushedRunRestartsAfterTheOneSecondPause) {
    AmoebaMaker& maker = MakeAmoebaWith(1);
    BehaviorManager& manager = Manager(maker);
    auto& play = Get<PlayProbe>(maker);
    PlaygroundItem& ball = MakeItem("Ball");
    RunAlone(manager, play, std::make_shared<BehaviorSessionInfo>(false, &ball));
    // Pushing comes before ending because it queues the runs that are active at that moment.
    EXPECT_TRUE(manager.PushActiveBehaviorsToQueue());
    manager.EndActiveBehaviors();
    manager.StartBlankBehavior(false, 1);
    // Three frames of 0.25 s make 0.75 s of the one-second pause; the fourth reaches 1 s and
    // restarts the run.
    game.Step(3, 0.25f);
    EXPECT_TRUE(manager.IsActiveBehaviorOfType<BlankBehavior>());
    EXPECT_EQ(play.begins, 1);
    game.Step(1, 0.25f);
    EXPECT_EQ(play.begins, 2);
    ASSERT_TRUE(play.IsRunning());
    EXPECT_EQ(play.currentSessionInfo()->parameters.playgroundItemParam.get(), &ball);

    play.MarkAsSelfEndedBehavior(true);
    // A self-ended run cannot be pushed: the call reports false and leaves the queue empty.
    EXPECT_FALSE(manager.PushActiveBehaviorsToQueue());
    EXPECT_TRUE(manager.behaviorQueue().empty());
    play.EndSelfEndedBehavior();
}

TEST_F(BehaviorManagerTest, ThePauseEndsThroughTheManagerAndLeavesTheAnchorsPinned) {
    AmoebaMaker& maker = MakeAmoebaWith(4);
    BehaviorManager& manager = Manager(maker);
    manager.EndActiveBehaviors();
    manager.StartBlankBehavior(false, 0);
    EXPECT_TRUE(maker.amoebaController()->IsAnchorsFixed());
    auto* blank = manager.blankBehavior();
    // Updating the pause directly, without a game step, shows its end apart from the choice that
    // would follow in the same frame.
    blank->Update();
    EXPECT_FALSE(manager.IsActiveBehaviorOfType<BlankBehavior>());
    EXPECT_TRUE(blank->IsRunning()) << "the pause does not go through EndBehavior";
    EXPECT_TRUE(maker.amoebaController()->IsAnchorsFixed());
    EXPECT_TRUE(maker.straightenAppendages);

    // A pause that ends at its first update is followed by the choice in that same frame.
    auto& play = Get<PlayProbe>(maker);
    play.weight = 1;
    maker.stateDynamics->SetStateValue("hun", 0);
    maker.stateDynamics->SetStateValue("str", 0);
    maker.stateDynamics->SetStateValue("moo", 1);
    manager.StartBlankBehavior(false, 0);
    game.Step();
    EXPECT_TRUE(play.IsRunning());
    EXPECT_FALSE(maker.amoebaController()->IsAnchorsFixed()) << "the next session releases them";
}

TEST_F(BehaviorManagerTest, TouchDownAsksEveryActiveBehaviourAndPettingFollowsThem) {
    AmoebaMaker& maker = MakeAmoebaWith(1);
    BehaviorManager& manager = Manager(maker);
    auto& play = Get<PlayProbe>(maker);
    auto& play2 = Get<PlayProbe2>(maker);
    TouchHandler::TouchInfo info(0, engine::Vector2(0.0f), engine::TouchPhase::Began, &maker.gameObject(),
                                 TouchHandler::TouchType::Amoeba, nullptr);
    RunAlone(manager, play);
    EXPECT_FALSE(manager.HandleTouchDown(info));
    play.consumeTouch = true;
    // StartBehavior adds a run beside the active one, so both probes are now asked about touches
    // and petting.
    manager.StartBehavior(false, play2);
    EXPECT_TRUE(manager.HandleTouchDown(info));
    EXPECT_EQ(play.touches, 2);
    EXPECT_EQ(play2.touches, 1) << "asked although an earlier one consumed it";
    EXPECT_TRUE(manager.CanPet());
    play2.allowPetting = false;
    // One refusing behaviour is enough to forbid petting, although PlayProbe still allows it.
    EXPECT_FALSE(manager.CanPet());
    manager.EndActiveBehaviors();
}

TEST_F(BehaviorManagerTest, GenericEndAndQueriesMatchSubclassesOrExactClasses) {
    AmoebaMaker& maker = MakeAmoebaWith(1);
    BehaviorManager& manager = Manager(maker);
    auto& play = Get<PlayProbe>(maker);
    RunAlone(manager, play);
    // GetActiveBehavior and EndActiveBehavior accept a base class, while IsActiveBehaviorOfType
    // and GetBehavior want the exact class. PlayProbe derives from ProbeBehavior, so the same type
    // argument gives different answers.
    EXPECT_EQ(manager.GetActiveBehavior<ProbeBehavior>(), &play);
    EXPECT_FALSE(manager.IsActiveBehaviorOfType<ProbeBehavior>()) << "exact class only";
    EXPECT_EQ(manager.GetBehavior<ProbeBehavior>(), nullptr);
    manager.EndActiveBehavior<ProbeBehavior>();
    EXPECT_FALSE(play.IsRunning());
}

TEST(BehaviorParametersTest, SameParameters) {
    engine_test::HeadlessEngine game;
    auto& a = engine::GameObject::Create("A");
    auto& b = engine::GameObject::Create("B");
    auto& doomed = engine::GameObject::Create("Doomed");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double x, y;
        engine::GameObject *objectX, *objectY;
        bool same;
    };
    const Case cases[] = {
        {"NaN and 0 are both unset", nan, 0.0, nullptr, nullptr, true},
        {"1 and 1", 1.0, 1.0, nullptr, nullptr, true},
        {"1 and 1.0000001", 1.0, 1.0000001, nullptr, nullptr, false},
        {"1 and unset", 1.0, nan, nullptr, nullptr, false},
        {"same object", nan, nan, &a, &a, true},
        {"other object", nan, nan, &a, &b, false},
        {"destroyed and null", nan, nan, &doomed, nullptr, true},
    };
    BehaviorParameters x[std::size(cases)], y[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i) {
        x[i].doubleParam = cases[i].x;
        y[i].doubleParam = cases[i].y;
        x[i].gameObjectParam = cases[i].objectX;
        y[i].gameObjectParam = cases[i].objectY;
        // One side of every pair is user-initiated, so the cases expected to match also prove that
        // this flag is not compared.
        y[i].userInitiated = true;
    }
    // The parameters took their references while the object lived; the step completes the
    // destruction before they are compared.
    engine::Destroy(doomed);
    game.Step();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(x[i].IsSameParameters(y[i]), cases[i].same) << cases[i].name;
    BehaviorParameters flagged;
    flagged.boolParam = true;
    EXPECT_FALSE(flagged.IsSameParameters(BehaviorParameters()));
}

}  // namespace
}  // namespace behaviour_test
