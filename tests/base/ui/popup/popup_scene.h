#pragma once
// The UI scene with the popup templates registered (fixed font metrics, no pictures) and a parent
// that covers the view at one unit per pixel.

#include "../ui_scene.h"
#include "base/ui/popup/info_popup_panel.h"
#include "base/ui/popup/info_popup_templates.h"
#include "engine/core/templates.h"

namespace popup_scene {

class PopupScene : public ui_scene::UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        InfoPopupTemplates::Options options;
        options.fontMetrics = metrics;
        options.loadSprites = false;
        InfoPopupTemplates::Register(options);
        auto& parentRT = MakeRect("Popups", {0, 0});
        parentRT.Stretch();
        parent = &parentRT.gameObject();
        game.Step();
    }

    template <class Panel = InfoPopupPanel>
    Panel& MakePanel(std::string_view templateName = InfoPopupTemplates::darkPanel) {
        engine::GameObject* object = engine::Templates::Instantiate(templateName, &parent->transform());
        EXPECT_NE(object, nullptr);
        auto* panel = object->GetComponent<Panel>();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }

    engine::GameObject* parent = nullptr;
};

}  // namespace popup_scene
