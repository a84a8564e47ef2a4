/*
 * Gives the account prompts their back key handling and passes their template building on to the
 * placeholder layout.
 */
#include "online/screens/account_prompt_screen.h"

#include "shell/components/placeholder_screen_layout.h"

void AccountPromptScreen::Update() {
    ScreenBase::Update();
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) {
        if (allowBackButton_) PopScreen(nullptr, false);
    }
}

// Forwarding from here spares the header, whose template method calls this, the layout's include.
engine::GameObject& AccountPromptScreen::BuildPlaceholder(engine::GameObject& root, const char* title) {
    return PlaceholderScreenLayout::Build(root, title);
}

void AccountPromptScreen::ListBannerArea(ScreenBase& screen, engine::GameObject& content) {
    PlaceholderScreenLayout::ListBannerArea(screen, content);
}
