#pragma once
// A walled playground on real physics for behaviour tests: the body fixture's registry, enclosure
// and amoeba templates, four walls, amoebas of a given size and state values, a fixed seed and
// virtual clocks. Probe behaviours take rows of the catalogue so that tests set their weights.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "../body/body_test_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/behavior_type_selectors.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"

namespace behaviour_test {

// A behaviour whose weight, priority and answers the test sets.
class ProbeBehavior : public BaseBehavior {
public:
    explicit ProbeBehavior(BehaviorManager& manager) : BaseBehavior(manager) { SetBehaviorName("Probe"); }
    float weight = 0;
    bool highPriority = false;
    bool acceptEnd = false;
    bool consumeTouch = false;
    bool allowPetting = true;
    float autoEnd = -1;
    int begins = 0, touches = 0;
    double beganAt = -1;

    float GetSelectionWeight() override { return weight; }
    bool IsHighPriority() override { return highPriority; }
    bool AllowPetting() override { return allowPetting; }
    bool RequestEndSelfEndedBehavior(std::optional<std::type_index>, bool, BehaviorSessionInfo*) override {
        if (acceptEnd) MarkAsSelfEndedBehavior(false);
        return acceptEnd;
    }
    bool HandleTouchDown(TouchHandler::TouchInfo&) override {
        ++touches;
        return consumeTouch;
    }
    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override {
        BaseBehavior::BeginBehavior(std::move(sessionInfo));
        ++begins;
        beganAt = engine::Time::time();
        if (autoEnd >= 0) StartAutoEndBehavior(autoEnd);
    }
    // Public doors to the protected table setters.
    void SetWeights(const SelectionWeights* table) { SetSelectionWeights(table); }
    void SetAwards(const StateUnits* table) { SetAwardUnitsPerSecond(table); }
};
template <int N>
class Probe : public ProbeBehavior {
public:
    using ProbeBehavior::ProbeBehavior;
};
using PlayProbe = Probe<1>;     // "Phone", playing
using PlayProbe2 = Probe<2>;    // "Watch TV", playing
using FeedProbe = Probe<3>;     // "Eat Food", feeding
using EscapeProbe = Probe<4>;   // "Insect Avoid", escape
using UnfiledProbe = Probe<9>;  // never registered

class BehaviourTest : public body_test::BodyTest {
protected:
    void SetUp() override {
        // The toys' rows of these names, at the toys' places.
        BehaviorCatalogue::Add<PlayProbe>(40, "Phone", {BehaviorManager::BehaviorTypes::playing});
        BehaviorCatalogue::Add<PlayProbe2>(50, "Watch TV", {BehaviorManager::BehaviorTypes::playing});
        BehaviorCatalogue::Register<FeedProbe>("Eat Food");
        BehaviorCatalogue::Add<EscapeProbe>(330, "Insect Avoid", {BehaviorManager::BehaviorTypes::escape});
        body_test::BodyTest::SetUp();
        MakeWalls(60);
    }
    void TearDown() override {
        body_test::BodyTest::TearDown();
        BehaviorCatalogue::Reset();
    }

    // Four static walls around the origin, `half` units out.
    void MakeWalls(float half) {
        for (int i = 0; i < 4; ++i) {
            auto& wall = engine::GameObject::Create("Wall");
            const bool vertical = i < 2;
            const float sign = i % 2 == 0 ? 1.0f : -1.0f;
            wall.transform().setPosition(vertical ? engine::Vector3(sign * half, 0, 0)
                                                  : engine::Vector3(0, sign * half, 0));
            wall.AddComponent<engine::BoxCollider2D>().setSize(vertical ? engine::Vector2(2, 2 * half)
                                                                        : engine::Vector2(2 * half, 2));
        }
    }
    engine::GameObject& MakeBox(engine::Vector3 at, engine::Vector2 size,
                                engine::Transform* parent = nullptr) {
        auto& box = engine::GameObject::Create("Box", parent);
        box.transform().setPosition(at);
        box.AddComponent<engine::BoxCollider2D>().setSize(size);
        return box;
    }

    // An amoeba of `spheres` body spheres whose state values are set to `values` (key, value).
    AmoebaMaker& MakeAmoebaWith(int spheres,
                                std::initializer_list<std::pair<const char*, float>> values = {}) {
        AmoebaMaker& maker = MakeAmoeba();
        if (spheres > 1) GrowTo(maker, spheres);
        for (const auto& [key, value] : values) maker.stateDynamics->SetStateValue(key, value);
        return maker;
    }
    // The same, made at `at`.
    AmoebaMaker& MakeAmoebaAt(engine::Vector3 at, int spheres = 1,
                              std::initializer_list<std::pair<const char*, float>> values = {}) {
        AmoebaMaker& maker = MakeAmoeba([&](AmoebaMaker& m) {
            GeneticsValues genes = body_test::FixedGenes();
            m.Inherit(&genes, nullptr);
            m.transform().setPosition(at);
        });
        if (spheres > 1) GrowTo(maker, spheres);
        for (const auto& [key, value] : values) maker.stateDynamics->SetStateValue(key, value);
        return maker;
    }
    static BehaviorManager& Manager(AmoebaMaker& maker) { return *maker.behaviorManager(); }
    template <class T>
    static T& Get(AmoebaMaker& maker) {
        T* b = Manager(maker).GetBehavior<T>();
        EXPECT_NE(b, nullptr);
        return *b;
    }
    // Fixes the weight a behaviour reports in the current frame through its per-frame cache.
    static void FixWeight(BaseBehavior& behavior, float weight) {
        behavior.currentSelectionWeight = weight;
        behavior.currentSelectionWeightCalculatedForFrame = engine::Time::frameCount();
    }
    // Ends whatever runs and runs `behavior` alone, not user-initiated.
    static void RunAlone(BehaviorManager& manager, BaseBehavior& behavior,
                         std::shared_ptr<BehaviorSessionInfo> session = nullptr) {
        manager.EndActiveBehaviors();
        if (!session) session = std::make_shared<BehaviorSessionInfo>(false, &behavior);
        session->behavior = &behavior;
        manager.StartBehavior(session);
    }
};

}  // namespace behaviour_test
