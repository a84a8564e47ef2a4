#pragma once
// A headless engine with a screen manager, a main camera and a scripted input source, plus
// screens that write down the notices they get.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/shell/input/in_store_display_gate.h"
#include "base/shell/screens/screen_base.h"
#include "base/shell/screens/screen_links.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/game_object.h"
#include "engine/input/input_module.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine_test/headless_engine.h"

namespace screens_test {

// A screen that records its notices as "<name> <notice>" in a list the test owns.
class RecordingScreen : public ScreenBase {
public:
    std::vector<std::string>* journal = nullptr;
    int updates = 0;

    void LeavingScreen(bool inactivating, bool deleting) override {
        Note("leaving " + std::to_string(inactivating) + std::to_string(deleting));
    }
    void EnteringScreen(bool wasActive) override {
        ScreenBase::EnteringScreen(wasActive);
        Note("entering " + std::to_string(wasActive));
    }
    void RestoreCameraSettings() override {
        ScreenBase::RestoreCameraSettings();
        Note("restore");
    }
    void Update() override {
        ScreenBase::Update();
        ++updates;
    }

private:
    void Note(const std::string& what) {
        if (journal) journal->push_back(gameObject().name() + " " + what);
    }
};

// Distinct screen types, so templates can be found by type.
template <int N>
class TestScreen : public RecordingScreen {};
using HomeScreen = TestScreen<0>;
using PlaygroundScreen = TestScreen<1>;
using DialogScreen = TestScreen<2>;  // does not hide the screens below
using FullScreen = TestScreen<3>;
using SlowScreen = TestScreen<4>;  // 30 frames per second
using LockScreen = TestScreen<5>;

class ScreenTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        engine::Screen::Reset();
        engine::Screen::SetResolution(800, 600);
        ScreenLinks::Clear();
        InStoreDisplayGate::isInDisplayMode = {};
        InStoreDisplayGate::isInPlayMode = {};
        auto& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.setTag("MainCamera");
        camera = &cameraObject.AddComponent<engine::Camera>();

        auto& managerObject = engine::GameObject::Create("ScreenManager");
        managerObject.SetActive(false);
        manager = &managerObject.AddComponent<ScreenManager>();
        AddTemplate<HomeScreen>("Home");
        AddTemplate<PlaygroundScreen>("Playground");
        AddTemplate<DialogScreen>("Dialog").hidesPreviousScreen = false;
        AddTemplate<FullScreen>("Full");
        AddTemplate<SlowScreen>("Slow").screenFrameRate = 30;
        AddTemplate<LockScreen>("Lock");
    }
    void TearDown() override {
        ScreenLinks::Clear();
        InStoreDisplayGate::isInDisplayMode = {};
        engine::Screen::Reset();
    }

    // Switches the manager on (after the test added what it needs to its templates).
    void Begin() {
        manager->gameObject().SetActive(true);
        game.Step();
    }

    template <class T>
    T& AddTemplate(const char* name) {
        auto& object = engine::GameObject::Create(name);
        object.SetActive(false);
        auto& screen = object.AddComponent<T>();
        if constexpr (requires { screen.journal; }) screen.journal = &journal;
        screen.allowAds = false;
        manager->AddScreenTemplate(object);
        object.SetActive(true);
        return screen;
    }

    template <class T>
    T* Push(bool disablePrevious = true,
            ScreenManager::ScreenGroup group = ScreenManager::ScreenGroup::Normal) {
        return manager->CreateActiveScreen<T>(group, disablePrevious);
    }

    engine::ScriptedInput& script() { return game.engine().RequireModule<engine::InputModule>().scripted(); }
    void PressBack() {
        script().KeyPress(engine::KeyCode::Escape);
        game.Step();
    }

    std::vector<std::string> journal;
    ScreenManager* manager = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace screens_test
