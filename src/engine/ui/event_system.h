#pragma once
// Routes pointers to the UI: each frame the top-most raycast target under each finger (or the
// mouse) receives enter, exit, down, up, click, drag and scroll events, following the rules the
// controls rely on: a click needs press and release on the same receiver and no drag in
// between; a drag starts once the pointer moved `pixelDragThreshold` pixels. It also keeps the
// selected object (the control last pressed, such as a focused text field).

#include <map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_interfaces.h"

namespace engine::ui {

class EventSystem {
public:
    // The event system of the running UI (made with the UI module when missing).
    static EventSystem& current();

    int pixelDragThreshold = 10;
    // Seconds within which a second press on the same receiver counts as a double click.
    float multiClickTime = 0.3f;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* object);

    // Whether the pointer (a finger id, or -1 for the mouse) is over a UI raycast target.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // Whether a screen point (pixels) lies on a UI raycast target now.
    bool IsPointerOverUI(Vector2 screenPosition) const;
    // The raycast targets under a screen point, top-most first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;

    // Reads this frame's input and delivers the events; the UI module calls it.
    void Process();

    // Calls `f` on every switched-on component of `target` that is an I; false when none.
    template <class I, class F>
    static bool Execute(GameObject* target, F&& f);
    // The object at or above `root` that has an I.
    template <class I>
    static GameObject* GetEventHandler(GameObject* root);
    // Executes on the first object at or above `root` that has an I; returns that object.
    template <class I, class F>
    static GameObject* ExecuteHierarchy(GameObject* root, F&& f);

private:
    PointerEventData& Pointer(int id, bool& created);
    void ProcessTouches();
    void ProcessMouse();
    void ProcessPress(PointerEventData& p, bool pressed, bool released, bool isTouch, bool cancelled = false);
    void ProcessMove(PointerEventData& p);
    void ProcessDrag(PointerEventData& p);
    void HandleEnterAndExit(PointerEventData& p, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* currentOver);
    void Raycast(PointerEventData& p);

    std::map<int, PointerEventData> pointers_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
};

template <class I, class F>
bool EventSystem::Execute(GameObject* target, F&& f) {
    if (!target) return false;
    std::vector<Ref<Component>> receivers;
    for (auto& c : target->components())
        if (engine::detail::ComponentCast<I>(c.get()) && c->isActiveAndEnabled())
            receivers.emplace_back(c.get());
    for (auto& r : receivers)
        if (Component* c = r.get())
            if (c->isActiveAndEnabled()) f(*engine::detail::ComponentCast<I>(c));
    return !receivers.empty();
}

template <class I>
GameObject* EventSystem::GetEventHandler(GameObject* root) {
    for (Transform* t = root ? &root->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (engine::detail::ComponentCast<I>(c.get()) && c->isActiveAndEnabled()) return &t->gameObject();
    return nullptr;
}

template <class I, class F>
GameObject* EventSystem::ExecuteHierarchy(GameObject* root, F&& f) {
    GameObject* handler = GetEventHandler<I>(root);
    if (handler) Execute<I>(handler, f);
    return handler;
}

}  // namespace engine::ui
