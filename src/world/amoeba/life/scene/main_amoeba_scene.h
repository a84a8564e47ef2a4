#pragma once
// The viewer scene: one of four prepared groups of amoebas, chosen by buttons.

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

class MainAmoebaScene : public engine::Component {
public:
    enum class Organisms {
        Empty = -1,
        DynamicAmoebas = 0,
        AdultAmoebas = 1,
        BabyAmoebas = 2,
        ChildAmoebas = 3
    };

    static constexpr float selectFade = 0.92f;

    std::vector<engine::Ref<engine::ui::Button>> buttons;
    // Its image colour is the base colour of the buttons.
    engine::Ref<engine::ui::Image> margin;
    // Template names; an empty name is a missing template.
    std::string dynamicAmoebasPrefab, adultAmoebasPrefab, babyAmoebasPrefab, childAmoebasPrefab;
    Organisms organismType = Organisms::Empty;
    engine::Ref<engine::GameObject> currentObject;

    // Bound to the buttons: stores the choice and shows that group.
    void HandleButton(Organisms type);
    void HandleButton(int type) { HandleButton(static_cast<Organisms>(type)); }

    void SetButtonTexts();
    void CreateFromPrefab();
    void MarkButtons();
    // The template name of a choice; "" for none.
    std::string PrefabFor(Organisms type) const;

    void Start() override;
};
