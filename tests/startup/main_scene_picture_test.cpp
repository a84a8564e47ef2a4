// Picture check of a whole start: "Main" drawn headless shows the dark loading screen first and,
// once every manager has loaded, the first screen's light panel.

#include <gtest/gtest.h>

#include "base/shell/managers/singleton_manager.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "engine_test/headless_engine.h"
#include "startup/game_scenes.h"

namespace {

class MainScenePictureTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        if (!engine::RenderDevice::IsOpen() && !engine::RenderDevice::OpenHeadless(1280, 720))
            GTEST_SKIP() << "no headless drawing";
        engine::RenderDevice::Resize(1280, 720);
        engine::Preferences::ResetForTests();
        game.engine().RequireModule<engine::RenderModule>();
        GameScenes::Register();
    }
    void TearDown() override {
        engine::Log::SetEnabled(true);
        engine::Preferences::ResetForTests();
    }
    engine::Color Corner() {
        auto frame = engine::RenderModule::Get().CaptureFrame(engine::TextureFormat::RGBA32);
        EXPECT_NE(frame, nullptr);
        return frame ? frame->GetPixel(8, 8) : engine::Color::clear();
    }
    static float Brightness(engine::Color c) { return (c.r + c.g + c.b) / 3.0f; }
};

TEST_F(MainScenePictureTest, LoadingScreenThenTheFirstScreen) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
    game.Step(2);
    EXPECT_LT(Brightness(Corner()), 0.4f);  // the loading screen covers everything
    for (int i = 0; i < 900 && !SingletonManager::Manager()->hasFullyLoaded(); ++i) game.Step();
    ASSERT_TRUE(SingletonManager::Manager()->hasFullyLoaded());
    game.Step(3);
    EXPECT_GT(Brightness(Corner()), 0.8f);  // a screen's light placeholder panel
}

}  // namespace
