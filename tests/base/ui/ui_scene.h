#pragma once
// A headless scene for the UI widget tests: a screen of a chosen size, a main camera with the
// camera manager (so the cached screen and view sizes are set), a screen-space canvas, fixed font
// metrics (every glyph half the size wide, lines one size high) and a log catcher.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/shell/input/camera_manager.h"
#include "base/ui/ui_links.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input_module.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_module.h"
#include "engine_test/headless_engine.h"

namespace ui_scene {

class FixedMetrics final : public engine::ui::FontMetrics {
public:
    bool GetGlyph(char32_t c, int size, engine::FontStyle, Glyph& g) override {
        g.advance = float(size) * 0.5f;
        g.minX = 0;
        g.maxX = c == U' ' ? 0 : g.advance;
        g.minY = 0;
        g.maxY = float(size) * 0.7f;
        return true;
    }
    float LineHeight(int size) const override { return float(size); }
    float Ascent(int size) const override { return float(size) * 0.8f; }
};

class UiScene : public engine_test::EngineTest {
protected:
    virtual engine::Vector2 ScreenSize() const { return {1080, 1920}; }

    void SetUp() override {
        UiLinks::Clear();
        engine::Screen::Reset();
        // The main camera's viewport needs a drawing target of the screen's size.
        ASSERT_TRUE(engine::RenderDevice::OpenHeadless(int(ScreenSize().x), int(ScreenSize().y)))
            << "no headless drawing";
        engine::Screen::SetResolution(int(ScreenSize().x), int(ScreenSize().y));
        engine::ui::UiModule::Get();
        auto& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.setTag("MainCamera");
        cameraObject.transform().setPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<engine::Camera>();
        cameraObject.AddComponent<CameraManager>();
        canvasObject = &engine::GameObject::Create("Canvas");
        canvas = &canvasObject->AddComponent<engine::ui::Canvas>();
        logToken = engine::Log::AddListener([this](engine::LogLevel level, std::string_view message) {
            if (level == engine::LogLevel::Error) errors.emplace_back(message);
        });
        game.Step();
    }
    void TearDown() override {
        engine::Log::RemoveListener(logToken);
        UiLinks::Clear();
        engine::RenderDevice::Close();
        engine::Screen::Reset();
    }

    engine::ScriptedInput& script() { return game.engine().RequireModule<engine::InputModule>().scripted(); }

    // A rectangle under `parent` (the canvas when none), anchored at the parent's centre.
    engine::ui::RectTransform& MakeRect(const char* name, engine::Vector2 size,
                                        engine::GameObject* parent = nullptr,
                                        engine::Vector2 position = {0, 0}) {
        auto& go = engine::GameObject::Create(name, &(parent ? parent : canvasObject)->transform());
        auto& rt = engine::ui::RectTransform::Of(go);
        rt.setSizeDelta(size);
        rt.setAnchoredPosition(position);
        return rt;
    }

    static std::shared_ptr<engine::Sprite> MakeSprite(int width, int height) {
        auto texture = engine::Texture2D::Create(width, height, engine::TextureFormat::RGBA32, false);
        return engine::Sprite::Create(texture, engine::Rect(0, 0, float(width), float(height)), {0.5f, 0.5f},
                                      100.0f, engine::SpriteMeshType::FullRect);
    }

    bool Logged(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    engine::Camera* camera = nullptr;
    engine::GameObject* canvasObject = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    std::shared_ptr<FixedMetrics> metrics = std::make_shared<FixedMetrics>();
    std::vector<std::string> errors;
    int logToken = 0;
};

}  // namespace ui_scene
