/*
 * Opens a microscope screen in a headless engine for the tests of the colony. SetUp prepares the
 * layers, the account manager and the template, and OpenColony then makes the screen for a guid.
 * Records that a test wants loaded must be saved under that guid before the opening.
 */
#pragma once
// A microscope screen made from its real template, with the colony of a new microscope.

#include <gtest/gtest.h>

#include <vector>

#include "activities/microscope/microbe.h"
#include "activities/microscope/microscope_screen.h"
#include "activities/online/account_manager.h"
#include "base/shell/constants/global_layers.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine_test/headless_engine.h"

class ColonyFixture : public engine_test::EngineTest {
protected:
    void SetUp() override {
        GlobalLayers::SetUpProjectLayers();
        engine::GameObject::Create("Account").AddComponent<AccountManager>();
        MicroscopeScreen::RegisterTemplate();
    }

    MicroscopeScreen& OpenColony(const engine::Guid& colony) {
        engine::GameObject* root = engine::Templates::Instantiate(MicroscopeScreen::TemplateName);
        EXPECT_NE(root, nullptr);
        MicroscopeScreen* screen = root->GetComponent<MicroscopeScreen>();
        screen->microscopeGUID = colony;
        // These frames start the screen up, so the guid has to be in place before them.
        game.Step(2);
        return *screen;
    }
    MicroscopeScreen& OpenColony() { return OpenColony(guid); }

    static std::vector<Microbe*> Microbes(MicroscopeScreen& screen) {
        std::vector<Microbe*> found;
        // Entries whose microbe is gone give null and are left out.
        for (const auto& ref : screen.microbes)
            if (Microbe* microbe = ref.get()) found.push_back(microbe);
        return found;
    }

    // The template of the kind whose name is given.
    static Microbe* Prefab(MicroscopeScreen& screen, const std::string& kind) {
        // A kind that is not found gives null, which callers must check before using it.
        for (const auto& ref : screen.microbePrefabs)
            if (ref && ref->prefabMicrobeTypeString == kind) return ref.get();
        return nullptr;
    }

    // New for each test, so no colony stored by another one is opened.
    engine::Guid guid = engine::Guid::NewGuid();
};
