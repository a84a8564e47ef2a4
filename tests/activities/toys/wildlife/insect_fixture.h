#pragma once
// Insects from the game's own templates, handed out by the playground's pools over the toys'
// walled enclosure, with amoebas that avoid them.

#include <gtest/gtest.h>

#include <string>

#include "activities/toys/wildlife/insect_avoid_behavior.h"
#include "activities/toys/wildlife/insect_item.h"
#include "activities/toys/wildlife/insect_parts.h"
#include "activities/toys/wildlife/insect_templates.h"
#include "visitor_fixture.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/playground/transient_playground_items.h"

namespace insect_test {

class InsectTest : public visitor_test::VisitorTest {
protected:
    InsectTest() : VisitorTest(80) {}
    void RegisterTemplates() override { InsectTemplates::Register(); }
    void SetUp() override {
        VisitorTest::SetUp();
        // The behaviour fixture files a probe in the avoid row; the game's own behaviour instead.
        BehaviorCatalogue::Add<InsectAvoidBehavior>(330, "Insect Avoid",
                                                    {BehaviorManager::BehaviorTypes::escape});
        AddPlayground();
    }

    static TouchHandler::TouchInfo Touch(InsectItem& insect) {
        return TouchHandler::TouchInfo(1, {0.0f, 0.0f}, engine::TouchPhase::Began, &insect.gameObject(),
                                       TouchHandler::TouchType::PlaygroundItem, nullptr);
    }
    template <class T = MpomopoplInsectItem>
    int Active() {
        return coins->NumberOfActiveItems<T>(false);
    }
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
};

}  // namespace insect_test
