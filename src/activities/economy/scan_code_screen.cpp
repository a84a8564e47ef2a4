/*
 * Provides a simple "Scan Code" placeholder screen that closes on the back key, but only while it
 * is topmost, so a screen above it gets the key first.
 */
#include "activities/economy/scan_code_screen.h"

#include "base/shell/components/placeholder_screen_layout.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"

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
