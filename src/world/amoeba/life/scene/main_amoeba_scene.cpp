/*
 * Shows one prepared group of amoebas at a time and keeps a row of buttons in step with the
 * choice. A press stores the choice, replaces the group on show and tints the buttons anew. A
 * button's index, its caption's index and its enum value are the same number, so the order of the
 * buttons matters.
 */
#include "world/amoeba/life/scene/main_amoeba_scene.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"

std::string MainAmoebaScene::PrefabFor(Organisms type) const {
    switch (type) {
        case Organisms::DynamicAmoebas:
            return dynamicAmoebasPrefab;
        case Organisms::AdultAmoebas:
            return adultAmoebasPrefab;
        case Organisms::BabyAmoebas:
            return babyAmoebasPrefab;
        case Organisms::ChildAmoebas:
            return childAmoebasPrefab;
        // HandleButton(int) casts unchecked, so a number outside the enum also ends at the empty
        // name below, which means no group.
        case Organisms::Empty:
            break;
    }
    return {};
}

void MainAmoebaScene::SetButtonTexts() {
    const char* texts[] = {"Restart", "Adults", "Babies", "Kids"};
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::ui::Button* button = buttons[i].get();
        if (!button) continue;
        // The index is tested first, so a fifth button is neither cast to a choice nor looked up
        // in texts, just hidden.
        const bool present = i < 4 && !PrefabFor(static_cast<Organisms>(i)).empty();
        if (auto* label = button->GetComponentInChildren<engine::ui::Text>(true))
            label->setText(present ? texts[i] : "");
        button->gameObject().SetActive(present);
    }
}

void MainAmoebaScene::CreateFromPrefab() {
    // The old group goes even when the new choice has no template; the scene is then empty.
    if (engine::GameObject* current = currentObject.get()) engine::Destroy(*current);
    currentObject = {};
    const std::string prefab = PrefabFor(organismType);
    if (!prefab.empty() && engine::Templates::Has(prefab)) {
        if (engine::GameObject* group = engine::Templates::Instantiate(prefab, &transform())) {
            group->transform().setPosition({0, 0, 0});
            currentObject = *group;
        }
    }
    MarkButtons();
}

void MainAmoebaScene::MarkButtons() {
    const engine::ui::Image* marginImage = margin.get();
    const engine::Color base = marginImage ? marginImage->color() : engine::Color::white();
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::ui::Button* button = buttons[i].get();
        if (!button) continue;
        auto* image = button->GetComponent<engine::ui::Image>();
        if (!image) continue;
        // Starts from the base colour on each call, so repeated presses don't darken a button
        // further: a white base gives 0.92 when chosen and 1 otherwise.
        const float f = static_cast<int>(i) == static_cast<int>(organismType) ? selectFade : 1.0f;
        image->setColor({base.r * f, base.g * f, base.b * f, base.a * f});
    }
}

void MainAmoebaScene::HandleButton(Organisms type) {
    organismType = type;
    CreateFromPrefab();
}

void MainAmoebaScene::Start() {
    SetButtonTexts();
    CreateFromPrefab();
}
