#pragma once
// A horizontally snapping, paged scroll view: its pages sit side by side in `content`, each as
// wide and high as the view, and the view rests on one page at a time. A drag moves the pages
// with the finger; on release the view glides to the nearest page, or to the next one in the
// drag's direction once the drag has gone past `pageChangeFraction` of a page. `onPageChanged`
// tells the new page whenever the current page changes by a drag or GoToScreen.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/event.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class GameObject;
}

class HorizontalScrollSnap : public engine::Component,
                             public engine::ui::IBeginDragHandler,
                             public engine::ui::IDragHandler,
                             public engine::ui::IEndDragHandler {
public:
    // Where the pages go; stretched over the view.
    engine::Ref<engine::ui::RectTransform> content;
    float pageChangeFraction = 0.15f;
    // How fast the view glides to its page (per second, as an interpolation factor).
    float snapSpeed = 10.0f;
    engine::ui::Event<int> onPageChanged;

    int CurrentPage() const { return currentPage_; }
    // Makes the page current without moving the view or telling the listeners.
    void setCurrentPage(int page);
    // Glides to the page (clamped to the pages there are).
    void GoToScreen(int page);
    // Rests the view on the current page at once.
    void JumpToCurrentPage();
    void AddChild(engine::GameObject& page);
    // Takes every page out of `content` (parentless, still alive) and returns them in order.
    std::vector<engine::GameObject*> RemoveAllChildren();
    // Takes every page out of the view's list but leaves it in `content`, so that a page added
    // again is not moved; returns them in order.
    std::vector<engine::GameObject*> ReleaseAllChildren();
    int PageCount() const { return int(pages_.size()); }
    const std::vector<engine::Ref<engine::GameObject>>& Pages() const { return pages_; }

    void Update() override;
    void OnBeginDrag(engine::ui::PointerEventData& data) override;
    void OnDrag(engine::ui::PointerEventData& data) override;
    void OnEndDrag(engine::ui::PointerEventData& data) override;

private:
    float PageWidth() const;
    void PlacePage(engine::GameObject& page, int index);
    void ChangePage(int page);

    std::vector<engine::Ref<engine::GameObject>> pages_;
    int currentPage_ = 0;
    bool dragging_ = false;
    float dragStartX_ = 0.0f;
};
