#pragma once
// A playground of the least kind with a picture: the body tests' scene (account, uploads,
// registry, enclosure, amoeba templates) plus a headless drawing target of a phone's size, a main
// camera with the camera manager, a screen manager holding the amoeba screens' templates and a
// scripted input source.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../body/body_test_fixture.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/screens/screen_links.h"
#include "base/shell/screens/screen_manager.h"
#include "base/shell/screens/screen_templates.h"
#include "engine/input/input_module.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/ui/ui_module.h"
#include "world/amoeba/life/screens/amoeba_details_screen.h"
#include "world/amoeba/life/screens/amoeba_screen_links.h"
#include "world/amoeba/life/screens/amoeba_state_panel.h"
#include "world/amoeba/life/screens/amoeba_vial.h"
#include "world/amoeba/life/screens/change_amoeba_name_screen.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/home_screen_links.h"

namespace screens_fixture {

// An enclosure record with its GUID and group (the record's GUID setter, or its plain field).
template <class Record = Enclosure::EnclosureMetaData>
Record EnclosureRecord(const engine::Guid& enclosure, const engine::Guid& group = {}) {
    Record record;
    if constexpr (requires { record.setEnclosureGUID(enclosure); })
        record.setEnclosureGUID(enclosure);
    else
        record.guid = enclosure;
    record.amoebaGroupGUID = group;
    return record;
}

// The screen at the bottom of the stack, so the screens under test may pop themselves.
class BaseScreen : public ScreenBase {};

class ScreensTest : public body_test::BodyTest {
protected:
    static constexpr int width = 1080, height = 1920;

    void SetUp() override {
        engine::Screen::Reset();
        ASSERT_TRUE(engine::RenderDevice::OpenHeadless(width, height)) << "no headless drawing";
        engine::Screen::SetResolution(width, height);
        engine::ui::UiModule::Get();
        AmoebaScreenLinks::Clear();
        HomeScreenLinks::Clear();
        ScreenLinks::Clear();
        auto& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.setTag("MainCamera");
        cameraObject.transform().setPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->orthographicSize = 40;
        cameraObject.AddComponent<CameraManager>();
        BodyTest::SetUp();
        AmoebaDetailsScreen::RegisterTemplate();
        ChangeAmoebaNameScreen::RegisterTemplate();
        AmoebaStatePanel::RegisterSliderTemplate();
    }
    void TearDown() override {
        if (managerObject) engine::DestroyImmediate(*managerObject);
        BodyTest::TearDown();
        AmoebaScreenLinks::Clear();
        HomeScreenLinks::Clear();
        ScreenLinks::Clear();
        engine::RenderDevice::Close();
        engine::Screen::Reset();
    }

    // A screen manager holding the named templates, switched on.
    ScreenManager& Manager(const std::vector<std::string>& templates) {
        managerObject = &engine::GameObject::Create("ScreenManager");
        managerObject->SetActive(false);
        ScreenTemplates::Register();
        auto& manager = ScreenTemplates::BuildScreenManager(*managerObject, {});
        auto& playgroundObject = engine::GameObject::Create("Playground");
        playgroundObject.SetActive(false);
        playgroundObject.AddComponent<AmoebaPlayground>().allowAds = false;
        manager.AddScreenTemplate(playgroundObject);
        auto& baseObject = engine::GameObject::Create("Base");
        baseObject.SetActive(false);
        baseObject.AddComponent<BaseScreen>().allowAds = false;
        manager.AddScreenTemplate(baseObject);
        for (const std::string& name : templates) {
            ScreenBase* screen = manager.AddScreenTemplate(name);
            EXPECT_NE(screen, nullptr) << name;
            if (screen) screen->allowAds = false;
        }
        managerObject->SetActive(true);
        game.Step();
        manager.CreateActiveScreen<BaseScreen>(ScreenManager::ScreenGroup::Normal, true);
        game.Step();
        return manager;
    }

    engine::ScriptedInput& script() { return game.engine().RequireModule<engine::InputModule>().scripted(); }
    void PressBack() {
        script().KeyPress(engine::KeyCode::Escape);
        game.Step(2);
    }

    engine::Camera* camera = nullptr;
    engine::GameObject* managerObject = nullptr;
};

}  // namespace screens_fixture
