/*
 * Holds one shared list of layers whose index is the drawing position, while ids stay fixed as
 * insertions shift positions.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>

namespace engine {
namespace {

struct Layer {
    std::string name;
    int id;
};

// Id 0 is taken by "Default", so new ids start at 1.
struct Table {
    std::vector<Layer> order{{"Default", 0}};  // drawing order
    int nextId = 1;
};

Table& Layers() {
    static Table table;
    return table;
}

int PositionOf(int id) {
    auto& order = Layers().order;
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i].id == id) return int(i);
    return -1;
}

}  // namespace

int SortingLayers::Add(std::string_view name) {
    return Insert(name, int(Layers().order.size()));
}

// A known name keeps its place, and `position` is ignored. With Default and A (id 1), inserting B
// at 1 gives B id 2 and moves A to position 2.
int SortingLayers::Insert(std::string_view name, int position) {
    auto& t = Layers();
    for (auto& l : t.order)
        if (l.name == name) return l.id;
    position = std::clamp(position, 0, int(t.order.size()));
    int id = t.nextId++;
    t.order.insert(t.order.begin() + position, Layer{std::string(name), id});
    return id;
}

int SortingLayers::NameToID(std::string_view name) {
    for (auto& l : Layers().order)
        if (l.name == name) return l.id;
    return 0;
}

const std::string& SortingLayers::IDToName(int id) {
    static const std::string none;
    int p = PositionOf(id);
    return p < 0 ? none : Layers().order[size_t(p)].name;
}

int SortingLayers::GetLayerValueFromID(int id) {
    int p = PositionOf(id);
    // "Default" may have been pushed up by insertions, so its position is looked up rather than
    // taken as 0.
    return p < 0 ? PositionOf(0) : p;
}

std::vector<std::string> SortingLayers::Names() {
    std::vector<std::string> out;
    for (auto& l : Layers().order) out.push_back(l.name);
    return out;
}

void SortingLayers::ResetToDefaults() {
    // Ids restart at 1, so ids kept from before may then name other layers.
    Layers() = Table{};
}

}  // namespace engine
