/*
 * Pops the pond on the back key only while it is the topmost screen, and registers a template that
 * builds the panel before adding the component that uses its content.
 */
#include "enclosure/amoeba_pond.h"

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "shell/components/placeholder_screen_layout.h"

void AmoebaPond::Update() {
    ScreenBase::Update();
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) PopScreen(nullptr, false);
}

void AmoebaPond::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Pond");
        PlaceholderScreenLayout::ListBannerArea(root.AddComponent<AmoebaPond>(), content);
    });
}
