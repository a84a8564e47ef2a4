/*
 * Polls the start-up manager on Awake and every frame; lastOnState starts empty, which equals
 * neither true nor false, so the first reading gets through to the text.
 */
#include "startup/populate_show_intro.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "startup/startup_manager.h"

void PopulateShowIntro::Awake() {
    Refresh();
}

void PopulateShowIntro::Update() {
    Refresh();
}

void PopulateShowIntro::Refresh() {
    StartupManager* startup = StartupManager::Manager();
    if (!startup) return;
    const bool on = startup->ShowIntroOnStartup();
    if (lastOnState == on) return;
    lastOnState = on;
    if (auto* text = GetComponent<engine::ui::Text>()) text->setText(on ? onString : offString);
}
