#pragma once
// An input script of tools/input_scripts played a comment paragraph at a time from a marked line
// on, so that a whole-game test checks the game between the player's steps. Each paragraph (a run
// of lines from one line starting with "# " to the next) is one step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "game_run/game_run.h"
#include "game_run/store_rows.h"

namespace game_run {

// Where the main camera shows a world point, in view pixels (origin at the lower left).
inline engine::Vector2 PixelOf(const engine::Vector3& world) {
    const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

// A script line's command, finger and view fraction, if it is a touch line.
inline bool ReadTouch(const std::string& line, std::string& command, int& finger, float& x, float& y) {
    std::istringstream words(line);
    return static_cast<bool>(words >> command >> finger >> x >> y);
}

// The view pixel of the first `down` of a script's lines, if it has one.
inline std::optional<engine::Vector2> FirstTouch(const std::string& script) {
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        std::string command;
        int finger = -1;
        float x = 0, y = 0;
        if (ReadTouch(line, command, finger, x, y) && command == "down")
            return engine::Vector2(x * float(engine::Screen::width()),
                                   (1 - y) * float(engine::Screen::height()));
    }
    return std::nullopt;
}

// A script's lines with every touch (each `down` and `move`, of any finger) moved by `by` view
// pixels, kept inside the view: a drag or a slide keeps its shape and its timing. Lines that aim
// their touches themselves (`aim NAME`) play as they stand.
inline std::string Shifted(const std::string& script, engine::Vector2 by) {
    if (script.rfind("aim ", 0) == 0 || script.find("\naim ") != std::string::npos) return script;
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    std::string shifted;
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        std::string command;
        int finger = -1;
        float x = 0, y = 0;
        if (ReadTouch(line, command, finger, x, y) && (command == "down" || command == "move"))
            line = command + " " + std::to_string(finger) + " " +
                   ScriptPixel(std::clamp(x * w + by.x, 0.0f, w), std::clamp((1 - y) * h + by.y, 0.0f, h));
        shifted += line + "\n";
    }
    return shifted;
}

// The script's lines shifted (see Shifted) so that the first `down` lands on `pixel` (view pixels,
// origin at the lower left): a tap aimed at where a thing stands now.
inline std::string AimedAt(const std::string& script, engine::Vector2 pixel) {
    const std::optional<engine::Vector2> first = FirstTouch(script);
    return first ? Shifted(script, pixel - *first) : script;
}

class ScriptSteps {
public:
    ScriptSteps(const std::string& name, const std::string& from)
        : whole_(engine::Files::ReadAllText(InputScriptPath(name)).value_or("")),
          at_(InputScriptUpTo(name, from).size()) {}
    // The next step; false at the end or when the run refused it.
    bool PlayStep(GameRun& run) {
        if (AtEnd()) return false;
        size_t next = whole_.find("\n# ", at_);
        next = next == std::string::npos ? whole_.size() : next + 1;
        const std::string step = whole_.substr(at_, next - at_);
        at_ = next;
        return run.Play(step);
    }
    // The steps up to the next one that starts with `marker` passed over unplayed, for a test that
    // waits itself for what they wait for; false without such a step.
    bool SkipTo(const std::string& marker) {
        const size_t next = whole_.find("\n" + marker, at_);
        if (next == std::string::npos) return false;
        at_ = next + 1;
        return true;
    }
    // Steps until the next one starts with `marker` (the rest of the script without one).
    bool PlayUpTo(GameRun& run, const std::string& marker) {
        while (!AtEnd() && whole_.compare(at_, marker.size(), marker) != 0)
            if (!PlayStep(run)) return false;
        return true;
    }
    // The steps until the next one starts with `marker` (the rest without one), timed as the whole
    // script plays them: the closing wait of the last of them runs too, so the next step starts
    // on the frame it would start on in the whole script.
    bool PlayUpToAsWhole(GameRun& run, const std::string& marker) {
        return PlayUpToAsWhole(run, &marker, std::nullopt);
    }
    // The same, with the section's touches moved so that its first lands on `pixel` (see AimedAt).
    bool PlayUpToAsWholeAimedAt(GameRun& run, const std::string& marker, engine::Vector2 pixel) {
        return PlayUpToAsWhole(run, &marker, pixel);
    }
    // The rest of the script, timed as the whole script plays it.
    bool PlayToEndAsWhole(GameRun& run) { return PlayUpToAsWhole(run, nullptr, std::nullopt); }
    // The next step, aimed: its touches moved so that its first lands on `pixel` (see AimedAt).
    bool PlayStepAimedAt(GameRun& run, engine::Vector2 pixel) {
        const std::string step = AtEnd() ? "" : TakeStep();
        if (const std::optional<engine::Vector2> first = FirstTouch(step)) shift_ = pixel - *first;
        return !step.empty() && run.Play(Shifted(step, shift_));
    }
    // The steps until the next one starts with `marker`, played as PlayUpTo plays them, with all
    // their touches moved by the same amount: the first lands on `pixel` (see Shifted).
    bool PlayUpToAimedAt(GameRun& run, const std::string& marker, engine::Vector2 pixel) {
        if (const std::optional<engine::Vector2> first = FirstTouch(TextUpTo(marker)))
            shift_ = pixel - *first;
        return PlayUpToShiftedBy(run, marker, shift_);
    }
    // The steps until the next one starts with `marker`, played as PlayUpTo plays them, with all
    // their touches moved by `by` view pixels.
    bool PlayUpToShiftedBy(GameRun& run, const std::string& marker, engine::Vector2 by) {
        while (!AtEnd() && whole_.compare(at_, marker.size(), marker) != 0)
            if (!run.Play(Shifted(TakeStep(), by))) return false;
        return true;
    }
    // How far the last aimed steps' touches were moved from the script's, in view pixels: the
    // touches of later steps on the same thing may be moved as far.
    engine::Vector2 shift() const { return shift_; }
    // The text of the next step, not played yet.
    std::string NextStep() const {
        const size_t next = whole_.find("\n# ", at_);
        return AtEnd() ? ""
                       : whole_.substr(at_, (next == std::string::npos ? whole_.size() : next + 1) - at_);
    }
    // The text of the steps until the next one starts with `marker`, not played yet.
    std::string TextUpTo(const std::string& marker) const {
        size_t end = at_;
        while (end < whole_.size() && whole_.compare(end, marker.size(), marker) != 0) {
            const size_t next = whole_.find("\n# ", end);
            end = next == std::string::npos ? whole_.size() : next + 1;
        }
        return whole_.substr(at_, end - at_);
    }
    // The next step with only its first tap (its first `down` up to that finger's `up`) moved so
    // that it lands on `pixel`; the step's other touches stay where the script has them (they go
    // to things the first tap does not move, such as a dialog's buttons).
    bool PlayStepFirstTapAt(GameRun& run, engine::Vector2 pixel) {
        if (AtEnd()) return false;
        return run.Play(FirstTapAt(TakeStep(), pixel));
    }
    // A script's lines with its first tap moved so that its `down` lands on `pixel`. A first tap by
    // name finds its target itself and plays as it stands.
    static std::string FirstTapAt(const std::string& script, engine::Vector2 pixel) {
        if (FirstLineStarting(script, "tap ") < FirstLineStarting(script, "down ")) return script;
        const std::optional<engine::Vector2> first = FirstTouch(script);
        if (!first) return script;
        const size_t down = script.find("down ");
        size_t end = script.find("\nup ", down);
        end = end == std::string::npos ? script.size() : end + 1;
        return script.substr(0, down) + Shifted(script.substr(down, end - down), pixel - *first) +
               script.substr(end);
    }
    // The next steps, one per name, each a store row's tap followed by its purchase: the row
    // titled by the name tapped where it stands (TapStoreRow), then the rest of the step; a step
    // whose own tap lands on that row plays as it stands. As a
    // whole, each tap and each step is followed by its closing wait, as the whole script plays
    // them; else each ends a frame after its last command, as PlayStep ends.
    ::testing::AssertionResult BuyAtRows(GameRun& run, const std::vector<std::string>& names,
                                         bool asWhole = false) {
        for (const std::string& name : names) {
            // Where the script's own tap lands on the row, the step plays as the script has it.
            run.FramesUntil([&] { return StoreRowNamed(name) != nullptr; }, 600);
            if (TapsRowByTitle(NextStep(), name)) {
                const std::string step = TakeStep();
                if (!(asWhole ? PlayAsWhole(run, step) : run.Play(step)))
                    return ::testing::AssertionFailure() << "buying " << name;
                continue;
            }
            const std::optional<engine::Vector2> scripted = FirstTouch(NextStep());
            if (scripted && TapLandsOnStoreRow(name, *scripted)) {
                const std::string step = TakeStep();
                if (!(asWhole ? PlayAsWhole(run, step) : run.Play(step)))
                    return ::testing::AssertionFailure() << "buying " << name;
                continue;
            }
            if (::testing::AssertionResult tapped = TapStoreRow(run, name); !tapped) return tapped;
            if (asWhole) run.Frames(kTapClosingFrames);
            if (AtEnd()) return ::testing::AssertionFailure() << "no step to buy " << name;
            const std::string rest = AfterFirstTap(TakeStep());
            if (rest.find_first_not_of(" \n") != std::string::npos &&
                !(asWhole ? PlayAsWhole(run, rest) : run.Play(rest)))
                return ::testing::AssertionFailure() << "buying " << name;
        }
        return ::testing::AssertionSuccess();
    }
    // Whether a step's first command taps the row by its title ("tap Book"), after a scroll to it
    // ("scroll Book") or without: the script finds the row itself.
    static bool TapsRowByTitle(const std::string& step, const std::string& name) {
        std::istringstream lines(step);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty() || line[0] == '#' || line == "scroll " + name) continue;
            return line == "tap " + name;
        }
        return false;
    }
    // The frames after a row's tap (TapStoreRow) that the script's "wait 30" after it takes when
    // the whole script plays it.
    static constexpr int kTapClosingFrames = 28;
    // A script's lines from the first line after its first tap (its first `down` up to that
    // finger's `up`) and the waits that follow it, for a test that made that tap itself.
    static std::string AfterFirstTap(const std::string& script) {
        const size_t down = FirstLineStarting(script, "down ");
        const size_t tap = FirstLineStarting(script, "tap ");
        if (down == std::string::npos && tap == std::string::npos) return script;
        // A tap by name lifts by itself.
        size_t at = tap < down ? tap : script.find("\nup ", down + 1);
        if (at == std::string::npos) return "";
        at = script.find('\n', at + 1);
        while (at != std::string::npos && script.compare(at + 1, 5, "wait ") == 0)
            at = script.find('\n', at + 1);
        return at == std::string::npos ? "" : script.substr(at + 1);
    }
    // A script's lines played with their closing wait, as the whole script plays them.
    static bool PlayAsWhole(GameRun& run, const std::string& script) {
        if (!run.Play(script)) return false;
        // Play runs one frame past the last command's: the rest of the closing wait follows.
        const int rest = ClosingWait(script) - 2;
        if (rest > 0) run.Frames(rest);
        return true;
    }
    // A script's lines before its last tap (its last `down`, to the end), for a test that makes
    // that tap itself where the thing tapped stands now.
    static std::string BeforeLastTap(const std::string& script) {
        size_t last = script.rfind("\ndown ");
        const size_t tap = script.rfind("\ntap ");
        if (tap != std::string::npos && (last == std::string::npos || tap > last)) last = tap;
        if (last == std::string::npos)
            return script.rfind("down ", 0) == 0 || script.rfind("tap ", 0) == 0 ? "" : script;
        return script.substr(0, last + 1);
    }
    // Where the first line that starts with `command` starts; npos without one.
    static size_t FirstLineStarting(const std::string& script, const std::string& command) {
        if (script.rfind(command, 0) == 0) return 0;
        const size_t at = script.find("\n" + command);
        return at == std::string::npos ? at : at + 1;
    }
    // The next step, its touches moved by `by` view pixels.
    bool PlayStepShiftedBy(GameRun& run, engine::Vector2 by) {
        return !AtEnd() && run.Play(Shifted(TakeStep(), by));
    }
    bool PlayToEnd(GameRun& run) {
        while (!AtEnd())
            if (!PlayStep(run)) return false;
        return true;
    }
    bool AtEnd() const { return at_ >= whole_.size(); }

    // The frames of the waits after the last command of `section` (after a tap's lift).
    static int ClosingWait(const std::string& section) {
        int frames = 0;
        size_t at = 0;
        while (at < section.size()) {
            size_t end = section.find('\n', at);
            if (end == std::string::npos) end = section.size();
            const std::string line = section.substr(at, end - at);
            at = end + 1;
            if (line.empty() || line[0] == '#') continue;
            if (line.rfind("wait ", 0) == 0)
                frames += std::stoi(line.substr(5));
            else
                // A tap's finger (a tapif's too) lifts 3 frames after it touches, and what follows
                // comes a frame later.
                frames = line.rfind("tap ", 0) == 0 || line.rfind("tapif ", 0) == 0 ? 1 : 0;
        }
        return frames;
    }

private:
    // Up to the step that starts with `*marker`, or to the end without one.
    bool PlayUpToAsWhole(GameRun& run, const std::string* marker, std::optional<engine::Vector2> aim) {
        const size_t from = at_;
        while (!AtEnd() && (!marker || whole_.compare(at_, marker->size(), *marker) != 0)) {
            const size_t next = whole_.find("\n# ", at_);
            at_ = next == std::string::npos ? whole_.size() : next + 1;
        }
        std::string section = whole_.substr(from, at_ - from);
        if (aim) {
            if (const std::optional<engine::Vector2> first = FirstTouch(section)) shift_ = *aim - *first;
            section = Shifted(section, shift_);
        }
        if (!run.Play(section)) return false;
        // Play runs one frame past the last command's: the rest of the closing wait follows.
        const int rest = ClosingWait(section) - 2;
        if (rest > 0) run.Frames(rest);
        return true;
    }
    // The next step, taken off the script unplayed.
    std::string TakeStep() {
        const size_t from = at_;
        const size_t next = whole_.find("\n# ", at_);
        at_ = next == std::string::npos ? whole_.size() : next + 1;
        return whole_.substr(from, at_ - from);
    }

    std::string whole_;
    size_t at_;
    engine::Vector2 shift_{0.0f};
};

// The pictures of a run whose names start with `prefix`, copied to the folder that
// ZINDELO_TEST_PICTURES names, when it is set (tools/make_screenshots keeps them).
inline void KeepPictures(const GameRun& run, const std::string& prefix) {
    const char* folder = std::getenv("ZINDELO_TEST_PICTURES");
    if (!folder) return;
    for (const std::string& shot : run.shots()) {
        const std::filesystem::path path(shot);
        if (path.filename().string().rfind(prefix, 0) != 0) continue;
        std::error_code error;
        std::filesystem::copy_file(path, std::filesystem::path(folder) / path.filename(),
                                   std::filesystem::copy_options::overwrite_existing, error);
        EXPECT_FALSE(error) << shot << ": " << error.message();
    }
}

}  // namespace game_run
