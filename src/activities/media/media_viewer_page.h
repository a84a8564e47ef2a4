#pragma once
// One page of the gallery: a grid of `columns` x `rows` thumbnails, filled from a run of entries.
// The cells keep the page's proportions: the cell width is the page width over the columns with
// gaps of 0.15 cells between them and 0.15 cells at the sides; the rows share what is left of the
// height.

#include <vector>

#include "activities/media/media_manager.h"
#include "activities/media/media_viewer_entry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class MediaViewerPage : public engine::Component {
public:
    static constexpr const char* TemplateName = "MediaViewerPage";

    std::string thumbnailTemplate = MediaViewerEntry::TemplateName;
    int columns = 3;
    int rows = 3;
    std::vector<MediaManager::Entry> mediaEntries;
    std::vector<engine::Ref<MediaViewerEntry>> uiEntries;

    // Fills every cell from entries[firstIndex...], reusing a kept thumbnail that shows the same
    // entry (taken out of `cachedUIEntries`); cells past the end stay empty and hidden. The number
    // of real entries placed.
    int PopulateEntries(const std::vector<MediaManager::Entry>& entries,
                        std::vector<engine::Ref<MediaViewerEntry>>& cachedUIEntries, int firstIndex,
                        bool delayedLoading);
    // Takes every thumbnail off the page's list (they stay alive for reuse, and under the page
    // until placed again or destroyed, so that one going back to its own slot is not moved) and
    // returns them.
    std::vector<engine::Ref<MediaViewerEntry>> RemoveAllEntries();
    void CalculateSizes();

    void Start() override;
    void OnRectTransformDimensionsChange() override;

    static void RegisterTemplate();

private:
    bool started_ = false;
};
