/*
 * Shows a titled placeholder for the bonus game that the back key closes.
 */
#include "minigames/bonus_pachinko_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "shell/components/placeholder_screen_layout.h"

void BonusPachinkoScreen::Update() {
    ScreenBase::Update();
    // A screen lying under another one ignores the key.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) PopScreen(nullptr, false);
}

void BonusPachinkoScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        // The panel comes first because the banner area is listed against its content object.
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Bonus Pachinko");
        PlaceholderScreenLayout::ListBannerArea(root.AddComponent<BonusPachinkoScreen>(), content);
    });
}
