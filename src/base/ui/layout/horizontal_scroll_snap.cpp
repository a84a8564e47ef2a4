/*
 * Keeps a list of pages, the index of the current one and the drag state, and moves the content
 * rectangle to show that page. Dragging shifts the content directly; on release a page is chosen,
 * and Update then glides there over the following frames. Changing the page and moving the view
 * are separate steps, joined by currentPage_.
 */
#include "base/ui/layout/horizontal_scroll_snap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/event_data.h"

namespace ui = engine::ui;

float HorizontalScrollSnap::PageWidth() const {
    return ui::RectTransform::Of(gameObject()).rect().width;
}

void HorizontalScrollSnap::setCurrentPage(int page) {
    // With no pages the inner max keeps the upper bound at 0, since clamp needs a valid range.
    currentPage_ = std::clamp(page, 0, std::max(0, PageCount() - 1));
}

void HorizontalScrollSnap::ChangePage(int page) {
    page = std::clamp(page, 0, std::max(0, PageCount() - 1));
    if (page == currentPage_) return;
    // Stored before the listeners run, so CurrentPage already gives them the new page.
    currentPage_ = page;
    onPageChanged.Invoke(page);
}

void HorizontalScrollSnap::GoToScreen(int page) {
    ChangePage(page);
}

void HorizontalScrollSnap::JumpToCurrentPage() {
    if (ui::RectTransform* pages = content.get())
        pages->setAnchoredPosition({-float(currentPage_) * PageWidth(), pages->anchoredPosition().y});
}

void HorizontalScrollSnap::PlacePage(engine::GameObject& page, int index) {
    ui::RectTransform& rect = ui::RectTransform::Of(page);
    // Anchors past 1 place a page outside the content's own rectangle: page 2 spans 2 to 3, two
    // widths to the right.
    rect.setAnchorMin({float(index), 0.0f});
    rect.setAnchorMax({float(index + 1), 1.0f});
    // A page already in its place is left alone: setting its offsets lays out all it holds again.
    if (rect.offsetMin() != engine::Vector2(0.0f)) rect.setOffsetMin({0.0f, 0.0f});
    if (rect.offsetMax() != engine::Vector2(0.0f)) rect.setOffsetMax({0.0f, 0.0f});
}

void HorizontalScrollSnap::AddChild(engine::GameObject& page) {
    ui::RectTransform* pages = content.get();
    if (!pages) return;
    page.transform().SetParent(&pages->transform(), false);
    // The count is read before the page joins the list, so it is the new page's index.
    PlacePage(page, PageCount());
    pages_.push_back(&page);
}

std::vector<engine::GameObject*> HorizontalScrollSnap::RemoveAllChildren() {
    std::vector<engine::GameObject*> removed;
    for (const engine::Ref<engine::GameObject>& page : pages_)
        if (engine::GameObject* object = page.get()) {
            object->transform().SetParent(nullptr, false);
            removed.push_back(object);
        }
    // The current page index is left as it was, here and in ReleaseAllChildren.
    pages_.clear();
    return removed;
}

std::vector<engine::GameObject*> HorizontalScrollSnap::ReleaseAllChildren() {
    std::vector<engine::GameObject*> released;
    for (const engine::Ref<engine::GameObject>& page : pages_)
        if (engine::GameObject* object = page.get()) released.push_back(object);
    pages_.clear();
    return released;
}

void HorizontalScrollSnap::Update() {
    ui::RectTransform* pages = content.get();
    if (!pages || dragging_) return;
    const float target = -float(currentPage_) * PageWidth();
    const engine::Vector2 at = pages->anchoredPosition();
    if (at.x == target) return;
    // Covers a share of the remaining way, capped at 1 so that a long frame cannot overshoot:
    // speed 10 and 0.02 seconds give a fifth.
    float x = at.x + (target - at.x) * std::min(1.0f, snapSpeed * engine::Time::unscaledDeltaTime());
    // Shares alone would only creep closer, so the last half unit is closed at once.
    if (std::fabs(target - x) < 0.5f) x = target;
    pages->setAnchoredPosition({x, at.y});
}

void HorizontalScrollSnap::OnBeginDrag(ui::PointerEventData&) {
    if (ui::RectTransform* pages = content.get()) dragStartX_ = pages->anchoredPosition().x;
    // Holds Update back while the finger moves the content.
    dragging_ = true;
}

void HorizontalScrollSnap::OnDrag(ui::PointerEventData& data) {
    ui::RectTransform* pages = content.get();
    if (!pages || !dragging_) return;
    const float scale = transform().lossyScale().x;
    const engine::Vector2 at = pages->anchoredPosition();
    // Pointer movement is converted to local units: 30 at scale 2 moves the pages by 15.
    pages->setAnchoredPosition({at.x + data.delta.x / (scale > 0.0f ? scale : 1.0f), at.y});
}

void HorizontalScrollSnap::OnEndDrag(ui::PointerEventData&) {
    // Cleared before the early return, so gliding resumes even when no page can be chosen.
    dragging_ = false;
    ui::RectTransform* pages = content.get();
    const float width = PageWidth();
    if (!pages || width <= 0.0f) return;
    const float moved = pages->anchoredPosition().x - dragStartX_;
    int page = currentPage_;
    // Moving left leads to later pages. At width 400 and fraction 0.15 the threshold is 60: -80
    // rounds to 0 pages but counts as one, -700 gives two, and -50 stays, so Update glides back.
    if (moved < -pageChangeFraction * width)
        page = currentPage_ + std::max(1, int(std::lround(-moved / width)));
    else if (moved > pageChangeFraction * width)
        page = currentPage_ - std::max(1, int(std::lround(moved / width)));
    ChangePage(page);
}
