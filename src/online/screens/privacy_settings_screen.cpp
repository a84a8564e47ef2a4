/*
 * Registers the privacy prompt as a titled panel plus the screen component on the same root, and
 * lets the back key pop it while it is topmost and going back is allowed.
 */
#include "online/screens/privacy_settings_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "shell/components/placeholder_screen_layout.h"

void PrivacySettingsScreen::Update() {
    ScreenBase::Update();
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) {
        if (allowBackButton_) PopScreen(nullptr, false);
    }
}

void PrivacySettingsScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        PlaceholderScreenLayout::Build(root, "Privacy");
        root.AddComponent<PrivacySettingsScreen>();
    });
}
