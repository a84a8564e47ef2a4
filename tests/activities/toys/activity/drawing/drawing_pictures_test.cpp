// The drawing book in play, drawn headless and checked by its facts: an amoeba with the crayon in
// its head over the page, on which its legs lie in several colours on white paper.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "activities/toys/activity/drawing/draw_behavior.h"
#include "drawing_fixture.h"
#include "engine/core/files.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace {

using engine::Vector3;

class DrawingPictures : public drawing_test::DrawingTest {
protected:
    std::shared_ptr<engine::Texture2D> Picture(const std::string& name) {
        auto& render = game.engine().RequireModule<engine::RenderModule>();
        game.Step();
        auto frame = render.CaptureFrame(engine::TextureFormat::RGBA32);
        if (const char* folder = std::getenv("ZINDELO_TEST_PICTURES"); folder && frame)
            engine::Files::WriteAllBytes(std::string(folder) + "/" + name + ".png", frame->EncodeToPNG());
        return frame;
    }
    engine::Vector2 Pixel(Vector3 world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
};

TEST_F(DrawingPictures, AnAmoebaDrawsColouredLegsOnThePage) {
    DrawingBookItem& book = MakeBook({0, -15, 0});
    CrayonItem& crayon = MakeCrayon({14, 12, 0});
    AmoebaMaker& amoeba = MakeAmoebaAt({0, 20, 0}, 3);
    amoeba.cannotGrow = true;
    auto& draw = Get<DrawBehavior>(amoeba);
    // As a tap on the crayon starts it: the closest amoeba, called by the player.
    ASSERT_TRUE(crayon.ActivateBehavior(amoeba, true));
    for (int frame = 0; frame < 60 * 40 && draw.currentDrawState != DrawBehavior::DrawState::Draw; ++frame)
        game.Step();
    ASSERT_EQ(draw.currentDrawState, DrawBehavior::DrawState::Draw);
    // Four legs of a few seconds each.
    for (int leg = 0; leg < 4; ++leg) {
        game.Step(150);
        draw.drawToTargetRemain = 0;
    }
    game.Step(30);
    ASSERT_TRUE(draw.IsRunning());
    ASSERT_TRUE(draw.HoldsCrayon());
    auto frame = Picture("drawing_legs");
    ASSERT_NE(frame, nullptr);

    // The page's rectangle on the screen.
    const engine::Bounds page = book.drawingRenderer.get()->bounds();
    const engine::Vector2 lo = Pixel(page.min()), hi = Pixel(page.max());
    int white = 0, coloured = 0;
    std::set<int> hues;
    for (int y = int(std::min(lo.y, hi.y)) + 2; y < int(std::max(lo.y, hi.y)) - 2; ++y)
        for (int x = int(lo.x) + 2; x < int(hi.x) - 2; ++x) {
            const engine::Color c = frame->GetPixel(x, y);
            const float top = std::max({c.r, c.g, c.b}), bottom = std::min({c.r, c.g, c.b});
            if (bottom > 0.95f) {
                ++white;
            } else if (top - bottom > 0.25f) {
                ++coloured;
                // Six hue sectors tell the legs' colours apart.
                float h = 0;
                if (top == c.r)
                    h = std::fmod((c.g - c.b) / (top - bottom) + 6, 6.0f);
                else if (top == c.g)
                    h = (c.b - c.r) / (top - bottom) + 2;
                else
                    h = (c.r - c.g) / (top - bottom) + 4;
                hues.insert(int(h));
            }
        }
    // White paper with coloured strokes of at least three colours over it.
    EXPECT_GT(white, coloured);
    EXPECT_GT(coloured, 300);
    EXPECT_GE(hues.size(), 3u);
    // The head with the crayon is over the page.
    const Vector3 head = amoeba.amoebaController()->head.get()->transform().position();
    EXPECT_TRUE(page.min().x < head.x && head.x < page.max().x && page.min().y < head.y &&
                head.y < page.max().y)
        << head.x << ", " << head.y;
    const Vector3 tip = crayon.GetTipPosition();
    EXPECT_TRUE(page.min().x < tip.x && tip.x < page.max().x && page.min().y < tip.y && tip.y < page.max().y);
}

}  // namespace
