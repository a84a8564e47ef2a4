#pragma once
// How the pond reaches the parts above the world tier: the store catalogue and coin purchases,
// the coin balance and analytics. The owners fill the links at program start; tests install
// their own. An empty link reads as "that part is absent": no catalogue item, no coins, no
// purchase.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/guid.h"

// A store catalogue item as the pond shows it.
struct PondCatalogueItem {
    std::string sku;
    std::string title;
    int64_t coinsCost = 0;
};

struct PondLinks {
    // The answers of one purchase: succeeded (with the new owned instance's GUID), failed (with
    // the reason to show) or cancelled by the player.
    struct BuyAnswers {
        std::function<void(const PondCatalogueItem&, const engine::Guid&)> succeeded;
        std::function<void(const PondCatalogueItem&, const std::string&)> failed;
        std::function<void(const PondCatalogueItem&)> cancelled;
    };

    // The player owns an enclosure of the first model.
    static inline std::function<bool()> hasFreeEnclosure;
    // The catalogue item of a SKU, or none.
    static inline std::function<std::optional<PondCatalogueItem>(const std::string&)> getInventoryItemBySKU;
    // The catalogue has been filled from the backend.
    static inline std::function<bool()> isCataloguePopulated;
    static inline std::function<int64_t()> numberOfCoins;
    // Buys the item with coins; answers later, once.
    static inline std::function<void(const PondCatalogueItem&, BuyAnswers)> startBuyItemWorkflow;
    // One analytics event with text and flag parameters.
    static inline std::function<void(std::string_view, const std::map<std::string, std::string>&)>
        customEvent;

    static void Clear() {
        hasFreeEnclosure = {};
        getInventoryItemBySKU = {};
        isCataloguePopulated = {};
        numberOfCoins = {};
        startBuyItemWorkflow = {};
        customEvent = {};
    }
};
