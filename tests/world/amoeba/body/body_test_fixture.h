#pragma once
// A playground of the least kind for body tests: a headless engine, an account whose files are
// written under the temporary data folder, a recording upload queue, the registry of amoebas with
// its layers, an enclosure with its coin pool, the amoeba templates, and amoebas of fixed genes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/shell/constants/global_layers.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/storage_links.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine_test/headless_engine.h"
#include "stand_in_inventory/stand_in_inventory.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/body/body_links.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_links.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/item_behaviors.h"
#include "world/playground/playground_item_templates.h"
#include "world/playground/transient_playground_items.h"

namespace body_test {

class TestAccount : public AccountLink {
public:
    std::string CurrentUserId() const override { return "12345"; }
    LoginType CurrentLoginType() const override { return LoginType::Facebook; }
};

class RecordingUploads : public UploadSink {
public:
    std::vector<UploadRequest> entries;
    void AddEntry(const UploadRequest& request) override { entries.push_back(request); }
    int Count(std::string_view fileName) const {
        int n = 0;
        for (const auto& e : entries)
            if (e.fileName == fileName) ++n;
        return n;
    }
};

struct AnalyticsEvent {
    std::string name;
    int quantity;
};

// Ordinary genes with round numbers: a body twice as long as wide, sphere radius 1.75 at up to four
// spheres, two eyes, no appendages, the slowest growth.
inline GeneticsValues FixedGenes() {
    GeneticsValues genes;
    genes.gender = Gender::Female;
    genes.bodyAspectRatio = 2.0f;
    genes.anchorSpacing = 0.5f;
    genes.naturalGrowthRate = 0.0f;
    genes.speedMultiplier = 0.5f;
    genes.relativeSphereScale = 1.0f;
    genes.eyeScale = 0.3f;
    genes.eyeBlinkRate = 0.5f;
    genes.eyePupilRadius = 0.5f;
    genes.relativeEyeSeparation = 0.5f;
    genes.eyelidDarknessFactor = 0.5f;
    genes.numberOfEyes = 2;
    genes.relativeEyeToNoseDistance = 1.0f;
    genes.bodyStiffness = 0.5f;
    genes.appendageProbability = 0.0f;
    genes.defaultAppendageDepth = 0;  // a lone sphere grows no tail
    genes.defaultAppendageStretch = 0.4f;
    genes.defaultAppendageScaleFactor = 0.55f;
    genes.appendageRigidity = 0.5f;
    genes.bodyColor = Float4(0.4f, 0.5f, 1.0f, 1.0f);
    genes.eyePupilColor = Float4(0, 0, 0, 1);
    return genes;
}

class BodyTest : public ::testing::Test {
protected:
    void SetUp() override {
        AmoebaFile::SetAccountLink(&account);
        AmoebaFile::SetUploadSink(&uploads);
        engine::DateTime::SetLocalOffsetForTests(engine::TimeSpan());
        GlobalLayers::SetUpProjectLayers();
        GlobalLayers::ResetCache();
        AmoebaTemplates::Register();
        ItemBehaviors::Register();
        BodyLinks::customEvent = [this](std::string_view name, int quantity) {
            events.push_back({std::string(name), quantity});
        };
        auto& playgroundObject = engine::GameObject::Create("Playground");
        master = &playgroundObject.AddComponent<AmoebaMaster>();
        auto& enclosureObject = engine::GameObject::Create("Enclosure", &playgroundObject.transform());
        enclosure = &enclosureObject.AddComponent<Enclosure>();
        coins = &playgroundObject.AddComponent<TransientPlaygroundItems>();
        game.Step();
    }
    void TearDown() override {
        // The amoebas go while the account is still there (switching off saves their states).
        if (master) engine::DestroyImmediate(master->gameObject());
        master = nullptr;
        AmoebaFile::FlushPendingSaves();
        BodyLinks::Clear();
        EnclosureLinks::Clear();
        AmoebaFile::SetUploadSink(nullptr);
        AmoebaFile::SetAccountLink(nullptr);
        engine::DateTime::SetLocalOffsetForTests(std::nullopt);
    }

    // An amoeba root from the template under the enclosure, set up by `prepare` before it is
    // switched on; its genesis runs in the first frame.
    AmoebaMaker& MakeAmoeba(const std::function<void(AmoebaMaker&)>& prepare = {}, bool step = true) {
        engine::GameObject* root =
            engine::Templates::Instantiate(AmoebaTemplates::Root, &enclosure->transform());
        AmoebaMaker& maker = *root->GetComponent<AmoebaMaker>();
        if (prepare) {
            prepare(maker);
        } else {
            GeneticsValues genes = FixedGenes();
            maker.Inherit(&genes, nullptr);
        }
        root->SetActive(true);
        // Genesis in the first frame, the parts' own first steps in the second.
        if (step) game.Step(2);
        return maker;
    }
    // The fixed genes with a tail of four spheres on a lone sphere.
    static GeneticsValues TailGenes() {
        GeneticsValues genes = FixedGenes();
        genes.defaultAppendageDepth = 4;
        return genes;
    }
    AmoebaMaker& MakeAmoebaWithGenes(const GeneticsValues& genes) {
        return MakeAmoeba([&](AmoebaMaker& m) { m.Inherit(&genes, nullptr); });
    }

    // Moves the device clock past each next due date until the amoeba has `spheres` spheres (a
    // lone sphere first draws its tail in, a few frames per sphere of it).
    void GrowTo(AmoebaMaker& maker, int spheres) {
        for (int guard = 0; maker.numberOfSpheres() < spheres && guard < 100; ++guard) {
            const engine::DateTime due = maker.GetCreationDate(
                maker.numberOfSpheres(), maker.numberOfSpheres() + 1, maker.lastCreationDate);
            if (due >= engine::DateTime::Now())
                game.AdvanceDeviceClock(due - engine::DateTime::Now() + engine::TimeSpan::FromSeconds(1));
            game.Step(2);
        }
    }

    // Saved files of an amoeba with the fixed genes and a body of `spheres` sphere entries and
    // `anchors` anchor entries, all made now; sphere k has growth scale 0.5 + k / 100.
    engine::Guid SaveBody(int spheres, int anchors, bool withGenetics = true, bool withTraits = true) {
        const engine::Guid id = engine::Guid::NewGuid();
        GeneticsValues genes = FixedGenes();
        TraitsValues traitsValues;
        traitsValues.name = "Saved";
        CombinedAmoebaSphereState state;
        for (int k = 0; k < spheres; ++k) {
            AmoebaFile::AmoebaSphereState entry;
            entry.growthScale = 0.5f + float(k) / 100;
            entry.maxGrowthDepth = 2 + k % 3;
            entry.growthDistRadiusFrac = 0.3f;
            entry.grower = k % 2 == 0;
            entry.creationDate = engine::DateTime::Now();
            entry.appendageCreationDate = engine::DateTime::Now() + engine::TimeSpan::FromHours(double(k));
            entry.isHead = k == 0;
            state.amoebaSphereStates.push_back(entry);
        }
        for (int k = 0; k < anchors; ++k) {
            AmoebaFile::AmoebaAnchorState entry;
            entry.creationDate = engine::DateTime::Now() - engine::TimeSpan::FromMinutes(double(k));
            state.amoebaAnchorStates.push_back(entry);
        }
        AmoebaFile::AmoebaRecords records;
        records.guid = id;
        records.genetics = withGenetics ? &genes : nullptr;
        records.traits = withTraits ? &traitsValues : nullptr;
        records.body = &state;
        AmoebaFile::SaveAmoeba(records, true, UploadPriority::Low);
        AmoebaFile::FlushPendingSaves();
        uploads.entries.clear();
        return id;
    }
    AmoebaMaker& Load(const engine::Guid& id, const std::function<void(AmoebaMaker&)>& more = {}) {
        return MakeAmoeba([&](AmoebaMaker& m) {
            m.loadFromGUID = id;
            if (more) more(m);
        });
    }
    std::vector<uint8_t> FileBytes(const engine::Guid& guid, std::string_view file) const {
        AmoebaFile::FlushPendingSaves();
        return engine::Files::ReadAllBytes(AmoebaFolder(guid) + "/" + std::string(file))
            .value_or(std::vector<uint8_t>());
    }

    int CountEvents(std::string_view name) const {
        int n = 0;
        for (const auto& e : events)
            if (e.name == name) ++n;
        return n;
    }
    std::string AmoebaFolder(const engine::Guid& guid) const {
        return game.dataFolder().path() + "/p2/12345/amoebas/" + guid.ToString();
    }
    bool FileExists(const engine::Guid& guid, std::string_view file) const {
        AmoebaFile::FlushPendingSaves();
        return engine::Files::FileExists(AmoebaFolder(guid) + "/" + std::string(file));
    }
    size_t CoinCount() const { return size_t(coins->NumberOfActiveItems<CoinItem>(false)); }
    // Walls around the enclosure and an inventory with the item templates, so that coins can be
    // dropped at random free places.
    void GiveEnclosureWallsAndInventory() {
        PlaygroundItemTemplates::Register();
        EnclosureLinks::SetInventory(&inventory);
        if (!engine::Templates::Has("BodyTestWall"))
            engine::Templates::Register("BodyTestWall", [](engine::GameObject&) {});
        auto& wallsObject = engine::GameObject::Create("Walls", &enclosure->transform());
        auto& walls = wallsObject.AddComponent<EnclosureMaker>();
        walls.wallPrefab = "BodyTestWall";
        walls.wallPhysicsMaterial = engine::PhysicsMaterial2D{};
        walls.CreateNewEnclosure(engine::Guid::NewGuid(), false);
    }

    engine_test::HeadlessEngine game;
    TestAccount account;
    RecordingUploads uploads;
    std::vector<AnalyticsEvent> events;
    AmoebaMaster* master = nullptr;
    Enclosure* enclosure = nullptr;
    TransientPlaygroundItems* coins = nullptr;
    StandInInventory inventory;
};

}  // namespace body_test
