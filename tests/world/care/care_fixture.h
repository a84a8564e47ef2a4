#pragma once
// A walled playground for the eggs, nests and sleep: the behaviour fixture with the care rows
// and item templates registered, owned instances that save nowhere, and makers of nests, pieces
// of material and bird nests under the enclosure.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../amoeba/behaviour/behaviour_fixture.h"
#include "base/records/single_owned_item_instance.h"
#include "engine/core/templates.h"
#include "world/care/amoeba_nest_item.h"
#include "world/care/care_items.h"
#include "world/care/nest_material_item.h"
#include "world/care/sleep_on_nest_behavior.h"
#include "world/playground/amoeba_playground.h"

namespace care_test {

class CareTest : public behaviour_test::BehaviourTest {
protected:
    void SetUp() override {
        CareItems::Register();
        SingleOwnedItemInstance::SetSaver(
            [this](const SingleOwnedItemInstance&, UploadPriority) { ++saves; });
        behaviour_test::BehaviourTest::SetUp();
        // The shell halves come from the pool, which makes its items from the templates.
        EnclosureLinks::SetInventory(&inventory);
        playground = &master->gameObject().AddComponent<AmoebaPlayground>();
    }
    void TearDown() override {
        behaviour_test::BehaviourTest::TearDown();
        EnclosureLinks::ClearInventory(&inventory);
        SingleOwnedItemInstance::SetSaver(nullptr);
    }

    template <class T>
    T& Make(std::string_view templateName, engine::Vector3 at, const std::string& configString = "",
            bool withInstance = true) {
        engine::GameObject* root = engine::Templates::Instantiate(templateName, &enclosure->transform());
        EXPECT_NE(root, nullptr);
        root->transform().setPosition(at);
        T* item = root->GetComponentInChildren<T>(true);
        EXPECT_NE(item, nullptr);
        // An owned item is one of the enclosure's items, as the enclosure lists what it places.
        if (withInstance) {
            item->SetOwnedInstance(Instance(std::string(templateName), configString));
            enclosure->SetIsInEnclosure(true, *item);
        }
        return *item;
    }
    std::shared_ptr<SingleOwnedItemInstance> Instance(const std::string& sku,
                                                      const std::string& configString) {
        auto instance =
            std::make_shared<SingleOwnedItemInstance>(engine::DateTime::Now(), 0, engine::Guid(), sku);
        instance->configString = configString;
        return instance;
    }
    AmoebaNestItem& MakeNest(engine::Vector3 at, const std::string& configString = "") {
        return Make<AmoebaNestItem>(CareItems::AmoebaNestTemplate, at, configString);
    }
    NestMaterialItem& MakePiece(engine::Vector3 at, const std::string& unitID) {
        auto instance = Instance("item_nestmaterial", "");
        engine::GameObject* root =
            engine::Templates::Instantiate(CareItems::NestMaterialTemplate, &enclosure->transform());
        root->transform().setPosition(at);
        auto* piece = root->GetComponentInChildren<NestMaterialItem>(true);
        piece->stateInfo.unitID = unitID;
        piece->SetOwnedInstance(instance);
        enclosure->SetIsInEnclosure(true, *piece);
        return *piece;
    }
    // A record of the nest string: kind, position, scale, angle.
    static std::string Record(const std::string& id, float x, float y, float sx = 1, float sy = 1,
                              float angle = 0, const std::string& version = "1") {
        auto text = [](float v) {
            std::string s = std::to_string(v);
            return s;
        };
        return version + "," + id + "," + text(x) + "," + text(y) + "," + text(sx) + "," + text(sy) + "," +
               text(angle);
    }

    int saves = 0;
    AmoebaPlayground* playground = nullptr;
};

}  // namespace care_test
