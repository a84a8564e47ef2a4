#pragma once
// A script of what the player does, frame by frame, for replayable runs of the program
// (`--input-script FILE`). One command a line; blank lines and lines starting with '#' are
// skipped. Positions are fractions of the view, x from the left edge, y from the top edge.
//
//   wait N            the following commands happen N frames later (N at least 1)
//   down F X Y        finger F (0 to 9) touches the view at (X, Y)
//   move F X Y        finger F moves to (X, Y)
//   up F              finger F lifts
//   pinch X Y A B N   fingers 0 and 1 touch the view side by side around (X, Y), A apart (a
//                     fraction of the view's width), move apart or together in N equal steps, one
//                     a frame, until they are B apart, and lift the frame after; the following
//                     commands happen once they have lifted (N from 1 to 600)
//   tap NAME          finger 0 touches the middle of what the view shows named NAME (the rest of
//                     the line) and lifts 3 frames later; the following commands happen the frame
//                     after it lifts. NAME is a text of the interface, such as a button's label or
//                     a store row's title, else the store id of a bought item in play (item_crayon),
//                     else an active object's name, where the camera that draws it shows it (the
//                     microscope's dish has its own). It is looked for in the frame it plays, so it
//                     lands wherever the game has put it
//   tapif NAME        the same tap when the view shows something named NAME in its frame, and no
//                     touch when it shows nothing so (a hint that may or may not have come by
//                     then); the following commands happen 4 frames later either way
//   scroll NAME       finger 0 drags the scrolling list that holds the text NAME (a store row's
//                     title) until that text stands in the middle third of the list's view: up to
//                     five drags of 31 frames, each aimed from where the text stands when it
//                     starts, from inside the view's near edge to past its far one if need be,
//                     slowing down and held still before the finger lifts so that the list does not
//                     glide on; a drag that is not needed is left out. The following commands
//                     happen 155 frames after it starts, wherever the list stopped
//   aim NAME          the touches that follow (every `down` and `move`) are moved together so that
//                     the next `down` lands on the middle of what the view shows named NAME (found
//                     as tap finds it, in the frame of the aim), kept inside the view; they stay
//                     moved so until the next aim. The script's touches keep their shape and
//                     timing around the thing wherever the game has put it
//   aim NAME X Y      the same, with the touches moved by as far as NAME stands from (X, Y), where
//                     the script's touches expect it (the last two words, when both are view
//                     fractions)
//   aim off           the touches that follow land where the script has them
//   wheel STEPS       the mouse wheel turns STEPS (away from the player when above 0) in that frame
//   key NAME          a key goes down and comes up the frame after: escape (the back key),
//                     return, backspace, delete, tab, space, left, right, up, down, home, end
//   text WORDS        types the rest of the line (UTF-8) into the focused text field
//   shot FILE.png     writes the view as PNG once that frame is drawn
//   clock +SECONDS    the game's clock moves SECONDS forward in that frame, as if the player had
//                     been away (or had played) that long
//
// Commands before the first wait happen in the run's first frame.

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/transform.h"
#include "engine/input/key_code.h"

namespace engine {
class ScriptedInput;
}

class InputScript {
public:
    struct Action {
        enum class Kind { Down, Move, Up, Key, Text, Shot, Clock, Wheel, Tap, Scroll, Aim };
        Kind kind = Kind::Down;
        int finger = 0;
        float x = 0.0f, y = 0.0f;  // view fractions, y from the top
        engine::KeyCode key = engine::KeyCode::None;
        std::string text;      // typed text, the picture's file, or the name a tap or an aim looks for
        double seconds = 0;    // how far the clock moves, or the wheel's steps
        int step = 0;          // a scroll's drag (step / 100) and its touch in it (step % 100)
        bool ifShown = false;  // a tap only when its name is on the view (tapif)
    };
    struct Frame {
        int frame = 0;  // 0: the run's first frame
        std::vector<Action> actions;
    };

    // The frames that have actions, in order.
    std::vector<Frame> frames;
    // The latest frame the waits of a script may reach: a run plays two frames past it, and the
    // frame counter is an int.
    static constexpr int maxFrame = std::numeric_limits<int>::max() - 2;

    // Reads the script; on the first bad line returns false with `error` naming the line.
    static bool Parse(std::string_view text, InputScript& script, std::string& error);
    // Parse on a file's text; an unreadable file is an error too.
    static bool Load(const std::string& path, InputScript& script, std::string& error);

    // The last frame that has an action; -1 for an empty script.
    int LastFrame() const { return frames.empty() ? -1 : frames.back().frame; }
    bool HasShots() const;
    // Queues the touches, keys and text of `frame` into the scripted input, as pixels of a view of
    // that size (y up from the bottom), moves the device clock on, and returns the pictures to
    // write once it is drawn. A tap whose name is on no part of the view touches nothing and is
    // told in `missed` ("tap NAME: nothing on the view is named so"), when given (a tapif is
    // not); so is a scroll
    // whose name is in no list ("scroll NAME: no list holds it"), and an aim whose name is on no
    // part of the view ("aim NAME: nothing on the view is named so"; its touches land unmoved).
    std::vector<std::string> Apply(int frame, engine::ScriptedInput& input, int viewWidth, int viewHeight,
                                   std::string* missed = nullptr) const;
    // Where the view shows what is named `name` (see tap), in view pixels with y up from the
    // bottom; none when nothing on a view of that size is.
    static std::optional<engine::Vector2> Locate(const std::string& name, int viewWidth, int viewHeight);

    // The frames one scroll takes, its drags and the frames of each.
    static constexpr int scrollDrags = 5;
    static constexpr int scrollDragFrames = 31;

private:
    void Scroll(const Action& action, engine::ScriptedInput& input, int viewHeight,
                std::string* missed) const;

    // The scroll's drag under way: where its finger went down and how far it moves, in pixels.
    struct Drag {
        bool on = false;
        engine::Vector2 from{0.0f};
        engine::Vector2 by{0.0f};
    };
    mutable Drag drag_;
    // How far the aim under way moves the touches, in pixels.
    mutable engine::Vector2 aimBy_{0.0f};
};
