#pragma once
// Proposes first names for amoebas from three name lists held by the asset manager (female,
// male and last names, one per line), read once.

#include <string>
#include <string_view>
#include <vector>

#include "base/records/genetics_values.h"
#include "base/shell/managers/asset_records.h"

class RandomNameGenerator {
public:
    static constexpr int maxDraws = 100;

    // Each list that is given and not loaded yet is split at "\r\n", "\n" and "\r" (empty entries
    // dropped). Sets HasInitialized first.
    static void Initialize(const TextAsset* femaleNamesAsset, const TextAsset* maleNamesAsset,
                           const TextAsset* lastNamesAsset);
    static bool HasInitialized() { return hasInitialized; }
    // A capitalised name of that gender avoiding the ignore list (case-insensitive), after at
    // most 100 draws; "" (logged) before Initialize or from an empty list.
    static std::string GetRandomName(Gender gender, const std::vector<std::string>* ignoreList = nullptr);
    static std::string Capitalize(std::string_view name, bool isLastName);
    static std::vector<std::string> SplitLines(std::string_view text);

    // Hooks itself onto the asset manager's name hand-over.
    static void ConnectToAssetManager();
    // Forgets the lists (tests).
    static void Reset();

    // The lists; null while not loaded.
    static const std::vector<std::string>* femaleNames() { return femaleLoaded ? &femaleNames_ : nullptr; }
    static const std::vector<std::string>* maleNames() { return maleLoaded ? &maleNames_ : nullptr; }
    static const std::vector<std::string>* lastNames() { return lastLoaded ? &lastNames_ : nullptr; }

private:
    static inline bool hasInitialized = false;
    static inline bool femaleLoaded = false, maleLoaded = false, lastLoaded = false;
    static inline std::vector<std::string> femaleNames_, maleNames_, lastNames_;
};
