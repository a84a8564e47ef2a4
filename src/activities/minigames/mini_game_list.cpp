/*
 * Keeps the games in one vector, sorted by number with no number twice, which every method here
 * reads or changes. Pointers and references handed out hold only until the next Add or Remove.
 */
#include "activities/minigames/mini_game_list.h"

#include <algorithm>

namespace MiniGame {

namespace {

// Built on first use, so Add also works during static initialisation.
std::vector<MiniGameEntry>& List() {
    static std::vector<MiniGameEntry> list;
    return list;
}

}  // namespace

void MiniGameList::Add(MiniGameEntry entry) {
    std::vector<MiniGameEntry>& list = List();
    // With 2, 5 and 9 held, adding 5 replaces that entry and adding 6 inserts before 9.
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const MiniGameEntry& e) { return e.id >= entry.id; });
    if (at != list.end() && at->id == entry.id)
        *at = std::move(entry);
    else
        list.insert(at, std::move(entry));
}

void MiniGameList::Remove(MiniGameId id) {
    std::erase_if(List(), [id](const MiniGameEntry& e) { return e.id == id; });
}

const std::vector<MiniGameEntry>& MiniGameList::Entries() {
    return List();
}

const MiniGameEntry* MiniGameList::Find(MiniGameId id) {
    for (const MiniGameEntry& entry : List())
        if (entry.id == id) return &entry;
    return nullptr;
}

std::string MiniGameList::NameOf(MiniGameId id) {
    const MiniGameEntry* entry = Find(id);
    return entry ? entry->name : "None";
}

}  // namespace MiniGame
