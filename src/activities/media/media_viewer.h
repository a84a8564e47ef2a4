#pragma once
// The gallery screen: the gallery's entries, newest first, as pages of thumbnails on a snapping
// paged view with one bullet per page when there is more than one. A tap opens the entry's detail
// screen. Thumbnails load one per frame, for the current page only; a refill (the screen shown
// again after a deletion) reuses the thumbnails that still show the same entry. Opened for the
// whole gallery, or for one amoeba (`amoebaGUID`, set right after creating the screen), titled
// with the amoeba's name.

#include <vector>

#include "activities/media/media_manager.h"
#include "activities/media/media_viewer_entry.h"
#include "activities/media/media_viewer_page.h"
#include "base/shell/screens/screen_base.h"
#include "base/ui/layout/horizontal_scroll_snap.h"
#include "engine/core/date_time.h"
#include "engine/core/guid.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class MediaViewer : public ScreenBase {
public:
    static constexpr const char* TemplateName = "MediaViewer";
    static constexpr float timeBetweenEntryLoads = 0.0f;

    // Template settings: the types shown (empty: all), where the bullets go, the templates.
    std::vector<MediaManager::MediaType> mediaTypes;
    engine::Ref<engine::ui::RectTransform> paginationContainer;
    std::string paginationBulletTemplate;
    std::string pageTemplate = MediaViewerPage::TemplateName;
    bool delayedLoading = true;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> emptyText;
    engine::Ref<HorizontalScrollSnap> scrollSnap;
    engine::Ref<engine::ui::Button> backButton;

    // The amoeba whose entries are shown; empty: all.
    engine::Guid amoebaGUID;
    std::vector<MediaManager::Entry> allEntries;
    std::vector<engine::Ref<MediaViewerPage>> pages;
    std::vector<engine::Ref<MediaViewerEntry>> uiEntries;
    std::vector<engine::Ref<engine::GameObject>> paginationBullets;
    bool hasStartedDelayedLoading = false;
    engine::DateTime lastPopulationTime = engine::DateTime::Now();

    void Populate();
    void OnEntryPressed(MediaViewerEntry& thumbnail);
    void OnPageChanged(int page);
    void OnBackButtonPressed();
    void LoadCurrentPage();

    void Awake() override;
    void Start() override;
    void Update() override;
    void EnteringScreen(bool wasActive) override;

    // Registers the template TemplateName with the thumbnail, page and bullet templates.
    static void RegisterTemplate();

private:
    engine::Routine LoadThumbnails(int page, bool forceLoadAll);
    void UpdateBullets();

    engine::RoutineHandle loader_;
    bool populated_ = false;
};
