/*
 * Shows an amoeba's state values as sliders that glide towards the live values, with icons that
 * pulse while a value is bad. AmoebaStatePanel creates one slider per state allowed by its detail
 * level whenever its amoeba changes; each slider then reads the amoeba by itself every frame, so
 * the panel pushes no values. A press on the panel opens the details screen. AmoebaStateIconPanel
 * adds a grid layout, sized from the number of states at the detail level and recalculated when
 * its rectangle changes.
 */
#include "world/amoeba/life/screens/amoeba_state_panel.h"

#include <algorithm>
#include <cmath>

#include "base/shell/screens/screen_manager.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/screens/amoeba_details_screen.h"

namespace ui = engine::ui;

// A positive state is bad when low, any other when high. The limits themselves still count as
// good.
bool AmoebaStateSlider::InBadRange(bool positiveState, float value) {
    return positiveState ? value < 0.3f : value > 0.7f;
}

// A triangle wave between 1 - badRangeNegativeScale and 1 + badRangeScale, starting at the low
// end. With 0.1 and 0.2 for these, length is 0.3 and the factor climbs from 0.9 to 1.2, then falls
// back. The max keeps fmod from getting a negative time.
float AmoebaStateSlider::PulseFactor(float time) {
    const float length = badRangeScale + badRangeNegativeScale;
    const float t = std::fmod(std::max(time * badRangeScaleSpeed, 0.0f), 2.0f * length);
    const float pingPong = length - std::fabs(t - length);
    return (1.0f - badRangeNegativeScale) + pingPong;
}

// The state is looked up once here, so amoebaState must be set before Start runs. If the lookup
// finds nothing, Update does nothing either.
void AmoebaStateSlider::Start() {
    info = AmoebaStateDynamics::GetStateInfo(amoebaState);
    if (!info) return;
    if (ui::Text* name = stateNameText.get()) name->setText(info->title);
    if (ui::Image* icon = stateIcon.get()) {
        if (auto sprite = info->icon()) icon->sprite = sprite;
    }
}

void AmoebaStateSlider::Update() {
    AmoebaMaker* shown = amoeba.get();
    if (!shown || !shown->stateDynamics || !info) return;
    const float v = std::clamp(shown->stateDynamics->GetStateValue(amoebaState, true), 0.0f, 1.0f);
    if (ui::Slider* bar = slider.get()) {
        const float step = sliderSpeed * engine::Time::deltaTime();
        const float current = bar->value();
        // Moves at a constant rate and stops exactly on the target: with a step of 0.05, a bar at
        // 0.48 heading for 0.5 lands on 0.5, not 0.53.
        const float next = current < v ? std::min(current + step, v) : std::max(current - step, v);
        if (next != current) bar->setValue(next);
        // The colour follows the value the bar has reached, while the icon below reacts to the
        // amoeba's actual value at once.
        if (ui::Image* fill = fillImage.get()) fill->setColor(info->ColorForValue(bar->value()));
    }
    if (ui::Image* icon = stateIcon.get()) {
        engine::Transform& t = icon->transform();
        engine::Vector3 target = targetRestIconScale;
        if (InBadRange(info->isPositiveState, v))
            target = targetRestIconScale * PulseFactor(float(engine::Time::time()));
        const engine::Vector3 current = t.localScale();
        // Each frame covers a fraction of the remaining distance; the upper limit of 1 keeps a
        // long frame from overshooting the target.
        const float f = std::clamp(engine::Time::deltaTime() * overallScaleSpeed, 0.0f, 1.0f);
        const engine::Vector3 next = current + (target - current) * f;
        if (next != current) t.setLocalScale(next);
    }
}

void AmoebaStatePanel::Awake() {
    if (auto* press = GetComponent<ui::Button>())
        press->onClick.AddListener(*this, &AmoebaStatePanel::DisplayAmoebaDetails);
}

void AmoebaStatePanel::setAmoeba(AmoebaMaker* amoeba) {
    if (amoeba_.get() == amoeba) return;
    amoeba_ = amoeba;
    SetupSliders();
}

void AmoebaStatePanel::SetupSliders() {
    // Old sliders are destroyed at once rather than at the end of the frame, so they do not share
    // the container with the new ones.
    for (auto& s : sliders)
        if (AmoebaStateSlider* slider = s.get()) engine::DestroyImmediate(slider->gameObject());
    sliders.clear();
    AmoebaMaker* shown = amoeba_.get();
    if (!shown) return;
    if (ui::Image* swatch = amoebaImage.get(); swatch && shown->genetics)
        swatch->setColor(engine::Color(shown->genetics->geneticsRawValues.bodyColor));
    if (ui::Text* name = amoebaName.get(); name && shown->traits)
        name->setText(shown->traits->traitsRawValues.name);
    if (!sliderContainer) return;
    for (const auto& state : AmoebaStateDynamics::stateInfo()) {
        if (static_cast<int>(state.detailLevel) > static_cast<int>(detailLevel)) continue;
        // The template from RegisterSliderTemplate is inactive, which leaves time to set the
        // amoeba and state before SetActive lets Start look the state up.
        engine::GameObject* object =
            engine::Templates::Instantiate(sliderPrefab, &sliderContainer->transform());
        if (!object) continue;
        auto* slider = object->GetComponent<AmoebaStateSlider>();
        if (!slider) {
            engine::DestroyImmediate(*object);
            continue;
        }
        slider->amoeba = shown;
        slider->amoebaState = state.state;
        object->SetActive(true);
        sliders.emplace_back(slider);
    }
}

// Refreshes only the name, which setAmoeba would not do for the same amoeba because it returns
// early.
void AmoebaStatePanel::RepopulateUI() {
    ui::Text* name = amoebaName.get();
    if (!name) return;
    AmoebaMaker* shown = amoeba_.get();
    name->setText(shown && shown->traits ? shown->traits->traitsRawValues.name : "");
}

// Uses the same level test as SetupSliders, so the grid is sized for the sliders that get created.
// It counts table entries, not live sliders, and so works before an amoeba is set.
int AmoebaStatePanel::NumStatesAtDetailLevel() const {
    int n = 0;
    for (const auto& state : AmoebaStateDynamics::stateInfo())
        if (static_cast<int>(state.detailLevel) <= static_cast<int>(detailLevel)) ++n;
    return n;
}

void AmoebaStatePanel::DisplayAmoebaDetails() {
    AmoebaMaker* shown = amoeba_.get();
    ScreenManager* manager = ScreenManager::Manager();
    if (!shown || !manager) return;
    if (auto* screen =
            manager->CreateActiveScreen<AmoebaDetailsScreen>(ScreenManager::ScreenGroup::Normal, true))
        screen->amoeba = shown;
}

void AmoebaStatePanel::RegisterSliderTemplate() {
    engine::Templates::Register(SliderTemplateName, [](engine::GameObject& root) {
        auto& rt = ui::RectTransform::Of(root);
        rt.setSizeDelta({300, 60});
        auto& component = root.AddComponent<AmoebaStateSlider>();
        // The icon takes the left fifth: 0.2 * 300 = 60, a square at the template's height of 60.
        // Title and bar share the rest, one above the other.
        auto& iconObject = ui::Child(root, "Icon", {0.0f, 0.0f}, {0.2f, 1.0f});
        auto& icon = iconObject.AddComponent<ui::Image>();
        // A slider only shows: presses go through to the panel it sits on.
        icon.raycastTarget = false;
        auto& title = ui::AddLabel(ui::Child(root, "Title", {0.22f, 0.5f}, {1.0f, 1.0f}), "",
                                   {.size = 16,
                                    .color = engine::Color(0.15f, 0.15f, 0.2f, 1),
                                    .alignment = ui::TextAnchor::MiddleLeft});
        auto& sliderObject = ui::Child(root, "Slider", {0.22f, 0.1f}, {1.0f, 0.45f});
        auto& track = sliderObject.AddComponent<ui::Image>();
        track.setColor(engine::Color(0.8f, 0.8f, 0.8f, 1));
        track.raycastTarget = false;
        auto& fillArea = ui::FillChild(sliderObject, "Fill Area");
        auto& fillObject = ui::FillChild(fillArea, "Fill");
        auto& fill = fillObject.AddComponent<ui::Image>();
        fill.raycastTarget = false;
        auto& slider = sliderObject.AddComponent<ui::Slider>();
        slider.fillRect = &ui::RectTransform::Of(fillObject);
        slider.setInteractable(false);
        // Starting from zero makes a new bar fill up to its value in Update.
        slider.SetValueWithoutNotify(0.0f);
        component.stateIcon = &icon;
        component.slider = &slider;
        component.fillImage = &fill;
        component.stateNameText = &title;
        root.SetActive(false);
    });
}

void AmoebaStateIconPanel::Start() {
    Layout();
}

void AmoebaStateIconPanel::OnRectTransformDimensionsChange() {
    Layout();
}

// Cells are squares of side b, as wide as the columns allow, and the rows are rounded up. With W =
// 200, a gap d of 10 and 3 columns, b = (200 - 20) / 3 = 60; 5 states need (5 + 2) / 3 = 2 rows.
// At H = 150 the vertical gap f is (150 - 120) / 2 = 15.
AmoebaStateIconPanel::GridCells AmoebaStateIconPanel::Cells(int columns, int states, float W, float H) {
    const int c = std::max(columns, 1);
    const int r = (states + c - 1) / c;
    const float d = W * gridHorzSpacingFrac;
    const float b = (W - float(c - 1) * d) / float(c);
    // No states means no rows; returning here avoids dividing by zero.
    if (r <= 0) return {{b, b}, {d, 0.0f}};
    const float f = (H - float(r) * b) / float(r);
    // When square cells are too tall, they are flattened to share the height without gaps: at H =
    // 100 in the example above, f is -10, so cells become 60 by 50.
    if (float(r) * b + float(r - 1) * f > H && f < 0.0f) return {{b, H / float(r)}, {d, 0.0f}};
    return {{b, b}, {d, f}};
}

void AmoebaStateIconPanel::Layout() {
    ui::RectTransform* container = sliderContainer.get();
    if (!container) return;
    auto* grid = container->gameObject().GetComponent<ui::GridLayoutGroup>();
    if (!grid) return;
    const engine::Rect rect = container->rect();
    // The column count comes from the grid's own constraint, so changing it there also changes the
    // cell size.
    const GridCells cells = Cells(grid->constraintCount, NumStatesAtDetailLevel(), rect.width, rect.height);
    grid->cellSize = cells.cellSize;
    grid->spacing = cells.spacing;
    if (ui::Text* name = amoebaName.get()) {
        const engine::Rect own = ui::RectTransform::Of(gameObject()).rect();
        ui::RectTransform::Of(name->gameObject())
            .setSizeDelta({own.height, amoebaNameHeightFrac * own.width});
    }
}
