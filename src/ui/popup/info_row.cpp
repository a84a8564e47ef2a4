/*
 * Adds columns to a popup row by instantiating one of two prefabs under the row; Make places each
 * new one after its siblings.
 */
#include "ui/popup/info_row.h"

#include "engine/core/templates.h"
#include "ui/popup/info_column.h"

namespace {
InfoColumn* Make(const std::string& prefab, engine::Transform& parent) {
    engine::GameObject* object = engine::Templates::Instantiate(prefab, &parent);
    // A prefab that yields no object gives a null column, so callers must test the result.
    if (!object) return nullptr;
    object->transform().SetAsLastSibling();
    return object->GetComponent<InfoColumn>();
}
}  // namespace

InfoColumn* InfoRow::AddColumn() {
    return Make(columnPrefab, transform());
}

InfoColumn* InfoRow::AddHorizontalColumn() {
    return Make(horizontalColumnPrefab, transform());
}

void InfoRow::Preload() {
    PreloadPrefabs({columnPrefab, horizontalColumnPrefab});
}
