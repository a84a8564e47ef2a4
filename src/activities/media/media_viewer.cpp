#include "activities/media/media_viewer.h"

#include "base/shell/components/placeholder_screen_layout.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"

void MediaViewer::Update() {
    ScreenBase::Update();
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) PopScreen(nullptr, false);
}

void MediaViewer::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Gallery");
        PlaceholderScreenLayout::ListBannerArea(root.AddComponent<MediaViewer>(), content);
    });
}
