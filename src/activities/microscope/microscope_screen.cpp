#include "activities/microscope/microscope_screen.h"

#include <string>

#include "activities/economy/store/store_look.h"
#include "base/shell/components/placeholder_screen_layout.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

void MicroscopeScreen::Awake() {
    ScreenBase::Awake();
    if (isPreloading) return;
    if (ui::Button* back = backButton.get())
        back->onClick.AddListener(*this, &MicroscopeScreen::OnBackButtonPressed);
}

void MicroscopeScreen::Start() {
    ScreenBase::Start();
    if (isPreloading) return;
    startedWithGUID = microscopeGUID;
    if (microscopeGUID.IsEmpty()) engine::Log::Warning("The microscope screen opened without a microscope");
    if (ui::Text* text = colonyText.get())
        text->setText("The microbe colony of this microscope\n" + microscopeGUID.ToString());
}

void MicroscopeScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) OnBackButtonPressed();
}

void MicroscopeScreen::OnBackButtonPressed() {
    PopScreen(nullptr, false);
}

void MicroscopeScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Microscope");
        auto& screen = root.AddComponent<MicroscopeScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        screen.colonyText = &ui::AddLabel(ui::Child(content, "Colony", {0.1f, 0.35f}, {0.9f, 0.75f}), "",
                                          {.size = 30, .color = store_look::ink});
        auto& back = ui::Child(content, "Back", {0.35f, 0.08f}, {0.65f, 0.22f});
        screen.backButton = &store_look::AddButton(back, "ui/badge_ok_button", store_look::buy, "Back", 30);
    });
}
