#pragma once
// The playground's other visitors from the game's own templates over the toys' walled enclosure,
// with a playground and its registry of flyers.

#include <gtest/gtest.h>

#include <string>

#include "activities/toys/wildlife/insect_item.h"
#include "activities/toys/wildlife/insect_templates.h"
#include "activities/toys/wildlife/wildlife_templates.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/physics/circle_collider2d.h"
#include "visitor_fixture.h"
#include "world/care/bird_nest_item.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/flying_playground_item.h"

namespace wildlife_test {

class WildlifeTest : public visitor_test::VisitorTest {
protected:
    WildlifeTest() : VisitorTest(120) {}
    void RegisterTemplates() override {
        WildlifeTemplates::Register();
        InsectTemplates::Register();
    }
    void SetUp() override {
        VisitorTest::SetUp();
        AddPlayground();
        flyers = &master->gameObject().AddComponent<FlyingPlaygroundItemManager>();
    }

    // A visitor as the scheduler makes it: from its template under the enclosure.
    template <class T>
    T& Make(const char* templateName) {
        engine::GameObject* root = engine::Templates::Instantiate(templateName, &enclosure->transform());
        EXPECT_NE(root, nullptr);
        T* made = root ? root->GetComponent<T>() : nullptr;
        EXPECT_NE(made, nullptr);
        return *made;
    }
    // A nest of radius 6 standing at `at`, without a bird of its own.
    BirdNestItem& Nest(engine::Vector3 at) {
        auto& object = engine::GameObject::Create("Nest", &enclosure->transform());
        object.transform().setPosition(at);
        auto& circle = object.AddComponent<engine::CircleCollider2D>();
        circle.setRadius(6);
        circle.setIsTrigger(true);
        auto& nest = object.AddComponent<BirdNestItem>();
        nest.mainCollider = &circle;
        return nest;
    }
    EnclosureMaker& Walls() { return *playground->GetEnclosureMaker(); }

    FlyingPlaygroundItemManager* flyers = nullptr;
};

}  // namespace wildlife_test
