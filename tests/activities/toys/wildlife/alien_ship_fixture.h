#pragma once
// The alien ship from the game's own template over the toys' walled enclosure, with a playground
// (so the ship visits) or without one (as the mini game flies it).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/toys/wildlife/alien_ship_item.h"
#include "activities/toys/wildlife/alien_ship_templates.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "visitor_fixture.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/flying_playground_item.h"

namespace alien_test {

class AlienShipTest : public visitor_test::VisitorTest {
protected:
    AlienShipTest() : VisitorTest(120) {}
    void RegisterTemplates() override { AlienShipTemplates::Register(); }
    void SetUp() override {
        VisitorTest::SetUp();
        AddPlayground();
        flyers = &master->gameObject().AddComponent<FlyingPlaygroundItemManager>();
        logToken = engine::Log::AddListener(
            [this](engine::LogLevel, std::string_view text) { logged.emplace_back(text); });
    }
    void TearDown() override {
        engine::Log::RemoveListener(logToken);
        VisitorTest::TearDown();
    }

    // The ship as the enclosure's scheduler makes it: under the enclosure, switched off until a
    // visit.
    AlienShipItem& MakeShip(engine::Transform* parent = nullptr) {
        engine::GameObject* root = engine::Templates::Instantiate(VisitingAlienShip::TemplateName,
                                                                  parent ? parent : &enclosure->transform());
        EXPECT_NE(root, nullptr);
        root->SetActive(false);
        AlienShipItem* ship = root->GetComponent<AlienShipItem>();
        EXPECT_NE(ship, nullptr);
        return *ship;
    }
    static TouchHandler::TouchInfo Touch(AlienShipItem& ship) {
        return TouchHandler::TouchInfo(1, {0.0f, 0.0f}, engine::TouchPhase::Began, &ship.gameObject(),
                                       TouchHandler::TouchType::PlaygroundItem, nullptr);
    }
    bool Logged(const std::string& text) const {
        for (const std::string& line : logged)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // The inner rectangle of the walls.
    engine::Vector2 Low() const { return playground->GetEnclosureMaker()->GetMinimumInnerBoundary(); }
    engine::Vector2 High() const { return playground->GetEnclosureMaker()->GetMaximumInnerBoundary(); }

    FlyingPlaygroundItemManager* flyers = nullptr;
    std::vector<std::string> logged;
    int logToken = 0;
};

}  // namespace alien_test
