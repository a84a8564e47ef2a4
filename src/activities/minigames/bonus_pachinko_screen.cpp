/*
 * Closes itself on the back key, but only while it is the topmost screen, and registers a template
 * that builds the titled placeholder and attaches the screen component to its root.
 */
#include "activities/minigames/bonus_pachinko_screen.h"

#include "base/shell/components/placeholder_screen_layout.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"

void BonusPachinkoScreen::Update() {
    ScreenBase::Update();
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) PopScreen(nullptr, false);
}

void BonusPachinkoScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Bonus Pachinko");
        PlaceholderScreenLayout::ListBannerArea(root.AddComponent<BonusPachinkoScreen>(), content);
    });
}
