#pragma once
// The care playground with the item pools filled from the templates, walls, scores counted and
// makers of poo, toilets and poo robots under the enclosure.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "care_fixture.h"
#include "engine/core/log.h"
#include "engine/physics/physics2d.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/life_links.h"
#include "world/care/poo_item.h"
#include "world/care/poo_robot_controller.h"
#include "world/care/poo_robot_item.h"
#include "world/care/poo_templates.h"
#include "world/care/toilet_item.h"
#include "world/care/toilet_main_bowl.h"
#include "world/playground/transient_playground_items.h"

namespace care_test {

class PooTest : public CareTest {
protected:
    void SetUp() override {
        CareTest::SetUp();
        GiveEnclosureWallsAndInventory();
        // The enclosure's model, which pooled items join.
        enclosure->enclosureObject = &engine::GameObject::Create("Model", &enclosure->transform());
        LifeLinks::addScoreWithID = [this](std::string_view id, int amount) {
            if (id == "collectpoo") collected += amount;
        };
        logToken = engine::Log::AddListener(
            [this](engine::LogLevel, std::string_view text) { logged.emplace_back(text); });
        PooRobotFollow::Reset();
        PooRobotItem::controller.reset();
        game.Step();
    }
    void TearDown() override {
        engine::Log::RemoveListener(logToken);
        LifeLinks::Reset();
        PooRobotFollow::Reset();
        PooRobotItem::controller.reset();
        CareTest::TearDown();
    }

    // A poo handed out by the pool at `at`, in the enclosure and set up for play.
    PooItem* NewPoo(engine::Vector3 at) {
        PlaygroundItemContainer* container = coins->NewItem<PooItem>(at, false, true);
        auto* poo = container ? dynamic_cast<PooItem*>(container->playgroundItem.get()) : nullptr;
        if (poo) {
            poo->transform().setPosition(at);
            poo->SetupForPlayground();
            // Its start (a fresh regeneration) runs in the next frame.
            game.Step();
        }
        return poo;
    }
    ToiletItem& MakeToilet(engine::Vector3 at) {
        ToiletItem& toilet = Make<ToiletItem>(PooTemplates::ToiletTemplate, at);
        enclosure->AddPlaygroundItem(*toilet.container.get());
        toilet.SetupForPlayground();
        return toilet;
    }
    PooRobotItem& MakeRobot(engine::Vector3 at) {
        PooRobotItem& robot = Make<PooRobotItem>(PooTemplates::PooRobotTemplate, at);
        robot.SetupForPlayground();
        return robot;
    }
    int ActivePoos() { return coins->NumberOfActiveItems<PooItem>(false); }
    bool Logged(std::string_view text) const {
        for (const std::string& line : logged)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    static engine::Vector2 Flat(engine::Vector3 v) { return {v.x, v.y}; }

    int collected = 0;
    int logToken = 0;
    std::vector<std::string> logged;
};

}  // namespace care_test
