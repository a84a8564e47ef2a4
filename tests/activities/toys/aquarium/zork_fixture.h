#pragma once
// The zork from the game's own template in the toys' walled playground, beside the game's
// aquarium, with zork balls made as the store would make them (a ball in a container of the zork
// ball's store identifier).

#include <functional>
#include <memory>
#include <string>

#include "activities/toys/aquarium/zork/zork_item.h"
#include "activities/toys/aquarium/zork/zork_templates.h"
#include "aquarium_fixture.h"
#include "base/records/single_owned_item_instance.h"
#include "engine/core/guid.h"
#include "world/playground/ball_items.h"
#include "world/playground/playground_item_templates.h"

namespace zork_test {

class ZorkTest : public aquarium_test::AquariumTest {
protected:
    void RegisterTemplates() override {
        aquarium_test::AquariumTest::RegisterTemplates();
        ZorkTemplates::Register();
        using PlaygroundItemTemplates::Shape;
        for (const char* sku : {"item_zorkball", "item_ball"})
            PlaygroundItemTemplates::RegisterItem(
                sku, {Shape::Circle, 6.0f, 6.0f, engine::Color(1, 1, 1, 1)},
                [](engine::GameObject& o) -> PlaygroundItem& { return o.AddComponent<BallItem>(); });
    }
    // A zork from its template at `at`, its owned instance holding `config` (none: no instance);
    // `prepare` runs before it starts, then it is put down in play.
    ZorkItem& MakeZork(engine::Vector3 at = {}, const std::string* config = nullptr,
                       const std::function<void(ZorkItem&)>& prepare = nullptr) {
        engine::GameObject* root =
            engine::Templates::Instantiate(ZorkTemplates::ZorkTemplate, &enclosure->transform());
        EXPECT_NE(root, nullptr);
        root->transform().setPosition(at);
        ZorkItem* zork = root->GetComponentInChildren<ZorkItem>(true);
        if (config) {
            auto instance = std::make_shared<SingleOwnedItemInstance>(
                engine::DateTime::Now(), 0, engine::Guid(), std::string(ZorkTemplates::ZorkTemplate));
            instance->configString = *config;
            zork->SetOwnedInstance(instance);
        }
        if (prepare) prepare(*zork);
        root->SetActive(true);
        game.Step();
        enclosure->AddTransientPlaygroundItem(*zork, std::string(ZorkTemplates::ZorkTemplate), at, false);
        zork->SetupForPlayground();
        game.Step();
        return *zork;
    }
    BallItem& MakeBall(const char* sku, engine::Vector3 at) {
        engine::GameObject* root = engine::Templates::Instantiate(sku, &enclosure->transform());
        EXPECT_NE(root, nullptr);
        root->transform().setPosition(at);
        BallItem* ball = root->GetComponentInChildren<BallItem>(true);
        root->SetActive(true);
        game.Step();
        enclosure->AddTransientPlaygroundItem(*ball, sku, at, false);
        ball->SetupForPlayground();
        game.Step();
        return *ball;
    }
};

}  // namespace zork_test
