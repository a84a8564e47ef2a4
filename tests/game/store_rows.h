#pragma once
// Where the store's rows stand in a whole-game test: the list's rows move with what the store
// offers and with the screen's layout, so a test taps a row where it stands rather than at the
// script's fixed pixels.

#include <optional>
#include <string>

#include "activities/economy/store/store_items_list.h"
#include "activities/economy/store/store_screen.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/scroll_rect.h"
#include "game_run/game_run.h"

namespace game_run {

// The store's item list in front, once its rows are built; null before.
inline StoreItemsList* FilledStoreList() {
    auto* store = dynamic_cast<StoreScreen*>(ScreenInFront());
    StoreItemsList* list = store ? store->digitalStoreItemsList.get() : nullptr;
    return list && !list->buttons.empty() ? list : nullptr;
}

// The middle of the store row of `sku`, in view pixels; none without the list or the row, or when
// the row's middle is scrolled out of the list's view, where a tap does not reach it.
inline std::optional<engine::Vector2> StoreRowPixel(const std::string& sku) {
    StoreItemsList* list = FilledStoreList();
    StoreButton* row = list ? list->ButtonWithSKU(sku) : nullptr;
    engine::ui::ScrollRect* scroll = list ? list->optionsList.get() : nullptr;
    if (!row || !scroll) return std::nullopt;
    const engine::Rect box =
        engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(row->gameObject()));
    const engine::Rect view = engine::ui::RectTransformUtility::ScreenRect(
        scroll->viewport.get() ? *scroll->viewport.get()
                               : engine::ui::RectTransform::Of(scroll->gameObject()));
    const engine::Vector2 middle(box.x + box.width / 2, box.y + box.height / 2);
    if (middle.y <= view.y || middle.y >= view.y + view.height) return std::nullopt;
    return middle;
}

}  // namespace game_run
