/*
 * Builds a small playground without graphics in which the registry and monitors can run on simple
 * amoebas. SceneTest resets the layers and the LifeLinks hooks, points file uploads, scores and
 * insects at its own members, then creates the playground object with the registry beneath it.
 * MakeAmoeba adds amoebas under that registry, and PlaygroundStandIn answers from public fields
 * that a test sets and counts what is made. Because the hooks and sinks refer to the fixture,
 * TearDown writes pending saves first and then clears them.
 */
#pragma once
// A headless scene for the amoebas of a playground: a playground stand-in at the root, a registry
// under it, and amoebas made of one object each that carry their genes, states and components.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/shell/constants/global_layers.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine_test/headless_engine.h"
#include "life_fixture.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_life_link.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/life_links.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/amoeba/life/scene/amoeba_monitor.h"
#include "world/amoeba/life/scene/amoeba_playground_link.h"

// Queries return the fields as they stand, so a test sets up a situation by assigning them.
// Pointers to amoebas and listeners are borrowed, not owned.
class PlaygroundStandIn : public engine::Component, public AmoebaPlaygroundLink {
public:
    struct Banner {
        OnScreenNotifications::NotificationID id;
        std::string extra;
    };
    bool enabled = true;
    bool playMode = true;
    bool hasEnclosure = true;
    // Set by the test alone: NewPooItem raises activePoos but leaves this count as it is.
    int poosNotIgnored = 0;
    int activePoos = 0;
    // Shared by coins and poos. With 1 left, a coin succeeds and a poo asked for next is refused;
    // the large default keeps space from mattering unless a test lowers it.
    int freePlaces = 1000;
    int coinsMade = 0;
    int pooMade = 0;
    int robots = 0, toilets = 0, nests = 0;
    std::vector<std::string> skus;
    std::vector<ChangeListener*> listeners;
    std::vector<Banner> banners;
    std::vector<AmoebaLifeLink*> data;

    bool PlaygroundEnabled() const override { return enabled; }
    bool IsPlayMode() const override { return playMode; }
    void ShowNotification(OnScreenNotifications::NotificationID id, const std::string& extra) override {
        banners.push_back({id, extra});
    }
    void AddAmoebaToData(AmoebaLifeLink& a) override { data.push_back(&a); }
    // Takes out every entry for this amoeba and does nothing when there is none.
    void RemoveAmoebaFromData(AmoebaLifeLink& a) override { std::erase(data, &a); }
    int NumPoosNotIgnored() const override { return poosNotIgnored; }
    int NumberOfActivePoos() const override { return activePoos; }
    bool NewCoinItem() override {
        // A full playground refuses before any counter changes, so coinsMade counts only coins
        // that found a place.
        if (freePlaces <= 0) return false;
        --freePlaces;
        ++coinsMade;
        return true;
    }
    bool NewPooItem(AmoebaLifeLink&) override {
        if (freePlaces <= 0) return false;
        --freePlaces;
        ++pooMade;
        // activePoos is the current number and may be reset by a test, whereas pooMade counts all
        // those made here.
        ++activePoos;
        return true;
    }
    bool HasEnclosure() const override { return hasEnclosure; }
    int CountEnclosureItems(EnclosureItemKind kind) const override {
        switch (kind) {
            case EnclosureItemKind::PooRobot:
                return robots;
            case EnclosureItemKind::Toilet:
                return toilets;
            case EnclosureItemKind::BirdNest:
                return nests;
        }
        // Reached for a kind outside the three cases above, which then counts as absent.
        return 0;
    }
    std::vector<std::string> EnclosureItemSkus() const override { return skus; }
    engine::Vector2 EnclosureInnerSize() const override { return {50, 30}; }
    void AddChangeListener(ChangeListener* l) override { listeners.push_back(l); }
    void RemoveChangeListener(ChangeListener* l) override { std::erase(listeners, l); }

    void Add(const std::string& sku) {
        // The item is in the list before listeners hear of it, so one that asks for the SKUs
        // during the call sees it.
        skus.push_back(sku);
        // Walks a copy, because a listener may add or remove listeners from inside the call and
        // that would invalidate iteration over the real list. One removed during the round is
        // still called from the copy, so it must live until the round ends.
        for (ChangeListener* l : std::vector<ChangeListener*>(listeners))
            l->EnclosureChanged(ChangeType::ItemAdded, sku);
    }
    void Remove(const std::string& sku) {
        // Erases one occurrence only: two equal SKUs leave one behind. Listeners are told of the
        // removal even when the SKU was not in the list.
        if (auto it = std::find(skus.begin(), skus.end(), sku); it != skus.end()) skus.erase(it);
        for (ChangeListener* l : std::vector<ChangeListener*>(listeners))
            l->EnclosureChanged(ChangeType::ItemRemoved, sku);
    }
};

// One amoeba on one object: its own life records, its controller's registration and its monitor.
class AmoebaStandIn : public engine::Component, public AmoebaLifeLink, public AmoebaRegistrant {
public:
    engine::Guid guid = engine::Guid::NewGuid();
    AmoebaGenetics genetics;
    AmoebaStateDynamics states;
    std::string name = "Blob";
    bool paused = false;
    bool built = true;
    bool display = false;
    bool doNotSerialize = false;
    bool cannotGrow = false;
    bool highPriority = false;
    // Start values that hold until SetRegistration overwrites them, so a test can tell whether
    // registration happened.
    int amoebaNumber = -1, amoebaLayerNumber = -2;
    std::string amoebaSphereTag;
    engine::Vector3 centeredAt{0, 0, 0};
    SoundPlayer* soundPlayer = nullptr;

    engine::Guid AmoebaGUID() const override { return guid; }
    bool DoNotSerialize() const override { return doNotSerialize; }
    bool CannotGrow() const override { return cannotGrow; }
    AmoebaGenetics* Genetics() override { return &genetics; }
    AmoebaStateDynamics* StateDynamics() override { return &states; }
    std::string AmoebaName() const override { return name; }
    bool IsBuilt() const override { return built; }
    bool IsDisplayAmoeba() const override { return display; }
    bool IsPaused() const override { return paused; }
    engine::GameObject* AmoebaObjectRoot() override { return &gameObject(); }
    // Looked up on every call, so a monitor added after this component is found too.
    AmoebaMonitor* Monitor() override { return GetComponent<AmoebaMonitor>(); }
    SoundPlayer* AmoebaSoundPlayer() override { return soundPlayer; }
    // Records the requested centre without moving the object; both flags are ignored.
    void CenterAmoebaAtWorldPosition(const engine::Vector3& c, bool, bool) override { centeredAt = c; }
    bool IsActiveBehaviorHighPriority() const override { return highPriority; }

    // The same component is both the registrant and the amoeba it registers, so the registry
    // reaches the life records through this link.
    AmoebaLifeLink* RegisteredAmoeba() override { return this; }
    engine::GameObject& RegisteredObject() override { return gameObject(); }
    void SetRegistration(int number, int layer, const std::string& tag) override {
        amoebaNumber = number;
        amoebaLayerNumber = layer;
        amoebaSphereTag = tag;
    }
    void MakeNew() {
        genetics.RandomizeGenetics(*this);
        states.InitializeValuesForAmoeba(*this);
    }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Layer names are global. They go back to the defaults, then the project's layers are
        // added, and the cache is cleared last so that no number looked up earlier survives.
        engine::Layers::ResetToDefaults();
        GlobalLayers::SetUpProjectLayers();
        GlobalLayers::ResetCache();
        AmoebaFile::SetUploadSink(&uploads);
        AmoebaFile::SetAccountLink(&account);
        LifeLinks::Reset();
        // Two amoebas give a period of 40 and three give 60, so a test can cross the step by
        // adding one amoeba.
        LifeLinks::playgroundCoinsPeriod = [](int amoebas) { return amoebas < 3 ? 40.0f : 60.0f; };
        // Captures the fixture, so this hook must not outlive the test; LifeLinks::Reset in
        // TearDown drops it.
        LifeLinks::addScoreWithID = [this](std::string_view id, int amount) {
            scores.emplace_back(std::string(id), amount);
        };
        LifeLinks::createRandomInsect = [this](engine::Component&) { ++insects; };
        auto& root = engine::GameObject::Create("Playground");
        // The playground component is in place before the registry is created below it, so it is
        // already there when the registry starts.
        playground = &root.AddComponent<PlaygroundStandIn>();
        auto& masterObject = engine::GameObject::Create("AmoebaMaster", &root.transform());
        master = &masterObject.AddComponent<AmoebaMaster>();
    }
    void TearDown() override {
        // Must come before the sink and account are cleared, so that the last saves still reach
        // the recorder.
        AmoebaFile::FlushPendingSaves();
        LifeLinks::Reset();
        AmoebaFile::SetUploadSink(nullptr);
        AmoebaFile::SetAccountLink(nullptr);
        engine::Layers::ResetToDefaults();
        GlobalLayers::ResetCache();
    }

    // A new amoeba under the registry, with a monitor; registered unless asked not to.
    AmoebaStandIn& MakeAmoeba(bool withMonitor = true, bool registerIt = true) {
        auto& object = engine::GameObject::Create("Amoeba", &master->transform());
        auto& amoeba = object.AddComponent<AmoebaStandIn>();
        // Genes and states are filled before the monitor is added and before registration, so
        // neither meets an amoeba without values.
        amoeba.MakeNew();
        if (withMonitor) object.AddComponent<AmoebaMonitor>();
        if (registerIt) master->RegisterAmoebaController(amoeba);
        return amoeba;
    }

    // Declared first, so the engine is built before the other members and destroyed after them.
    // The playground and master pointers below refer to objects that live in it.
    engine_test::HeadlessEngine game;
    engine::LogCapture log;
    RecordingUploads uploads;
    TestAccount account;
    PlaygroundStandIn* playground = nullptr;
    AmoebaMaster* master = nullptr;
    // One entry per call, in call order, with the score id copied into a string of its own.
    std::vector<std::pair<std::string, int>> scores;
    int insects = 0;
};
