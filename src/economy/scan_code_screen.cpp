/*
 * Closes the screen on the back key only while it is topmost, and registers a template that builds
 * the titled panel first, because the banner area needs its content object.
 */
#include "economy/scan_code_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "shell/components/placeholder_screen_layout.h"

void ScanCodeScreen::Update() {
    ScreenBase::Update();
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) PopScreen(nullptr, false);
}

void ScanCodeScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Scan Code");
        PlaceholderScreenLayout::ListBannerArea(root.AddComponent<ScanCodeScreen>(), content);
    });
}
