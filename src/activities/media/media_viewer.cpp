/*
 * Fills a paged gallery from the media manager and loads its pictures a page at a time. Populate
 * gathers and sorts the entries, hands them to pages in runs, then rebuilds the bullets; it runs
 * on Start and again on entering when the media has changed since. Pictures come later: Update and
 * OnPageChanged start the loader routine for the page in view. The snap view holds the current
 * page number, which the bullets and the loader both read from it. RegisterTemplate has to run
 * before the screen is created by name.
 */
#include "activities/media/media_viewer.h"

#include <algorithm>

#include "activities/media/media_detail_screen.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/shell/managers/asset_folder.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace ui = engine::ui;

namespace {

constexpr const char* kBulletTemplate = "MediaViewerBullet";
// The two states share one colour and differ in alpha alone, 1.0 against 0.3.
const engine::Color kBulletOn(0.2f, 0.45f, 0.62f, 1.0f);
const engine::Color kBulletOff(0.2f, 0.45f, 0.62f, 0.3f);
const engine::Color kInk(0.16f, 0.2f, 0.22f, 1.0f);

}  // namespace

void MediaViewer::Awake() {
    ScreenBase::Awake();
    // While preloading, the screen attaches no listeners and, in the methods below, neither fills
    // itself nor loads pictures.
    if (isPreloading) return;
    if (!scrollSnap) scrollSnap = GetComponentInChildren<HorizontalScrollSnap>(true);
    if (HorizontalScrollSnap* snap = scrollSnap.get())
        snap->onPageChanged.AddListener(*this, &MediaViewer::OnPageChanged);
    if (ui::Button* back = backButton.get())
        back->onClick.AddListener(*this, &MediaViewer::OnBackButtonPressed);
}

void MediaViewer::Start() {
    ScreenBase::Start();
    if (isPreloading) return;
    // Filled here and not in Awake, so that an amoebaGUID set right after the screen's creation is
    // in place before the entries are chosen.
    Populate();
}

void MediaViewer::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    // The topmost check leaves the back press to a screen lying above this one, such as the detail
    // screen.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) {
        OnBackButtonPressed();
        return;
    }
    // Starts the loader once after each entering. The flag is set before the call, so later frames
    // do not restart the routine.
    if (delayedLoading && !hasStartedDelayedLoading) {
        hasStartedDelayedLoading = true;
        LoadCurrentPage();
    }
}

void MediaViewer::EnteringScreen(bool wasActive) {
    ScreenBase::EnteringScreen(wasActive);
    // Before the first fill there is nothing to refresh: Start does that fill itself.
    if (isPreloading || !populated_) return;
    if (MediaManager* media = MediaManager::Manager();
        media && lastPopulationTime < media->LastInsertOrDeleteTime())
        Populate();
    // Lets the next Update start the loader again, which a refill needs for its new thumbnails.
    // Those already loaded are passed over.
    hasStartedDelayedLoading = false;
}

// Refills the screen in place: old pages and thumbnails are set aside, the entry list is built
// anew, and pages take back what still fits. What remains unused is destroyed near the end, and
// the view returns to the page it stood on.
void MediaViewer::Populate() {
    populated_ = true;
    HorizontalScrollSnap* snap = scrollSnap.get();
    // Read before the children are released, as the page number belongs to the old set of pages.
    const int rememberedPage = snap ? snap->CurrentPage() : 0;
    // Kept last page first: taking from the back gives each page its own object again, so a
    // refill with the same entries moves nothing.
    std::vector<engine::Ref<MediaViewerPage>> keptPages(pages.rbegin(), pages.rend());
    std::vector<engine::Ref<MediaViewerEntry>> keptEntries;
    if (snap && !pages.empty()) {
        snap->ReleaseAllChildren();
        for (const engine::Ref<MediaViewerPage>& page : pages)
            if (MediaViewerPage* p = page.get()) {
                // The thumbnails of all old pages go into one pool, so an entry that moves to
                // another page after a deletion still finds its loaded picture.
                for (engine::Ref<MediaViewerEntry>& entry : p->RemoveAllEntries())
                    keptEntries.push_back(entry);
                if (p->transform().localScale() != engine::Vector3(1.0f))
                    p->transform().setLocalScale(engine::Vector3(1.0f));
            }
    }
    for (const engine::Ref<engine::GameObject>& bullet : paginationBullets)
        if (engine::GameObject* object = bullet.get()) engine::Destroy(*object);
    paginationBullets.clear();
    uiEntries.clear();
    pages.clear();
    allEntries.clear();
    // Stamped before the entries are read: a change made after this moment has a later time and
    // brings a refill at the next entering.
    lastPopulationTime = engine::DateTime::Now();

    if (MediaManager* media = MediaManager::Manager()) {
        if (amoebaGUID.IsEmpty()) {
            if (mediaTypes.empty()) {
                // A copy: the index keeps its own order.
                allEntries = media->GetAllEntries();
            } else {
                // Entries arrive grouped by type here, and the sort below mixes them by date. A
                // type listed twice would bring its entries in twice.
                for (MediaManager::MediaType type : mediaTypes)
                    for (MediaManager::Entry& entry : media->GetEntriesOfType(type))
                        allEntries.push_back(entry);
            }
        } else {
            // With an amoeba set, mediaTypes is not consulted: its entries of every type are
            // shown.
            allEntries = media->GetEntriesWithAmoebaGUID(amoebaGUID);
            if (ui::Text* text = title.get())
                text->setText(AmoebaMaker::GetNameOfAmoeba(amoebaGUID, true) + " Gallery");
        }
    }
    // Newest first. Entries with the same date keep the order they were gathered in, so a refill
    // does not shuffle them. The comparison reads through both entries, so none may be null.
    std::stable_sort(allEntries.begin(), allEntries.end(),
                     [](const MediaManager::Entry& a, const MediaManager::Entry& b) {
                         return a->dateCreated > b->dateCreated;
                     });

    MediaViewerPage::RegisterTemplate();
    // Each round fills one page and moves on by the number of entries placed. With 14 entries and
    // pages of 3 by 2 cells, first goes 0, 6, 12, 14, which gives three pages, the last holding
    // two entries. With no entries no page is made.
    for (int first = 0; first < int(allEntries.size());) {
        MediaViewerPage* page = nullptr;
        if (!keptPages.empty()) {
            page = keptPages.back().get();
            keptPages.pop_back();
        }
        // Reached when the kept pages have run out, or when the one taken no longer exists.
        if (!page) {
            engine::GameObject* object = engine::Templates::Instantiate(pageTemplate);
            page = object ? object->GetComponent<MediaViewerPage>() : nullptr;
            if (!page) break;
        }
        pages.push_back(page);
        if (snap) snap->AddChild(page->gameObject());
        const int placed = page->PopulateEntries(allEntries, keptEntries, first, delayedLoading);
        // A flat list over all pages in order; it includes the blank thumbnails that fill up the
        // last page.
        for (const engine::Ref<MediaViewerEntry>& entry : page->uiEntries) uiEntries.push_back(entry);
        // A page that placed nothing would leave first unchanged and the loop would never end.
        if (placed <= 0) break;
        first += placed;
    }

    if (pages.size() > 1)
        if (ui::RectTransform* container = paginationContainer.get()) {
            // Bullet sizes follow the container's height: at a height of 40 each takes a cell 60
            // wide and 40 high.
            const float h = container->rect().height;
            for (size_t i = 0; i < pages.size(); ++i) {
                engine::GameObject* bullet =
                    engine::Templates::Instantiate(paginationBulletTemplate, &container->transform());
                if (!bullet) break;
                auto& element = bullet->GetComponent<ui::LayoutElement>()
                                    ? *bullet->GetComponent<ui::LayoutElement>()
                                    : bullet->AddComponent<ui::LayoutElement>();
                element.setPreferredWidth(1.5f * h);
                element.setPreferredHeight(h);
                paginationBullets.push_back(bullet);
            }
        }

    // Switched off first: they may still stand in the view until they are gone.
    for (const engine::Ref<MediaViewerPage>& page : keptPages)
        if (MediaViewerPage* p = page.get()) {
            p->gameObject().SetActive(false);
            engine::Destroy(p->gameObject());
        }
    for (const engine::Ref<MediaViewerEntry>& entry : keptEntries)
        if (MediaViewerEntry* e = entry.get()) {
            e->gameObject().SetActive(false);
            engine::Destroy(e->gameObject());
        }

    if (snap) {
        int page = rememberedPage;
        // After deletions the old page may be gone: page 4 of a gallery that now has three pages
        // becomes page 2, the last one.
        if (page > 0 && page >= int(pages.size())) page = int(pages.size()) - 1;
        snap->setCurrentPage(page);
        snap->JumpToCurrentPage();
    }
    // The bullets are new and start in the off colour, so the current one has to be coloured here.
    UpdateBullets();
    if (ui::Text* empty = emptyText.get()) empty->gameObject().SetActive(allEntries.empty());
}

void MediaViewer::UpdateBullets() {
    const int current = scrollSnap.get() ? scrollSnap.get()->CurrentPage() : 0;
    for (size_t i = 0; i < paginationBullets.size(); ++i)
        if (engine::GameObject* bullet = paginationBullets[i].get())
            if (ui::Image* image = bullet->GetComponent<ui::Image>())
                image->setColor(int(i) == current ? kBulletOn : kBulletOff);
}

void MediaViewer::OnEntryPressed(MediaViewerEntry& thumbnail) {
    AmoebaAnalytics::CustomEvent("MediaGalleryItemPress");
    if (auto* detail = CreateActiveScreen<MediaDetailScreen>(true)) detail->setEntry(thumbnail.entry());
}

// The page passed in is ignored. Both calls ask the snap view for its current page, so that number
// must be up to date when the event is raised.
void MediaViewer::OnPageChanged(int) {
    UpdateBullets();
    LoadCurrentPage();
}

void MediaViewer::OnBackButtonPressed() {
    PopScreen(nullptr, false);
}

void MediaViewer::LoadCurrentPage() {
    // Without delayed loading the thumbnails load themselves in their own Update.
    if (!delayedLoading) return;
    // One loader at a time: a page swiped away stops loading, and its remaining pictures wait
    // until it is shown again.
    StopRoutine(loader_);
    const int page = scrollSnap.get() ? scrollSnap.get()->CurrentPage() : 0;
    loader_ = StartRoutine(LoadThumbnails(page, false));
}

// One thumbnail per frame, in the page's order.
engine::Routine MediaViewer::LoadThumbnails(int page, bool forceLoadAll) {
    // Page 0 of an empty gallery ends here.
    if (page < 0 || page >= int(pages.size())) co_return;
    engine::Ref<MediaViewerPage> held = pages[size_t(page)];
    MediaViewerPage* current = held.get();
    if (!current) co_return;
    // A copy of the references, because a refill may clear the page's list while the routine waits
    // between frames. A thumbnail destroyed meanwhile reads as null below.
    const std::vector<engine::Ref<MediaViewerEntry>> thumbnails = current->uiEntries;
    for (const engine::Ref<MediaViewerEntry>& thumbnail : thumbnails) {
        MediaViewerEntry* entry = thumbnail.get();
        // Skipping costs no frame: a page of six with four loaded is done after two loads.
        if (!entry || (entry->thumbnailLoaded && !forceLoadAll)) continue;
        entry->LoadEntry();
        co_await engine::NextFrame{};
    }
}

void MediaViewer::RegisterTemplate() {
    // Populate looks the parts up by name later, so the thumbnail, page, detail and bullet
    // templates are registered along with the screen's own.
    MediaViewerEntry::RegisterTemplate();
    MediaViewerPage::RegisterTemplate();
    MediaDetailScreen::RegisterTemplate();
    if (!engine::Templates::Has(kBulletTemplate))
        engine::Templates::Register(kBulletTemplate, [](engine::GameObject& root) {
            ui::RectTransform::Of(root);
            auto& image = root.AddComponent<ui::Image>();
            // A dot drawn in the colour of its state; a plain box without the game's pictures.
            image.sprite = AssetFolder::LoadSprite("ui/gallery_bullet").sprite;
            image.preserveAspect = true;
            image.setColor(kBulletOff);
            image.raycastTarget = false;
        });
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        ui::Fill(root);
        root.AddComponent<ui::Canvas>();
        root.AddComponent<ui::Image>().setColor(engine::Color(0.86f, 0.93f, 0.9f, 1.0f));
        engine::GameObject& content = ui::FillChild(root, "Content");
        auto& screen = root.AddComponent<MediaViewer>();
        // The content is listed and the root is not, so the background on the root keeps filling
        // the screen.
        screen.bannerAdAdjustRectTransforms.emplace_back(ui::RectTransform::Of(content));
        screen.paginationBulletTemplate = kBulletTemplate;
        screen.title = &ui::AddLabel(ui::Child(content, "Title", {0.15f, 0.86f}, {0.85f, 0.97f}), "Gallery",
                                     {.size = 48, .color = kInk});
        auto& backObject = ui::Child(content, "Back", {0.02f, 0.87f}, {0.14f, 0.96f});
        backObject.AddComponent<ui::Image>().setColor(engine::Color(0.6f, 0.6f, 0.6f, 1.0f));
        screen.backButton = &ui::AddButton(backObject, "Back", {.size = 28, .color = engine::Color::white()});
        auto& viewObject = ui::Child(content, "Pages", {0.02f, 0.1f}, {0.98f, 0.85f});
        // Fully transparent: it shows nothing, but gives drags a surface in the gaps between
        // thumbnails.
        viewObject.AddComponent<ui::Image>().setColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        // Clips the neighbouring pages, which lie beside the current one in the same content.
        viewObject.AddComponent<ui::RectMask2D>();
        auto& pagesObject = ui::FillChild(viewObject, "Content");
        auto& snap = viewObject.AddComponent<HorizontalScrollSnap>();
        snap.content = &ui::RectTransform::Of(pagesObject);
        screen.scrollSnap = &snap;
        auto& bullets = ui::Child(content, "Pagination", {0.2f, 0.03f}, {0.8f, 0.07f});
        auto& row = bullets.AddComponent<ui::HorizontalLayoutGroup>();
        row.childAlignment = ui::TextAnchor::MiddleCenter;
        // Without forced expansion the bullets keep their preferred size and stand together in the
        // middle instead of spreading over the row.
        row.childForceExpandWidth = false;
        row.childForceExpandHeight = false;
        row.spacing = 8.0f;
        screen.paginationContainer = &ui::RectTransform::Of(bullets);
        auto& empty = ui::AddLabel(ui::Child(content, "Empty", {0.1f, 0.4f}, {0.9f, 0.6f}),
                                   "Nothing here yet. Take a photo of your amoebas or let them paint!",
                                   {.size = 32, .color = kInk});
        screen.emptyText = &empty;
        // Hidden until Populate has found the gallery to be empty.
        empty.gameObject().SetActive(false);
    });
}
