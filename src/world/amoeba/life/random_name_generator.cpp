/*
 * Turns raw name texts into lists and draws random first names from them. The lists and their
 * loaded flags are static, so the whole program shares one set. ConnectToAssetManager has to run
 * before the asset manager hands over its texts; Initialize then fills the lists, and
 * GetRandomName draws from the female or the male one. Last names are kept for callers but not
 * drawn here.
 */
#include "world/amoeba/life/random_name_generator.h"

#include <algorithm>
#include <cctype>

#include "base/shell/managers/asset_manager.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace {

char Upper(char c) {
    // The cast comes first because std::toupper is undefined for negative values other than EOF,
    // and a plain char may be negative.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // Sizes are compared first, so std::equal cannot read past the end of b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace

std::vector<std::string> RandomNameGenerator::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Runs one step past the last character so that a final line without a line break is stored
    // too: "Ann\r\nBob" stores "Ann" at i = 3, skips the '\n' at 4 and stores "Bob" at i = 8.
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && text[i] != '\r' && text[i] != '\n') continue;
        if (i > start) lines.emplace_back(text.substr(start, i - start));
        if (!end && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return lines;
}

void RandomNameGenerator::Initialize(const TextAsset* femaleNamesAsset, const TextAsset* maleNamesAsset,
                                     const TextAsset* lastNamesAsset) {
    hasInitialized = true;
    auto load = [](const TextAsset* asset, bool& loaded, std::vector<std::string>& list) {
        // A missing asset leaves its list open for a later call; a loaded list is kept until
        // Reset.
        if (!asset || loaded) return;
        list = SplitLines(asset->text);
        loaded = true;
    };
    load(femaleNamesAsset, femaleLoaded, femaleNames_);
    load(maleNamesAsset, maleLoaded, maleNames_);
    load(lastNamesAsset, lastLoaded, lastNames_);
}

std::string RandomNameGenerator::GetRandomName(Gender gender, const std::vector<std::string>* ignoreList) {
    const bool female = gender == Gender::Female;
    const std::vector<std::string>& list = female ? femaleNames_ : maleNames_;
    if (!hasInitialized || list.empty()) {
        engine::Log::Error(std::string("No ") + (female ? "female" : "male") +
                           " names to draw from: the name lists are not loaded or empty.");
        return {};
    }
    std::string name;
    for (int draw = 0; draw < maxDraws; ++draw) {
        name = Capitalize(list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))],
                          false);
        if (!ignoreList || ignoreList->empty()) return name;
        const bool ignored =
            std::any_of(ignoreList->begin(), ignoreList->end(),
                        [&name](const std::string& other) { return EqualIgnoringCase(name, other); });
        if (!ignored) return name;
    }
    // Reached when every draw was on the ignore list: the last one is returned all the same, so a
    // caller that needs a unique name must check it.
    return name;
}

std::string RandomNameGenerator::Capitalize(std::string_view name, bool isLastName) {
    if (name.empty()) return {};
    if (name.size() == 1) return std::string(1, Upper(name[0]));
    std::string result(1, Upper(name[0]));
    for (char c : name.substr(1)) result += Lower(c);
    // The rest is in lower case by now, so only the third letter changes: "MCLEAN" becomes
    // "Mclean", then "McLean". "Mc" alone is too short and stays.
    if (isLastName && name.size() >= 3 && Upper(name[0]) == 'M' && Upper(name[1]) == 'C') {
        result[1] = 'c';
        result[2] = Upper(name[2]);
    }
    return result;
}

void RandomNameGenerator::ConnectToAssetManager() {
    AssetManager::initializeNameGenerator = [](const TextAsset* female, const TextAsset* male,
                                               const TextAsset* last) { Initialize(female, male, last); };
    AssetManager::nameGeneratorInitialized = [] { return HasInitialized(); };
}

void RandomNameGenerator::Reset() {
    hasInitialized = false;
    femaleLoaded = maleLoaded = lastLoaded = false;
    femaleNames_.clear();
    maleNames_.clear();
    lastNames_.clear();
}
