/*
 * Registers a builder that puts the store on a placeholder panel; the resulting screen then checks
 * each frame whether to close itself.
 */
#include "activities/economy/store_screen.h"

#include "base/shell/components/placeholder_screen_layout.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"

void StoreScreen::Update() {
    ScreenBase::Update();
    // With another screen on top, a back press leaves the store open.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) PopScreen(nullptr, false);
}

void StoreScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Store");
        PlaceholderScreenLayout::ListBannerArea(root.AddComponent<StoreScreen>(), content);
    });
}
