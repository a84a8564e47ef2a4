#pragma once
// The snails from the game's own templates in the toys' walled playground.

#include <memory>
#include <string>
#include <string_view>

#include "../activity/activity_fixture.h"
#include "activities/toys/snail_items.h"
#include "base/records/single_owned_item_instance.h"
#include "engine/core/date_time.h"
#include "engine/core/guid.h"

namespace snail_test {

class SnailTest : public activity_test::ToyTest {
protected:
    SnailTest() : ToyTest(50) {}
    void RegisterTemplates() override { SnailItems::RegisterTemplates(); }
    // A snail from its template in the enclosure at `at`, in play; `config` (when given) is its
    // owned instance's config string before it starts.
    SnailItem& MakeSnail(std::string_view templateName = SnailItems::SnailTemplate, engine::Vector3 at = {},
                         const std::string* config = nullptr, void (*prepare)(SnailItem&) = nullptr) {
        engine::GameObject* root = engine::Templates::Instantiate(templateName, &enclosure->transform());
        EXPECT_NE(root, nullptr);
        root->transform().setPosition(at);
        SnailItem* snail = root->GetComponentInChildren<SnailItem>(true);
        if (config) {
            auto instance = std::make_shared<SingleOwnedItemInstance>(
                engine::DateTime::Now(), 0, engine::Guid(), std::string(templateName));
            instance->configString = *config;
            snail->SetOwnedInstance(instance);
        }
        if (prepare) prepare(*snail);
        root->SetActive(true);
        game.Step();
        enclosure->AddTransientPlaygroundItem(*snail, std::string(templateName), at, false);
        snail->SetupForPlayground();
        game.Step();
        return *snail;
    }
};

}  // namespace snail_test
