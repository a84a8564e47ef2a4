#pragma once
// Codes the player redeems by scanning a QR picture or typing it: each code of the settings file
// gives its awards of coins, points and store items, a number of times per player and in total,
// until it expires, to games whose scanner is recent enough.
//
// The settings file's server-side key (read here and not answered to the game):
//   "redeemCodes": {"<code>": {"awards": [{"coins": n, "points": n,
//                                          "items": [{"sku", "count"}]}],
//                              "usesPerPlayer": n (1; 0: no limit), "totalUses": n (0: no limit),
//                              "expires": seconds since the epoch (0: never),
//                              "scannerVersion": n (the least the game must send),
//                              "extraText", "altText", "noAwardsText", "sidebarURL"}}
// Every item's SKU must be in the store's catalogue, and its count 1 to 100.
//
// Event "RedeemCode" {"scannerVersion", "code", ...}: the code is the "c" parameter of a scan-code
// address ("https://.../s/?c=CODE"), or else the whole text. On success the coins and points are
// credited in one transaction: {"success": true, "awards", "NewNumberOfCoins", and the code's
// texts}. A refusal answers {"errorcode", "errormessage"}: "unknowncode", "expired", "used",
// "usedup" or "requiresupgrade".

#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace backend {

class BackendStore;
struct BackendReply;
struct StoreCatalogue;

struct RedeemCode {
    nlohmann::json awards = nlohmann::json::array();
    int64_t usesPerPlayer = 1;
    int64_t totalUses = 0;
    int64_t expires = 0;
    int64_t scannerVersion = 0;
    std::string extraText;
    std::string altText;
    std::string noAwardsText;
    std::string sidebarURL;
    // The sums of the awards, added in 64 bits.
    int64_t coins = 0;
    int64_t points = 0;
};

struct RedeemCodes {
    static constexpr int64_t maxItemCount = 100;
    std::map<std::string, RedeemCode> codes;

    // Takes "redeemCodes" out of the settings file's object; false with `error` when it is
    // malformed or names an item the catalogue does not sell.
    bool LoadFrom(nlohmann::json& file, const StoreCatalogue& catalogue, std::string& error);
};

class RedeemService {
public:
    // The code of a scanned or typed text: the "c" parameter of an address, else the whole text.
    static std::string CodeOf(const std::string& text);
    static BackendReply Redeem(BackendStore& store, const RedeemCodes& codes, const std::string& player,
                               const nlohmann::json& request, int64_t now);
};

}  // namespace backend
