/*
 * Pops the region prompt on the back key when no screen lies above it and its back button is
 * allowed; its template builds the panel before adding the screen component.
 */
#include "online/screens/region_settings_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "shell/components/placeholder_screen_layout.h"

void RegionSettingsScreen::Update() {
    ScreenBase::Update();
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) {
        if (allowBackButton_) PopScreen(nullptr, false);
    }
}

void RegionSettingsScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        PlaceholderScreenLayout::Build(root, "Region");
        root.AddComponent<RegionSettingsScreen>();
    });
}
