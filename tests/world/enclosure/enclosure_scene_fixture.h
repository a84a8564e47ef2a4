/*
 * Adds to the wall fixture the static hooks that the enclosure code calls through, and handles to
 * the objects of a scene. SetUp fills the hooks and creates the manager, but the scene appears
 * only when a test calls MakeScene, so root and the pointers below it are null until then.
 * TearDown destroys the objects while the hooks still work and clears the hooks afterwards, since
 * they are static and would otherwise reach the next test. The search helpers read the recorded
 * uploads and log entries.
 */
#pragma once
// A playground-like scene for the enclosure tests: a logged-in account and a recording upload
// sink, the enclosure manager with its two models, an inventory of owned items with the item
// templates, and a root object holding the enclosure (with its walls and placement controller)
// and, when asked, the pools of temporary items.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "enclosure_fixture.h"
#include "engine/core/engine.h"
#include "engine/core/preferences.h"
#include "stand_in_inventory/stand_in_inventory.h"
#include "world/care/fish_food_item.h"
#include "world/care/food_item.h"
#include "world/care/poo_item.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_links.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/enclosure/enclosure_manager.h"
#include "world/playground/playground_item_templates.h"
#include "world/playground/playground_placement.h"
#include "world/playground/transient_playground_items.h"

// Two insect kinds of the test's own, standing in for the wildlife's.
class TestBeetleItem : public PlaygroundItem {};
class TestAntItem : public PlaygroundItem {};

class EnclosureSceneTest : public EnclosureTest {
protected:
    void SetUp() override {
        // Must come first: it sets the data folder and wallLayer, which the rest of the setup and
        // MakeScene build on.
        EnclosureTest::SetUp();
        engine::Preferences::ResetForTests();
        SingleOwnedItemInstance::SetSaver(
            [](const SingleOwnedItemInstance& instance, UploadPriority priority) {
                AmoebaFile::SaveOwnedInstance(instance, priority, true);
            });
        EnclosureManager::RegisterModelTemplates();
        using PlaygroundItemTemplates::ItemLook;
        using PlaygroundItemTemplates::Shape;
        PlaygroundItemTemplates::RegisterItem(
            "item_mpomopoplinsect", ItemLook{Shape::Circle, 5.0f, 5.0f, {}},
            [](engine::GameObject& o) -> PlaygroundItem& { return o.AddComponent<TestBeetleItem>(); });
        PlaygroundItemTemplates::RegisterItem(
            "item_impapopoplinsect", ItemLook{Shape::Circle, 4.0f, 4.0f, {}},
            [](engine::GameObject& o) -> PlaygroundItem& { return o.AddComponent<TestAntItem>(); });
        // Pools find a kind by this name and templates by the item name above, so both
        // registrations have to produce the same class.
        TransientPlaygroundItems::SetPoolKind("MpomopoplInsectItem", [] {
            return std::unique_ptr<PlaygroundItem>(std::make_unique<TestBeetleItem>());
        });
        TransientPlaygroundItems::SetPoolKind("ImpapopoplInsectItem", [] {
            return std::unique_ptr<PlaygroundItem>(std::make_unique<TestAntItem>());
        });
        // Compares exact types, so a class derived from one of the two would not count as an
        // insect.
        EnclosureLinks::isInsectItemType = [](std::type_index type) {
            return type == std::type_index(typeid(TestBeetleItem)) ||
                   type == std::type_index(typeid(TestAntItem));
        };
        // The link gets the address of a member, so it is good only as long as this fixture lives.
        EnclosureLinks::SetInventory(&inventory);
        auto& managerObject = engine::GameObject::Create("EnclosureManager");
        manager = &managerObject.AddComponent<EnclosureManager>();
    }
    void TearDown() override {
        // Destroying the root takes the whole scene with it, so the enclosure, walls, placement
        // and pools pointers must not be used afterwards. The check covers tests that built no
        // scene.
        if (root) engine::DestroyImmediate(*root);
        root = nullptr;
        if (manager) engine::DestroyImmediate(manager->gameObject());
        // Flushes pending saves after the objects are gone and before the links are cleared, so a
        // save queued during their destruction is written too.
        EnclosureTest::TearDown();
        EnclosureLinks::Clear();
        TransientPlaygroundItems::ClearPoolKinds();
        EnclosureManager::SetAlienRequestSender({});
        SingleOwnedItemInstance::SetSaver({});
    }

    // The scene: root "Playground" > "Enclosure" (Enclosure) > "Walls" (EnclosureMaker) and
    // "Placement" (PlaygroundPlacement); the pools on the root when asked.
    Enclosure& MakeScene(bool withPools = true, bool temporary = false) {
        root = &engine::GameObject::Create("Playground");
        auto& enclosureObject = engine::GameObject::Create("Enclosure", &root->transform());
        auto& wallsObject = engine::GameObject::Create("Walls", &enclosureObject.transform());
        walls = &wallsObject.AddComponent<EnclosureMaker>();
        walls->wallPrefab = "TestWall";
        walls->wallPhysicsMaterial = engine::PhysicsMaterial2D{};
        walls->createTemporaryEnclosure = temporary;
        auto& placementObject = engine::GameObject::Create("Placement", &enclosureObject.transform());
        placement = &placementObject.AddComponent<PlaygroundPlacement>();
        // Added after the walls and the placement, so both are already beneath it when it starts
        // up.
        enclosure = &enclosureObject.AddComponent<Enclosure>();
        // Sets one bit per layer: layers 3 and 8, for example, would give 8 + 256 = 264.
        enclosure->randomPositionLayerMask = (1u << GlobalLayers::PlaygroundItemLayer()) | (1u << wallLayer);
        if (withPools) pools = &root->AddComponent<TransientPlaygroundItems>();
        return *enclosure;
    }

    int CountUploads(std::string_view file) const {
        int n = 0;
        for (const auto& e : uploads.entries)
            if (e.fileName == file) ++n;
        return n;
    }
    // Gives null when no entry has that name. The pointer leads into the entries vector, so it is
    // good only until the next upload is recorded or the list is cleared.
    const UploadRequest* LastUpload(std::string_view file) const {
        const UploadRequest* last = nullptr;
        for (const auto& e : uploads.entries)
            if (e.fileName == file) last = &e;
        return last;
    }
    // Matches part of a message, unlike the exact file names above, and counts an entry once even
    // if the text occurs in it twice.
    int CountLogs(std::string_view text) const {
        int n = 0;
        for (const auto& e : log.entries())
            if (e.message.find(text) != std::string::npos) ++n;
        return n;
    }

    StandInInventory inventory;
    EnclosureManager* manager = nullptr;
    engine::GameObject* root = nullptr;
    Enclosure* enclosure = nullptr;
    EnclosureMaker* walls = nullptr;
    PlaygroundPlacement* placement = nullptr;
    TransientPlaygroundItems* pools = nullptr;
};
