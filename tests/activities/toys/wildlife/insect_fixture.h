#pragma once
// Insects from the game's own templates, handed out by the playground's pools over the toys'
// walled enclosure, with amoebas that avoid them.

#include <gtest/gtest.h>

#include <string>

#include "../activity/activity_fixture.h"
#include "activities/toys/wildlife/insect_avoid_behavior.h"
#include "activities/toys/wildlife/insect_item.h"
#include "activities/toys/wildlife/insect_parts.h"
#include "activities/toys/wildlife/insect_templates.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/transient_playground_items.h"

namespace insect_test {

class InsectTest : public activity_test::ToyTest {
protected:
    InsectTest() : ToyTest(80) {}
    void RegisterTemplates() override { InsectTemplates::Register(); }
    void SetUp() override {
        ToyTest::SetUp();
        // The behaviour fixture files a probe in the avoid row; the game's own behaviour instead.
        BehaviorCatalogue::Register<InsectAvoidBehavior>("Insect Avoid");
        GiveEnclosureWallsAndInventory();
        playground = &master->gameObject().AddComponent<AmoebaPlayground>();
    }

    // An insect of kind T from its pool at `at`, in play.
    template <class T = MpomopoplInsectItem>
    T& Insect(engine::Vector3 at) {
        PlaygroundItemContainer* container = coins->NewItem<T>(at, false, true);
        EXPECT_NE(container, nullptr);
        T* insect = container->GetComponentInChildren<T>(true);
        EXPECT_NE(insect, nullptr);
        // The playground's pools and registry stand beside the enclosure's items here, not above
        // them as in the game.
        insect->setTransientItems(coins);
        insect->setAmoebaMaster(master);
        insect->setAmoebaPlayground(playground);
        container->transform().setPosition(at);
        insect->transform().setPosition(at);
        game.Step();
        insect->SetupForPlayground();
        game.Step();
        return *insect;
    }
    static TouchHandler::TouchInfo Touch(InsectItem& insect) {
        return TouchHandler::TouchInfo(1, {0.0f, 0.0f}, engine::TouchPhase::Began, &insect.gameObject(),
                                       TouchHandler::TouchType::PlaygroundItem, nullptr);
    }
    template <class T = MpomopoplInsectItem>
    int Active() {
        return coins->NumberOfActiveItems<T>(false);
    }
    void Play(double seconds) { game.Advance(seconds, 0.02f); }
    static bool Avoiding(AmoebaMaker& amoeba) {
        return amoeba.behaviorManager()->IsActiveBehaviorOfType<InsectAvoidBehavior>();
    }
    // Avoiding, or queued to avoid once the behaviours the insect interrupted have run.
    static bool Startled(AmoebaMaker& amoeba) {
        if (Avoiding(amoeba)) return true;
        for (const BehaviorSession& session : amoeba.behaviorManager()->behaviorQueue())
            if (session && dynamic_cast<InsectAvoidBehavior*>(session->behavior)) return true;
        return false;
    }

    AmoebaPlayground* playground = nullptr;
};

}  // namespace insect_test
