// Objects set apart from the game's world: all that their components draw from the random stream
// in their engine steps comes from a stream of their own, so the game's stream is the same as in
// a run without them.

#include "engine/core/isolation.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine_test/headless_engine.h"

namespace {

// Draws once in each of its steps, and once a frame in a routine.
class Drawer : public engine::Component {
public:
    void Awake() override { engine::Random::value(); }
    void OnEnable() override { engine::Random::value(); }
    void Start() override {
        engine::Random::value();
        StartRoutine(EachFrame());
    }
    void Update() override { engine::Random::Range(0, 10); }
    void LateUpdate() override { engine::Random::value(); }
    void FixedUpdate() override { engine::Random::value(); }
    void OnDestroy() override { engine::Random::value(); }

private:
    engine::Routine EachFrame() {
        for (;;) {
            engine::Random::value();
            co_await engine::NextFrame();
        }
    }
};

class Isolation : public engine_test::EngineTest {};

// A drawer two levels below the marked object lives three frames and is destroyed; the game's
// stream then goes on as a fresh stream of the same seed, unless nothing was marked.
TEST_F(Isolation, OnlyAnUnmarkedObjectMovesTheGamesStream) {
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked);
        engine::Random::InitState(2024);
        auto& root = engine::GameObject::Create("Maker");
        if (marked) engine::SetIsolated(root, true);
        auto& middle = engine::GameObject::Create("Camera", &root.transform());
        auto& copy = engine::GameObject::Create("Copy", &middle.transform());
        copy.AddComponent<Drawer>();
        EXPECT_EQ(engine::IsIsolated(copy), marked);
        game.Step(3);
        engine::Destroy(root);
        game.Step();
        engine::RandomStream fresh(2024);
        if (marked) {
            EXPECT_EQ(engine::Random::Shared().NextUInt(), fresh.NextUInt());
        } else {
            EXPECT_NE(engine::Random::Shared().NextUInt(), fresh.NextUInt());
        }
    }
}

// The game's own draws in the same frames are the ones it would make alone.
TEST_F(Isolation, TheGamesDrawsBesideAMarkedObjectAreTheSameAsWithoutIt) {
    engine::Random::InitState(7);
    engine::RandomStream alone(7);
    auto& maker = engine::GameObject::Create("Maker");
    engine::SetIsolated(maker, true);
    engine::GameObject::Create("Copy", &maker.transform()).AddComponent<Drawer>();
    for (int frame = 0; frame < 4; ++frame) {
        game.Step();
        EXPECT_EQ(engine::Random::value(), alone.Value()) << "frame " << frame;
    }
}

}  // namespace
