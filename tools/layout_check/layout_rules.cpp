/*
 * Checks the quoted includes of a source tree against a map of layers. ParseLayerMap reads the map
 * from text, and CheckTree hands it to a Checker, which walks the source folders and finds the
 * layer that owns each file. An include must lead to a file in the tree that has a layer, must not
 * climb to a higher tier, and must follow the declared dependencies, directly or through other
 * layers. Art files follow a narrower rule of their own. Violations gather in one list, sorted by
 * file and line, and Describe turns one into a line of text.
 */
#include "layout_rules.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

namespace layout {

namespace fs = std::filesystem;

namespace {

// Drops empty entries, so "a,,b" gives a and b, and an empty text gives an empty list. Spaces are
// not trimmed.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ','))
        if (!item.empty()) items.push_back(item);
    return items;
}

bool IsSourceFile(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// A toy's or mini game's art beside its code ("<toy>_art.cpp" in the toys' and mini games'
// folders) is built into the asset maker, not the game: it includes the maker's drawing helpers and
// nothing else.
constexpr std::string_view artFolders[] = {"src/activities/toys/", "src/activities/minigames/"};
constexpr std::string_view artEnding = "_art.cpp";
constexpr const char* artHelpers = "tools/make_assets";

// Needs both the ending and the folder: "src/activities/toys/ball_art.cpp" is art,
// "src/ui/ball_art.cpp" is not. Subfolders count too.
bool IsArt(const std::string& relative) {
    if (!relative.ends_with(artEnding)) return false;
    for (std::string_view folder : artFolders)
        if (relative.starts_with(folder)) return true;
    return false;
}

// The quoted name of an #include line, or empty.
std::string QuotedInclude(const std::string& line) {
    // Blanks may stand before and after the '#'. The line is judged as text alone, so an include
    // under an inactive #if is read as well.
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return {};
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return {};
    at = line.find_first_not_of(" \t", at + 7);
    // An include in angle brackets ends here and is never checked.
    if (at == std::string::npos || line[at] != '"') return {};
    size_t end = line.find('"', at + 1);
    if (end == std::string::npos) return {};
    // In #include "a.h" the quotes are at 9 and 13, so 3 characters are taken from 10.
    return line.substr(at + 1, end - at - 1);
}

// Holds the map by reference, so the map must outlive it. Meant for one Run, since the violations
// found are not cleared between runs.
class Checker {
public:
    Checker(const fs::path& root, const LayerMap& map) : root_(root), map_(map) {
        for (size_t i = 0; i < map_.layers.size(); ++i) byTarget_[map_.layers[i].target] = i;
    }

    std::vector<Violation> Run() {
        for (const char* top : {"src", "app", "server"}) {
            const fs::path base = root_ / top;
            // A top folder that doesn't exist is skipped without a violation.
            if (!fs::is_directory(base)) continue;
            std::vector<fs::path> files;
            for (const auto& entry : fs::recursive_directory_iterator(base))
                if (entry.is_regular_file() && IsSourceFile(entry.path())) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const fs::path& file : files) CheckFile(file);
        }
        // A line yields at most one violation, so file and line are enough to fix the order.
        std::sort(violations_.begin(), violations_.end(), [](const Violation& a, const Violation& b) {
            return a.file != b.file ? a.file < b.file : a.line < b.line;
        });
        return violations_;
    }

private:
    // Forward slashes on every platform, as the folder comparisons expect.
    std::string Relative(const fs::path& path) const { return fs::relative(path, root_).generic_string(); }

    // The layer whose folder holds the file most closely, or null.
    const Layer* Owner(const std::string& relative) const {
        // The longest matching folder wins: "src/engine/core/a.h" belongs to "src/engine/core"
        // rather than "src/engine". The added slash keeps "src/eng" from matching "src/engine". On
        // equal length the earlier layer stays.
        const Layer* best = nullptr;
        size_t bestLength = 0;
        for (const Layer& layer : map_.layers)
            for (const std::string& folder : layer.folders)
                if (relative.compare(0, folder.size() + 1, folder + "/") == 0 && folder.size() > bestLength) {
                    best = &layer;
                    bestLength = folder.size();
                }
        return best;
    }

    // Collects the direct and indirect dependencies of a layer, once per target, and keeps them
    // for later files. If A depends on B and B on C, the set for A is B and C.
    const std::set<std::string>& Reachable(const Layer& layer) {
        auto found = reachable_.find(layer.target);
        if (found != reachable_.end()) return found->second;
        std::set<std::string> seen;
        std::vector<std::string> open = layer.depends;
        while (!open.empty()) {
            std::string next = open.back();
            open.pop_back();
            // A target seen before is not opened again, which also ends the loop when dependencies
            // form a circle.
            if (!seen.insert(next).second) continue;
            auto at = byTarget_.find(next);
            // A name without a layer of its own stays in the set but leads no further.
            if (at == byTarget_.end()) continue;
            for (const std::string& dep : map_.layers[at->second].depends) open.push_back(dep);
        }
        return reachable_[layer.target] = std::move(seen);
    }

    // A tier outside the named ones is shown as its number.
    std::string TierName(int tier) const {
        if (tier >= 0 && static_cast<size_t>(tier) < map_.tierNames.size()) return map_.tierNames[tier];
        return std::to_string(tier);
    }

    void Add(const std::string& file, int line, std::string message) {
        violations_.push_back({file, line, std::move(message)});
    }

    void CheckFile(const fs::path& file) {
        const std::string relative = Relative(file);
        const Layer* owner = Owner(relative);
        if (!owner) {
            Add(relative, 0, "is in no layer of the map");
            return;
        }
        std::ifstream in(file);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            const std::string name = QuotedInclude(line);
            if (name.empty()) continue;
            if (IsArt(relative))
                CheckArtInclude(relative, number, name);
            else
                CheckInclude(relative, number, *owner, file.parent_path(), name);
        }
    }

    void CheckArtInclude(const std::string& relative, int number, const std::string& name) {
        const fs::path helpers = root_ / artHelpers;
        const fs::path helper = fs::weakly_canonical(helpers / name);
        // The helper must lie directly in the helpers' folder. The path is resolved first, so a
        // name that leaves it through ".." is refused even if the file exists.
        if (fs::is_regular_file(helper) && helper.parent_path() == helpers) return;
        Add(relative, number,
            "includes \"" + name +
                "\", but a toy's or mini game's art includes only the asset maker's helpers (" + artHelpers +
                ")");
    }

    void CheckInclude(const std::string& relative, int number, const Layer& owner, const fs::path& folder,
                      const std::string& name) {
        fs::path resolved;
        // The including file's own folder comes first, then src, then server; the first file that
        // exists is taken.
        for (const fs::path& candidate : {folder / name, root_ / "src" / name, root_ / "server" / name})
            if (fs::is_regular_file(candidate)) {
                // Resolves ".." parts, so that the path can be matched with the map's folders.
                resolved = fs::weakly_canonical(candidate);
                break;
            }
        if (resolved.empty()) {
            Add(relative, number, "includes \"" + name + "\", which is not in the tree");
            return;
        }
        const std::string target = Relative(resolved);
        const Layer* included = Owner(target);
        if (!included) {
            Add(relative, number, "includes " + target + ", which is in no layer of the map");
            return;
        }
        // Both pointers lead into the same map, so equal addresses mean the same layer, whose
        // files may include each other freely.
        if (included == &owner) return;
        // Comes before the dependency check, so a higher tier is refused even when the map lists
        // it as a dependency. An equal tier goes on to that check.
        if (included->tier > owner.tier) {
            Add(relative, number,
                "includes " + target + " of " + included->target + " (tier " + TierName(included->tier) +
                    "), above its own " + owner.target + " (tier " + TierName(owner.tier) + ")");
            return;
        }
        if (!Reachable(owner).contains(included->target))
            Add(relative, number,
                "includes " + target + " of " + included->target + ", which " + owner.target +
                    " does not depend on");
    }

    fs::path root_;
    const LayerMap& map_;
    std::map<std::string, size_t> byTarget_;
    std::map<std::string, std::set<std::string>> reachable_;
    std::vector<Violation> violations_;
};

}  // namespace

// Reads one layer per line, such as "engine 1 src/engine,src/base base": target, tier, folders
// and, if there are any, dependencies. A line starting with "tiers" names the tiers from 0
// upwards. On failure the result is empty and error says why.
std::optional<LayerMap> ParseLayerMap(const std::string& text, std::string& error) {
    LayerMap map;
    std::stringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counts blank lines too, so the number in an error matches the text.
        ++number;
        if (line.empty()) continue;
        std::stringstream words(line);
        std::string first;
        words >> first;
        if (first == "tiers") {
            for (std::string name; words >> name;) map.tierNames.push_back(name);
            continue;
        }
        Layer layer;
        layer.target = first;
        std::string folders, depends;
        if (!(words >> layer.tier >> folders)) {
            error =
                "line " + std::to_string(number) + " of the layer map is not \"<target> <tier> <folders>\"";
            return std::nullopt;
        }
        // May find nothing: depends then stays empty and the layer gets no dependencies.
        words >> depends;
        layer.folders = SplitList(folders);
        layer.depends = SplitList(depends);
        map.layers.push_back(std::move(layer));
    }
    if (map.layers.empty()) {
        error = "the layer map names no target";
        return std::nullopt;
    }
    return map;
}

std::vector<Violation> CheckTree(const fs::path& root, const LayerMap& map) {
    // The root is made canonical because resolved includes are too; otherwise the relative paths
    // might not match the map.
    return Checker(fs::weakly_canonical(root), map).Run();
}

// Gives "src/a.h:12: message", or "src/a.h: message" when the line is 0.
std::string Describe(const Violation& violation) {
    std::string where = violation.file;
    if (violation.line > 0) where += ":" + std::to_string(violation.line);
    return where + ": " + violation.message;
}

}  // namespace layout
