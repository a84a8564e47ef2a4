#pragma once
// One level's texts and the player's record on a button of a mini game's start dialog, kept up
// to date every frame. Before a record is known it shows recordWhenNotLoaded, when that is set.

#include <string>

#include "activities/minigames/mini_game_level_info.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace MiniGame {

class MiniGameLevelPopulator : public engine::Component {
public:
    int levelNumber = 0;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> description;
    engine::Ref<engine::ui::Text> userRecord;
    engine::Ref<engine::ui::Image> icon;
    std::string recordWhenNotLoaded;
    MiniGameLevelInfo* levelInfo = nullptr;
    std::string lastUserRecord;

    void PopulateValues();

    void Start() override;
    void Update() override;
};

}  // namespace MiniGame
