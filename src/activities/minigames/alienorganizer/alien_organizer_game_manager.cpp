/*
 * Keeps the fields of all levels in one scene, gives each its place in the world and switches
 * between them. Awake first hands the scene's levels to the base manager's list and then runs the
 * layout, so the levels, their fields and the camera must be set before it. The other methods
 * reach a field through its level number, the index in that list. Extra fields take part in the
 * layout alone and are neither shown nor hidden here.
 */
#include "activities/minigames/alienorganizer/alien_organizer_game_manager.h"

#include <algorithm>

#include "activities/minigames/alienorganizer/alien_organizer_field.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"

namespace AlienOrganizerGame {

using engine::Vector2;
using engine::Vector3;

void AlienOrganizerGameManager::Awake() {
    MiniGameManager::Awake();
    for (const auto& level : _initGameLevels) gameLevels.push_back(level);
    LayoutAllFields();
}

AlienOrganizerLevelInfo* AlienOrganizerGameManager::GetAlienOrganizerLevelInfo(int levelNumber) const {
    if (levelNumber < 0 || levelNumber >= NumberOfLevels()) return nullptr;
    // An empty entry or a level of another type also gives null, so callers have one test for
    // these and for a number out of range.
    return dynamic_cast<AlienOrganizerLevelInfo*>(gameLevels[size_t(levelNumber)].get());
}

// A number out of range matches no level, so every level's field is sent away and null comes back.
AlienOrganizerLevelInfo* AlienOrganizerGameManager::ShowField(int levelNumber) {
    for (int i = 0; i < NumberOfLevels(); ++i)
        if (AlienOrganizerLevelInfo* level = GetAlienOrganizerLevelInfo(i))
            if (AlienOrganizerField* field = level->field.get()) field->ShowField(i == levelNumber);
    return GetAlienOrganizerLevelInfo(levelNumber);
}

void AlienOrganizerGameManager::HideAllFields() {
    for (int i = 0; i < NumberOfLevels(); ++i)
        if (AlienOrganizerLevelInfo* level = GetAlienOrganizerLevelInfo(i))
            if (AlienOrganizerField* field = level->field.get()) {
                field->ShowField(true);
                field->gameObject().SetActive(false);
            }
}

namespace {

Vector2 FieldSize(const AlienOrganizerField& field) {
    return field.FullBounds().size();
}

}  // namespace

engine::Bounds2D AlienOrganizerGameManager::GetFieldRectForLevel(int levelNumber) const {
    float y = -combinedFieldsHeight / 2;
    for (int i = 0; i < levelNumber; ++i)
        if (AlienOrganizerLevelInfo* level = GetAlienOrganizerLevelInfo(i))
            if (AlienOrganizerField* field = level->field.get()) y += FieldSize(*field).y + fieldPadding;
    Vector2 size(0, 0);
    if (AlienOrganizerLevelInfo* level = GetAlienOrganizerLevelInfo(levelNumber))
        if (AlienOrganizerField* field = level->field.get()) size = FieldSize(*field);
    const Vector2 min(0, y + size.y / 2);
    return engine::Bounds2D{min, min + size};
}

void AlienOrganizerGameManager::LayoutAllFields() {
    std::vector<AlienOrganizerField*> fields;
    for (const auto& level : _initGameLevels)
        if (level)
            if (AlienOrganizerField* field = level->field.get()) fields.push_back(field);
    for (const auto& extra : extraFieldsToLayout)
        if (AlienOrganizerField* field = extra.get()) fields.push_back(field);
    // The sizes below are read from the fields' bounds in the world, so the fields are made active
    // and their colliders synced before any is measured.
    for (AlienOrganizerField* field : fields) field->gameObject().SetActive(true);
    engine::Physics2D::SyncTransforms();

    Vector2 view(0, 0);
    if (engine::Camera* cam = camera.get()) {
        const Vector3 a = cam->ViewportToWorldPoint(Vector3(0, 0, 0));
        const Vector3 b = cam->ViewportToWorldPoint(Vector3(1, 1, 0));
        view = Vector2(b.x - a.x, b.y - a.y);
    }
    // The grid is laid out about the fields' parent node, which the scene keeps away from the rest
    // of the world.
    engine::Transform* parent = fields.empty() ? nullptr : fields.front()->transform().parent();
    const Vector3 origin = parent ? parent->position() : transform().position();
    float x = 0, y = 0, rowHeight = 0, maxX = 0, maxY = 0;
    // At least one column, since the index is divided by it below. With two, fields 0 and 1 form
    // the first row and 2 and 3 the row above.
    const int columns = std::max(fieldColumns, 1);
    std::vector<Vector2> placed;
    for (size_t i = 0; i < fields.size(); ++i) {
        const Vector2 size = FieldSize(*fields[i]);
        if (int(i) % columns != 0) {
            x += view.x + size.x / 2;
        } else {
            x = 0;
            if (i > 0) y += view.y + rowHeight / 2;
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, size.y);
        placed.emplace_back(x + size.x / 2, y + size.y / 2);
        maxY = std::max(maxY, y + size.y);
        maxX = std::max(maxX, x + size.x);
    }
    // The placed points are field centres counted from the grid's lower left corner. Taking off
    // half the grid's extent moves its middle onto the origin; each field keeps its own z.
    for (size_t i = 0; i < fields.size(); ++i) {
        engine::Transform& t = fields[i]->transform();
        t.setPosition(
            Vector3(origin.x + placed[i].x - maxX / 2, origin.y + placed[i].y - maxY / 2, t.position().z));
    }
    for (AlienOrganizerField* field : fields) field->gameObject().SetActive(false);
    if (engine::Camera* cam = camera.get()) {
        engine::Transform& t = cam->transform();
        // The camera's centre lands a full view width left of the grid's left edge, so the view
        // ends half a width short of it and no field is seen at first.
        t.setPosition(Vector3(origin.x - view.x - maxX / 2, origin.y - maxY / 2, t.position().z));
    }
    engine::Physics2D::SyncTransforms();
}

}  // namespace AlienOrganizerGame
