/*
 * Registers the home screen's template: its builder makes a panel titled "Home", adds the screen
 * component to the root and lists its banner area.
 */
#include "amoeba/life/screens/amoeba_home_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "shell/components/placeholder_screen_layout.h"

void AmoebaHomeScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Home");
        PlaceholderScreenLayout::ListBannerArea(root.AddComponent<AmoebaHomeScreen>(), content);
    });
}
