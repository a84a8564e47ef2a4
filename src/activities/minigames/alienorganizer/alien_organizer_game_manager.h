#pragma once
// Zorev Oderudidu's manager: all fields, one per level plus the tutorial's, live in one scene. At
// the start it lays them out on a grid of rows running upwards, centred on the fields' parent node,
// with the camera one view width to the left; it shows the chosen level's field and sends the
// others away.

#include <memory>
#include <vector>

#include "activities/minigames/alienorganizer/alien_organizer_controller.h"
#include "activities/minigames/mini_game_manager.h"
#include "engine/physics/physics_types.h"

namespace AlienOrganizerGame {

class AlienOrganizerField;

class AlienOrganizerGameManager : public MiniGame::MiniGameManager {
public:
    std::vector<std::shared_ptr<AlienOrganizerLevelInfo>> _initGameLevels;
    std::vector<engine::Ref<AlienOrganizerField>> extraFieldsToLayout;
    float combinedFieldsHeight = 0;
    float fieldPadding = 10;
    int fieldColumns = 2;

    AlienOrganizerLevelInfo* ShowField(int levelNumber);
    void HideAllFields();
    engine::Bounds2D GetFieldRectForLevel(int levelNumber) const;
    void LayoutAllFields();
    AlienOrganizerLevelInfo* GetAlienOrganizerLevelInfo(int levelNumber) const;

    void Awake() override;
};

}  // namespace AlienOrganizerGame
