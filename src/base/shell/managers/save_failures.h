#pragma once
// Saves of the game that did not reach the disk (a data folder that is a file, a full or
// read-only disk). Every failed write under the data folder is counted; the first one of a run is
// what the player is told about, once: a dialog in a window, an error line when headless.

#include <string>

class SaveFailures {
public:
    // Starts hearing the file layer's failed writes; those under the data folder count.
    static void Watch();
    static void StopWatching();

    // Counts a save that failed; `what` names it for the player (may be empty), `why` is the
    // reason. Any thread.
    static void Report(const std::string& what, const std::string& why);
    static int count();

    // The message about the first failure, handed out once; false when there is none to tell.
    static bool TakeMessageToTell(std::string& message);
    static bool hasMessageToTell();

    // Back to a run without failures (tests).
    static void Reset();
};
