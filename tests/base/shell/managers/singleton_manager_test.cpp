// The loader gives each manager one turn per frame, shows their weighted progress and opens the
// gate hasFullyLoaded 0.5 s and two frames after the last one is loaded.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/shell/managers/singleton_manager.h"
#include "base/shell/screens/loading_screen.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine_test/headless_engine.h"

namespace {

// A power of two, so adding it up has no rounding error: 4 x 0.125 is exactly 0.5, and the
// expected frame counts below can be compared for equality.
constexpr float kFrame = 0.125f;  // 0.5 s is exactly four frames

// Distinct manager classes, since one class has one instance.
template <int I>
class TestManager : public Singleton<TestManager<I>> {
public:
    // Awake copies these three settings into the manager's loading state, so a value set after
    // waking no longer has an effect. Tests that change progress later write to the singleton
    // fields directly.
    float weight = 1.0f;
    bool loadedAtCreation = true;
    float percentWhenLoaded = 100.0f;

    void Awake() override {
        // The base class depends on the template parameter, so its members are found only when
        // named through this->.
        if (!this->AwakeSingleton()) return;
        this->singletonLoadingWeight = weight;
        this->isSingletonLoaded = loadedAtCreation;
        this->singletonLoadingPercentComplete = loadedAtCreation ? percentWhenLoaded : 0.0f;
    }
};

template <int I>
void RegisterManager(const std::string& name, float weight = 1.0f, bool loaded = true, float percent = 100.0f,
                     bool persistent = false) {
    // Captures by value because the template runs long after this function has returned. The
    // settings reach the component before its Awake reads them.
    engine::Templates::Register(name, [=](engine::GameObject& root) {
        auto& manager = root.AddComponent<TestManager<I>>();
        manager.weight = weight;
        manager.loadedAtCreation = loaded;
        manager.percentWhenLoaded = percent;
        manager.isPersistent = persistent;
    });
}

class SingletonManagerTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        LoadingScreen::RegisterTemplate();
        RegisterManager<0>("M0");
        RegisterManager<1>("M1");
        RegisterManager<2>("M2");
        RegisterManager<3>("M3");
    }
    void TearDown() override { engine::Templates::Clear(); }

    SingletonManager& MakeLoader(std::vector<std::string> prefabs) {
        // Registered anew on each call, so a loader is built from the list passed in that call.
        // The list is captured by value because the parameter is gone once MakeLoader returns.
        engine::Templates::Register("Loader", [prefabs](engine::GameObject& root) {
            auto& loader = root.AddComponent<SingletonManager>();
            loader.loadingScreenPrefab = LoadingScreen::TemplateName;
            loader.singletonPrefabs = prefabs;
        });
        // Instantiating wakes the loader, which creates its managers at once. Tests can therefore
        // look at singletons or at a manager before the first step.
        engine::GameObject* made = engine::Templates::Instantiate("Loader");
        return *made->GetComponent<SingletonManager>();
    }

    // Frames until the gate opens, or -1 within `limit` frames.
    int FramesUntilLoaded(SingletonManager& loader, int limit = 100) {
        // The gate is checked before the step, so 0 means it was already open and 7 means it
        // opened during the seventh step.
        for (int frames = 0; frames <= limit; ++frames) {
            if (loader.hasFullyLoaded()) return frames;
            game.Step(1, kFrame);
        }
        return -1;
    }

    engine::LogCapture log;
};

// Each manager's turn ends with a frame; then come 0.5 s (4 frames here) and two frames for
// removing the loading screen and releasing assets.
TEST_F(SingletonManagerTest, ManagersLoadedAtCreationTakeOneFrameEachThenHalfASecondAndTwoFrames) {
    // One manager gives 1 + 4 + 2 = 7 frames and four give 10, so a manager that took a different
    // number of turns would show up in one of the rounds.
    for (int n = 1; n <= 4; ++n) {
        std::vector<std::string> prefabs;
        for (int i = 0; i < n; ++i) prefabs.push_back("M" + std::to_string(i));
        SingletonManager& loader = MakeLoader(prefabs);
        EXPECT_EQ(FramesUntilLoaded(loader), n + 4 + 2) << n << " managers";
        EXPECT_EQ(loader.loadingScreen(), nullptr);
        engine::DestroyImmediate(loader.gameObject());
        // The managers sit on objects of their own and survive the loader. Left alive, they would
        // make the next round's M0 a duplicate and change its frame count.
        for (auto* m : engine::GameObject::FindObjectsOfType<SingletonBehaviour>(true))
            engine::DestroyImmediate(m->gameObject());
    }
}

// In frames of 1/128 s the half second is exactly 64 frames: the gate opens in the frame after it,
// not one frame earlier.
TEST_F(SingletonManagerTest, TheFinalWaitIsHalfASecondToTheFrame) {
    SingletonManager& loader = MakeLoader({"M0", "M1"});
    int frames = 0;
    // The limit lets the test fail instead of hanging if the gate never opens.
    while (!loader.hasFullyLoaded() && frames < 200) {
        game.Step(1, 1.0f / 128.0f);
        ++frames;
    }
    // Two turns, 64 frames of 1/128 s and two closing frames make 68.
    EXPECT_EQ(frames, 2 + 64 + 2);
}

TEST_F(SingletonManagerTest, TheBarIsTheWeightedMeanAndAManagerHoldsTheQueueUntilLoaded) {
    RegisterManager<4>("Slow", 3.0f, false);
    SingletonManager& loader = MakeLoader({"M0", "Slow"});
    auto* slow = TestManager<4>::Manager();
    ASSERT_NE(slow, nullptr);
    // M0 is first in the queue, so Slow has not been allowed to start yet. It gets its permission
    // in the first step, once M0's turn is over.
    EXPECT_FALSE(slow->CanPreload);

    game.Step(1, kFrame);
    EXPECT_TRUE(slow->CanPreload);
    slow->singletonLoadingPercentComplete = 50.0f;
    game.Step(1, kFrame);
    // (1 x 100% + 3 x 50%) / 4
    EXPECT_NEAR(loader.loadingScreen()->ProgressPercent(), 62.5f, 0.01f);

    // 20 frames are 2.5 s, five times the final wait, so that wait cannot have begun while Slow is
    // unfinished.
    game.Step(20, kFrame);
    EXPECT_FALSE(loader.hasFullyLoaded()) << "nothing times out";

    slow->singletonLoadingPercentComplete = 100.0f;
    slow->isSingletonLoaded = true;
    game.Step(1, kFrame);
    EXPECT_NEAR(loader.loadingScreen()->ProgressPercent(), 100.0f, 0.01f);
    EXPECT_EQ(FramesUntilLoaded(loader), 4 + 2 + 1);
}

TEST_F(SingletonManagerTest, AManagerLoadedAtZeroPercentKeepsTheBarShortOfFull) {
    // Loaded, yet reporting 0 percent. The bar follows the percentages and not the loaded flags:
    // (1 x 100% + 1 x 0%) / 2 = 50%.
    RegisterManager<4>("Zero", 1.0f, true, 0.0f);
    SingletonManager& loader = MakeLoader({"M0", "Zero"});
    game.Step(1, kFrame);
    ASSERT_NE(loader.loadingScreen(), nullptr);
    EXPECT_NEAR(loader.loadingScreen()->ProgressPercent(), 50.0f, 0.01f);
    float complete = 0, weight = 0;
    // The results are sums, not a finished percentage: M0 adds 1 x 1.0 and Zero adds 1 x 0, which
    // gives 1 complete out of a weight of 2.
    EXPECT_TRUE(loader.CalculatePercentComplete(complete, weight));
    EXPECT_FLOAT_EQ(weight, 2.0f);
    EXPECT_FLOAT_EQ(complete, 1.0f);
}

TEST_F(SingletonManagerTest, ADestroyedEntryCostsNoFrameAndAddsNothingToTheBar) {
    // The second "M1" is a duplicate: it destroys itself at creation and logs it.
    SingletonManager& loader = MakeLoader({"M0", "M1", "M1", "M2"});
    EXPECT_TRUE(log.Contains("ERROR: Found multiple copies of TestManager<1>"));
    // The destroyed duplicate keeps its entry in the list, so code that walks the list has to skip
    // entries whose object is gone.
    EXPECT_EQ(loader.singletons.size(), 4u);
    // Three live managers take three turns, so 3 + 4 + 2 = 9 frames. The dead entry would have
    // made it 10, and the weight below 4 instead of 3.
    EXPECT_EQ(FramesUntilLoaded(loader), 2 + 1 + 4 + 2);
    float complete = 0, weight = 0;
    loader.CalculatePercentComplete(complete, weight);
    EXPECT_FLOAT_EQ(weight, 3.0f);
}

TEST_F(SingletonManagerTest, ASecondLoaderDestroysItselfAndCreatesNothing) {
    SingletonManager& first = MakeLoader({"M0"});
    // Drops what was logged so far, so the message found next comes from the second loader.
    log.Clear();
    SingletonManager& second = MakeLoader({"M0", "M1"});
    EXPECT_TRUE(log.Contains("ERROR: Found multiple copies of SingletonManager"));
    // The second loader is still readable here because it goes away during the step below. After
    // that step the reference must not be used.
    EXPECT_TRUE(second.singletons.empty());
    // M1 is named in the second list alone, so its absence shows that the second loader stopped
    // before creating anything.
    EXPECT_EQ(TestManager<1>::Manager(), nullptr);
    EXPECT_EQ(SingletonManager::Manager(), &first);
    game.Step(1, kFrame);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<SingletonManager>().size(), 1u);
}

TEST_F(SingletonManagerTest, TemplatesWithoutManagersOrWithMixedPersistenceAreReported) {
    engine::Templates::Register("Empty", [](engine::GameObject&) {});
    engine::Templates::Register("Mixed", [](engine::GameObject& root) {
        // The first manager's value sets the rule for the whole template, so the log names the
        // second one and says it should be True.
        root.AddComponent<TestManager<5>>().isPersistent = true;
        root.AddComponent<TestManager<6>>().isPersistent = false;
    });
    SingletonManager& loader = MakeLoader({"Empty", "Mixed", "M0"});
    EXPECT_TRUE(log.Contains("SingletonManager: the template 'Empty' carries no manager"));
    EXPECT_TRUE(log.Contains("must have the same isPersistent value"));
    EXPECT_TRUE(log.Contains("TestManager<6> should be True"));
    EXPECT_EQ(loader.singletons.size(), 3u);
    // FramesUntilLoaded returns -1 if the gate stays shut, so a result above 0 is enough to show
    // that the reported templates did not stop the loading.
    EXPECT_GT(FramesUntilLoaded(loader), 0) << "loading goes on";
}

TEST_F(SingletonManagerTest, AssetsAreReleasedOnceAfterTheLoadingScreenIsGoneAndAFailureIsOnlyLogged) {
    int releases = 0;
    bool screenGoneAtRelease = false;
    SingletonManager* loaderSeen = nullptr;
    // The hook uses this test's local variables by reference, so it has to be removed before they
    // go out of scope. It throws to show that the loader catches the error and still opens the
    // gate on the usual frame.
    int token = engine::Resources::AddUnloadHook([&] {
        ++releases;
        // loaderSeen is null until MakeLoader has returned. A release that came during creation
        // would leave the flag false and fail the test.
        screenGoneAtRelease = loaderSeen && loaderSeen->loadingScreen() == nullptr;
        throw std::runtime_error("texture in use");
    });
    SingletonManager& loader = MakeLoader({"M0"});
    loaderSeen = &loader;
    EXPECT_EQ(FramesUntilLoaded(loader), 1 + 4 + 2);
    engine::Resources::RemoveUnloadHook(token);
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(screenGoneAtRelease);
    EXPECT_TRUE(log.Contains("Releasing unreferenced assets failed in SingletonManager: texture in use"));
}

// Records the order in which managers are reset.
std::vector<int>& ResetOrder() {
    // The list lives as long as the program, so tests that read it clear it first.
    static std::vector<int> order;
    return order;
}

template <int I>
class ResetRecorder : public Singleton<ResetRecorder<I>> {
public:
    void Awake() override {
        if (!this->AwakeSingleton()) return;
        this->isSingletonLoaded = true;
        this->singletonLoadingPercentComplete = 100.0f;
    }
    void ResetSingleton() override {
        // The base reset runs first, and the number is recorded after it.
        Singleton<ResetRecorder<I>>::ResetSingleton();
        ResetOrder().push_back(I);
    }
};

TEST_F(SingletonManagerTest, ResettingWalksBackwardsAndSwitchesOffTheNonPersistentOnes) {
    ResetOrder().clear();
    engine::Templates::Register("R0",
                                [](engine::GameObject& root) { root.AddComponent<ResetRecorder<0>>(); });
    engine::Templates::Register(
        "R1", [](engine::GameObject& root) { root.AddComponent<ResetRecorder<1>>().isPersistent = true; });
    engine::Templates::Register("R2",
                                [](engine::GameObject& root) { root.AddComponent<ResetRecorder<2>>(); });
    SingletonManager& loader = MakeLoader({"R0", "R1", "R2"});
    loader.ResetAllSingletons();
    // The persistent R1 is reset in its turn like the others. It differs only in staying enabled,
    // as the next checks show.
    EXPECT_EQ(ResetOrder(), (std::vector<int>{2, 1, 0}));
    EXPECT_FALSE(ResetRecorder<0>::Manager()->enabled());
    EXPECT_TRUE(ResetRecorder<1>::Manager()->enabled());
    EXPECT_FALSE(ResetRecorder<2>::Manager()->enabled());
}

}  // namespace

namespace {

TEST_F(SingletonManagerTest, AnUnknownSceneLeavesEveryManagerAsItWas) {
    ResetOrder().clear();
    engine::Templates::Register("R0",
                                [](engine::GameObject& root) { root.AddComponent<ResetRecorder<0>>(); });
    engine::Templates::Register("R2",
                                [](engine::GameObject& root) { root.AddComponent<ResetRecorder<2>>(); });
    MakeLoader({"R0", "R2"});
    game.Step();
    const std::string sceneBefore = engine::SceneManager::GetActiveScene().name();

    // The scene name must be checked before any manager is reset. Otherwise a mistyped name would
    // switch the managers off with no new scene to replace them.
    EXPECT_FALSE(SingletonManager::LoadScene("NoSuchScene"));
    game.Step();

    EXPECT_TRUE(ResetOrder().empty());
    ASSERT_NE(ResetRecorder<0>::Manager(), nullptr);
    EXPECT_TRUE(ResetRecorder<0>::Manager()->enabled());
    EXPECT_TRUE(ResetRecorder<2>::Manager()->enabled());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), sceneBefore);
    EXPECT_TRUE(log.Contains("NoSuchScene"));
}

}  // namespace
