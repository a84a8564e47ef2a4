#pragma once
// Saves of the game that did not reach the disk (a data folder that is a file, a full or
// read-only disk, a folder where a file goes), and saved files that are there but cannot be read.
// Every failed write under the data folder is counted; the first one of a run is what the player
// is told about, once: a dialog in a window, an error line when headless. The first unreadable
// file of a run is told the same way, once; the saves it then refuses count as failed saves but
// add no second message.

#include <set>
#include <string>

class SaveFailures {
public:
    // Starts hearing the file layer's failed writes and unreadable files; those under the data
    // folder count.
    static void Watch();
    static void StopWatching();

    // Counts a save that failed; `what` names it for the player (may be empty), `why` is the
    // reason. Any thread.
    static void Report(const std::string& what, const std::string& why);
    static int count();
    // Tells that a saved file is there but cannot be read; `what` names it for the player.
    static void ReportUnreadable(const std::string& what, const std::string& why);
    static int unreadableCount();

    // The messages about the first unreadable file and the first failed save, each handed out
    // once, in the order they happened; false when there is none left to tell.
    static bool TakeMessageToTell(std::string& message);
    static bool hasMessageToTell();

    // Back to a run without failures (tests).
    static void Reset();
};
