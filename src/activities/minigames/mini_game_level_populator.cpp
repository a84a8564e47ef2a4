/*
 * Looks its level up once in Start, through the manager among its parents, then compares each
 * widget with that level every frame and writes only the differences. If the lookup fails,
 * levelInfo stays null and the widgets keep the content they had.
 */
#include "activities/minigames/mini_game_level_populator.h"

#include "activities/minigames/mini_game_manager.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"

namespace MiniGame {

void MiniGameLevelPopulator::Start() {
    auto* manager = GetComponentInParent<MiniGameManager>(true);
    if (!manager) {
        engine::Log::Error("Populator could not find MiniGameManager in parents");
    } else {
        levelInfo = manager->GetLevelInfo(levelNumber);
        if (!levelInfo)
            engine::Log::Error("Level info not available for level " + std::to_string(levelNumber));
    }
    PopulateValues();
}

void MiniGameLevelPopulator::Update() {
    PopulateValues();
}

void MiniGameLevelPopulator::PopulateValues() {
    if (!levelInfo) return;
    if (engine::ui::Text* text = title.get(); text && text->text() != levelInfo->title())
        text->setText(levelInfo->title());
    if (engine::ui::Text* text = description.get(); text && text->text() != levelInfo->description())
        text->setText(levelInfo->description());
    if (engine::ui::Image* image = icon.get(); image && image->sprite != levelInfo->icon())
        image->sprite = levelInfo->icon();
    engine::ui::Text* record = userRecord.get();
    if (!record) return;
    // With no record loaded and a placeholder of "-", this gives "-"; with an empty placeholder it
    // gives the formatted userRecord, which is 0 by default.
    const std::string shown = !recordWhenNotLoaded.empty() && !levelInfo->hasLoadedUserRecord
                                  ? recordWhenNotLoaded
                                  : engine::StringFormat("{0:N0}", levelInfo->userRecord);
    // Compared with the last text written, not the widget's, so a change made to the widget
    // elsewhere stays until the record changes.
    if (shown == lastUserRecord) return;
    lastUserRecord = shown;
    record->setText(shown);
}

}  // namespace MiniGame
