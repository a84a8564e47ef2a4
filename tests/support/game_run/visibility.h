#pragma once
// What the player sees of an object or a text in the frame as the game stands now, for whole-game
// tests. The frame is drawn a few times without stepping the game: as it is, without the object,
// with the object alone and with nothing. The object's own picture is where "alone" differs from
// "nothing"; it is seen where its own pixels change between the real frame and the frame without
// it. A panel or an object drawn over it, a mask that cuts it off, the view's edge, or a colour too
// close to what lies under it keeps its pixels from changing. A text is legible when it is seen so,
// its glyphs lie inside its own rectangle and every character of it is laid out and drawn whole.
// Both checks run headless and give their counts when they fail.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/rect.h"

namespace engine {
class GameObject;
class Texture2D;
}  // namespace engine
namespace engine::ui {
class Text;
}

namespace game_run {

// The counts of one look, in view pixels.
struct Sight {
    std::string name;
    // Pixels of the object's own picture (alone against nothing).
    int own = 0;
    // Of them, pixels that change in the real frame when the object is hidden.
    int seen = 0;
    // The object's box on the view (origin at the lower left, clamped to the view), its pixels, and
    // those of them that change when the object is hidden.
    engine::RectInt bounds;
    int inBounds = 0;
    int changedInBounds = 0;
    // What is drawn after the object over the part of its picture that is not seen.
    std::vector<std::string> over;

    float share() const { return own > 0 ? float(seen) / float(own) : 0.0f; }
    std::string Report() const;
};

struct TextSight : Sight {
    // Glyph pixels outside the text's own rectangle.
    int outside = 0;
    // The text's characters other than blanks, and how many of them are laid out.
    int characters = 0;
    int laidOut = 0;
    // Laid-out glyphs cut off by a clip (a scroll view, a mask's rectangle) or by the view's edge.
    int cut = 0;
    std::string text;

    std::string Report() const;
};

// The object and everything under it, as drawn now.
Sight Look(const engine::GameObject& object);
// Objects that make one picture together, hidden and drawn alone together: a pickup and its copy
// that a second camera draws at the same place of the view.
Sight Look(const std::vector<const engine::GameObject*>& objects);
// The text alone (not the graphics under its object), as drawn now.
TextSight Look(const engine::ui::Text& text);

// The pixels of the object's own picture (alone against nothing), as drawn now: their centres on
// the view, origin at the lower left.
std::vector<engine::Vector2> OwnPixels(const engine::GameObject& object);

// The frame as drawn now without the object and everything under it, bottom row first.
std::shared_ptr<engine::Texture2D> DrawnWithout(const engine::GameObject& object);

// At least `share` of the object's own picture shows in the real frame, and it draws at least
// `minPixels` pixels on its own.
::testing::AssertionResult Seen(const engine::GameObject& object, float share = 0.5f, int minPixels = 16);
::testing::AssertionResult Seen(const std::vector<const engine::GameObject*>& objects, float share = 0.5f,
                                int minPixels = 16);
// The text is seen (`share` of its glyph pixels), none of its glyph pixels lie outside its
// rectangle, and every character of it is laid out and none cut off.
::testing::AssertionResult Legible(const engine::ui::Text& text, float share = 0.75f);

}  // namespace game_run
