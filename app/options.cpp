/*
 * Turns the argument list into an Options in one pass from left to right. Each branch of the loop
 * matches one option by its exact text, and those that take a value get it through Next, which
 * moves the shared index on. The first bad argument ends the pass with false and a one-line
 * message, leaving whatever was filled in before it, so the caller must not use the options then.
 * A rule that joins two options waits until the loop is done.
 */
#include "options.h"

#include <cmath>

#include "engine/core/number_format.h"
#include "startup/launch_payload.h"

namespace {

// Steps `i` onto the value, so the caller's own ++i then passes it: with --frames 10 --headless,
// `i` goes from 0 to 1 here and the loop goes on at 2. The value is taken as it stands, even when
// it starts with dashes or is empty. On failure neither `i` nor `value` changes.
bool Next(const std::vector<std::string>& args, size_t& i, std::string& value, std::string& error) {
    if (i + 1 >= args.size()) {
        error = "Option " + args[i] + " needs a value";
        return false;
    }
    value = args[++i];
    return true;
}

}  // namespace

// A repeated option overwrites its earlier value, so the last one wins. --help does not end the
// pass: a bad argument after it is still an error.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--help" || a == "-h") {
            options.help = true;
        } else if (a == "--frames") {
            if (!Next(args, i, v, error)) return false;
            auto n = engine::ParseInt(v);
            // Zero is accepted; negatives are refused because -1 in Options means that no count
            // was given.
            if (!n || *n < 0) {
                error = "--frames takes a whole number of frames, not '" + v + "'";
                return false;
            }
            options.frames = int(*n);
        } else if (a == "--frame-time") {
            if (!Next(args, i, v, error)) return false;
            auto s = engine::ParseFloat(v);
            // NaN fails both comparisons, so without the isfinite test it would pass as a frame
            // time. Exactly 1 is allowed, 0 is not.
            if (!s || !std::isfinite(*s) || *s <= 0 || *s > 1) {
                error = "--frame-time takes seconds between 0 and 1, not '" + v + "'";
                return false;
            }
            options.frameTime = *s;
        } else if (a == "--screenshot") {
            if (!Next(args, i, options.screenshot, error)) return false;
        } else if (a == "--data-dir") {
            if (!Next(args, i, options.dataDir, error)) return false;
        } else if (a == "--assets") {
            if (!Next(args, i, options.assetsDir, error)) return false;
        } else if (a == "--seed") {
            if (!Next(args, i, v, error)) return false;
            auto n = engine::ParseInt64(v);
            // The sign is checked before the cast, which would turn -1 into the largest 64-bit
            // seed.
            if (!n || *n < 0) {
                error = "--seed takes a whole number, not '" + v + "'";
                return false;
            }
            options.seed = uint64_t(*n);
        } else if (a == "--start-time") {
            if (!Next(args, i, v, error)) return false;
            options.startTime = engine::DateTime::ParseExact(v, "s", engine::DateTimeKind::Utc);
            if (!options.startTime) {
                error = "--start-time takes a UTC time as YYYY-MM-DDTHH:MM:SS, not '" + v + "'";
                return false;
            }
        } else if (a == "--draw") {
            if (!Next(args, i, v, error)) return false;
            if (v != "final" && v != "every") {
                error = "--draw takes final or every, not '" + v + "'";
                return false;
            }
            // Assigned rather than only set, so a later --draw every undoes an earlier --draw
            // final.
            options.drawFinalOnly = v == "final";
        } else if (a == "--input-script") {
            if (!Next(args, i, options.inputScript, error)) return false;
        } else if (a == "--backend") {
            if (!Next(args, i, options.backend, error)) return false;
        } else if (a == "--launch-notification") {
            if (!Next(args, i, v, error)) return false;
            // A payload naming neither a screen nor an enclosure would be ignored at start.
            LaunchPayload payload;
            payload.Process(v);
            // Either key alone is enough. The parsed payload serves only this check; the text
            // itself is what gets stored.
            if (payload.firstScreen.empty() && payload.firstEnclosureToDisplay.IsEmpty()) {
                error =
                    "--launch-notification takes a reminder payload such as "
                    "screen=playground;enclosure=GUID, "
                    "not '" +
                    v + "'";
                return false;
            }
            options.launchNotification = v;
        } else {
            error = "Unknown option " + a + " (see --help)";
            return false;
        }
    }
    // A window's frames follow the wall's time, which a fixed clock would contradict.
    if (options.startTime && !options.headless) {
        // Tested after the loop so that --start-time may come before --headless. Only the flag
        // counts here: main's fallback to headless when there is no display comes later and does
        // not satisfy it.
        error = "--start-time is for headless runs (--headless)";
        return false;
    }
    return true;
}

// One string literal, so the caller frees nothing. The text is kept by hand: a new branch in
// ParseOptions or a changed default in Options needs its line here too.
const char* OptionsHelp() {
    return "Usage: zindelo [options]\n"
           "  --headless              run without a window (no display needed)\n"
           "  --frames N              run N frames and exit\n"
           "  --frame-time S          fixed frame time in seconds for headless runs (default 1/60)\n"
           "  --screenshot FILE       write the last frame as PNG\n"
           "  --draw final|every      headless: draw only the last frame, or every frame (default)\n"
           "  --data-dir DIR          keep saved data in DIR (else $ZINDELO_DATA_DIR, else the user's data "
           "folder)\n"
           "  --assets DIR            read the generated assets from DIR (else $ZINDELO_ASSETS, else next to "
           "the program)\n"
           "  --seed N                seed the random generators, for replayable runs\n"
           "  --start-time T          headless: the clock starts at the UTC time T (YYYY-MM-DDTHH:MM:SS) "
           "and\n"
           "                          moves only with the frames, so a seeded run is repeatable\n"
           "  --launch-notification P start as if opened from a reminder whose payload is P: items "
           "key=value\n"
           "                          joined by ';', keys screen (homescreen, playground or pond) and\n"
           "                          enclosure (a GUID), e.g. screen=playground;enclosure=GUID\n"
           "  --input-script FILE     play the touches, keys, text and pictures (shot FILE.png) of the "
           "script\n"
           "                          frame by frame, positions in view fractions; a bad line stops the run\n"
           "  --backend URL           the game backend's server (else the backend runs in-process over\n"
           "                          backend.sqlite in the data folder)\n"
           "  --help                  print this text\n";
}
