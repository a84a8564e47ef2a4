#pragma once
// A small touchable scene for the touch tests: a headless screen, an orthographic main camera,
// scripted input and a way to make touchable boxes with a listener that writes down what it hears.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/shell/input/amoeba_touch.h"
#include "base/shell/input/touch_handler.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input_module.h"
#include "engine/input/screen.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/services/device/desktop_device.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"

namespace touch_test {

// Writes down every event with the game time it came at.
struct RecordingListener : engine::Component, TouchHandler::Listener {
    struct Heard {
        std::string event;
        int pointer;
        double time;
    };
    std::vector<Heard> heard;
    std::function<void(const std::string&, TouchHandler::TouchInfo&)> onEvent;

    void Note(const std::string& event, TouchHandler::TouchInfo& t) {
        heard.push_back({event, t.pointerID, engine::Time::time()});
        if (onEvent) onEvent(event, t);
    }
    bool HandleTouchDown(TouchHandler::TouchInfo& t) override { return Note("down", t), true; }
    bool HandleLongPress(TouchHandler::TouchInfo& t) override { return Note("long", t), true; }
    void HandleTouchMove(TouchHandler::TouchInfo& t) override { Note("move", t); }
    void HandleTouchUp(TouchHandler::TouchInfo& t) override { Note("up", t); }
    void HandleTouchCancel(TouchHandler::TouchInfo& t) override { Note("cancel", t); }
    void HandleSingleTap(TouchHandler::TouchInfo& t) override { Note("tap", t); }
    void HandleDoubleTap(TouchHandler::TouchInfo& t) override { Note("double", t); }

    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& h : heard) n += h.event == event ? 1 : 0;
        return n;
    }
    std::vector<std::string> Events(bool withMoves = false) const {
        std::vector<std::string> out;
        for (const auto& h : heard)
            if (withMoves || h.event != "move") out.push_back(h.event);
        return out;
    }
};

// 1000 x 1000 pixels; the main camera shows 10 x 10 units around the origin (100 px per unit).
class TouchScene : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::RenderDevice::OpenHeadless(1000, 1000)) << "no headless drawing";
        engine::Screen::SetResolution(1000, 1000);
        engine::Screen::SetDpi(160);
        SetMobile(true);
        auto& camObject = engine::GameObject::Create("Main Camera");
        camObject.setTag("MainCamera");
        camObject.transform().setPosition({0, 0, -10});
        camera = &camObject.AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        input().simulateMouseWithTouches = false;
    }
    void TearDown() override { engine::RenderDevice::Close(); }

    void SetMobile(bool mobile) {
        engine::Services::Get().desktopDevice()->SetMobilePlatformForTests(mobile);
    }
    engine::InputModule& input() { return game.engine().RequireModule<engine::InputModule>(); }
    engine::ScriptedInput& script() { return input().scripted(); }

    AmoebaTouch& Dispatcher() {
        if (!dispatcher) dispatcher = &engine::GameObject::Create("Touch").AddComponent<AmoebaTouch>();
        return *dispatcher;
    }
    // A box of `size` units at (x, y, z) under the dispatcher, with a handler and a listener
    // (unless `withHandler` is false).
    engine::GameObject& Box(const std::string& name, float x, float y, float z = 0, float size = 2,
                            bool withHandler = true) {
        auto& go = engine::GameObject::Create(name, &Dispatcher().transform());
        go.transform().setPosition({x, y, z});
        go.AddComponent<engine::BoxCollider2D>().setSize({size, size});
        if (withHandler) {
            auto& handler = go.AddComponent<TouchHandler>();
            handler.AddListener(go.AddComponent<RecordingListener>());
        }
        return go;
    }
    static RecordingListener& Heard(engine::GameObject& go) { return *go.GetComponent<RecordingListener>(); }

    engine_test::HeadlessEngine game;
    engine::Camera* camera = nullptr;
    AmoebaTouch* dispatcher = nullptr;
};

}  // namespace touch_test
