/*
 * Works out the alpha, interactable or raycast setting in force at an object by folding the active
 * groups met on the way up to the root.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace engine::ui {

namespace {
template <class F>
void ForGroups(const GameObject& object, F&& f) {
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (auto& c : t->gameObject().components())
            if (auto* g = engine::detail::ComponentCast<CanvasGroup>(c.get()); g && g->isActiveAndEnabled()) {
                f(*g);
                // The walk stops only once this object's components are all seen, so a second
                // group beside the ignoring one still counts.
                stop = stop || g->ignoreParentGroups;
            }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float a = 1.0f;
    // 0.5 here and 0.5 on a parent give 0.25.
    ForGroups(object, [&](CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool on = true;
    ForGroups(object, [&](CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool on = true;
    ForGroups(object, [&](CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace engine::ui
