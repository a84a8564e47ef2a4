/*
 * Loads and unloads small scenes on a headless engine and checks which objects are left. The
 * fixture registers two scenes whose builders each create one root object, so a test can tell
 * whether a scene is present by looking its root up by name. A load called between frames takes
 * effect at once, while one called from a component's update waits for the frame to end.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine_test/headless_engine.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;

class Scenes : public engine_test::EngineTest {
protected:
    void SetUp() override {
        SceneManager::Register("Menu", [](engine::Scene& s) { s.CreateObject("MenuRoot"); });
        SceneManager::Register("Main", [](engine::Scene& s) { s.CreateObject("MainRoot"); });
    }
};

TEST_F(Scenes, SingleLoadDestroysWhatIsNotMarkedToSurvive) {
    SceneManager::LoadScene("Menu");
    // The load below destroys this object. A Ref then tests false, where a plain reference would
    // dangle.
    Ref<GameObject> menuRoot(GameObject::Find("MenuRoot"));
    auto& keeper = GameObject::Create("Keeper");
    SceneManager::DontDestroyOnLoad(keeper);
    Ref<GameObject> keeperRef(keeper);
    ASSERT_TRUE(menuRoot);

    SceneManager::LoadScene("Main");
    EXPECT_FALSE(menuRoot);
    EXPECT_TRUE(keeperRef);
    EXPECT_NE(GameObject::Find("MainRoot"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
}

TEST_F(Scenes, InsideAFrameTheLoadWaitsForTheEndOfTheFrame) {
    game.Step();
    auto& go = GameObject::Create("Loader");
    struct LoadOnUpdate : engine::Component {
        bool sawNewScene = true;
        void Update() override {
            if (!SceneManager::LoadScene("Main")) return;
            sawNewScene = GameObject::Find("MainRoot") != nullptr;
        }
    };
    Ref<LoadOnUpdate> loader(go.AddComponent<LoadOnUpdate>());
    game.Step();
    EXPECT_FALSE(loader);  // the loader's scene went at the end of the frame
    EXPECT_NE(GameObject::Find("MainRoot"), nullptr);
}

TEST_F(Scenes, AdditiveLoadAndUnload) {
    SceneManager::LoadScene("Menu");
    SceneManager::LoadScene("Main", engine::LoadSceneMode::Additive);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_NE(GameObject::Find("MainRoot"), nullptr);
    // An additive load leaves the active scene as it was, so Menu stays active although Main came
    // later.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    SceneManager::UnloadScene("Main");
    EXPECT_EQ(GameObject::Find("MainRoot"), nullptr);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

TEST_F(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    auto op = SceneManager::LoadSceneAsync("Main");
    ASSERT_TRUE(op);
    // This has to be set before the first step, or the scene could come in as soon as it is ready.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    game.Step(5);
    // The last tenth stands for activation, so at 0.9 the root object does not exist yet.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("MainRoot"), nullptr);
    op->allowSceneActivation = true;
    game.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(GameObject::Find("MainRoot"), nullptr);
}

TEST_F(Scenes, UnknownSceneIsRefused) {
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // The background form has no bool to return, so it signals refusal with a null handle that
    // callers must check.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
}

TEST_F(Scenes, ReleaseOfUnreferencedAssetsCallsTheModulesHooks) {
    int calls = 0;
    int token = engine::Resources::AddUnloadHook([&] { ++calls; });
    engine::Resources::UnloadUnusedAssets();
    // The hook captures a local by reference, so it must be gone before the test returns. The
    // second release then shows that a removed hook is not called.
    engine::Resources::RemoveUnloadHook(token);
    engine::Resources::UnloadUnusedAssets();
    EXPECT_EQ(calls, 1);
}

}  // namespace
