// The UI widgets in one headless picture: a hint with its picture and two buttons beside the
// "Shop" button, with its arrow; the status-bar legend; a popup with a progress bar; an animated
// slider; a side panel half out; the gesture hand mid-gesture.
//   ui_widgets [output.png] [--check]
// With --check it also checks the picture: the hint lies inside the view's margins and its arrow
// is drawn between the hint and the button; the exit code tells.

#include <cmath>
#include <cstdio>
#include <string>

#include "base/ui/popup/arrow_maker.h"
#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "engine/input/screen.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/ui_module.h"
#include "ui_widgets_scene.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

bool CheckPicture(const WidgetsScene& scene, const engine::Texture2D& frame) {
    bool ok = true;
    // The hint inside the view's margins: 0.05 of the view height at the sides and the top,
    // 0.03 at the bottom.
    engine::Rect p = InfoPopupPanel::RectTransformScreenCoords(scene.hint->rectTransform());
    const float side = 0.05f * kHeight, bottom = 0.03f * kHeight;
    if (p.xMin() < side - 0.5f || p.xMax() > kWidth - side + 0.5f || p.yMax() > kHeight - side + 0.5f ||
        p.yMin() < bottom - 0.5f) {
        std::printf("ui_widgets check: the hint (%.0f, %.0f, %.0f x %.0f) leaves the view's margins\n",
                    static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.width),
                    static_cast<double>(p.height));
        ok = false;
    }
    // Arrow pixels between the hint and the button: the arrow's colour where the curve runs, away
    // from both.
    engine::Rect t = InfoPopupPanel::RectTransformScreenCoords(*scene.shopButton);
    const ArrowMaker* arrow = scene.hint->arrow.get();
    int between = 0, drawn = 0;
    if (arrow) {
        // The arrow keeps its line from the view's centre.
        const engine::Vector2 centre(0.5f * float(ArrowMaker::ViewWidth()),
                                     0.5f * float(ArrowMaker::ViewHeight()));
        for (engine::Vector2 linePoint : arrow->points()) {
            const engine::Vector2 point = linePoint + centre;
            if (point.x <= t.xMax() + 4 || point.x >= p.xMin() - 4) continue;
            ++between;
            engine::Color c = frame.GetPixel(int(std::lround(point.x)), int(std::lround(point.y)));
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++drawn;
        }
    }
    if (between < 3 || drawn * 4 < between * 3) {
        std::printf("ui_widgets check: arrow pixels between hint and button: %d of %d\n", drawn, between);
        ok = false;
    }
    std::printf("ui_widgets check: %s\n", ok ? "ok" : "FAILED");
    return ok;
}

}  // namespace

const char* const kUsage =
    "Usage: ui_widgets [output.png] [--check]\n"
    "  The game's UI widgets in one headless picture (default: ui_widgets.png).\n"
    "  --check    check the hint and its arrow in the picture; exit 1 when wrong\n"
    "  --help     print this text\n";

int main(int argc, char** argv) {
    std::string output = "ui_widgets.png";
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--check") {
            check = true;
        } else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg.starts_with("-")) {
            std::fprintf(stderr, "ui_widgets: unknown option %s (see --help)\n", arg.c_str());
            return 2;
        } else {
            output = arg;
        }
    }
    engine::Engine engine;
    if (!engine::RenderDevice::OpenHeadless(kWidth, kHeight)) {
        std::fprintf(stderr, "ui_widgets: drawing is not available\n");
        return 1;
    }
    engine::Screen::SetResolution(kWidth, kHeight);
    engine.RequireModule<engine::InputModule>();
    auto& render = engine.RequireModule<engine::RenderModule>();
    engine::ui::UiModule::Get();

    WidgetsScene scene;
    BuildStage(scene);
    engine.Step(1.0f / 60.0f);
    scene.hint = ShowShopHint(scene);
    BuildWidgets(scene);
    if (!scene.hint) {
        std::fprintf(stderr, "ui_widgets: the hint was not made\n");
        return 1;
    }
    // The hand rests unseen for a second, then glides for 1.5 s: mid-gesture at frame 105. The
    // slider takes 0.9 s for its run and the side panel halves its way in 0.14 s, so both are
    // started to be half way then.
    for (int frame = 1; frame <= 105; ++frame) {
        if (frame == 78) scene.slider->setTargetValue(0.9f);
        if (frame == 97) scene.sidePanel->Collapse(false);
        engine.Step(1.0f / 60.0f);
    }
    if (!render.SaveScreenshot(output)) return 1;
    std::printf("ui_widgets: wrote %s\n", output.c_str());
    if (!check) return 0;
    auto frame = render.CaptureFrame(engine::TextureFormat::RGBA32);
    return frame && CheckPicture(scene, *frame) ? 0 : 1;
}
