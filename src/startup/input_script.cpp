/*
 * Turns a text script into touches, keys, typed text, clock shifts and picture requests, and plays
 * them by frame number. Parse checks the whole script and spreads compound commands such as pinch,
 * tap and scroll over several frames; Load reads a file and passes it to Parse. Apply plays the
 * actions stored for one frame and looks names up on the view at that moment, so a target is
 * touched where it stands then. The aim's offset and the current drag carry over from one call to
 * the next, so frames have to be applied in rising order.
 */
#include "startup/input_script.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/number_format.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/camera_draw_root.h"
#include "engine/render/render_module.h"
#include "engine/render/renderer.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "world/playground/playground_item.h"

namespace {

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Writes `value` just when the word passes. The finite test comes first in effect for NaN, which
// both range comparisons would let through.
bool Fraction(const std::string& word, float& value) {
    auto parsed = engine::ParseFloat(word);
    if (!parsed || !std::isfinite(*parsed) || *parsed < 0.0f || *parsed > 1.0f) return false;
    value = *parsed;
    return true;
}

bool Finger(const std::string& word, int& finger) {
    auto parsed = engine::ParseInt(word);
    if (!parsed || *parsed < 0 || *parsed > 9) return false;
    finger = int(*parsed);
    return true;
}

bool KeyNamed(const std::string& name, engine::KeyCode& key) {
    using engine::KeyCode;
    // Names match exactly, in lower case. The `key` command's error message lists the same names,
    // so a key added here belongs there too.
    static const std::pair<const char*, KeyCode> keys[] = {
        {"escape", KeyCode::Escape},  {"return", KeyCode::Return},    {"backspace", KeyCode::Backspace},
        {"delete", KeyCode::Delete},  {"tab", KeyCode::Tab},          {"space", KeyCode::Space},
        {"left", KeyCode::LeftArrow}, {"right", KeyCode::RightArrow}, {"up", KeyCode::UpArrow},
        {"down", KeyCode::DownArrow}, {"home", KeyCode::Home},        {"end", KeyCode::End},
    };
    for (const auto& [keyName, code] : keys)
        if (name == keyName) {
            key = code;
            return true;
        }
    return false;
}

bool EndsWithPng(const std::string& file) {
    // A bare ".png" is refused for having no name before the ending, and the ending has to be in
    // lower case.
    return file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0;
}

}  // namespace

// Reads one line per pass, with `frame` as the frame the next command falls on. Commands stay on
// the same frame until a wait, pinch, tap or scroll moves it forward. On failure `error` names the
// line and `frames` is left empty, so half a script cannot be played; on success `error` is not
// touched.
bool InputScript::Parse(std::string_view text, InputScript& script, std::string& error) {
    script.frames.clear();
    int frame = 0;
    int lineNumber = 0;
    // An aim without a place expects its thing where the next `down` touches.
    bool unplacedAim = false;
    // Indices and not a pointer, because both the frames and their actions sit in vectors that may
    // move their elements as later lines are added.
    size_t unplacedAimFrame = 0, unplacedAimAction = 0;
    int unplacedAimLine = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Lines ending in CR LF leave the CR behind. Words would drop it as white space, but names
        // and typed text are cut straight from the line and would keep it.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string> words = Words(line);
        // Blank lines and comments are skipped but have been counted already, so error messages
        // give the line as an editor shows it. Words yields no empty word, so the first character
        // is there to read.
        if (words.empty() || words[0][0] == '#') {
            if (end == text.size()) break;
            continue;
        }
        const std::string& command = words[0];
        const auto fail = [&](const std::string& why) {
            error = "input script line " + std::to_string(lineNumber) + ": " + why + ": " + std::string(line);
            script.frames.clear();
            return false;
        };
        Action action;
        if (command == "wait") {
            auto count = words.size() == 2 ? engine::ParseInt(words[1]) : std::nullopt;
            if (!count || *count < 1 || *count > 10000000)
                return fail("wait takes a whole number of frames, 1 or more");
            // The program plays two frames past the last action: the total keeps that room.
            if (int64_t(frame) + int64_t(*count) > int64_t(maxFrame))
                return fail("the waits add up to more than " + std::to_string(maxFrame) + " frames");
            frame += int(*count);
            if (end == text.size()) break;
            continue;
        } else if (command == "down" || command == "move") {
            action.kind = command == "down" ? Action::Kind::Down : Action::Kind::Move;
            if (words.size() != 4 || !Finger(words[1], action.finger) || !Fraction(words[2], action.x) ||
                !Fraction(words[3], action.y))
                return fail(command + " takes a finger 0 to 9 and two view fractions between 0 and 1");
        } else if (command == "pinch") {
            float x = 0, y = 0, from = 0, to = 0;
            auto steps = words.size() == 6 ? engine::ParseInt(words[5]) : std::nullopt;
            if (words.size() != 6 || !Fraction(words[1], x) || !Fraction(words[2], y) ||
                !Fraction(words[3], from) || !Fraction(words[4], to) || !steps || *steps < 1 || *steps > 600)
                return fail(
                    "pinch takes a centre, two distances as view fractions between 0 and 1 and 1 to "
                    "600 steps");
            // The fingers lie on one horizontal line around the centre, so the larger distance
            // decides. With x 0.5 and distances 0.2 and 0.6 they reach 0.2 and 0.8, which fits;
            // with x 0.2 the left one would be at -0.1.
            if (x - std::max(from, to) / 2 < 0 || x + std::max(from, to) / 2 > 1)
                return fail("pinch's fingers must stay inside the view");
            if (int64_t(frame) + int64_t(*steps) + 1 > int64_t(maxFrame))
                return fail("the waits add up to more than " + std::to_string(maxFrame) + " frames");
            const auto at = [&](int step, Action::Kind kind, int finger) {
                // For x 0.5, from 0.2 to 0.6 in 4 steps, step 1 gives a distance of 0.3 and puts
                // the fingers at 0.35 and 0.65. There is at least one step, so the division holds.
                const float apart = from + (to - from) * float(step) / float(*steps);
                Action touch;
                touch.kind = kind;
                touch.finger = finger;
                touch.x = x + (finger == 0 ? -apart : apart) / 2;
                touch.y = y;
                return touch;
            };
            // Step 0 puts both fingers down, steps 1 to *steps move them, and one more frame lifts
            // them. That makes *steps + 2 frames in all, which is how far `frame` moves on
            // afterwards.
            for (int step = 0; step <= *steps + 1; ++step) {
                script.frames.push_back({frame + step, {}});
                std::vector<Action>& actions = script.frames.back().actions;
                for (int finger : {0, 1}) {
                    if (step == *steps + 1) {
                        Action lift;
                        lift.kind = Action::Kind::Up;
                        lift.finger = finger;
                        actions.push_back(lift);
                    } else {
                        actions.push_back(
                            at(step, step == 0 ? Action::Kind::Down : Action::Kind::Move, finger));
                    }
                }
            }
            frame += *steps + 2;
            if (end == text.size()) break;
            continue;
        } else if (command == "tap" || command == "tapif" || command == "scroll") {
            // The name is cut from the line itself and not put together from the words, so that
            // runs of spaces inside it survive. The command is the line's first word, so the first
            // match is the command.
            const size_t at = line.find(command);
            std::string_view rest = line.substr(at + command.size());
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
            while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
            // A separator other than a space, such as a tab, is refused here, since the trimming
            // above takes off spaces alone.
            if (rest.empty() || (line.size() > at + command.size() && line[at + command.size()] != ' '))
                return fail(command == "scroll" ? "scroll takes the name of what it brings into view"
                                                : command + " takes the name of what it taps");
            // A tap touches on its first frame and lifts three frames later, and the next command
            // falls on the frame after that. A scroll takes the frames of all its drags, even when
            // the first one is enough.
            const int length = command == "scroll" ? scrollDrags * scrollDragFrames : 4;
            if (int64_t(frame) + length > int64_t(maxFrame))
                return fail("the waits add up to more than " + std::to_string(maxFrame) + " frames");
            if (command == "scroll") {
                // Each drag: the finger down, a first move past the drag threshold two frames
                // later, ten moves a frame apart that slow down towards the end, then held still
                // for eighteen frames until it lifts, so that the list keeps no speed.
                for (int drag = 0; drag < scrollDrags; ++drag) {
                    const int first = frame + drag * scrollDragFrames;
                    const auto touch = [&](int after, int step) {
                        Action each;
                        each.kind = Action::Kind::Scroll;
                        each.text = std::string(rest);
                        // Drag and step share one number: 205 is step 5 of the third drag. Scroll
                        // gets the step back with % 100, so steps have to stay below 100, and 0
                        // marks the first touch of the whole command.
                        each.step = drag * 100 + step;
                        script.frames.push_back({first + after, {each}});
                    };
                    touch(0, 0);
                    touch(2, 1);
                    for (int step = 2; step <= 11; ++step) touch(1 + step, step);
                    // The lift comes 30 frames after the touch, so the drags stay apart as long as
                    // scrollDragFrames is above 30.
                    touch(30, 99);
                }
                frame += length;
                if (end == text.size()) break;
                continue;
            }
            action.kind = Action::Kind::Tap;
            action.text = std::string(rest);
            // A tap that may find nothing to tap: a hint that may or may not have come.
            action.ifShown = command == "tapif";
            if (script.frames.empty() || script.frames.back().frame != frame)
                script.frames.push_back({frame, {}});
            script.frames.back().actions.push_back(std::move(action));
            // Its finger is left at the default, as the tap's is, so both speak of the same
            // finger.
            Action lift;
            lift.kind = Action::Kind::Up;
            script.frames.push_back({frame + 3, {lift}});
            frame += 4;
            if (end == text.size()) break;
            continue;
        } else if (command == "aim") {
            action.kind = Action::Kind::Aim;
            const size_t at = line.find(command);
            std::string_view rest = line.substr(at + command.size());
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
            while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
            // Testing for an empty name first also makes sure that the character after the command
            // exists.
            if (rest.empty() || line[at + command.size()] != ' ')
                return fail("aim takes the name of what the touches that follow are aimed at");
            action.text = std::string(rest);
            // Where the script expects it: the last two words, when both are view fractions.
            if (words.size() >= 4 && Fraction(words[words.size() - 2], action.x) &&
                Fraction(words.back(), action.y)) {
                // For an aim, `step` is a flag: 1 says that the place was given here, 0 that the
                // next `down` has to supply it.
                action.step = 1;
                // The name is all that stands before the two fractions, alike as they may be.
                std::string_view name = rest;
                // Cuts one word off the end per pass: "Box 0.5 0.5" becomes "Box 0.5" and then
                // "Box". At least four words are needed to get here, so a name remains; "aim 0.5
                // 0.5" has three and aims at something named "0.5 0.5".
                for (int word = 0; word < 2; ++word) {
                    name = name.substr(0, name.find_last_of(" \t"));
                    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
                        name.remove_suffix(1);
                }
                action.text = std::string(name);
            } else {
                // The first test may have stored a fraction before the second failed, as in "aim
                // Big 0.5 Box", where x is already 0.5.
                action.x = action.y = 0;
            }
        } else if (command == "wheel") {
            action.kind = Action::Kind::Wheel;
            auto steps = words.size() == 2 ? engine::ParseDouble(words[1]) : std::nullopt;
            if (!steps || !std::isfinite(*steps) || *steps == 0 || std::abs(*steps) > 100)
                return fail("wheel takes the steps the wheel turns, not 0, at most 100 either way");
            // The wheel's steps travel in the field that the clock command uses for seconds; Apply
            // reads it by the action's kind.
            action.seconds = *steps;
        } else if (command == "up") {
            action.kind = Action::Kind::Up;
            if (words.size() != 2 || !Finger(words[1], action.finger))
                return fail("up takes a finger 0 to 9");
        } else if (command == "key") {
            action.kind = Action::Kind::Key;
            if (words.size() != 2 || !KeyNamed(words[1], action.key))
                return fail(
                    "key takes one of escape, return, backspace, delete, tab, space, left, right, up, "
                    "down, home, end");
        } else if (command == "text") {
            action.kind = Action::Kind::Text;
            const size_t at = line.find("text");
            std::string_view rest = line.substr(at + 4);
            if (rest.empty() || rest.front() != ' ' || rest.size() < 2)
                return fail("text takes the words to type");
            // Just the one space after the command is dropped. Further spaces, in front or at the
            // end, are part of what is typed.
            action.text = std::string(rest.substr(1));
        } else if (command == "shot") {
            action.kind = Action::Kind::Shot;
            if (words.size() != 2 || !EndsWithPng(words[1]))
                return fail("shot takes one file name ending in .png");
            action.text = words[1];
        } else if (command == "clock") {
            action.kind = Action::Kind::Clock;
            // Up to ten years at a time.
            auto seconds = words.size() == 2 && words[1].size() > 1 && words[1][0] == '+'
                               ? engine::ParseDouble(words[1].substr(1))
                               : std::nullopt;
            if (!seconds || !std::isfinite(*seconds) || *seconds <= 0 || *seconds > 315360000)
                return fail("clock takes +SECONDS, a number of seconds above 0 to move forward");
            action.seconds = *seconds;
        } else {
            return fail("unknown command '" + command + "'");
        }
        // Commands with no wait between them share one frame entry and are played in the order of
        // the script.
        if (script.frames.empty() || script.frames.back().frame != frame)
            script.frames.push_back({frame, {}});
        if (action.kind == Action::Kind::Down && unplacedAim) {
            // The aim takes over the place of this `down`. After "aim Box" and "down 0 0.4 0.5" it
            // stands at 0.4, 0.5, so when played its offset leads from there to the middle of Box,
            // and that is where the finger lands.
            Action& aim = script.frames[unplacedAimFrame].actions[unplacedAimAction];
            aim.x = action.x;
            aim.y = action.y;
            unplacedAim = false;
        }
        // Worked out before the action is moved into the list, since the move may leave its text
        // empty. "aim off" looks for nothing and so needs no place.
        const bool placeLater = action.kind == Action::Kind::Aim && action.step == 0 && action.text != "off";
        if (placeLater) unplacedAimLine = lineNumber;
        script.frames.back().actions.push_back(std::move(action));
        if (placeLater) {
            unplacedAim = true;
            unplacedAimFrame = script.frames.size() - 1;
            unplacedAimAction = script.frames.back().actions.size() - 1;
        }
        if (end == text.size()) break;
    }
    // The script has ended and no `down` followed the aim. The line reported is the aim's own, as
    // lineNumber now stands at the end of the text.
    if (unplacedAim) {
        error = "input script line " + std::to_string(unplacedAimLine) +
                ": aim takes a place, or a down after it to aim";
        script.frames.clear();
        return false;
    }
    return true;
}

bool InputScript::Load(const std::string& path, InputScript& script, std::string& error) {
    auto text = engine::Files::ReadAllText(path);
    if (!text) {
        // Here `script` keeps what it held before, whereas a file that is read but does not parse
        // leaves it empty.
        error = "Could not read the input script " + path;
        return false;
    }
    return Parse(*text, script, error);
}

bool InputScript::HasShots() const {
    for (const Frame& f : frames)
        for (const Action& a : f.actions)
            if (a.kind == Action::Kind::Shot) return true;
    return false;
}

namespace {

// Whether the camera draws a part of the object: one of its renderers, or, for an object that
// draws nothing itself, its layer where the camera looks.
bool Draws(engine::Camera& camera, engine::GameObject& object) {
    const std::vector<engine::Renderer*> own = object.GetComponentsInChildren<engine::Renderer>(false);
    if (own.empty()) {
        const engine::Transform* root = engine::CameraDrawingRoot(camera);
        const int layer = object.layer();
        // A camera without a drawing root is judged by its layers alone. The layer's range is
        // tested before the shift, which C++ leaves undefined for a count of 32 or more.
        return (!root || object.transform().IsChildOf(*root)) && layer >= 0 && layer < 32 &&
               ((camera.cullingMask >> unsigned(layer)) & 1u);
    }
    for (engine::Renderer* drawn : engine::RenderModule::Get().DrawingOrder(camera))
        if (std::find(own.begin(), own.end(), drawn) != own.end()) return true;
    return false;
}

// The camera whose picture shows the object's world point `at` on the view: the last drawn of
// those that draw the object there, where no camera drawn after it covers that spot of the view
// with a picture of its own (the microscope's dish over the playground); none when there is none.
engine::Camera* CameraShowing(engine::GameObject& object, const engine::Vector3& at) {
    const std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
    // Counts down with an unsigned index: the test comes before the decrement, so index 0 is
    // visited and an empty list ends the loop at once. Going from the back finds the last drawn
    // camera first.
    for (size_t each = cameras.size(); each-- > 0;) {
        engine::Camera& camera = *cameras[each];
        // A camera that draws into a texture does not put its picture on the view, so it can
        // neither show the object nor, further down, cover it.
        if (camera.targetTexture) continue;
        const engine::Vector3 screen = camera.WorldToScreenPoint(at);
        const engine::Vector2 spot(screen.x, screen.y);
        if (!camera.pixelRect().Contains(spot) || screen.z < camera.nearClipPlane ||
            screen.z > camera.farClipPlane || !Draws(camera, object))
            continue;
        // A later camera hides the spot when it fills its part of the view with a solid colour.
        // One that clears in another way leaves the earlier picture in place and does not count.
        bool covered = false;
        for (size_t later = each + 1; later < cameras.size() && !covered; ++later)
            covered = !cameras[later]->targetTexture &&
                      cameras[later]->clearFlags == engine::CameraClearFlags::SolidColor &&
                      cameras[later]->pixelRect().Contains(spot);
        if (!covered) return &camera;
    }
    return nullptr;
}

// The middle of an object on a view of that size, y up: its interface rectangle's, or where the
// camera that draws it shows its position; none when that is off the view or covered.
std::optional<engine::Vector2> MiddleOnView(engine::GameObject& object, int viewWidth, int viewHeight) {
    engine::Vector2 middle(0.0f);
    if (auto* rect = object.GetComponent<engine::ui::RectTransform>()) {
        const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(*rect);
        if (box.width <= 0 || box.height <= 0) return std::nullopt;
        middle = {box.x + box.width / 2, box.y + box.height / 2};
        // A row scrolled out of its list's view is not there to tap.
        for (engine::Transform* up = object.transform().parent(); up; up = up->parent()) {
            engine::GameObject& holder = up->gameObject();
            if (!holder.GetComponent<engine::ui::Mask>() && !holder.GetComponent<engine::ui::RectMask2D>())
                continue;
            auto* clip = holder.GetComponent<engine::ui::RectTransform>();
            if (!clip) continue;
            const engine::Rect shown = engine::ui::RectTransformUtility::ScreenRect(*clip);
            // The middle alone decides. In a list shown from y 100 to 500, a row whose middle is
            // at 90 is passed over even if its upper part can be seen. Masks are checked all the
            // way up, since one list may lie inside another.
            if (middle.x < shown.x || middle.y < shown.y || middle.x > shown.x + shown.width ||
                middle.y > shown.y + shown.height)
                return std::nullopt;
        }
    } else {
        // A thing of the world: the middle of its largest solid shape where that middle lies on
        // the shape (a toy's body moves apart from where it was put down), else its position.
        engine::Vector3 at = object.transform().position();
        // Starting from 0 means that a shape without area is not chosen, and an object with no
        // fitting shape keeps its own position.
        float largest = 0;
        for (engine::Collider2D* collider : object.GetComponentsInChildren<engine::Collider2D>(false)) {
            if (collider->isTrigger() || !collider->isInWorld()) continue;
            const engine::Bounds2D box = collider->bounds();
            const float area = box.size().x * box.size().y;
            // The centre of the box may lie outside the shape, as with a ring or an L, and a touch
            // there would miss it. The depth is kept from the object's position, because the
            // camera test needs it.
            if (area > largest && collider->OverlapPoint(box.center())) {
                largest = area;
                at = engine::Vector3(box.center(), at.z);
            }
        }
        engine::Camera* camera = CameraShowing(object, at);
        if (!camera) return std::nullopt;
        const engine::Vector3 screen = camera->WorldToScreenPoint(at);
        middle = {screen.x, screen.y};
    }
    // Points exactly on the view's edges still count as on it.
    if (middle.x < 0 || middle.y < 0 || middle.x > float(viewWidth) || middle.y > float(viewHeight))
        return std::nullopt;
    return middle;
}

// A text named `name` in a scrolling list, shown or scrolled out of the list's view, the last
// made first, with the list's view box; none when no active list holds one.
std::optional<std::pair<engine::Rect, engine::Rect>> InScrollingList(const std::string& name) {
    const std::vector<engine::ui::Text*> texts =
        engine::GameObject::FindObjectsOfType<engine::ui::Text>(false);
    for (auto text = texts.rbegin(); text != texts.rend(); ++text) {
        if (!(*text)->enabled() || (*text)->text() != name) continue;
        for (engine::Transform* up = (*text)->transform().parent(); up; up = up->parent()) {
            auto* scroll = up->gameObject().GetComponent<engine::ui::ScrollRect>();
            if (!scroll || !scroll->isActiveAndEnabled()) continue;
            engine::ui::RectTransform* view = scroll->viewport.get();
            // A scroll view with no viewport set clips to its own rectangle. If it has none
            // either, the search goes on with the next text of that name.
            if (!view) view = up->gameObject().GetComponent<engine::ui::RectTransform>();
            if (!view) break;
            return std::make_pair(engine::ui::RectTransformUtility::ScreenRect((*text)->rectTransform()),
                                  engine::ui::RectTransformUtility::ScreenRect(*view));
        }
    }
    return std::nullopt;
}

// How far the finger moves before a drag starts, past the event system's threshold, in pixels.
constexpr float kPastDragThreshold = 12.0f;

}  // namespace

// Tries shown texts first, then items by store id, then objects by name; names have to match
// exactly. A match that is off the view, clipped or covered does not end the search, so a second
// one with the same name can still be found.
std::optional<engine::Vector2> InputScript::Locate(const std::string& name, int viewWidth, int viewHeight) {
    // A text the interface shows, the last made first: a dialog over a screen is made after it.
    const std::vector<engine::ui::Text*> texts =
        engine::GameObject::FindObjectsOfType<engine::ui::Text>(false);
    for (auto text = texts.rbegin(); text != texts.rend(); ++text)
        if ((*text)->enabled() && (*text)->text() == name)
            if (auto middle = MiddleOnView((*text)->gameObject(), viewWidth, viewHeight)) return middle;
    // A bought item in play, by its store id.
    for (PlaygroundItem* item : engine::GameObject::FindObjectsOfType<PlaygroundItem>(false))
        if (item->IsInPlaygroundMode() && item->ownedInstance && item->ownedInstance->sku == name)
            if (auto middle = MiddleOnView(item->gameObject(), viewWidth, viewHeight)) return middle;
    // The widest net comes last: interface objects and world objects alike are matched here, and a
    // name shared with a shown text has been settled above.
    for (engine::Transform* each : engine::GameObject::FindObjectsOfType<engine::Transform>(false))
        if (each->gameObject().name() == name)
            if (auto middle = MiddleOnView(each->gameObject(), viewWidth, viewHeight)) return middle;
    return std::nullopt;
}

// Returns the file names of the pictures asked for on this frame and leaves taking them to the
// caller. Names that were not found are added to `missed`, one per line; with a null `missed` they
// pass silently.
std::vector<std::string> InputScript::Apply(int frame, engine::ScriptedInput& input, int viewWidth,
                                            int viewHeight, std::string* missed) const {
    std::vector<std::string> shots;
    for (const Frame& f : frames) {
        // The search does not stop at the first match. Pinch and scroll add entries of their own
        // without joining an existing one, so a key followed at once by a pinch gives two entries
        // with the same frame number.
        if (f.frame != frame) continue;
        for (const Action& a : f.actions) {
            // The script counts y from the top and the view's pixels count from the bottom: y 0.25
            // on a view 800 high is pixel 600.
            const engine::Vector2 pixels(a.x * float(viewWidth), (1.0f - a.y) * float(viewHeight));
            // The aim's offset moves both the touch and the moves after it, so a gesture keeps its
            // shape; near the view's edge it is held to the edge. Taps do not use the offset, as
            // they find their own target.
            const engine::Vector2 aimed(std::clamp(pixels.x + aimBy_.x, 0.0f, float(viewWidth)),
                                        std::clamp(pixels.y + aimBy_.y, 0.0f, float(viewHeight)));
            switch (a.kind) {
                case Action::Kind::Down:
                    input.TouchDown(a.finger, aimed);
                    break;
                case Action::Kind::Move:
                    input.TouchMove(a.finger, aimed);
                    break;
                case Action::Kind::Aim:
                    // Cleared before the search, so that after a failed aim the touches fall where
                    // the script wrote them and not where an earlier aim would shift them.
                    aimBy_ = engine::Vector2(0.0f);
                    if (a.text == "off") break;
                    // The offset is measured from the plain place and not the shifted one. A thing
                    // found at 300, 600 with the place at 320, 560 gives an offset of -20, 40.
                    if (auto at = Locate(a.text, viewWidth, viewHeight))
                        aimBy_ = *at - pixels;
                    else if (missed)
                        *missed += (missed->empty() ? "" : "\n") + ("aim " + a.text) +
                                   ": nothing on the view is named so";
                    break;
                case Action::Kind::Up:
                    input.TouchUp(a.finger);
                    break;
                case Action::Kind::Tap:
                    if (auto at = Locate(a.text, viewWidth, viewHeight))
                        input.TouchDown(a.finger, *at);
                    else if (missed && !a.ifShown)
                        *missed += (missed->empty() ? "" : "\n") + ("tap " + a.text) +
                                   ": nothing on the view is named so";
                    break;
                case Action::Kind::Scroll:
                    Scroll(a, input, viewHeight, missed);
                    break;
                case Action::Kind::Key:
                    input.KeyPress(a.key);
                    break;
                case Action::Kind::Text:
                    input.Type(a.text);
                    break;
                case Action::Kind::Shot:
                    shots.push_back(a.text);
                    break;
                case Action::Kind::Wheel:
                    input.Scroll(engine::Vector2(0.0f, float(a.seconds)));
                    break;
                case Action::Kind::Clock:
                    // Rounded to the nearest tick, since a value such as 0.1 has no exact double
                    // and cutting it off could lose a tick.
                    engine::DateTime::ShiftDeviceClock(engine::TimeSpan::FromTicks(
                        std::llround(a.seconds * double(engine::TimeSpan::TicksPerSecond))));
                    break;
            }
        }
    }
    return shots;
}

void InputScript::Scroll(const Action& a, engine::ScriptedInput& input, int viewHeight,
                         std::string* missed) const {
    // Step 0 puts the finger down, 1 to 11 move it and 99 lifts it. What step 0 decides is kept in
    // drag_ for the others.
    const int step = a.step % 100;
    if (step == 0) {
        drag_.on = false;
        const auto found = InScrollingList(a.text);
        if (!found) {
            // The first drag alone reports a missing name; the later drags search again, and
            // without this test one mistake would be reported several times.
            if (a.step == 0 && missed)
                *missed += (missed->empty() ? "" : "\n") + ("scroll " + a.text) + ": no list holds it";
            return;
        }
        const auto& [box, view] = *found;
        const float middle = box.y + box.height / 2;
        // Close enough: the text's middle is in the middle third of the list. In a list from y 100
        // to 700 that is 300 to 500. As drag_.on stays false, the rest of this drag does nothing.
        if (middle >= view.y + view.height / 3 && middle <= view.y + view.height * 2 / 3) return;
        // The finger starts a twelfth of the list's view inside its near edge and may go on past
        // the view's far edge, up to a twenty-fourth of the view from its edge.
        const float up = view.y + view.height / 12, down = view.y + view.height * 11 / 12;
        const float margin = float(viewHeight) / 24;
        const float wanted = view.y + view.height / 2 - middle;
        // Positive means upwards. With a view 1200 high, a list from y 100 to 700 and a text at
        // -800, 1200 pixels are wanted, but the finger starts at 150, has to stop at 1150 and
        // spends 12 on the threshold, so it carries the list 988. A later drag measures again and
        // covers the other 212.
        const float by = wanted > 0 ? std::min(wanted, float(viewHeight) - margin - up - kPastDragThreshold)
                                    : std::max(wanted, margin - down + kPastDragThreshold);
        drag_.on = true;
        drag_.from = {view.x + view.width / 2, by > 0 ? up : down};
        drag_.by = {0.0f, by};
        input.TouchDown(0, drag_.from);
        return;
    }
    if (!drag_.on) return;
    if (step == 99) {
        input.TouchUp(0);
        drag_.on = false;
        return;
    }
    // The first move starts the drag; the list follows the finger from there.
    const engine::Vector2 start =
        drag_.from + engine::Vector2(0.0f, drag_.by.y > 0 ? kPastDragThreshold : -kPastDragThreshold);
    // Runs from 0.1 at step 2 to 1 at step 11. The squared term slows the finger down: 0.19 of the
    // way at step 2, 0.75 at step 6 and all of it at step 11. Step 1 stops at the threshold.
    const float done = float(step - 1) / 10;
    input.TouchMove(0, step == 1 ? start : start + drag_.by * (1 - (1 - done) * (1 - done)));
}
