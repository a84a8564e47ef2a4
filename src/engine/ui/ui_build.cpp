/*
 * Builds UI objects from code in layers: Place sets a rectangle, Child creates an object and
 * places it, and the fill helpers are the same calls with anchors spanning the parent. The label,
 * button and stack helpers first make sure of a rectangle, then add their component and copy the
 * style into it. They return references to what they made, and the style is read only during the
 * call.
 */
#include "engine/ui/ui_build.h"

#include <string>

namespace engine::ui {

// In a parent of 1000 by 500, anchors (0.1, 0.3) and (0.9, 0.7) with zero offsets cover x 100 to
// 900 and y 150 to 350. The offsets are measured from those corners, so the anchors go in first.
RectTransform& Place(GameObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin,
                     Vector2 offsetMax) {
    auto& rect = RectTransform::Of(object);
    rect.setAnchors(anchorMin, anchorMax);
    rect.setOffsetMin(offsetMin);
    rect.setOffsetMax(offsetMax);
    return rect;
}

GameObject& Child(GameObject& parent, std::string_view name, Vector2 anchorMin, Vector2 anchorMax,
                  Vector2 offsetMin, Vector2 offsetMax) {
    GameObject& child = GameObject::Create(std::string(name), &parent.transform());
    Place(child, anchorMin, anchorMax, offsetMin, offsetMax);
    return child;
}

// The upper-right offset is negated because positive values point right and up, out of the parent:
// an inset of 12 in a 200 by 100 parent leaves 176 by 76.
RectTransform& Fill(GameObject& object, float inset) {
    return Place(object, Vector2(0.0f), Vector2(1.0f), Vector2(inset), Vector2(-inset));
}

GameObject& FillChild(GameObject& parent, std::string_view name, float inset) {
    return Child(parent, name, Vector2(0.0f), Vector2(1.0f), Vector2(inset), Vector2(-inset));
}

Text& AddLabel(GameObject& object, std::string_view text, const LabelStyle& style) {
    // Called for its effect alone: it gives the object a rectangle before the text component
    // arrives.
    RectTransform::Of(object);
    auto& label = object.AddComponent<Text>();
    if (style.font) label.setFont(style.font);
    label.fontSize = style.size;
    label.fontStyle = style.fontStyle;
    label.alignment = style.alignment;
    label.setColor(style.color);
    label.raycastTarget = style.raycastTarget;
    label.setText(text);
    return label;
}

Button& AddButton(GameObject& object, std::string_view caption, const LabelStyle& captionStyle) {
    RectTransform::Of(object);
    auto& button = object.AddComponent<Button>();
    // The caption gets its own object, which leaves the button's object free for a background
    // graphic.
    AddLabel(FillChild(object, "Label"), caption, captionStyle);
    return button;
}

namespace {

// Maps along and across to height and width by direction. With the default style a vertical stack
// gets childForceExpandHeight false and childForceExpandWidth true; a horizontal one gets the
// reverse.
void SetUpStack(HorizontalOrVerticalLayoutGroup& group, const StackStyle& style, bool vertical) {
    group.spacing = style.spacing;
    group.padding = style.padding;
    group.childAlignment = style.alignment;
    (vertical ? group.childForceExpandHeight : group.childForceExpandWidth) = style.expandAlong;
    (vertical ? group.childForceExpandWidth : group.childForceExpandHeight) = style.expandAcross;
}

}  // namespace

VerticalLayoutGroup& AddVerticalStack(GameObject& object, const StackStyle& style) {
    RectTransform::Of(object);
    auto& group = object.AddComponent<VerticalLayoutGroup>();
    SetUpStack(group, style, true);
    return group;
}

HorizontalLayoutGroup& AddHorizontalStack(GameObject& object, const StackStyle& style) {
    RectTransform::Of(object);
    auto& group = object.AddComponent<HorizontalLayoutGroup>();
    SetUpStack(group, style, false);
    return group;
}

}  // namespace engine::ui
