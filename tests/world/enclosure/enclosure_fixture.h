/*
 * Gives each wall test a fresh engine whose data folder, layers and wall template are set up
 * before the test body runs. The account and the sink hook themselves into AmoebaFile as the
 * fixture is built, so a test's upload requests pile up in entries. Pending saves are flushed in
 * TearDown, while those members still exist.
 */
#pragma once
// A headless engine with a logged-in account and a recording upload sink, the project's layers and
// an enclosure maker on its own object: what the wall tests start from.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/shell/constants/global_layers.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/storage_links.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/physics/physics2d.h"
#include "engine_test/headless_engine.h"
#include "world/enclosure/enclosure_maker.h"

class WallTestAccount final : public AccountLink {
public:
    WallTestAccount() { AmoebaFile::SetAccountLink(this); }
    std::string CurrentUserId() const override { return "4242"; }
    LoginType CurrentLoginType() const override { return LoginType::Device; }
};

class WallTestUploads final : public UploadSink {
public:
    WallTestUploads() { AmoebaFile::SetUploadSink(this); }
    void AddEntry(const UploadRequest& request) override { entries.push_back(request); }
    std::vector<UploadRequest> entries;
};

class EnclosureTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Files::SetDataFolder(game.dataFolder().path());
        GlobalLayers::SetUpProjectLayers();
        GlobalLayers::ResetCache();
        wallLayer = engine::Layers::NameToLayer(GlobalLayers::Wall);
        engine::Templates::Register("TestWall",
                                    [this](engine::GameObject& root) { root.setLayer(wallLayer); });
    }
    void TearDown() override { AmoebaFile::FlushPendingSaves(); }

    // The stream is global and is seeded before the component exists, so two calls with one seed
    // start from the same draw.
    EnclosureMaker& NewMaker(uint64_t seed) {
        engine::Random::InitState(seed);
        auto& object = engine::GameObject::Create("Enclosure");
        auto& maker = object.AddComponent<EnclosureMaker>();
        maker.wallPrefab = "TestWall";
        maker.wallPhysicsMaterial = engine::PhysicsMaterial2D{};
        return maker;
    }

    // Members are built in this order and destroyed in reverse, so the engine exists before the
    // others and outlives them.
    engine_test::HeadlessEngine game;
    WallTestAccount account;
    WallTestUploads uploads;
    engine::LogCapture log;
    int wallLayer = -1;
};
