#pragma once
// Named sorting layers in drawing order. "Default" always exists; layers added later draw above
// the earlier ones unless inserted at a position.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
public:
    // Adds a layer at the top (or returns the existing one's id). Ids are stable.
    static int Add(std::string_view name);
    static int Insert(std::string_view name, int position);
    // The id of a named layer; the id of "Default" (0) when unknown.
    static int NameToID(std::string_view name);
    static const std::string& IDToName(int id);  // "" when unknown
    // Position in drawing order (lower draws first); 0's position for unknown ids.
    static int GetLayerValueFromID(int id);
    static std::vector<std::string> Names();
    static void ResetToDefaults();
};

}  // namespace engine
