#pragma once
// The strip of state panels over the playground, one per amoeba of the enclosure. It binds the
// amoebas to its panels, hides the spare ones and grows its background to the whole height when
// a third amoeba needs room.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

class AmoebaMaker;
class AmoebaStatePanel;
namespace engine {
class GameObject;
}

class GameInfoPanel : public engine::Component {
public:
    static constexpr float totalHeightForTwoAmoebas = 0.7927882075309753f;
    static constexpr int numberOfStatePanels = 3;

    // The playground's panel on `object` (a rectangle of its canvas): the background, the
    // container and one state panel per amoeba the playground can hold, each showing the
    // states of medium detail and opening the amoeba's details when pressed. The state panels
    // make their sliders from AmoebaStatePanel's slider template.
    static GameInfoPanel& Build(engine::GameObject& object);

    std::vector<engine::Ref<AmoebaStatePanel>> amoebaStatePanels;
    engine::Ref<engine::ui::RectTransform> statesContainer;
    engine::Ref<engine::ui::RectTransform> background;
    std::vector<engine::Ref<engine::ui::RectTransform>> shiftForThirdAmoeba;

    bool IsFullScreen() const { return isFullScreen_; }
    void SetAmoebas(const std::vector<AmoebaMaker*>& amoebas);
    void RepopulateUI();
    int CurrentVisibleAmoebas() const;
    void Resize();

private:
    bool isFullScreen_ = false;
};
