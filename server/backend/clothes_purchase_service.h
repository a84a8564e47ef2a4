#pragma once
// Clothes bought with coins. Each item is priced from the backend's own clothes catalogue (the
// settings file's "amoebaClothes", else the game's built-in items), never from a price the client
// sends; an unknown item or variant refuses the whole purchase. The charge and one ledger row per
// bought item (sku "clothes:" + the full id) go in one transaction.
//
//   event "BuyAmoebaClothes" {"clothesItems": {"items": [{"clothesId", "variantId", ...}]}}:
//       {"NewNumberOfCoins": n}, or the error {"errorcode": "INSUFFICIENT_FUNDS" | "UNKNOWN_CLOTHES"
//       | "INVALID", "errormessage"} (with "NewNumberOfCoins" when the balance was read)

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/purchase_service.h"

namespace backend {

struct BackendReply;

class ClothesPurchaseService {
public:
    // The price of a variant of the catalogue: the variant's "cost" when above 0, else the item's
    // "cost" plus the variant's "deltaCost", at least 0; none for an unknown item or variant.
    static std::optional<int64_t> Price(const nlohmann::json& catalogue, const std::string& clothesId,
                                        const std::string& variantId);
    // The game's own clothes items with their variants and prices (the local catalogue).
    static nlohmann::json DefaultCatalogue();
    // The catalogue's placement formulas (the texts of every "pos", "size" and "rotation" list) as
    // the game reads them: at most maxFormulaLength characters, no number longer than
    // maxFormulaNumberLength. False, with the error, for a catalogue that holds a longer one.
    static constexpr size_t maxFormulaLength = 16384;
    static constexpr size_t maxFormulaNumberLength = 64;
    static bool CheckFormulas(const nlohmann::json& catalogue, std::string& error);
    static BackendReply Buy(const PurchaseService::Transaction& transaction, const nlohmann::json& catalogue,
                            const std::string& player, const nlohmann::json& request, int64_t now);
    static constexpr int maximumItems = 64;
};

}  // namespace backend
