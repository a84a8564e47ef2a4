/*
 * Finds a size by asking the enabled layout elements on one object and picking a winner. Nothing
 * is cached, so each call scans the components again and sees the current values. Axis 0 reads
 * widths and any other axis heights.
 */
#include "engine/ui/layout_utility.h"

#include <algorithm>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/ui/layout_interfaces.h"

namespace engine::ui {

namespace {
float Property(const RectTransform& rect, const std::function<float(const ILayoutElement&)>& get,
               float fallback) {
    float value = fallback;
    // Starts far below ordinary priorities, so the first element with a size replaces the
    // fallback.
    int best = -1000000;
    for (auto& c : rect.gameObject().components()) {
        auto* e = engine::detail::ComponentCast<ILayoutElement>(c.get());
        if (!e || !c->isActiveAndEnabled()) continue;
        float v = get(*e);
        // Skipped before priorities are compared, so a high-priority element that leaves a size
        // unset does not hide a lower one that sets it.
        if (v < 0) continue;
        int p = e->layoutPriority();
        if (p > best) {
            best = p;
            value = v;
        } else if (p == best && v > value) {
            // Sizes 40 and 60 at equal priority give 60, but a 20 at higher priority beats both.
            value = v;
        }
    }
    return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& r, int axis) {
    return axis == 0 ? Property(
                           r, [](auto& e) { return e.minWidth(); }, 0)
                     : Property(
                           r, [](auto& e) { return e.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& r, int axis) {
    float pref = axis == 0 ? Property(
                                 r, [](auto& e) { return e.preferredWidth(); }, 0)
                           : Property(
                                 r, [](auto& e) { return e.preferredHeight(); }, 0);
    // A preferred size of 30 with a minimum of 50 gives 50.
    return std::max(GetMinSize(r, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& r, int axis) {
    // Without an answer the flexible size is 0, not the negative "unset" value.
    return axis == 0 ? Property(
                           r, [](auto& e) { return e.flexibleWidth(); }, 0)
                     : Property(
                           r, [](auto& e) { return e.flexibleHeight(); }, 0);
}

bool LayoutUtility::IgnoresLayout(const RectTransform& r) {
    for (auto& c : r.gameObject().components())
        if (auto* i = engine::detail::ComponentCast<ILayoutIgnorer>(c.get());
            i && c->isActiveAndEnabled() && i->ignoreLayout())
            return true;
    return false;
}

}  // namespace engine::ui
