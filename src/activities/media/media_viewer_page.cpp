/*
 * Lays one page of thumbnails out as a grid of columns by rows. PopulateEntries fills the cells,
 * taking matching thumbnails from the caller's pool before making new ones, and RemoveAllEntries
 * hands them back for the next fill. The cell size is worked out from the page's own rectangle,
 * first in Start and then on each change of size.
 */
#include "activities/media/media_viewer_page.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace ui = engine::ui;

int MediaViewerPage::PopulateEntries(const std::vector<MediaManager::Entry>& entries,
                                     std::vector<engine::Ref<MediaViewerEntry>>& cachedUIEntries,
                                     int firstIndex, bool delayedLoading) {
    // The page copies the whole list, not just its own share.
    mediaEntries = entries;
    uiEntries.clear();
    int placed = 0;
    for (int i = 0; i < columns * rows; ++i) {
        const size_t index = size_t(firstIndex + i);
        // Cells past the end get a null entry and a blank thumbnail, so the grid keeps its full
        // shape. With 3 by 2 cells, 14 entries and firstIndex 12, two cells are filled, four are
        // blank, and the result is 2.
        MediaManager::Entry entry = index < entries.size() ? entries[index] : nullptr;
        MediaViewerEntry* thumbnail = nullptr;
        if (entry) {
            auto kept = std::find_if(
                cachedUIEntries.begin(), cachedUIEntries.end(),
                [&](const engine::Ref<MediaViewerEntry>& e) { return e && e->entry() == entry; });
            if (kept != cachedUIEntries.end()) {
                thumbnail = kept->get();
                // Taken out of the pool, so no thumbnail lands in two cells; the caller destroys
                // what is left over.
                cachedUIEntries.erase(kept);
            }
        }
        if (!thumbnail) {
            MediaViewerEntry::RegisterTemplate();
            engine::GameObject* object = engine::Templates::Instantiate(thumbnailTemplate);
            thumbnail = object ? object->GetComponent<MediaViewerEntry>() : nullptr;
            if (!thumbnail) continue;
        }
        // Written before a new thumbnail's Start, which reads clickable and hideUIIfNoEntry.
        thumbnail->delayedLoading = delayedLoading;
        thumbnail->scaleMode = MediaManager::ScaleMode::AspectFill;
        thumbnail->clickable = true;
        thumbnail->hideUIIfNoEntry = true;
        // A thumbnail already on this page stays where it is unless its slot moved.
        const int slot = int(uiEntries.size());
        thumbnail->transform().SetParent(&transform(), false);
        if (thumbnail->transform().GetSiblingIndex() != slot) thumbnail->transform().SetSiblingIndex(slot);
        // For a kept thumbnail this changes nothing, and its loaded picture stays.
        thumbnail->setEntry(entry);
        uiEntries.push_back(thumbnail);
        if (entry) ++placed;
    }
    return placed;
}

std::vector<engine::Ref<MediaViewerEntry>> MediaViewerPage::RemoveAllEntries() {
    std::vector<engine::Ref<MediaViewerEntry>> removed;
    // The objects stay children of this page until another fill moves them or the caller destroys
    // them; references to destroyed ones are dropped.
    for (const engine::Ref<MediaViewerEntry>& thumbnail : uiEntries)
        if (thumbnail.get()) removed.push_back(thumbnail);
    uiEntries.clear();
    return removed;
}

void MediaViewerPage::CalculateSizes() {
    ui::GridLayoutGroup* grid = GetComponent<ui::GridLayoutGroup>();
    if (!grid || columns < 1 || rows < 1) return;
    const engine::Rect rect = ui::RectTransform::Of(gameObject()).rect();
    grid->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = columns;
    // The width is shared among the cells, gaps of 0.15 cell between them and 0.3 cell for the two
    // sides. Three columns on 720 give 720 / 3.6 = 200, with gaps and side margins of 30.
    const float cell = rect.width / (float(columns) + float(columns - 1) * 0.15f + 0.3f);
    const float height = (rect.height - float(rows - 1) * 0.15f * cell) / float(rows);
    // On a very low page the row gaps can use up more than the height, so the cell height is held
    // at zero.
    grid->cellSize = {cell, std::max(0.0f, height)};
    grid->spacing = {0.15f * cell, 0.15f * cell};
}

void MediaViewerPage::Start() {
    started_ = true;
    // Settles the page's rectangle, from which CalculateSizes takes its measures.
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(ui::RectTransform::Of(gameObject()));
    CalculateSizes();
}

void MediaViewerPage::OnRectTransformDimensionsChange() {
    // Changes before Start are ignored, as Start does the first calculation itself.
    if (started_) CalculateSizes();
}

void MediaViewerPage::RegisterTemplate() {
    // Populate calls this on each fill, so a repeated call has to do nothing.
    if (engine::Templates::Has(TemplateName)) return;
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        ui::RectTransform::Of(root);
        auto& grid = root.AddComponent<ui::GridLayoutGroup>();
        grid.childAlignment = ui::TextAnchor::MiddleCenter;
        root.AddComponent<MediaViewerPage>();
    });
}
