/*
 * Closes the display name prompt on the back key, if it is topmost and its back button is allowed,
 * and registers a template with the titled panel and the screen on one root.
 */
#include "online/screens/display_name_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "shell/components/placeholder_screen_layout.h"

void DisplayNameScreen::Update() {
    ScreenBase::Update();
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) {
        if (allowBackButton_) PopScreen(nullptr, false);
    }
}

void DisplayNameScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        PlaceholderScreenLayout::Build(root, "Display name");
        root.AddComponent<DisplayNameScreen>();
    });
}
