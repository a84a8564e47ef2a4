/*
 * Prices a purchase from the catalogue and then charges the player and writes the ledger rows as
 * one unit of work. Buy first resolves every item through Price, without touching the store, and
 * only then hands a callback to the caller's transaction. The callback leaves its answer in a
 * reply shared with Buy, which is sent once the transaction has ended. CheckFormulas stands apart
 * from this path: it tests the text lengths in a catalogue and changes nothing.
 */
#include "backend/clothes_purchase_service.h"

#include <algorithm>
#include <vector>

#include "backend/backend_store.h"
#include "backend/crypto.h"
#include "backend/event_reply.h"

namespace backend {

namespace {

using Json = nlohmann::json;

// The balance, when given, goes beside the error under "scriptData", so the client can correct the
// coins it shows even though the purchase was refused.
BackendReply ClothesError(const std::string& code, const std::string& message,
                          std::optional<int64_t> balance = std::nullopt) {
    BackendReply reply;
    reply.body = {{"error", {{"errorcode", code}, {"errormessage", message}}}};
    if (balance) reply.body["scriptData"] = {{"NewNumberOfCoins", *balance}};
    return reply;
}

// A new instance id for the ledger, written as a GUID.
std::string NewGuid() {
    // 16 random bytes give 32 digits, cut here into groups of 8, 4, 4, 4 and 12. RandomHex throws
    // when the generator fails, so no id is made from a short text.
    std::string hex = RandomHex(16);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20, 12);
}

Json Item(const char* id, int64_t cost, std::vector<const char*> variants) {
    // Starts as an empty array, not null, so an item without variants such as "clothes_stars"
    // still carries a "variants" list. Price reads that empty list as a single item.
    Json list = Json::array();
    for (const char* variant : variants) list.push_back({{"variantId", variant}});
    return {{"clothesId", id}, {"cost", cost}, {"variants", list}};
}

// The longest run of digits, points and exponents in the text: a number token as the game reads one.
size_t LongestNumber(const std::string& text) {
    size_t longest = 0, run = 0;
    for (char c : text) {
        const bool part = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E';
        // Any other character ends the run, a sign included: "12.5*x+300" has runs of 4 and 3 and
        // gives 4, while "1e-5" gives 2.
        run = part ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

}  // namespace

bool ClothesPurchaseService::CheckFormulas(const Json& catalogue, std::string& error) {
    // Walked with a list of its own, not by recursion: the depth is the file's.
    std::vector<const Json*> left = {&catalogue};
    while (!left.empty()) {
        const Json* value = left.back();
        // The list holds pointers into the catalogue, which stays unchanged during the walk, so
        // they remain valid while the list itself grows.
        left.pop_back();
        if (value->is_array()) {
            for (const Json& element : *value) left.push_back(&element);
            continue;
        }
        if (!value->is_object()) continue;
        for (const auto& [key, member] : value->items()) {
            if ((key == "pos" || key == "size" || key == "rotation") && member.is_array())
                for (const Json& formula : member) {
                    if (!formula.is_string()) continue;
                    const std::string& text = formula.get_ref<const std::string&>();
                    // Both limits are inclusive: a text of exactly 16384 characters, or a number
                    // of exactly 64, still passes.
                    if (text.size() > maxFormulaLength || LongestNumber(text) > maxFormulaNumberLength) {
                        error = "\"amoebaClothes\" has a \"" + key + "\" formula longer than " +
                                std::to_string(maxFormulaLength) +
                                " characters or with a number longer than " +
                                std::to_string(maxFormulaNumberLength);
                        return false;
                    }
                }
            // Members of every name are followed, not just the three formula lists, so formulas
            // are found at any depth.
            left.push_back(&member);
        }
    }
    return true;
}

Json ClothesPurchaseService::DefaultCatalogue() {
    // The game's local clothes items (tools/make_assets), each with its variants and price.
    return {{"clothes",
             {Item("clothes_spots", 40, {"pink", "sky", "sun"}),
              Item("clothes_stripes", 45, {"mint", "belly"}), Item("clothes_stars", 50, {}),
              Item("clothes_checks", 55, {"plain", "starry"}), Item("clothes_tophat", 60, {"red", "blue"}),
              Item("clothes_cap", 35, {"lime", "sky"}), Item("clothes_crown", 90, {"gold"}),
              Item("clothes_glasses", 30, {"round"}), Item("clothes_bow", 25, {"rose", "violet"})}}};
}

std::optional<int64_t> ClothesPurchaseService::Price(const Json& catalogue, const std::string& clothesId,
                                                     const std::string& variantId) {
    if (clothesId.empty() || !catalogue.is_object()) return std::nullopt;
    auto items = catalogue.find("clothes");
    if (items == catalogue.end() || !items->is_array()) return std::nullopt;
    for (const Json& item : *items) {
        // The first item with the id decides. Later entries with the same id are not looked at,
        // even when this one lacks the variant.
        if (StringOf(item, "clothesId") != clothesId) continue;
        auto variants = item.find("variants");
        const bool single = variants == item.end() || !variants->is_array() || variants->empty();
        // An item without variants is sold as its one variant, which has no id.
        if (single) {
            if (!variantId.empty()) return std::nullopt;
            // A negative cost becomes 0, so a price can never add coins to the buyer's balance.
            return std::max<int64_t>(0, IntOf(item, "cost").value_or(0));
        }
        if (variantId.empty()) return std::nullopt;
        for (const Json& variant : *variants) {
            if (StringOf(variant, "variantId") != variantId) continue;
            if (const auto cost = IntOf(variant, "cost"); cost && *cost > 0) return *cost;
            // An item cost of 40 with a "deltaCost" of 10 gives 50; with a "deltaCost" of -50 the
            // sum is -10 and the price is 0.
            return std::max<int64_t>(
                0, IntOf(item, "cost").value_or(0) + IntOf(variant, "deltaCost").value_or(0));
        }
        return std::nullopt;
    }
    return std::nullopt;
}

BackendReply ClothesPurchaseService::Buy(const PurchaseService::Transaction& transaction,
                                         const Json& catalogue, const std::string& player,
                                         const Json& request, int64_t now) {
    const Json* items = nullptr;
    if (auto wrapper = request.find("clothesItems"); wrapper != request.end() && wrapper->is_object())
        if (auto list = wrapper->find("items"); list != wrapper->end() && list->is_array()) items = &*list;
    if (!items) return ClothesError("INVALID", "The purchase names no clothes items");
    if (items->size() > size_t(maximumItems))
        return ClothesError("INVALID", "Too many clothes items at once");
    // The prices are the catalogue's; the client's "totalCost" and "combinedCost" are not read.
    struct Priced {
        std::string fullId;
        int64_t cost = 0;
    };
    std::vector<Priced> priced;
    int64_t total = 0;
    for (const Json& item : *items) {
        const std::string clothesId = StringOf(item, "clothesId");
        const std::string variantId = StringOf(item, "variantId");
        const auto price = Price(catalogue, clothesId, variantId);
        // This happens before any store work, so one unknown item refuses the purchase with
        // nothing charged or written.
        if (!price) return ClothesError("UNKNOWN_CLOTHES", "Unknown clothes " + clothesId + "-" + variantId);
        // "clothes_cap" in "lime" becomes "clothes_cap-lime". An item without variants keeps the
        // dash at its end, as in "clothes_stars-", and the ledger's sku carries it too.
        priced.push_back({clothesId + "-" + variantId, *price});
        total += *price;
    }

    // The answer that stands when the work never runs, or when the charge itself fails in the
    // store.
    BackendReply reply = EventError("server", "UNAVAILABLE");
    bool charged = false;
    auto work = [&](BackendStore& store) {
        // Cleared on entry, so that a second run of the work would not inherit the flag of the
        // first.
        charged = false;
        int64_t balance = 0;
        // The charge is taken only from coins that are there (one conditional update).
        auto charge = store.ChargeCoins(player, total, &balance);
        // No value means the store failed and keeps the "UNAVAILABLE" reply. A value of false
        // means too few coins, which has its own reply below.
        if (!charge) return false;
        if (!*charge) {
            auto account = store.FindPlayer(player);
            reply = ClothesError("INSUFFICIENT_FUNDS", "Not enough coins",
                                 account ? std::optional<int64_t>(account->coins) : std::nullopt);
            return false;
        }
        for (const Priced& item : priced) {
            PurchaseRow row;
            row.player = player;
            row.instanceGuid = NewGuid();
            row.sku = "clothes:" + item.fullId;
            row.cost = item.cost;
            row.addons = "[]";
            row.time = now;
            row.receipt = Json({{"sku", row.sku}, {"cost", item.cost}}).dump();
            if (!store.AddPurchase(row)) {
                reply = EventError("server", "UPDATE_FAILED");
                return false;
            }
        }
        reply = Script({{"NewNumberOfCoins", balance}});
        // Set only after the charge and every ledger row have succeeded, so it marks work that was
        // complete before the commit.
        charged = true;
        return true;
    };
    // Work that finished inside a transaction that failed has already put a new balance in the
    // reply, which must not be sent. When the work itself stopped, the reply already holds the
    // reason and is returned as it is.
    if (!transaction(work) && charged) return EventError("server", "UPDATE_FAILED");
    return reply;
}

}  // namespace backend
