#pragma once
// Where the store's rows stand in a whole-game test: the list's rows move with what the store
// offers and with the screen's layout, so a test taps a row where it stands rather than at the
// script's fixed pixels.

#include <optional>
#include <string>

#include "activities/economy/store/store_items_list.h"
#include "activities/economy/store/store_screen.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"

namespace game_run {

// The store's item list in front, once its rows are built; null before.
inline StoreItemsList* FilledStoreList() {
    auto* store = dynamic_cast<StoreScreen*>(ScreenInFront());
    StoreItemsList* list = store ? store->digitalStoreItemsList.get() : nullptr;
    return list && !list->buttons.empty() ? list : nullptr;
}

// The middle of the store row of `sku`, in view pixels; none without the list or the row.
inline std::optional<engine::Vector2> StoreRowPixel(const std::string& sku) {
    StoreItemsList* list = FilledStoreList();
    StoreButton* row = list ? list->ButtonWithSKU(sku) : nullptr;
    if (!row) return std::nullopt;
    const engine::Rect box =
        engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(row->gameObject()));
    return engine::Vector2(box.x + box.width / 2, box.y + box.height / 2);
}

}  // namespace game_run
