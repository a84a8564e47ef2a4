// Picture check of the opening scene drawn headless: two seconds in, the first title and some of
// the intro's amoebas are on the screen; with "skipintro" the dark loading overlay covers the
// first frames and the first screen's light panel follows.

#include <gtest/gtest.h>

#include <algorithm>

#include "base/online_events/brick_client_manager.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/managers/singleton_manager.h"
#include "base/shell/screens/screen_links.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "engine_test/headless_engine.h"
#include "startup/backend_link.h"
#include "startup/game_scenes.h"

namespace {

class OpeningScenePictureTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        if (!engine::RenderDevice::IsOpen() && !engine::RenderDevice::OpenHeadless(1280, 720))
            GTEST_SKIP() << "no headless drawing";
        engine::RenderDevice::Resize(1280, 720);
        BrickClientManager::offline = true;
        engine::Preferences::ResetForTests();
        GlobalLayers::SetUpProjectLayers();
        game.engine().RequireModule<engine::RenderModule>();
        GameScenes::Register();
    }
    void TearDown() override {
        BrickClientManager::offline = false;
        BackendLink::Clear();
        ScreenLinks::Clear();
        engine::Log::SetEnabled(true);
        engine::Preferences::ResetForTests();
    }
    std::shared_ptr<engine::Texture2D> Frame() {
        auto frame = engine::RenderModule::Get().CaptureFrame(engine::TextureFormat::RGBA32);
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    // Pixels of the rows from `top` to `bottom` (fractions of the height from the top) that match.
    template <class Match>
    static int Count(engine::Texture2D& frame, float top, float bottom, Match match) {
        int count = 0;
        const int h = frame.height();
        for (int y = int((1 - bottom) * float(h)); y < int((1 - top) * float(h)); y += 2)
            for (int x = 0; x < frame.width(); x += 2)
                if (match(frame.GetPixel(x, y))) ++count;
        return count;
    }
    static float Brightness(engine::Color c) { return (c.r + c.g + c.b) / 3.0f; }
};

TEST_F(OpeningScenePictureTest, TwoSecondsInTheTitleAndTheAmoebasShow) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("OpeningSequence"));
    game.Step(120);
    auto frame = Frame();
    ASSERT_NE(frame, nullptr);
    // The white title in the upper band; the sky behind it is dark.
    const int white = Count(*frame, 0.15f, 0.28f, [](engine::Color c) { return Brightness(c) > 0.9f; });
    EXPECT_GT(white, 300);
    // Amoebas: bodies far brighter and more coloured than the blue-green water around them.
    const int bodies = Count(*frame, 0.0f, 1.0f, [](engine::Color c) {
        const float top = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
        return top > 0.55f && top - low > 0.3f;
    });
    EXPECT_GT(bodies, 1000);
    EXPECT_LT(Brightness(frame->GetPixel(8, 8)), 0.3f);
}

TEST_F(OpeningScenePictureTest, SkipIntroShowsTheOverlayThenTheFirstScreen) {
    engine::Preferences::SetInt("skipintro", 1);
    ASSERT_TRUE(engine::SceneManager::LoadScene("OpeningSequence"));
    game.Step();
    auto first = Frame();
    ASSERT_NE(first, nullptr);
    EXPECT_LT(Brightness(first->GetPixel(640, 600)), 0.2f);  // the loading overlay
    for (int i = 0;
         i < 900 && !(SingletonManager::Manager() && SingletonManager::Manager()->hasFullyLoaded()); ++i)
        game.Step();
    ASSERT_NE(SingletonManager::Manager(), nullptr);
    ASSERT_TRUE(SingletonManager::Manager()->hasFullyLoaded());
    game.Step(3);
    auto screen = Frame();
    ASSERT_NE(screen, nullptr);
    EXPECT_GT(Brightness(screen->GetPixel(8, 8)), 0.8f);  // a screen's light panel
}

}  // namespace
