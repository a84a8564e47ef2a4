#include "activities/parental/parental_controls_screen.h"

#include "base/shell/components/placeholder_screen_layout.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"

void ParentalControlsScreen::Update() {
    ScreenBase::Update();
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) PopScreen(nullptr, false);
}

void ParentalControlsScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Parental Controls");
        PlaceholderScreenLayout::ListBannerArea(root.AddComponent<ParentalControlsScreen>(), content);
    });
}
