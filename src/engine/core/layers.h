#pragma once
// The 32 named layers of scene objects (name to index and back). The physics module keeps the
// collision matrix between them.

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int Count = 32;
    static int NameToLayer(std::string_view name);     // -1 when no layer has the name
    static const std::string& LayerToName(int layer);  // "" for unnamed or out of range
    static void SetLayerName(int layer, std::string name);
    static unsigned GetMask(std::initializer_list<std::string_view> names);
    static void ResetToDefaults();
};

}  // namespace engine
