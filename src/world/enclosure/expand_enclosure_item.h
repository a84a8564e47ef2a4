#pragma once
// The store item "custom_expandenclosure": buying it regrows the enclosure's walls at the next
// size of a fixed table of named inner sizes.

#include <optional>
#include <string>
#include <vector>

#include "world/playground/playground_item.h"

class ExpandEnclosureItem : public PlaygroundItem {
public:
    static constexpr const char* SKU = "custom_expandenclosure";
    struct EnclosureSize {
        std::string name;
        float width = 0;
        float height = 0;
    };
    static const std::vector<EnclosureSize>& sizes();
    // The first size, in table order, both wider and taller than the given one.
    static std::optional<EnclosureSize> GetNextLargerSize(float width, float height);

    bool PerformCustomPurchase() override;
};
