/*
 * Builds a complete playground for a test and replaces its outward links with recorders. SetUp
 * registers the templates and installs the links; MakePlayground then assembles the screen on an
 * inactive root, applies the launch fields and wakes it. Upload and score links append to calls
 * and scores, so tests can check order and number, while each picture request leaves a
 * TestImageMaker in makers until its callback is run. The first settling waits for those pictures,
 * so a test calls CompleteImages before StepUntilPlay unless it means to sit out the wait.
 */
#pragma once
// A playground screen over the enclosure scene: the enclosure tests' scene (account, uploads,
// inventory with the item templates, the enclosure manager with its two models of two beds each,
// walls and placement controller), the amoeba templates and registry, the care items' beds, a
// tutorial manager with its popups, a screen-sized view, and recording playground links.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../enclosure/enclosure_scene_fixture.h"
#include "base/shell/input/touch_camera.h"
#include "base/ui/popup/info_popup_templates.h"
#include "base/ui/tutorial/tutorial_manager.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/engine.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/care/bed_item.h"
#include "world/care/care_items.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_links.h"

namespace playground_test {

// A picture maker that the test completes (or destroys) itself.
class TestImageMaker : public engine::Component {
public:
    // The playground's own callback. Running it reports the picture as done and lowers
    // offscreenImagesRemain; it is empty once CompleteImages has used it.
    std::function<void()> saved;
    PlaygroundLinks::OffscreenImage kind = PlaygroundLinks::OffscreenImage::Snapshot;
};

class PlaygroundTest : public EnclosureSceneTest {
protected:
    void SetUp() override {
        EnclosureSceneTest::SetUp();
        engine::Screen::SetResolution(1080, 1920);
        // The links are shared by all tests in the process, so leftovers are dropped before new
        // ones are installed.
        PlaygroundLinks::Clear();
        AmoebaTemplates::Register();
        CareItems::Register();
        InfoPopupTemplates::Options options;
        options.loadSprites = false;
        InfoPopupTemplates::Register(options);
        auto& tutorialObject = engine::GameObject::Create("TutorialManager");
        // Inactive until loadFromAssetFolder has been set, so the manager wakes with that choice
        // in place.
        tutorialObject.SetActive(false);
        tutorials = &tutorialObject.AddComponent<TutorialManager>();
        tutorials->loadFromAssetFolder = false;
        tutorialObject.SetActive(true);
        tutorialsObject = &tutorialObject;

        PlaygroundLinks::disableFuturePushes = [this](bool disable) {
            calls.push_back(disable ? "stop" : "resume");
        };
        PlaygroundLinks::addAllEntriesInNewGroup = [this](bool, UploadPriority p) {
            calls.push_back(p == UploadPriority::High ? "group High" : "group");
        };
        PlaygroundLinks::popAllEntriesGroup = [this](bool) { calls.push_back("close group"); };
        PlaygroundLinks::pushToServer = [this](UploadPriority p) {
            calls.push_back(p == UploadPriority::High ? "push High" : "push");
            return true;
        };
        PlaygroundLinks::addScore = [this](const std::string& id, double multiplier) {
            scores.push_back({id, multiplier});
        };
        // Nothing finishes by itself: the callback is stored and the picture stays pending. The
        // returned Ref lets the playground notice a maker that was destroyed without reporting.
        PlaygroundLinks::makeOffscreenImage = [this](PlaygroundLinks::OffscreenImage kind, AmoebaMaker&,
                                                     engine::Vector3, std::function<void()> saved) {
            auto& object = engine::GameObject::Create("ImageMaker");
            auto& maker = object.AddComponent<TestImageMaker>();
            maker.saved = std::move(saved);
            maker.kind = kind;
            makers.emplace_back(&maker);
            return engine::Ref<engine::Component>(&maker);
        };
    }
    void TearDown() override {
        // The playground is destroyed while the links are still installed, because closing an open
        // upload group on destruction calls them.
        if (playground) engine::DestroyImmediate(playground->gameObject());
        root = nullptr;  // the playground's object is the scene root
        for (auto& maker : makers)
            if (maker) engine::DestroyImmediate(maker->gameObject());
        if (tutorialsObject) engine::DestroyImmediate(*tutorialsObject);
        engine::Time::setTimeScale(1.0f);
        // The installed lambdas capture this fixture, so they must be gone before it is.
        PlaygroundLinks::Clear();
        EnclosureSceneTest::TearDown();
    }

    // The playground on the enclosure scene's root, with the amoeba registry; `launch` sets its
    // launch fields before it wakes. Start-up runs in the next frame.
    AmoebaPlayground& MakePlayground(const std::function<void(AmoebaPlayground&)>& launch = {},
                                     bool step = true) {
        MakeScene();
        // Components added to an inactive root do not wake yet, which gives launch the chance to
        // set fields that start-up reads.
        root->SetActive(false);
        root->AddComponent<AmoebaMaster>().isInPlayground = true;
        root->AddComponent<TouchCamera>();
        playground = &root->AddComponent<AmoebaPlayground>();
        playground->amoebaPrefab = AmoebaTemplates::Root;
        playground->startUpOnFirstFrame = true;
        // The canvases are bare objects without a Canvas component; a test that needs one adds it.
        for (const char* name : {"Playground", "EditMode", "SettlePlacement", "Capture"}) {
            auto& canvas = engine::GameObject::Create(std::string(name) + "Canvas", &root->transform());
            if (std::string(name) == "Playground") playground->playgroundCanvas = canvas;
            if (std::string(name) == "EditMode") playground->editModeCanvas = canvas;
            if (std::string(name) == "SettlePlacement") playground->settlePlacementCanvas = canvas;
            if (std::string(name) == "Capture") playground->captureCanvas = canvas;
        }
        if (launch) launch(*playground);
        root->SetActive(true);
        // Start-up runs in this frame. With step false the caller gets the playground before it
        // and must step by itself.
        if (step) game.Step();
        return *playground;
    }
    // Frames until the first settling has ended (play mode) or the frame limit.
    bool StepUntilPlay(int frames = 400) {
        // The frame limit applies to each loop separately, so the default 400 allows up to 800
        // frames: first until play mode is entered, then until edit mode is left. Reaching a
        // limit, a null playground or unready amoebas gives false.
        for (int i = 0; i < frames && playground && !playground->IsInPlaygroundMode(); ++i) game.Step();
        for (int i = 0; i < frames && playground && playground->IsInEditMode(); ++i) game.Step();
        return playground && playground->IsInPlaygroundMode() && playground->amoebasReady;
    }
    // Completes every picture maker started so far.
    void CompleteImages() {
        // Works on a copy, because a callback may start further pictures and so grow makers during
        // the loop. Those new ones stay pending.
        std::vector<engine::Ref<TestImageMaker>> started = makers;
        for (auto& maker : started)
            if (maker && maker->saved) {
                // The callback is taken out before it runs, so a later CompleteImages cannot
                // report the same picture twice. The explicit null is needed because a moved-from
                // std::function has an unspecified value.
                auto saved = std::move(maker->saved);
                maker->saved = nullptr;
                saved();
            }
    }
    // Compares whole strings: "group High" does not count towards "group", nor "push High" towards
    // "push".
    int Count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
    int ScoreCount(const std::string& id) const {
        int n = 0;
        for (const auto& [name, value] : scores) n += name == id ? 1 : 0;
        return n;
    }
    static GeneticsValues Genes(Gender gender) {
        GeneticsValues genes;
        genes.gender = gender;
        genes.bodyColor = Float4(0.4f, 0.5f, 1.0f, 1.0f);
        genes.numberOfEyes = 2;
        genes.bodyAspectRatio = 2.0f;
        genes.anchorSpacing = 0.5f;
        genes.relativeSphereScale = 1.0f;
        genes.eyeScale = 0.3f;
        return genes;
    }
    static TraitsValues Named(const std::string& name) {
        TraitsValues traits;
        traits.name = name;
        return traits;
    }

    // A plain pointer that does not notice destruction. A test that destroys the playground, or
    // lets it exit, must null this and root, or TearDown would use a dead object.
    AmoebaPlayground* playground = nullptr;
    TutorialManager* tutorials = nullptr;
    engine::GameObject* tutorialsObject = nullptr;
    std::vector<std::string> calls;
    std::vector<std::pair<std::string, double>> scores;
    std::vector<engine::Ref<TestImageMaker>> makers;
};

}  // namespace playground_test
