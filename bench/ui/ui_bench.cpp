// Two figures of the UI widgets, on a headless 1280 x 720 screen:
//   BM_HintBuildMeasurePlace  building, measuring and placing the example's shop hint (with its
//                             picture, two buttons and arrow), then removing it; reported against
//                             a 60 fps frame (counter FrameFraction, to stay under 0.25).
//   BM_ScrollViewFrame/1      a steady frame of a scroll view of 50 rows (two items each) whose
//                             items carry the aspect, text-fit and centring components;
//   BM_ScrollViewFrame/0      the same view with fixed sizes instead, the reference of the same run.

#include <benchmark/benchmark.h>

#include <string>

#include "base/ui/layout/rect_transform_aspect_layout_element.h"
#include "base/ui/layout/scroll_rect_center_layout.h"
#include "base/ui/text/text_fit_width_layout_element.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_module.h"
#include "engine/input/screen.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "ui_widgets_scene.h"

namespace {

namespace ui = engine::ui;
constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFrameSeconds = 1.0 / 60.0;

// Opens the device first and returns false before any module is required if that fails. After a
// true result the caller closes the device itself, since the library may call a benchmark function
// several times and each call opens it anew.
bool Open(engine::Engine& engine) {
    if (!engine::RenderDevice::OpenHeadless(kWidth, kHeight)) return false;
    engine::Screen::SetResolution(kWidth, kHeight);
    engine.RequireModule<engine::InputModule>();
    engine.RequireModule<engine::RenderModule>();
    ui::UiModule::Get();
    return true;
}

void BM_HintBuildMeasurePlace(benchmark::State& state) {
    engine::Engine engine;
    if (!Open(engine)) {
        state.SkipWithError("no headless drawing");
        return;
    }
    WidgetsScene scene;
    BuildStage(scene);
    // One untimed frame runs over the finished stage, so the first hint does not carry the cost of
    // the stage's own first frame.
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) {
        TutorialPopupPanel* hint = ShowShopHint(scene);
        benchmark::DoNotOptimize(hint);
        // Removal stays off the clock but must happen in each iteration, or hints would pile up
        // and later ones would be built in a fuller scene. DestroyImmediate is used because no
        // frame is stepped inside this loop.
        state.PauseTiming();
        if (hint) engine::DestroyImmediate(hint->gameObject());
        state.ResumeTiming();
    }
    // Elapsed time over (iterations x one 60 fps frame).
    state.counters["FrameFraction"] =
        benchmark::Counter(double(state.iterations()) * kFrameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::RenderDevice::Close();
}
BENCHMARK(BM_HintBuildMeasurePlace)->Unit(benchmark::kMillisecond);

ui::RectTransform& Node(const char* name, engine::GameObject& parent) {
    auto& go = engine::GameObject::Create(name, &parent.transform());
    return ui::RectTransform::Of(go);
}

// Builds the same tree for both variants, down to the LayoutElement on every icon and label, so
// that the two timings differ only by what supplies the sizes.
void BuildScrollView(bool withComponents) {
    auto& canvas = engine::GameObject::Create("Canvas");
    canvas.AddComponent<ui::Canvas>();
    auto& view = Node("View", canvas);
    view.setSizeDelta({900, 600});
    view.gameObject().AddComponent<ui::Image>().setColor({0.9f, 0.92f, 0.95f, 1});
    auto& scroll = view.gameObject().AddComponent<ui::ScrollRect>();
    auto& content = Node("Content", view.gameObject());
    // Anchored along the view's top edge with the pivot at the top, so the content takes the
    // view's width of 900 and its height extends downwards.
    content.setAnchors({0, 1}, {1, 1});
    content.setPivot({0.5f, 1});
    // A row and its gap take 486 + 45 = 531, so 50 rows need 50 x 486 + 49 x 45 = 26505, which
    // fits in these 27000.
    content.setSizeDelta({0, 50 * 540});
    auto& grid = content.gameObject().AddComponent<ui::GridLayoutGroup>();
    grid.cellSize = {405, 486};
    grid.spacing = {45, 45};
    grid.constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    // Two columns need 2 x 405 + 45 = 855 of the 900 available, and turn the 100 items below into
    // 50 rows.
    grid.constraintCount = 2;
    scroll.content = &content;
    for (int i = 0; i < 100; ++i) {
        auto& item = Node("Item", content.gameObject());
        item.gameObject().AddComponent<ui::Image>().setColor({0.8f, 0.86f, 0.96f, 1});
        auto& icon = Node("Icon", item.gameObject());
        // The icon spans the upper four fifths of the item, about 389 of its 486 units, at a fixed
        // width of 300. The label takes the remaining fifth across the full width.
        icon.setAnchors({0, 0.2f}, {0, 1});
        icon.setSizeDelta({300, 0});
        icon.gameObject().AddComponent<ui::Image>().setColor({0.3f, 0.5f, 0.8f, 1});
        auto& iconLE = icon.gameObject().AddComponent<ui::LayoutElement>();
        auto& label = Node("Label", item.gameObject());
        label.setAnchors({0, 0}, {1, 0.2f});
        label.setSizeDelta({0, 0});
        auto& text = label.gameObject().AddComponent<ui::Text>();
        text.setText("Amoeba toy number " + std::to_string(i + 1));
        text.fontSize = 28;
        text.resizeTextForBestFit = true;
        auto& textLE = label.gameObject().AddComponent<ui::LayoutElement>();
        if (withComponents) {
            icon.gameObject().AddComponent<RectTransformAspectLayoutElement>().aspectRatio = 1.0f;
            auto& fit = label.gameObject().AddComponent<TextFitWidthLayoutElement>();
            fit.text = &text;
            fit.layoutElement = &textLE;
        } else {
            // Fixed widths are set once here and nothing in this variant recomputes them, which
            // makes it the reference.
            iconLE.setPreferredWidth(390);
            textLE.setPreferredWidth(300);
        }
    }
    // Added last, on the object that holds the ScrollRect, once the content and all its items
    // exist.
    if (withComponents) view.gameObject().AddComponent<ScrollRectCenterLayout>();
}

void BM_ScrollViewFrame(benchmark::State& state) {
    engine::Engine engine;
    if (!Open(engine)) {
        state.SkipWithError("no headless drawing");
        return;
    }
    BuildScrollView(state.range(0) != 0);
    // The first frames include the initial layout of all the items, so they run before timing and
    // only repeated frames of an unchanging view are measured.
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);  // settled
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    engine::RenderDevice::Close();
}
BENCHMARK(BM_ScrollViewFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
