#pragma once
// Shorthands for building screens in code: a child rectangle placed by anchors and offsets in
// one call, a rectangle over its whole parent, a label, a button with its caption, and a row or
// column of children. They set up the toolkit's own components (RectTransform, Text, Button, the
// layout groups), which stay free to be changed afterwards.
//
//   GameObject& box = ui::Child(root, "Box", {0.1f, 0.3f}, {0.9f, 0.7f});
//   ui::AddLabel(ui::FillChild(box, "Message", 12), "Hello", {.size = 30, .color = ink});
//   ui::AddVerticalStack(box, {.spacing = 8});

#include <memory>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/render/font.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/rect_offset.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_anchor.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine::ui {

// Sets the object's rectangle (adding one when missing): anchors as fractions of the parent's
// rectangle, offsets in pixels from the lower-left and upper-right anchor corners.
RectTransform& Place(GameObject& object, Vector2 anchorMin, Vector2 anchorMax,
                     Vector2 offsetMin = Vector2(0.0f), Vector2 offsetMax = Vector2(0.0f));
// A new object under `parent`, placed as Place does.
GameObject& Child(GameObject& parent, std::string_view name, Vector2 anchorMin, Vector2 anchorMax,
                  Vector2 offsetMin = Vector2(0.0f), Vector2 offsetMax = Vector2(0.0f));

// Over the whole parent, `inset` pixels in from each edge.
RectTransform& Fill(GameObject& object, float inset = 0);
GameObject& FillChild(GameObject& parent, std::string_view name, float inset = 0);

struct LabelStyle {
    int size = 14;
    Color color = Color::black();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Normal;
    std::shared_ptr<Font> font{};  // the default font when empty
    // Labels let pointers through to the control they sit on.
    bool raycastTarget = false;
};

// A text on the object, drawn in its rectangle.
Text& AddLabel(GameObject& object, std::string_view text, const LabelStyle& style = {});

// A button on the object with its caption on a child "Label" over the whole button. The button
// shows its state on the object's graphic (add an Image first to give it one).
Button& AddButton(GameObject& object, std::string_view caption, const LabelStyle& captionStyle = {});

struct StackStyle {
    float spacing = 0;
    RectOffset padding{};
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Along the stack children keep their preferred length unless they share the spare room.
    bool expandAlong = false;
    // Across the stack children fill its breadth.
    bool expandAcross = true;
};

// Children of the object one below the other, top to bottom.
VerticalLayoutGroup& AddVerticalStack(GameObject& object, const StackStyle& style = {});
// Children of the object side by side, left to right.
HorizontalLayoutGroup& AddHorizontalStack(GameObject& object, const StackStyle& style = {});

}  // namespace engine::ui
