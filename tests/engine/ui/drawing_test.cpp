#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/draw_stats.h"
#include "engine/render/font.h"
#include "engine/render/render_module.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_overlay.h"
#include "headless_device.h"
#include "ui_test_fixture.h"

namespace {

using engine::Color;
using engine::Vector2;

// Draws headless and checks pixels at known places (never whole pictures).
class DrawingTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui_test::OpenHeadlessDevice(800, 600)) << "no headless drawing";
        UiTest::SetUp();
        game.engine().RequireModule<engine::RenderModule>();
        auto& cam = engine::GameObject::Create("Camera");
        cam.AddComponent<engine::Camera>().backgroundColor = Color::black();
    }
    Color PixelAt(Vector2 p) {
        game.Step();
        auto frame =
            game.engine().RequireModule<engine::RenderModule>().CaptureFrame(engine::TextureFormat::RGBA32);
        EXPECT_NE(frame, nullptr);
        return frame ? frame->GetPixel(int(p.x), int(p.y)) : Color::clear();
    }
    // The draw calls of the next frame.
    uint64_t DrawsOfOneFrame() {
        const uint64_t before = engine::DrawStats::draws();
        game.Step();
        return engine::DrawStats::draws() - before;
    }
    static std::shared_ptr<engine::Sprite> Disc(int size) {
        auto t = engine::Texture2D::Create(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float d = std::hypot(float(x) + 0.5f - float(size) / 2, float(y) + 0.5f - float(size) / 2);
                t->SetPixel(x, y, {1, 1, 1, d < float(size) / 2 - 1 ? 1.0f : 0.0f});
            }
        t->Apply();
        return engine::Sprite::Create(t, engine::Rect(0, 0, float(size), float(size)), {0.5f, 0.5f}, 100,
                                      engine::SpriteMeshType::FullRect);
    }
};

TEST_F(DrawingTest, ImagesDrawInTheirRectanglesWithTintAndGroupAlpha) {
    auto& canvas = MakeCanvas();
    auto& red = MakeRect("Red", canvas, {-200, 0}, {100, 100});
    red.AddComponent<engine::ui::Image>().setColor(Color::red());
    auto& faded = MakeRect("Faded", canvas, {200, 0}, {100, 100});
    faded.AddComponent<engine::ui::Image>().setColor(Color::white());
    faded.AddComponent<engine::ui::CanvasGroup>().alpha = 0.5f;
    Color inside = PixelAt({200, 300});
    EXPECT_NEAR(inside.r, 1.0f, 0.02f);
    EXPECT_NEAR(inside.g, 0.0f, 0.02f);
    EXPECT_NEAR(PixelAt({600, 300}).r, 0.5f, 0.03f);
    EXPECT_NEAR(PixelAt({400, 300}).r, 0.0f, 0.02f);
}

TEST_F(DrawingTest, OverlayDrawsAboveTheUiForOneFrame) {
    auto& canvas = MakeCanvas("Top", 100);
    auto& red = MakeRect("Red", canvas, {0, 0}, {400, 400});
    red.AddComponent<engine::ui::Image>().setColor(Color::red());
    engine::ui::UiOverlay::Box(engine::Rect(380, 280, 40, 40), Color::green());
    Color over = PixelAt({400, 300});
    EXPECT_NEAR(over.g, 1.0f, 0.02f);
    EXPECT_NEAR(over.r, 0.0f, 0.02f);
    // Nothing asked for in the next frame: the box is gone.
    EXPECT_NEAR(PixelAt({400, 300}).r, 1.0f, 0.02f);
}

TEST_F(DrawingTest, SpriteMaskCutsChildrenToItsShapeAndClipMaskToItsRectangle) {
    auto& canvas = MakeCanvas();
    auto& disc = MakeRect("Disc", canvas, {-200, 0}, {200, 200});
    disc.AddComponent<engine::ui::Image>().sprite = Disc(64);
    disc.AddComponent<engine::ui::Mask>().showMaskGraphic = false;
    auto& fill = MakeRect("Fill", disc, {0, 0}, {300, 300});
    fill.AddComponent<engine::ui::Image>().setColor(Color::green());
    auto& clip = MakeRect("Clip", canvas, {200, 0}, {100, 100});
    clip.AddComponent<engine::ui::RectMask2D>();
    auto& wide = MakeRect("Wide", clip, {0, 0}, {300, 300});
    wide.AddComponent<engine::ui::Image>().setColor(Color::blue());

    EXPECT_GT(PixelAt({200, 300}).g, 0.9f);            // centre of the disc
    EXPECT_LT(PixelAt({200 - 95, 300 + 95}).g, 0.1f);  // the square's corner, outside the disc
    EXPECT_GT(PixelAt({600, 300}).b, 0.9f);
    EXPECT_LT(PixelAt({600 + 70, 300}).b, 0.1f);  // beyond the clip rectangle
}

TEST_F(DrawingTest, AMaskWithNothingInsideCostsNoStencilPassAndStillShowsItsGraphic) {
    auto& canvas = MakeCanvas();
    auto& hidden = MakeRect("Hidden", canvas, {-200, 0}, {200, 200});
    hidden.AddComponent<engine::ui::Image>().sprite = Disc(64);
    hidden.AddComponent<engine::ui::Mask>().showMaskGraphic = false;
    auto& child = MakeRect("Child", hidden, {0, 0}, {300, 300});
    child.AddComponent<engine::ui::Image>().setColor(Color::green());
    child.SetActive(false);
    auto& shown = MakeRect("Shown", canvas, {200, 0}, {200, 200});
    auto& shownImage = shown.AddComponent<engine::ui::Image>();
    shownImage.sprite = Disc(64);
    shownImage.setColor(Color::red());
    shown.AddComponent<engine::ui::Mask>().showMaskGraphic = true;

    DrawsOfOneFrame();
    const uint64_t withMasks = DrawsOfOneFrame();
    hidden.SetActive(false);
    DrawsOfOneFrame();
    EXPECT_EQ(DrawsOfOneFrame(), withMasks);  // the empty hidden mask drew nothing
    shown.SetActive(false);
    DrawsOfOneFrame();
    EXPECT_EQ(DrawsOfOneFrame() + 1, withMasks);  // the shown one only its graphic
    hidden.SetActive(true);
    shown.SetActive(true);

    EXPECT_GT(PixelAt({600, 300}).r, 0.9f);            // the shown mask's disc
    EXPECT_LT(PixelAt({600 + 95, 300 + 95}).r, 0.1f);  // and not its square's corner
    EXPECT_LT(PixelAt({200, 300}).g, 0.1f);            // the hidden mask shows nothing
    // With something inside again, the mask cuts it to its disc.
    child.SetActive(true);
    EXPECT_GT(PixelAt({200, 300}).g, 0.9f);
    EXPECT_LT(PixelAt({200 - 95, 300 + 95}).g, 0.1f);
}

TEST_F(DrawingTest, TextDrawsDarkGlyphsOnLightGround) {
    auto& canvas = MakeCanvas();
    auto& ground = MakeRect("Ground", canvas, {0, 0}, {400, 100});
    ground.AddComponent<engine::ui::Image>().setColor(Color::white());
    auto& label = MakeRect("Label", ground, {0, 0}, {400, 100});
    auto& text = label.AddComponent<engine::ui::Text>();
    if (!text.font()) GTEST_SKIP() << "no system font";
    text.setText("IIIIIIII");
    text.fontSize = 60;
    text.alignment = engine::ui::TextAnchor::MiddleCenter;
    text.setColor(Color::black());
    game.Step();
    auto frame =
        game.engine().RequireModule<engine::RenderModule>().CaptureFrame(engine::TextureFormat::RGBA32);
    ASSERT_NE(frame, nullptr);
    int dark = 0;
    for (int x = 200; x < 600; ++x)
        if (frame->GetPixel(x, 300).r < 0.3f) ++dark;
    EXPECT_GT(dark, 20);
    EXPECT_GT(frame->GetPixel(210, 340).r, 0.9f);
}

TEST_F(DrawingTest, ATextLaidOutBeforeAnotherGrewTheAtlasIsDrawnInTheSameFrame) {
    // A font of its own, its atlas at its first size: the second text's large glyphs grow it in
    // the first frame that draws them both.
    auto font = engine::Font::Load(engine::Font::SystemFontPath("DejaVuSans.ttf"));
    if (!font) GTEST_SKIP() << "no system font";
    auto& canvas = MakeCanvas();
    auto& ground = MakeRect("Ground", canvas, {0, 0}, {800, 600});
    ground.AddComponent<engine::ui::Image>().setColor(Color::white());
    auto addText = [&](const char* name, Vector2 at, Vector2 size, const char* words, int fontSize) {
        auto& label = MakeRect(name, ground, at, size);
        auto& text = label.AddComponent<engine::ui::Text>();
        text.setFont(font);
        text.setText(words);
        text.fontSize = fontSize;
        text.alignment = engine::ui::TextAnchor::MiddleCenter;
        text.setColor(Color::black());
    };
    addText("First", {0, 200}, {400, 100}, "Sphinx of quartz", 60);
    addText("Second", {0, -100}, {800, 400}, "ABCDEFGHIJKLM NOPQRSTUVWXYZ abcdefghijklm nopqrstuvwxyz", 90);
    const int versionBefore = font->atlasVersion();
    game.Step();
    ASSERT_NE(font->atlasVersion(), versionBefore) << "the second text grew the atlas";
    auto frame =
        game.engine().RequireModule<engine::RenderModule>().CaptureFrame(engine::TextureFormat::RGBA32);
    ASSERT_NE(frame, nullptr);
    // The next frame lays nothing out again: the first text's box looks the same in both.
    game.Step();
    auto next =
        game.engine().RequireModule<engine::RenderModule>().CaptureFrame(engine::TextureFormat::RGBA32);
    ASSERT_NE(next, nullptr);
    int dark = 0, differ = 0;
    for (int y = 450; y < 550; ++y)
        for (int x = 200; x < 600; ++x) {
            if (next->GetPixel(x, y).r < 0.3f) ++dark;
            if (std::abs(frame->GetPixel(x, y).r - next->GetPixel(x, y).r) > 0.02f) ++differ;
        }
    EXPECT_GT(dark, 200);
    EXPECT_EQ(differ, 0);
}

TEST_F(DrawingTest, WorldSpaceCanvasIsSeenAndClickedThroughItsCamera) {
    // The camera sees 10 world units over the 600 pixels of height: 60 pixels a unit.
    engine::Camera::main()->transform().setPosition({0, 0, -10});
    auto& canvasObject = MakeCanvas("World");
    auto& canvas = *canvasObject.GetComponent<engine::ui::Canvas>();
    canvas.setRenderMode(engine::ui::RenderMode::WorldSpace);
    auto& rt = engine::ui::RectTransform::Of(canvasObject);
    rt.setSizeDelta({4, 2});
    rt.setAnchoredPosition({1, 0});
    auto& panel = MakeRect("Panel", canvasObject, {0, 0}, {4, 2});
    panel.AddComponent<engine::ui::Image>().setColor(Color::red());
    int clicks = 0;
    panel.AddComponent<engine::ui::Button>().onClick.AddListener([&] { ++clicks; });

    EXPECT_GT(PixelAt({400 + 60, 300}).r, 0.9f);        // the panel's centre, one unit right
    EXPECT_LT(PixelAt({400 + 60 + 150, 300}).r, 0.1f);  // past its right edge (two units from the centre)
    Tap({400 + 60 + 100, 320});
    EXPECT_EQ(clicks, 1);
    Tap({400 - 90, 300});
    EXPECT_EQ(clicks, 1);
}

// Graphics wholly outside their clip rectangle (rows scrolled out of a list's window) cost no
// draw, masks among them too, while one that reaches into the window still shows there.
TEST_F(DrawingTest, GraphicsWhollyOutsideTheirClipRectangleAreNotDrawn) {
    auto& canvas = MakeCanvas();
    auto& clip = MakeRect("Clip", canvas, {0, 0}, {100, 100});
    clip.AddComponent<engine::ui::RectMask2D>();
    auto& inside = MakeRect("Inside", clip, {0, 0}, {40, 40});
    inside.AddComponent<engine::ui::Image>().sprite = Disc(32);
    auto& across = MakeRect("Across", clip, {70, 0}, {60, 60});
    across.AddComponent<engine::ui::Image>().setColor(Color::green());
    // Each out of the window on a texture of its own, so that none would share another's draw.
    auto& beside = MakeRect("Beside", clip, {-200, 0}, {60, 60});
    beside.AddComponent<engine::ui::Image>().sprite = Disc(16);
    auto& masked = MakeRect("Masked", clip, {0, 200}, {60, 60});
    masked.AddComponent<engine::ui::Image>().sprite = Disc(64);
    masked.AddComponent<engine::ui::Mask>().showMaskGraphic = false;
    MakeRect("Fill", masked, {0, 0}, {60, 60}).AddComponent<engine::ui::Image>().sprite = Disc(8);

    DrawsOfOneFrame();
    const uint64_t withAll = DrawsOfOneFrame();
    beside.SetActive(false);
    masked.SetActive(false);
    DrawsOfOneFrame();
    EXPECT_EQ(DrawsOfOneFrame(), withAll);
    beside.SetActive(true);
    masked.SetActive(true);

    EXPECT_GT(PixelAt({400, 300}).r, 0.9f);       // the disc inside
    EXPECT_GT(PixelAt({400 + 45, 300}).g, 0.9f);  // the part of the square inside the window
    EXPECT_LT(PixelAt({400 + 55, 300}).g, 0.1f);  // and none of it beyond
    EXPECT_LT(PixelAt({400 - 200, 300}).r, 0.1f);
}

}  // namespace
