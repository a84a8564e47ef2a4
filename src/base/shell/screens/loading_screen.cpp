/*
 * Builds the progress overlay as a template and moves its bar. The registered builder makes the
 * background, the bar and its fill, then ties the slider to the fill and the screen to the slider.
 * The screen's methods work through that one handle, and do nothing or read 0 when it is empty.
 */
#include "base/shell/screens/loading_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/render/color.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_build.h"

float LoadingScreen::ProgressPercent() const {
    engine::ui::Slider* slider = progressSlider.get();
    return slider ? slider->value() * 100.0f : 0.0f;
}

void LoadingScreen::SetProgressPercent(float percent) {
    // 25 percent is stored as 0.25; setting it without notification keeps the slider's value
    // listeners from firing.
    if (engine::ui::Slider* slider = progressSlider.get()) slider->SetValueWithoutNotify(percent / 100.0f);
}

// Switches the bar's whole object, so the fill below it goes too.
void LoadingScreen::ShowProgressSlider(bool show) {
    if (engine::ui::Slider* slider = progressSlider.get()) slider->gameObject().SetActive(show);
}

namespace {

namespace ui = engine::ui;

void BuildLoadingScreen(engine::GameObject& root) {
    ui::Fill(root);
    root.AddComponent<ui::Image>().setColor(engine::Color(0.08f, 0.12f, 0.16f, 1.0f));

    engine::GameObject& bar = ui::Child(root, "ProgressSlider", {0.15f, 0.46f}, {0.85f, 0.54f});
    bar.AddComponent<ui::Image>().setColor(engine::Color(0.2f, 0.26f, 0.3f, 1.0f));

    engine::GameObject& fillArea = ui::FillChild(bar, "FillArea");
    engine::GameObject& fill = ui::FillChild(fillArea, "Fill");
    auto& fillRect = ui::RectTransform::Of(fill);
    fill.AddComponent<ui::Image>().setColor(engine::Color(0.45f, 0.85f, 0.4f, 1.0f));

    auto& slider = bar.AddComponent<engine::ui::Slider>();
    slider.fillRect = engine::Ref<engine::ui::RectTransform>(fillRect);
    // The bar only displays progress, so the player cannot drag it.
    slider.setInteractable(false);

    auto& screen = root.AddComponent<LoadingScreen>();
    screen.progressSlider = engine::Ref<engine::ui::Slider>(slider);
}

}  // namespace

void LoadingScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, BuildLoadingScreen);
}
