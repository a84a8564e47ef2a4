#pragma once
// Command-line options of the program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/date_time.h"

struct Options {
    bool headless = false;
    int frames = -1;                 // -1: until the game quits
    float frameTime = 1.0f / 60.0f;  // fixed frame time of headless runs
    std::string screenshot;          // PNG written after the last frame
    std::string dataDir;
    std::string assetsDir;  // where the generated assets are (default: next to the program)
    std::optional<uint64_t> seed;
    // Headless replays: the device clock starts at this UTC time and moves only with the frames
    // (and the input script's clock commands), as does the engine's real-time clock.
    std::optional<engine::DateTime> startTime;
    std::string launchNotification;
    std::string backend;  // the backend server's address; empty: the in-process backend  // payload of a
                          // notification the game was "launched from"
    // A file of scripted touches, keys, text and pictures, frame by frame (--input-script).
    std::string inputScript;
    bool help = false;
    // Headless runs: draw every frame, or only the last one (the one the screenshot shows).
    bool drawFinalOnly = false;
};

// Fills `options` from argv; on a bad option returns false and sets `error`.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
const char* OptionsHelp();
