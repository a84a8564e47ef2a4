/*
 * Keeps one table of layer names for the whole program, filled with the defaults on first use,
 * which lookups, renames and resets share.
 */
#include "engine/core/layers.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, Layers::Count> Defaults() {
    std::array<std::string, Layers::Count> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = Defaults();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this check "" would match slot 3.
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (Names()[size_t(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= Count) return none;
    return Names()[size_t(layer)];
}

void Layers::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= Count) return;
    Names()[size_t(layer)] = std::move(name);
}

unsigned Layers::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (auto n : names) {
        int layer = NameToLayer(n);
        // Unknown names add nothing to the mask. "Default" and "UI" give 1 | 32 = 33. The unsigned
        // 1u keeps the shift valid for layer 31.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

void Layers::ResetToDefaults() {
    Names() = Defaults();
}

}  // namespace engine
