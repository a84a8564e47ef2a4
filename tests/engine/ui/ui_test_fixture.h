#pragma once
// A headless engine with a 800 x 600 screen, one overlay canvas and a scripted input source,
// plus fixed font metrics (every glyph half the size wide, lines one size high).

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/input/input_module.h"
#include "engine/input/screen.h"
#include "engine/render/render_device.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_module.h"
#include "engine_test/headless_engine.h"

namespace ui_test {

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

class UiTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        engine::Screen::Reset();
        // A headless device left open by an earlier test gives the screen its size every frame.
        if (engine::RenderDevice::IsOpen()) engine::RenderDevice::Resize(800, 600);
        engine::Screen::SetResolution(800, 600);
        engine::ui::UiModule::Get();
    }
    void TearDown() override { engine::Screen::Reset(); }

    engine::ScriptedInput& script() { return game.engine().RequireModule<engine::InputModule>().scripted(); }

    engine::GameObject& MakeCanvas(const char* name = "Canvas", int order = 0) {
        auto& go = engine::GameObject::Create(name);
        auto& c = go.AddComponent<engine::ui::Canvas>();
        c.setSortingOrder(order);
        return go;
    }

    // A rectangle anchored at the parent's centre.
    engine::GameObject& MakeRect(const char* name, engine::GameObject& parent, engine::Vector2 position,
                                 engine::Vector2 size) {
        auto& go = engine::GameObject::Create(name, &parent.transform());
        auto& rt = engine::ui::RectTransform::Of(go);
        rt.setSizeDelta(size);
        rt.setAnchoredPosition(position);
        return go;
    }

    void Tap(engine::Vector2 at, int finger = 0) {
        script().TouchDown(finger, at).NextFrame().TouchUp(finger).NextFrame();
        game.Step(2);
    }

    std::shared_ptr<FixedMetrics> metrics = std::make_shared<FixedMetrics>();
};

}  // namespace ui_test
