#pragma once
// Fixture for drawing tests: a headless engine with the render module and an open headless
// device of the test's size. Failing to open EGL fails the test: the headless path is what CI
// and screenshots depend on.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "engine_test/headless_engine.h"

namespace render_test {

// Colours the drawing tests draw and look for.
inline constexpr engine::Color32 kBlack{0, 0, 0, 255};
inline constexpr engine::Color32 kRed{255, 0, 0, 255};
inline constexpr engine::Color32 kGreen{0, 255, 0, 255};
inline constexpr engine::Color32 kBlue{0, 0, 255, 255};
inline constexpr engine::Color32 kWhite{255, 255, 255, 255};
inline constexpr engine::Color32 kYellow{255, 255, 0, 255};
inline constexpr engine::Color32 kMagenta{255, 0, 255, 255};
inline constexpr engine::Color32 kClear{0, 0, 0, 0};

class RenderTest : public engine_test::EngineTest {
protected:
    void OpenDevice(int width, int height) {
        if (!engine::RenderDevice::IsOpen()) {
            ASSERT_TRUE(engine::RenderDevice::OpenHeadless(width, height))
                << "EGL on Mesa's surfaceless platform could not be opened";
        }
        engine::RenderDevice::Resize(width, height);
        ASSERT_EQ(engine::RenderDevice::width(), width);
        module = &game.engine().RequireModule<engine::RenderModule>();
    }
    void SetUp() override { OpenDevice(64, 64); }

    // An orthographic camera at z = -10 looking along +z.
    engine::Camera& MakeCamera(float size = 5.0f, engine::Color background = engine::Color::black()) {
        auto& go = engine::GameObject::Create("Camera");
        go.transform().setPosition({0, 0, -10});
        auto& camera = go.AddComponent<engine::Camera>();
        camera.orthographicSize = size;
        camera.backgroundColor = background;
        return camera;
    }

    static std::shared_ptr<engine::Texture2D> SolidTexture(engine::Color32 color, int w = 4, int h = 4) {
        auto t = engine::Texture2D::Create(w, h);
        t->Fill(color);
        t->Apply();
        return t;
    }

    // A sprite of `units` x `units` world units in one colour, centred on its object.
    engine::SpriteRenderer& MakeSprite(engine::Color32 color, engine::Vector3 position, float units = 1.0f) {
        auto& go = engine::GameObject::Create("Sprite");
        go.transform().setPosition(position);
        auto& renderer = go.AddComponent<engine::SpriteRenderer>();
        renderer.sprite =
            engine::Sprite::Create(SolidTexture(color), {0, 0, 4, 4}, {0.5f, 0.5f}, 4.0f / units);
        return renderer;
    }

    std::shared_ptr<engine::Texture2D> Frame() {
        game.Step(1);
        return module->CaptureFrame(engine::TextureFormat::RGBA32);
    }

    static engine::Color32 At(const engine::Texture2D& t, int x, int y) {
        return t.GetPixel(x, y).ToColor32();
    }

    engine::RenderModule* module = nullptr;
};

// Channel-wise closeness for colours that went through blending or lossy codecs.
inline ::testing::AssertionResult Near(engine::Color32 actual, engine::Color32 expected, int tolerance = 2) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(actual.r, expected.r) <= tolerance && d(actual.g, expected.g) <= tolerance &&
        d(actual.b, expected.b) <= tolerance && d(actual.a, expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
           << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ", " << int(expected.a) << ")";
}

}  // namespace render_test
