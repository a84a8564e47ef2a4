/*
 * Drives a headless engine frame by frame and checks which component callbacks run, and in what
 * order. Recorder components write their callbacks to a shared journal; taking the entries empties
 * it, so each check sees what happened since the last take. Further tests count module hooks and
 * physics steps in the same way, by stepping frames and comparing counters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine_test/headless_engine.h"
#include "recorder.h"

namespace {

using core_test::Journal;
using core_test::Recorder;
using Events = std::vector<std::string>;

class Lifecycle : public engine_test::EngineTest {
protected:
    Journal journal;
};

TEST_F(Lifecycle, CreatedActiveAwakesAtOnceAndStartsOnTheNextFrame) {
    auto& go = engine::GameObject::Create("a");
    go.AddComponent<Recorder>(journal, "a");
    // Both callbacks run inside AddComponent, before any frame. Start waits for the next step and
    // runs ahead of the first Update.
    EXPECT_EQ(journal.Take(), (Events{"a.Awake", "a.OnEnable"}));
    game.Step();
    EXPECT_EQ(journal.Take(), (Events{"a.Start", "a.Update", "a.LateUpdate"}));
    game.Step();
    EXPECT_EQ(journal.Take(), (Events{"a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, CreatedInactiveAwakesWhenFirstActivated) {
    auto& go = engine::GameObject::Create("a");
    go.SetActive(false);
    go.AddComponent<Recorder>(journal, "a");
    // Frames pass without any callback, not even Awake, as long as the object has never been
    // active.
    game.Step(3);
    EXPECT_TRUE(journal.Take().empty());
    go.SetActive(true);
    EXPECT_EQ(journal.Take(), (Events{"a.Awake", "a.OnEnable"}));
    go.SetActive(false);
    go.SetActive(true);
    // Awake is not repeated on the second activation. Start has not run yet, since no frame has
    // passed while the object was active, so it is still due in the next step.
    EXPECT_EQ(journal.Take(), (Events{"a.OnDisable", "a.OnEnable"}));
    game.Step();
    EXPECT_EQ(journal.Take(), (Events{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, SwitchingOffAParentSwitchesOffItsChildren) {
    auto& parent = engine::GameObject::Create("p");
    auto& child = engine::GameObject::Create("c", &parent.transform());
    child.AddComponent<Recorder>(journal, "c");
    game.Step();
    journal.Take();

    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // activeSelf is the object's own flag and is not changed by the parent; activeInHierarchy also
    // depends on the parents.
    EXPECT_TRUE(child.activeSelf());
    game.Step();
    EXPECT_EQ(journal.Take(), (Events{"c.OnDisable"}));

    child.SetActive(false);
    parent.SetActive(true);  // the child stays off by its own flag
    // The child's own flag was cleared while the parent was off, which caused no second OnDisable.
    // Switching the parent on therefore changes nothing for the child.
    EXPECT_TRUE(journal.Take().empty());
    child.SetActive(true);
    EXPECT_EQ(journal.Take(), (Events{"c.OnEnable"}));
}

TEST_F(Lifecycle, DisabledComponentSkipsStartUntilEnabled) {
    auto& go = engine::GameObject::Create("a");
    auto& r = go.AddComponent<Recorder>(journal, "a");
    r.setEnabled(false);
    game.Step();
    // The component was enabled when it was added, so Awake and OnEnable had already run. Start
    // and the updates are held back.
    EXPECT_EQ(journal.Take(), (Events{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    r.setEnabled(true);
    game.Step();
    EXPECT_EQ(journal.Take(), (Events{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyInMidFrameTakesEffectAtTheEndOfTheFrame) {
    auto& a = engine::GameObject::Create("a");
    auto& b = engine::GameObject::Create("b");
    auto& ra = a.AddComponent<Recorder>(journal, "a");
    b.AddComponent<Recorder>(journal, "b");
    // The Ref turns false once its object is destroyed, which a plain reference could not show.
    engine::Ref<engine::GameObject> bRef(b);
    game.Step();
    journal.Take();

    ra.onUpdate = [&] { engine::Destroy(*bRef); };
    game.Step();
    // The object marked during a.Update still gets its own Update and LateUpdate in that frame.
    // OnDisable and OnDestroy follow after all LateUpdate calls.
    EXPECT_EQ(journal.Take(),
              (Events{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_FALSE(bRef);
}

TEST_F(Lifecycle, ComponentAddedDuringAFrameStartsOnALaterFrame) {
    auto& a = engine::GameObject::Create("a");
    auto& ra = a.AddComponent<Recorder>(journal, "a");
    game.Step();
    journal.Take();
    // The callback runs on every Update, so this flag keeps it from adding another component each
    // frame.
    bool added = false;
    ra.onUpdate = [&] {
        if (!added) a.AddComponent<Recorder>(journal, "n");
        added = true;
    };
    game.Step();
    // Awake and OnEnable run at once, in the middle of a's Update, but the new component gets no
    // Start, Update or LateUpdate in this frame.
    EXPECT_EQ(journal.Take(), (Events{"a.Update", "n.Awake", "n.OnEnable", "a.LateUpdate"}));
    game.Step();
    // The pending Start comes before any Update of the frame, even that of the older component.
    EXPECT_EQ(journal.Take(), (Events{"n.Start", "a.Update", "n.Update", "a.LateUpdate", "n.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyingAnObjectDestroysItsChildren) {
    auto& parent = engine::GameObject::Create("p");
    auto& child = engine::GameObject::Create("c", &parent.transform());
    child.AddComponent<Recorder>(journal, "c");
    engine::Ref<engine::GameObject> childRef(child);
    journal.Take();
    // No step is needed here: the callbacks have run and the Ref is cleared when the call returns.
    engine::DestroyImmediate(parent);
    EXPECT_EQ(journal.Take(), (Events{"c.OnDisable", "c.OnDestroy"}));
    EXPECT_FALSE(childRef);
}

TEST(LifecycleAtQuit, TheNewestObjectsGoFirstAndThoseKeptAcrossScenesLast) {
    // Declared before the engine so that it still exists while the engine's shutdown writes to it.
    Journal journal;
    auto run = std::make_unique<engine_test::HeadlessEngine>();
    auto& kept = engine::GameObject::Create("kept");
    kept.AddComponent<Recorder>(journal, "kept");
    engine::SceneManager::DontDestroyOnLoad(kept);
    auto& first = engine::GameObject::Create("first");
    first.AddComponent<Recorder>(journal, "first");
    auto& child = engine::GameObject::Create("child", &first.transform());
    child.AddComponent<Recorder>(journal, "child");
    engine::GameObject::Create("second").AddComponent<Recorder>(journal, "second");
    journal.Take();
    // Destroying the engine is the quit being tested; its callbacks are read from the journal
    // afterwards.
    run.reset();
    // Within one tree, OnDisable goes from parent to child, but OnDestroy goes from child to
    // parent.
    EXPECT_EQ(journal.Take(),
              (Events{"second.OnDisable", "second.OnDestroy", "first.OnDisable", "child.OnDisable",
                      "child.OnDestroy", "first.OnDestroy", "kept.OnDisable", "kept.OnDestroy"}));
}

class FocusListener : public engine::Component {
public:
    std::vector<bool> seen;
    void OnApplicationFocus(bool focused) override { seen.push_back(focused); }
};

TEST_F(Lifecycle, FocusChangesReachActiveComponentsOnly) {
    auto& on = engine::GameObject::Create("on").AddComponent<FocusListener>();
    auto& offObject = engine::GameObject::Create("off");
    auto& off = offObject.AddComponent<FocusListener>();
    // The component had been active before, so this shows that the state at the time of the notice
    // decides.
    offObject.SetActive(false);
    game.engine().NotifyApplicationFocus(false);
    game.engine().NotifyApplicationFocus(true);
    EXPECT_EQ(on.seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(off.seen.empty());
}

struct LateModule : engine::EngineModule {
    int frames = 0;
    int Order() const override { return -50; }
    void FrameBegin() override { ++frames; }
};

struct AddingModule : engine::EngineModule {
    // Asks for the module on each frame; the count of 2 in the test shows that the first instance
    // stays in use.
    void FrameBegin() override { engine::Engine::Instance().RequireModule<LateModule>(); }
};

TEST_F(Lifecycle, AModuleAddedDuringAHookRunsFromTheNextHookOn) {
    game.engine().RequireModule<AddingModule>();
    game.Step();  // adds the late module while the frame's modules are being walked
    auto* late = game.engine().GetModule<LateModule>();
    ASSERT_NE(late, nullptr);
    // The module exists after the first step but was not called by the FrameBegin round that added
    // it.
    EXPECT_EQ(late->frames, 0);
    game.Step(2);
    EXPECT_EQ(late->frames, 2);
}

// One row of the table; the length of stepsPerFrame also sets how many frames are run.
struct PhysicsCase {
    float timeScale;
    float frameTime;
    std::vector<int> stepsPerFrame;
};

// EngineTest is already a test fixture, so the parameter comes from the interface class and not
// from a second fixture base.
class PhysicsSteps : public engine_test::EngineTest, public ::testing::WithParamInterface<PhysicsCase> {};

class StepCounter : public engine::Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

TEST_P(PhysicsSteps, FollowScaledTimeInFixedSteps) {
    const PhysicsCase& c = GetParam();
    engine::Time::setTimeScale(c.timeScale);
    auto& counter = engine::GameObject::Create("counter").AddComponent<StepCounter>();
    // A frame of zero length gets Start out of the way without adding to the time from which
    // physics steps are made.
    game.Step(1, 0.0f);  // Start runs; no time passes
    std::vector<int> seen;
    for (size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
        // The counter runs on through the test, so the difference gives the steps of this frame
        // alone.
        int before = counter.steps;
        game.Step(1, c.frameTime);
        seen.push_back(counter.steps - before);
    }
    EXPECT_EQ(seen, c.stepsPerFrame);
}

// A physics step is 0.02 s of scaled time, and the remainder carries over. At scale 5 a frame of
// 0.05 s gives 0.25 s, or 12.5 steps, so frames alternate between 12 and 13. At scale 0 no steps
// run.
INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsSteps,
    ::testing::Values(PhysicsCase{0, 0.01f, {0, 0, 0, 0}}, PhysicsCase{0, 0.02f, {0, 0, 0, 0}},
                      PhysicsCase{0, 0.05f, {0, 0, 0, 0}}, PhysicsCase{1, 0.01f, {0, 1, 0, 1}},
                      PhysicsCase{1, 0.02f, {1, 1, 1, 1}}, PhysicsCase{1, 0.05f, {2, 3, 2, 3}},
                      PhysicsCase{5, 0.01f, {2, 3, 2, 3}}, PhysicsCase{5, 0.02f, {5, 5, 5, 5}},
                      PhysicsCase{5, 0.05f, {12, 13, 12, 13}}));

TEST_F(Lifecycle, LongFramesAreCappedForPhysics) {
    auto& counter = engine::GameObject::Create("counter").AddComponent<StepCounter>();
    game.Step(1, 0.0f);
    game.Step(1, 2.0f);  // a 2 s hitch counts as 1/3 s
    // A third of a second holds 16 whole steps of 0.02 s (0.32 s); the remainder is too short for
    // another. Without the cap there would be about 100.
    EXPECT_EQ(counter.steps, 16);
    // The cap applies to deltaTime, while unscaledDeltaTime still reports the real length of the
    // frame.
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 2.0f);
    EXPECT_NEAR(engine::Time::deltaTime(), 1.0f / 3.0f, 1e-6);
}

}  // namespace
