/*
 * Gathers the children to arrange and keeps the size totals and placing helpers that the derived
 * groups build on. Axis 0 is horizontal and 1 vertical throughout. The children are gathered only
 * in the horizontal calculation, so it must run before anything reads rectChildren, the vertical
 * steps included.
 */
#include "engine/ui/layout_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/layout_utility.h"

namespace engine::ui {

void LayoutGroup::CalculateLayoutInputHorizontal() {
    children_.clear();
    Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& go = t.GetChild(i)->gameObject();
        if (!go.activeInHierarchy()) continue;
        auto* rt = go.GetComponent<RectTransform>();
        if (!rt || LayoutUtility::IgnoresLayout(*rt)) continue;
        children_.emplace_back(rt);
    }
}

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    // A child destroyed since it was gathered gives null and is left out.
    for (auto& r : children_)
        if (RectTransform* c = r.get()) out.push_back(c);
    return out;
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // The anchors count row by row, three to a row: value 5 is column 2 and row 1, so 1.0 across
    // and 0.5 down. The row needs the whole-number division before the conversion to float.
    return axis == 0 ? float(int(childAlignment) % 3) * 0.5f : float(int(childAlignment) / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required =
        requiredSpaceWithoutPadding + float(axis == 0 ? padding.horizontal() : padding.vertical());
    float available = rectTransform().rect().size()[axis];
    // Width 200, padding 10 on both sides and content 100 leave 80; centred, the content starts at
    // 10 + 40 = 50. Content too large makes this negative, and the overflow is split the same way.
    float surplus = available - required;
    return float(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                        size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    // sizeDelta equals the child's size when its anchors on this axis coincide.
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                        child.sizeDelta()[axis]);
}

bool LayoutGroup::LayoutSettingsChanged() {
    looking_.clear();
    looking_.insert(looking_.end(), {float(padding.left), float(padding.right), float(padding.top),
                                     float(padding.bottom), float(int(childAlignment))});
    AppendSettings(looking_);
    if (!laidOut_.empty() && looking_ == laidOut_) return false;
    // Swapping keeps both buffers, so later looks can reuse their memory.
    laidOut_.swap(looking_);
    return true;
}

}  // namespace engine::ui
