#pragma once
// How the online screens reach parts above them; the start-up fills the links. An empty link reads
// as "that part is absent".

#include <functional>

struct OnlineLinks {
    // Opens this game's page in the platform's store.
    static inline std::function<void()> launchAppStorePage;

    static void Clear() { launchAppStorePage = {}; }
};
