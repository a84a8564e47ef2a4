#pragma once
// The device-wide key-value store: flags and counters the game keeps outside its records (ints,
// floats and texts under text keys). It lives in "preferences.txt" in the data folder, is read on
// first use and written, atomically, by Save(). A damaged file is moved aside (".corrupt-<ticks>");
// the store keeps the keys of its good lines (written back at once) and drops the damaged ones.

#include "engine/core/files.h"

#include <string>
#include <string_view>

namespace engine {

class Preferences {
public:
    // A Get* of a missing key, or of a key that holds another type, gives the default.
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    static FileResult Save();
    // Reads the file again; changes not saved are dropped (a restart, for tests).
    static void Reload();
    // Tests only: forgets the store, so the next use reads the file of the current data folder.
    static void ResetForTests();

    static std::string FilePath();  // <data folder>/preferences.txt
};

}  // namespace engine
