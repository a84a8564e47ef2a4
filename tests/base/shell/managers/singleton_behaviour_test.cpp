// One live instance per manager class: a second one destroys itself, a destroyed one frees the
// place, and persistent managers survive scene loads while the others are reset and switched off.

#include <gtest/gtest.h>

#include "base/shell/managers/singleton_manager.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine_test/headless_engine.h"

namespace {

// A manager that reports itself loaded as soon as it wakes and then counts the frames its routine
// has run.
class Counter : public Singleton<Counter> {
public:
    void Awake() override {
        // AwakeSingleton returns false for a duplicate, which must then leave its loading state
        // alone because its object is about to go.
        if (!AwakeSingleton()) return;
        isSingletonLoaded = true;
        singletonLoadingPercentComplete = 100.0f;
    }
    void Start() override {
        SingletonBehaviour::Start();
        StartRoutine(Count());
    }
    engine::Routine Count() {
        // The loop has no end of its own, so a count that stops rising means the routine was
        // stopped from outside.
        for (;;) {
            ++frames;
            co_await engine::NextFrame{};
        }
    }
    int frames = 0;
};

class Other : public Singleton<Other> {};

class SingletonBehaviourTest : public engine_test::EngineTest {
protected:
    void TearDown() override { engine::Templates::Clear(); }
    engine::LogCapture log;
};

TEST_F(SingletonBehaviourTest, ASecondInstanceDestroysItsObjectAndLogsTheClass) {
    auto& first = engine::GameObject::Create("First").AddComponent<Counter>();
    engine::GameObject& secondObject = engine::GameObject::Create("Second");
    // The duplicate is destroyed during the step below, after which the plain reference may no
    // longer be used. The Ref can still be asked, and turns false.
    engine::Ref<engine::GameObject> second(secondObject);
    secondObject.AddComponent<Counter>();
    EXPECT_TRUE(log.Contains("ERROR: Found multiple copies of Counter"));
    EXPECT_EQ(Counter::Manager(), &first);
    game.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(Counter::Manager(), &first);
}

TEST_F(SingletonBehaviourTest, EachClassHasItsOwnInstance) {
    auto& counter = engine::GameObject::Create("A").AddComponent<Counter>();
    auto& other = engine::GameObject::Create("B").AddComponent<Other>();
    EXPECT_EQ(Counter::Manager(), &counter);
    EXPECT_EQ(Other::Manager(), &other);
    EXPECT_FALSE(log.Contains("ERROR"));
}

TEST_F(SingletonBehaviourTest, ADestroyedManagerIsAbsentAndAFreshOneTakesOver) {
    auto& first = engine::GameObject::Create("First").AddComponent<Counter>();
    // Destroy waits for the end of the frame, so both objects exist when the fresh manager wakes.
    // The first must already have given up its place, or the fresh one would count as a duplicate.
    engine::Destroy(first.gameObject());
    // Destroyed at the end of the frame, but already on its way out.
    auto& fresh = engine::GameObject::Create("Fresh").AddComponent<Counter>();
    EXPECT_EQ(Counter::Manager(), &fresh);
    EXPECT_FALSE(log.Contains("ERROR"));
    // The first manager is really removed in this step. Its removal must not clear the place that
    // now belongs to the fresh one.
    game.Step();
    EXPECT_EQ(Counter::Manager(), &fresh);
    engine::DestroyImmediate(fresh.gameObject());
    EXPECT_EQ(Counter::Manager(), nullptr);
}

TEST_F(SingletonBehaviourTest, AManagerMadeOutsideAnyObjectIsTheManagerWhileItLives) {
    {
        // No GameObject and no Awake call are involved here, so construction alone claims the
        // place and the end of the block releases it.
        Counter standalone;
        EXPECT_EQ(Counter::Manager(), &standalone);
    }
    EXPECT_EQ(Counter::Manager(), nullptr);
}

TEST_F(SingletonBehaviourTest, LoadingASceneResetsManagersAndOnlyPersistentOnesKeepRunning) {
    engine::SceneManager::Register("Empty", [](engine::Scene&) {});
    engine::Templates::Register(
        "Counter", [](engine::GameObject& root) { root.AddComponent<Counter>().isPersistent = true; });
    engine::Templates::Register("Other", [](engine::GameObject& root) { root.AddComponent<Other>(); });
    engine::Templates::Register("Loader", [](engine::GameObject& root) {
        // Counter is persistent and Other is not, so one scene load shows both outcomes.
        root.AddComponent<SingletonManager>().singletonPrefabs = {"Counter", "Other"};
    });
    engine::Templates::Instantiate("Loader");
    game.Step(3);
    Counter* counter = Counter::Manager();
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(Other::Manager(), nullptr);

    SingletonManager::LoadScene("Empty");
    // Right after the call, Other may be gone or merely switched off, and both are accepted. After
    // the next step it must be gone.
    EXPECT_FALSE(Other::Manager() && Other::Manager()->enabled());
    game.Step();
    EXPECT_EQ(Other::Manager(), nullptr);
    EXPECT_EQ(SingletonManager::Manager(), nullptr);
    ASSERT_EQ(Counter::Manager(), counter);
    // Read after the scene has changed. A rise of exactly 2 over two frames shows that the routine
    // goes on and that no second copy of it runs.
    int before = counter->frames;
    game.Step(2);
    EXPECT_EQ(counter->frames, before + 2) << "a persistent manager keeps its routines";
}

}  // namespace
