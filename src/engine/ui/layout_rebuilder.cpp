/*
 * Walks the tree four times for each rebuild: widths are calculated and applied, then heights.
 * Calculating visits children before their parent, so a parent can add up fresh sizes; applying
 * visits the parent first, so children are placed in a settled rectangle. MarkLayoutForRebuild
 * lays out nothing itself but flags a canvas, so many changes can share one later pass.
 */
#include "engine/ui/layout_rebuilder.h"

#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_interfaces.h"

namespace engine::ui {

namespace {

template <class I>
std::vector<I*> Active(GameObject& go) {
    std::vector<I*> out;
    for (auto& c : go.components())
        if (auto* i = engine::detail::ComponentCast<I>(c.get()); i && c->isActiveAndEnabled())
            out.push_back(i);
    return out;
}

void Calculate(Transform& t, bool horizontal) {
    // An inactive object takes its whole subtree out of the pass.
    if (!t.gameObject().activeInHierarchy()) return;
    for (int i = 0; i < t.childCount(); ++i) Calculate(*t.GetChild(i), horizontal);
    for (ILayoutElement* e : Active<ILayoutElement>(t.gameObject())) {
        if (horizontal)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
    }
}

void Control(Transform& t, bool horizontal) {
    if (!t.gameObject().activeInHierarchy()) return;
    std::vector<std::pair<ILayoutController*, bool>> controllers;  // with whether it sizes itself
    for (auto& c : t.gameObject().components())
        if (auto* i = engine::detail::ComponentCast<ILayoutController>(c.get()); i && c->isActiveAndEnabled())
            controllers.emplace_back(
                i, engine::detail::ComponentCast<ILayoutSelfController>(c.get()) != nullptr);
    // Self controllers first: a group sizes its children from its own, possibly fitted, size.
    for (int pass = 0; pass < 2; ++pass)
        for (auto [c, self] : controllers) {
            // The first pass takes the self controllers and the second the others; within a pass
            // the component order holds.
            if (self != (pass == 0)) continue;
            if (horizontal)
                c->SetLayoutHorizontal();
            else
                c->SetLayoutVertical();
        }
    // Comes last, since the controllers above may have changed the rectangles that the children
    // measure against.
    for (int i = 0; i < t.childCount(); ++i) Control(*t.GetChild(i), horizontal);
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    ++passes_;
    Transform& t = root.transform();
    Calculate(t, true);
    Control(t, true);
    // Must wait until widths are applied: a wrapped text knows its height only at its final width.
    Calculate(t, false);
    Control(t, false);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    MarkLayoutForRebuild(rect.gameObject());
}

void LayoutRebuilder::MarkLayoutForRebuild(GameObject& object) {
    // The topmost switched-on canvas is the root that the UI module lays out.
    Canvas* root = nullptr;
    // Begins at the object itself and goes on past each match, so with nested canvases the
    // outermost enabled one wins. With none, the request is dropped.
    for (Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) root = c;
    if (root) root->MarkLayoutDirty();
}

}  // namespace engine::ui
