/*
 * Checks when coroutines started by a component resume, frame by frame. Runner's routines append a
 * word to its log after each wait, and the tests start them, step the headless engine and compare
 * the log with what should have run by then. The waits cover frames, scaled and real time, a
 * condition, the end of the frame and other routines. The later tests check what ends a routine
 * early: stopping it, switching its object off or destroying it.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"
#include "engine_test/headless_engine.h"

namespace {

// The log is the record the tests compare. The routines are member coroutines and reach it through
// this, so they must not resume once the component is gone.
class Runner : public engine::Component {
public:
    std::vector<std::string> log;
    bool flag = false;

    engine::Routine Frames() {
        log.push_back("begin");
        co_await engine::NextFrame{};
        log.push_back("frame1");
        co_await engine::NextFrame{};
        log.push_back("frame2");
    }
    engine::Routine Scaled(float s) {
        co_await engine::WaitSeconds{s};
        log.push_back("scaled");
    }
    engine::Routine Unscaled(float s) {
        co_await engine::WaitSecondsRealtime{s};
        log.push_back("unscaled");
    }
    engine::Routine Until() {
        co_await engine::WaitUntil{[this] { return flag; }};
        log.push_back("until");
    }
    engine::Routine Inner() {
        co_await engine::NextFrame{};
        log.push_back("inner");
    }
    engine::Routine Outer() {
        co_await Inner();
        log.push_back("outer");
    }
    engine::Routine WaitFor(engine::RoutineHandle other) {
        co_await other;
        log.push_back("joined");
    }
    engine::Routine EndOfFrameThenNext() {
        co_await engine::EndOfFrame{};
        log.push_back("end");
        co_await engine::NextFrame{};
        log.push_back("next");
    }
};

class Routines : public engine_test::EngineTest {
protected:
    engine::GameObject& go = engine::GameObject::Create("runner");
    // Members are initialised in the order they are declared, so go has to stand before r, which
    // is added to it.
    Runner& r = go.AddComponent<Runner>();
};

// The part before the first co_await runs inside StartRoutine, so begin is there before any Step.
TEST_F(Routines, RunAtOnceThenOnceAFrame) {
    r.StartRoutine(r.Frames());
    EXPECT_EQ(r.log, (std::vector<std::string>{"begin"}));
    game.Step();
    EXPECT_EQ(r.log.back(), "frame1");
    game.Step();
    EXPECT_EQ(r.log.back(), "frame2");
}

TEST_F(Routines, ScaledWaitsFollowTheTimeScaleAndUnscaledWaitsDoNot) {
    r.StartRoutine(r.Scaled(1.0f));
    r.StartRoutine(r.Unscaled(1.0f));
    engine::Time::setTimeScale(0);
    // With a time scale of 0, two real seconds pass and no scaled ones, so the real-time wait ends
    // and the scaled one has not advanced.
    game.Advance(2.0, 0.1f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"unscaled"}));
    engine::Time::setTimeScale(2);
    game.Step(4, 0.1f);  // 0.8 s of scaled time
    EXPECT_EQ(r.log.size(), 1u);
    // Two more steps bring the scaled time from 0.8 s to 1.2 s, past the 1 s wait.
    game.Step(2, 0.1f);
    EXPECT_EQ(r.log.back(), "scaled");
}

TEST_F(Routines, WaitUntilAndNestedRoutines) {
    r.StartRoutine(r.Until());
    r.StartRoutine(r.Outer());
    game.Step();
    EXPECT_EQ(r.log, (std::vector<std::string>{"inner", "outer"}));  // the outer goes on in the same frame
    r.flag = true;
    game.Step();
    EXPECT_EQ(r.log.back(), "until");
}

// The end of the frame belongs to the frame being stepped, so the first Step reaches end; the
// NextFrame after it waits for the second.
TEST_F(Routines, EndOfFrameResumesInTheSameFrame) {
    r.StartRoutine(r.EndOfFrameThenNext());
    game.Step();
    EXPECT_EQ(r.log, (std::vector<std::string>{"end"}));
    game.Step();
    EXPECT_EQ(r.log.back(), "next");
}

TEST_F(Routines, StopAndWaitForAnotherRoutine) {
    auto handle = r.StartRoutine(r.Frames());
    EXPECT_TRUE(handle.IsRunning());
    r.StopRoutine(handle);
    EXPECT_FALSE(handle.IsRunning());
    game.Step(3);
    EXPECT_EQ(r.log, (std::vector<std::string>{"begin"}));
}

TEST_F(Routines, AwaitingAnotherRoutineResumesWhenItEnds) {
    auto& other = engine::GameObject::Create("other").AddComponent<Runner>();
    auto frames = other.StartRoutine(other.Frames());
    r.StartRoutine(r.WaitFor(frames));
    game.Step();
    EXPECT_TRUE(r.log.empty());
    game.Step();  // the other routine ends in this frame, and the waiter goes on in the same frame
    EXPECT_EQ(other.log.back(), "frame2");
    EXPECT_EQ(r.log, (std::vector<std::string>{"joined"}));
}

// A stopped routine counts as ended for whoever awaits it. Otherwise the waiter would hang for
// good.
TEST_F(Routines, AwaitingAStoppedRoutineGoesOn) {
    auto& other = engine::GameObject::Create("other").AddComponent<Runner>();
    auto frames = other.StartRoutine(other.Frames());
    r.StartRoutine(r.WaitFor(frames));
    other.StopRoutine(frames);
    game.Step();
    EXPECT_EQ(r.log, (std::vector<std::string>{"joined"}));
}

// Switching the object off ends its routines and does not pause them, so switching it on again
// brings nothing back. Disabling just the component, as in the next test, leaves them running.
TEST_F(Routines, SwitchingTheObjectOffStopsItsRoutines) {
    r.StartRoutine(r.Frames());
    go.SetActive(false);
    go.SetActive(true);
    game.Step(3);
    EXPECT_EQ(r.log, (std::vector<std::string>{"begin"}));
}

TEST_F(Routines, DisablingOnlyTheComponentKeepsThemRunning) {
    r.StartRoutine(r.Frames());
    r.setEnabled(false);
    game.Step(2);
    EXPECT_EQ(r.log.back(), "frame2");
}

TEST_F(Routines, NeverResumeOnADestroyedOwner) {
    r.StartRoutine(r.Frames());
    engine::Destroy(go);
    game.Step(3);
    // A count of zero shows that the scheduler has let go of the routine, not merely that it
    // stayed silent.
    EXPECT_EQ(game.engine().routines().count(), 0u);
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
    go.SetActive(false);
    auto handle = r.StartRoutine(r.Frames());
    // The handle tests false when nothing was started, so callers can detect the refusal.
    EXPECT_FALSE(handle);
}

}  // namespace
