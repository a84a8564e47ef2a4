/*
 * Creates columns from the row's two template names and returns them for filling; the result is
 * null when no object could be made or it carries no InfoColumn.
 */
#include "base/ui/popup/info_row.h"

#include "base/ui/popup/info_column.h"
#include "engine/core/templates.h"

namespace {
InfoColumn* Make(const std::string& prefab, engine::Transform& parent) {
    engine::GameObject* object = engine::Templates::Instantiate(prefab, &parent);
    if (!object) return nullptr;
    // Layout follows child order, so the newest column goes last.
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
