#pragma once
// An input script of tools/input_scripts played a comment paragraph at a time from a marked line
// on, so that a whole-game test checks the game between the player's steps. Each paragraph (a run
// of lines from one line starting with "# " to the next) is one step.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/files.h"
#include "game_run/game_run.h"

namespace game_run {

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
        const size_t from = at_;
        while (!AtEnd() && whole_.compare(at_, marker.size(), marker) != 0) {
            const size_t next = whole_.find("\n# ", at_);
            at_ = next == std::string::npos ? whole_.size() : next + 1;
        }
        const std::string section = whole_.substr(from, at_ - from);
        if (!run.Play(section)) return false;
        // Play runs one frame past the last command's: the rest of the closing wait follows.
        const int rest = ClosingWait(section) - 2;
        if (rest > 0) run.Frames(rest);
        return true;
    }
    bool PlayToEnd(GameRun& run) {
        while (!AtEnd())
            if (!PlayStep(run)) return false;
        return true;
    }
    bool AtEnd() const { return at_ >= whole_.size(); }

    // The frames of the waits after the last command of `section`.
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
                frames = 0;
        }
        return frames;
    }

private:
    std::string whole_;
    size_t at_;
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
