#pragma once
// The layer rules of the source tree: every file of src/ and app/ belongs to one target of the
// layer map, and each of its #include "..." lines must name a file of the same target or of a
// target it depends on, never one of a higher tier. A toy's or mini game's art beside its code
// ("<toy>_art.cpp" under src/activities/toys or src/activities/minigames) is the asset maker's:
// it includes only the maker's helpers (tools/make_assets). The build writes the map
// (layers.map); the layout test runs these rules over the tree.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace layout {

struct Layer {
    std::string target;
    int tier = 0;
    std::vector<std::string> folders;  // relative to the tree's root, e.g. "src/base/shell"
    std::vector<std::string> depends;  // other targets of the map
};

struct LayerMap {
    std::vector<std::string> tierNames;  // lowest first
    std::vector<Layer> layers;
};

struct Violation {
    std::string file;  // relative to the tree's root
    int line = 0;      // 0 when the whole file is meant
    std::string message;
};

// Reads the map's text: a line "tiers <name>..." and then "<target> <tier> <folder,...> <dep,...>"
// per target. Empty with `error` set when a line is malformed.
std::optional<LayerMap> ParseLayerMap(const std::string& text, std::string& error);

// Checks every source file under root/src and root/app. The result is sorted by file and line.
std::vector<Violation> CheckTree(const std::filesystem::path& root, const LayerMap& map);

std::string Describe(const Violation& violation);

}  // namespace layout
