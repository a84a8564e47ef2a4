#pragma once
// The mini games, each described once, by the entry of its own folder: its number, name, scene,
// title, orientation and settings. The catalogue, the home screen's Games panel and the settings
// request are made from this list; a game joins it through its folder's Register.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace MiniGame {

class MiniGameSettings;

// A game's number in the list, given by its entry; None is no game.
enum class MiniGameId : int { None = 0 };

struct MiniGameEntry {
    MiniGameId id = MiniGameId::None;
    // The key of the game's settings and the name of their file, and its coin awards' reason.
    std::string name;
    std::string sceneName;
    // Its button on the Games panel and the subtitle of its loading overlay.
    std::string title;
    bool portrait = false;
    // The game squashes insects: the parents' switch for that hides its button as well.
    bool squashesInsects = false;
    // The oldest cached settings this build accepts.
    int64_t internalSettingsVersion = 0;
    // A new settings object of the game's class with its defaults.
    std::function<std::unique_ptr<MiniGameSettings>()> blankSettings = {};
    // The game's cached settings (under its name) when the file holds a record of its class.
    std::function<std::unique_ptr<MiniGameSettings>(std::string_view name)> loadSettings = {};
};

class MiniGameList {
public:
    // Adds the game, or replaces the entry with its number; the list is kept in the numbers' order.
    static void Add(MiniGameEntry entry);
    static void Remove(MiniGameId id);
    static const std::vector<MiniGameEntry>& Entries();
    // The entry with that number; null when the list has none.
    static const MiniGameEntry* Find(MiniGameId id);
    // The entry's name; "None" for a number the list does not hold.
    static std::string NameOf(MiniGameId id);
};

}  // namespace MiniGame
