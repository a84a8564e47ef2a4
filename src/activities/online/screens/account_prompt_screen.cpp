/*
 * Ties two ways out of a prompt to one flag: allowBackButton_ sets whether the back button is
 * visible and whether the back key is heeded, and the key ends in PopScreen through
 * ExitWithoutSave. The static helpers build the panel, buttons and lines of text that derived
 * screens use in their templates.
 */
#include "activities/online/screens/account_prompt_screen.h"

#include "base/shell/components/placeholder_screen_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"

void AccountPromptScreen::setAllowBackButton(bool allow) {
    allowBackButton_ = allow;
    ApplyBackButton();
}

void AccountPromptScreen::ApplyBackButton() {
    // The flag may be set before a button is assigned; it is kept, and Start applies it again.
    if (engine::ui::Button* button = backButton.get()) button->gameObject().SetActive(allowBackButton_);
}

void AccountPromptScreen::Start() {
    ScreenBase::Start();
    ApplyBackButton();
}

void AccountPromptScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    // The flag is tested first, so BackPressed is not even asked while backing out is barred.
    if (allowBackButton_ && ScreenManager::BackPressed(this) && IsTopmostScreen()) ExitWithoutSave();
}

void AccountPromptScreen::ExitWithoutSave() {
    PopScreen(nullptr, false);
}

engine::ui::Button& AccountPromptScreen::AddButton(engine::GameObject& parent, const char* name,
                                                   const char* caption, engine::Vector2 anchorMin,
                                                   engine::Vector2 anchorMax) {
    engine::GameObject& object = engine::ui::Child(parent, name, anchorMin, anchorMax);
    auto& image = object.AddComponent<engine::ui::Image>();
    image.setColor(engine::Color(0.85f, 0.9f, 1.0f, 1.0f));
    return engine::ui::AddButton(object, caption, {.size = 26});
}

engine::ui::Text& AccountPromptScreen::AddLine(engine::GameObject& parent, const char* name, const char* text,
                                               engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                               int size) {
    engine::GameObject& object = engine::ui::Child(parent, name, anchorMin, anchorMax);
    return engine::ui::AddLabel(object, text, {.size = size});
}

// This wrapper and ListBannerArea let the template in the header use the layout without including
// the layout's header there.
engine::GameObject& AccountPromptScreen::BuildPlaceholder(engine::GameObject& root, const char* title) {
    return PlaceholderScreenLayout::Build(root, title);
}

void AccountPromptScreen::ListBannerArea(ScreenBase& screen, engine::GameObject& content) {
    PlaceholderScreenLayout::ListBannerArea(screen, content);
}
