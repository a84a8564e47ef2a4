#pragma once
// What the parental controls ask of the activities above them: the mini games, which the lock
// screen ends while it is up. The mini games fill the link in their own source as the program
// loads; its answer looks up their manager at the call. An empty link reads as "no mini games in
// the program".

#include <functional>

struct ParentalLinks {
    // Ends every running mini game at once.
    static inline std::function<void()> forceEndMiniGames;
    static void ForceEndMiniGames() {
        if (forceEndMiniGames) forceEndMiniGames();
    }
};
