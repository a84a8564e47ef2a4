#pragma once
// A playground of the least kind for body tests: a headless engine, an account whose files are
// written under the temporary data folder, a recording upload queue, the registry of amoebas with
// its layers, an enclosure with its coin pool, the amoeba templates, and amoebas of fixed genes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "amoeba/body/amoeba_controller.h"
#include "amoeba/body/amoeba_maker.h"
#include "amoeba/body/amoeba_templates.h"
#include "amoeba/body/body_links.h"
#include "amoeba/life/scene/amoeba_master.h"
#include "enclosure/enclosure.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine_test/headless_engine.h"
#include "playground/transient_playground_items.h"
#include "shell/constants/global_layers.h"
#include "storage/amoeba_file.h"
#include "storage/storage_links.h"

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
    genes.defaultAppendageDepth = 4;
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
        AmoebaFile::FlushPendingSaves();
        BodyLinks::Clear();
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
    AmoebaMaker& MakeAmoebaWithGenes(const GeneticsValues& genes) {
        return MakeAmoeba([&](AmoebaMaker& m) { m.Inherit(&genes, nullptr); });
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
    size_t CoinCount() const { return coins->items.size(); }

    engine_test::HeadlessEngine game;
    TestAccount account;
    RecordingUploads uploads;
    std::vector<AnalyticsEvent> events;
    AmoebaMaster* master = nullptr;
    Enclosure* enclosure = nullptr;
    TransientPlaygroundItems* coins = nullptr;
};

}  // namespace body_test
