/*
 * Turns touch or mouse input into the pointer, drag and selection events that UI components
 * receive. Process runs one pass: each pointer gets its new position and ray-cast hit, then press,
 * movement and drag are handled in that order, and last the selected object gets its update. What
 * must outlast a frame, such as the pressed and dragged objects, sits in one PointerEventData per
 * pointer in pointers_, and the steps pass their results on through it. Handlers may destroy
 * objects, so these are held as Ref and looked up again between calls.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/ui_module.h"

namespace engine::ui {

EventSystem& EventSystem::current() {
    return UiModule::Get().eventSystem();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selecting_) return;  // a select or deselect handler that selects again is ignored
    if (object == selected_.get()) return;
    selecting_ = true;
    BaseEventData data;
    // The old object is told while it is still the selected one; selected_ changes before the new
    // one hears of it.
    Execute<IDeselectHandler>(selected_.get(), [&](IDeselectHandler& h) { h.OnDeselect(data); });
    selected_ = object;
    Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(data); });
    selecting_ = false;
}

// Answers from the state the last Process left: -1 asks for the left mouse button, and a finger
// that has lifted gives false because its entry is erased.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && bool(it->second.pointerEnter);
}

bool EventSystem::IsPointerOverUI(Vector2 screenPosition) const {
    return !RaycastAll(screenPosition).empty();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
    auto* m = UiModule::Find();
    return m ? m->RaycastAll(screenPosition) : std::vector<RaycastResult>{};
}

// The created flag tells the caller that position holds no earlier reading, so the delta must be
// zero rather than a jump from the origin.
PointerEventData& EventSystem::Pointer(int id, bool& created) {
    auto it = pointers_.find(id);
    created = it == pointers_.end();
    if (created) {
        it = pointers_.emplace(id, PointerEventData{}).first;
        it->second.pointerId = id;
    }
    return it->second;
}

void EventSystem::Raycast(PointerEventData& p) {
    auto hits = RaycastAll(p.position);
    // Only the first hit counts, so the order RaycastAll gives decides the receiver; with no hit,
    // an empty result replaces the last frame's.
    p.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::Process() {
    // Forget what was destroyed since the last frame.
    if (selected_.id().index != 0 && !selected_) selected_.reset();
    if (Input::touchCount() > 0)
        ProcessTouches();
    else
        ProcessMouse();
    if (GameObject* s = selected_.get()) {
        BaseEventData data;
        Execute<IUpdateSelectedHandler>(s, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
    }
}

void EventSystem::ProcessTouches() {
    for (const Touch& t : Input::touches()) {
        bool created = false;
        PointerEventData& p = Pointer(t.fingerId, created);
        p.button = PointerEventData::InputButton::Left;
        p.delta = created ? Vector2(0.0f) : t.position - p.position;
        p.position = t.position;
        Raycast(p);
        bool pressed = t.phase == TouchPhase::Began;
        bool cancelled = t.phase == TouchPhase::Canceled;
        bool released = t.phase == TouchPhase::Ended || cancelled;
        ProcessPress(p, pressed, released, true, cancelled);
        if (!released) {
            ProcessMove(p);
            ProcessDrag(p);
        } else {
            pointers_.erase(t.fingerId);
        }
    }
}

void EventSystem::ProcessMouse() {
    if (!Input::mousePresent()) return;
    Vector2 pos = Input::mousePosition();
    static constexpr PointerEventData::InputButton buttons[3] = {PointerEventData::InputButton::Left,
                                                                 PointerEventData::InputButton::Right,
                                                                 PointerEventData::InputButton::Middle};
    // Pointer ids run -1, -2, -3 for left, right and middle. Left must come first: it casts the
    // ray, and the other two copy its hit.
    for (int b = 0; b < 3; ++b) {
        bool created = false;
        PointerEventData& p = Pointer(-1 - b, created);
        p.button = buttons[b];
        p.delta = created ? Vector2(0.0f) : pos - p.position;
        p.position = pos;
        if (b == 0)
            Raycast(p);
        else
            p.pointerCurrentRaycast = pointers_[-1].pointerCurrentRaycast;
        ProcessPress(p, Input::GetMouseButtonDown(b), Input::GetMouseButtonUp(b), false);
        if (b == 0) {
            ProcessMove(p);
            Vector2 scroll = Input::mouseScrollDelta();
            // Sent in the left button's pass, so a wheel step is delivered once a frame and not
            // three times.
            if (scroll != Vector2(0.0f)) {
                p.scrollDelta = scroll;
                ExecuteHierarchy<IScrollHandler>(p.pointerCurrentRaycast.gameObject.get(),
                                                 [&](IScrollHandler& h) { h.OnScroll(p); });
            }
        }
        ProcessDrag(p);
    }
}

void EventSystem::ProcessPress(PointerEventData& p, bool pressed, bool released, bool isTouch,
                               bool cancelled) {
    // Handlers may destroy what is under the pointer, so it is looked up again after each.
    Ref<GameObject> overRef = p.pointerCurrentRaycast.gameObject;
    if (pressed) {
        GameObject* over = overRef.get();
        p.eligibleForClick = true;
        // Zeroed so that ProcessDrag, called later in this frame, sees no movement on the frame of
        // the press.
        p.delta = Vector2(0.0f);
        p.dragging = false;
        p.useDragThreshold = true;
        p.pressPosition = p.position;
        p.pointerPressRaycast = p.pointerCurrentRaycast;
        // Comes before the down handlers, so an object that selects itself in OnPointerDown stays
        // selected.
        DeselectIfSelectionChanged(over);
        if (p.pointerEnter.get() != overRef.get()) HandleEnterAndExit(p, overRef.get());
        GameObject* press = ExecuteHierarchy<IPointerDownHandler>(
            overRef.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
        // An object that handles clicks but not presses still becomes pointerPress, without which
        // the release could not click it.
        if (!press) press = GetEventHandler<IPointerClickHandler>(overRef.get());
        float now = float(Time::unscaledTime());
        // With multiClickTime at 0.3, presses on one object at 10.0 and 10.2 count 1 and 2;
        // another at 10.6 starts again at 1.
        if (press && press == p.lastPress.get()) {
            p.clickCount = now - p.clickTime < multiClickTime ? p.clickCount + 1 : 1;
        } else {
            p.clickCount = 1;
        }
        p.clickTime = now;
        p.pointerPress = press;
        p.lastPress = press;
        p.rawPointerPress = overRef.get();
        p.pointerDrag = GetEventHandler<IDragHandler>(overRef.get());
        if (GameObject* d = p.pointerDrag.get())
            Execute<IInitializePotentialDragHandler>(
                d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
    }
    if (released) {
        // A cancelled touch (a call coming in, the app losing focus) lets go without a click or drop.
        if (cancelled) p.eligibleForClick = false;
        Execute<IPointerUpHandler>(p.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(overRef.get());
        GameObject* press = p.pointerPress.get();
        // A click needs the release to land on the same handler that took the press. A drag whose
        // press went to another object lost its eligibility in ProcessDrag, so it can end as a
        // drop instead.
        if (press && press == clickHandler && p.eligibleForClick) {
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
        } else if (p.pointerDrag && p.dragging && !cancelled) {
            ExecuteHierarchy<IDropHandler>(overRef.get(), [&](IDropHandler& h) { h.OnDrop(p); });
        }
        p.eligibleForClick = false;
        p.pointerPress.reset();
        p.rawPointerPress.reset();
        // The drag target hears of the end after any drop, so pointerDrag is cleared only below.
        if (p.pointerDrag && p.dragging)
            Execute<IEndDragHandler>(p.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(p); });
        p.dragging = false;
        p.pointerDrag.reset();
        // A lifted finger hovers over nothing, while a mouse stays over what it was released on.
        if (isTouch) {
            HandleEnterAndExit(p, nullptr);
        } else if (overRef.get() != p.pointerEnter.get()) {
            HandleEnterAndExit(p, overRef.get());
        }
    }
}

void EventSystem::ProcessMove(PointerEventData& p) {
    HandleEnterAndExit(p, p.pointerCurrentRaycast.gameObject.get());
}

void EventSystem::ProcessDrag(PointerEventData& p) {
    GameObject* drag = p.pointerDrag.get();
    if (!drag || !p.IsPointerMoving()) return;
    if (!p.dragging) {
        float threshold = float(pixelDragThreshold);
        // With pixelDragThreshold at 10, a press at (100, 100) and a pointer at (106, 108) are
        // exactly 10 apart, which starts the drag.
        bool far = glm::distance(p.pressPosition, p.position) >= threshold;
        if (!p.useDragThreshold || far) {
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
            p.dragging = true;
        }
    }
    if (!p.dragging) return;
    // Take a button inside a scrolling list: once the list takes the drag, the button is released
    // and loses its click. When one object handles both, its press stays.
    if (p.pointerPress.get() != p.pointerDrag.get()) {
        Execute<IPointerUpHandler>(p.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        p.pointerPress.reset();
        p.rawPointerPress.reset();
    }
    Execute<IDragHandler>(p.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::HandleEnterAndExit(PointerEventData& p, GameObject* newEnter) {
    p.hovered.erase(std::remove_if(p.hovered.begin(), p.hovered.end(), [](auto& r) { return !r; }),
                    p.hovered.end());
    // With nothing new under the pointer, or no old object left, whatever is still hovered gets
    // its exit; the copy lets handlers change p.hovered meanwhile.
    if (!newEnter || !p.pointerEnter) {
        auto hovered = p.hovered;
        for (auto& h : hovered)
            Execute<IPointerExitHandler>(h.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(p); });
        p.hovered.clear();
        if (!newEnter) {
            p.pointerEnter.reset();
            return;
        }
    }
    if (p.pointerEnter.get() == newEnter && newEnter) return;

    // Exit from the old object up to the first ancestor shared with the new one, enter below it.
    Transform* common = nullptr;
    // Moving from A/B/C to A/B/D finds B, so only C exits and only D enters. With no shared
    // ancestor both chains are walked up to their roots.
    if (GameObject* old = p.pointerEnter.get())
        for (Transform* t = &old->transform(); t && !common; t = t->parent())
            if (newEnter->transform().IsChildOf(*t)) common = t;
    if (GameObject* old = p.pointerEnter.get()) {
        for (Transform* t = &old->transform(); t && t != common; t = t->parent()) {
            GameObject* g = &t->gameObject();
            Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& x) { x.OnPointerExit(p); });
            p.hovered.erase(std::remove(p.hovered.begin(), p.hovered.end(), Ref<GameObject>(g)),
                            p.hovered.end());
        }
    }
    p.pointerEnter = newEnter;
    // Held as references: an enter handler may destroy an object entered after it.
    std::vector<Ref<GameObject>> entering;
    // Collected from the innermost outwards and walked in reverse below, so parents enter before
    // their children.
    for (Transform* t = &newEnter->transform(); t && t != common; t = t->parent())
        entering.emplace_back(&t->gameObject());
    for (auto it = entering.rbegin(); it != entering.rend(); ++it) {
        const Ref<GameObject>& ref = *it;
        if (!ref) continue;
        Execute<IPointerEnterHandler>(ref.get(), [&](IPointerEnterHandler& x) { x.OnPointerEnter(p); });
        p.hovered.push_back(ref);
    }
}

// A press on something without a select handler on it or above it clears the selection; a press
// whose nearest handler is the selected object leaves it.
void EventSystem::DeselectIfSelectionChanged(GameObject* currentOver) {
    GameObject* selectHandler = GetEventHandler<ISelectHandler>(currentOver);
    if (selectHandler != selected_.get()) SetSelectedGameObject(nullptr);
}

}  // namespace engine::ui
