#pragma once
// The backend's store: the catalogue of virtual goods it sells for coins, the purchases of each
// player in a ledger, and the merchandise settings of the general-settings reply.
//
// The catalogue comes from the settings file's "storeCatalogue" object; without one, the game's
// own table of items with their default prices:
//   {"rewardedVideoCoins": n,
//    "items": [{"sku", "name", "description", "price", "max", "tags": [..], "order", "tagIcon",
//               "disabled", "addons": [{"sku", "quantity", "totalcost"}]}]}
// An item named there replaces the fields it gives of the default of that SKU; a new SKU is added.
//
// Requests served (the player is always the session's):
//   /v1/virtualgoods {"tags": [..]}: {"virtualGoods": [{"shortCode", "name", "description",
//       "currency1Cost", "maxQuantity", "tags"}], "scriptData": {"virtualGoodsData": {sku:
//       {"order", "tag"}}, "rewardedvideocoins"}}
//   /v1/account {}: {"userId", "displayName", "currencies": {"currency1": coins},
//       "scriptData": {"rewardedvideocoins"}}
//   event "BuyStoreItemWithScore" {"sku", "quantity", "guid", "extraGUIDs", ...}: charges the
//       price and the add-ons' costs in one transaction and records the purchase under its GUID;
//       the same GUID again answers the recorded receipt without a second charge.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace backend {

class BackendStore;
struct BackendReply;

struct StoreAddon {
    std::string sku;
    int64_t quantity = 1;
    int64_t totalcost = 0;
};

struct StoreCatalogueItem {
    std::string sku;
    std::string name;
    std::string description;
    int64_t price = 0;
    int64_t max = 0;  // 0: no limit
    std::vector<std::string> tags{"STOREITEM"};
    int64_t order = 0;
    std::string tagIcon;
    bool disabled = false;
    std::vector<StoreAddon> addons;
};

struct StoreCatalogue {
    std::vector<StoreCatalogueItem> items = DefaultItems();
    int64_t rewardedVideoCoins = 10;

    const StoreCatalogueItem* Find(const std::string& sku) const;
    // Reads the settings file's "storeCatalogue" object (and takes it out of `file`); false with
    // `error` when it is there but malformed.
    bool LoadFrom(nlohmann::json& file, std::string& error);
    // The game's item table, each row with the server's default price and order.
    static std::vector<StoreCatalogueItem> DefaultItems();
    // The items of such a table's text, in its order.
    static std::vector<StoreCatalogueItem> ItemsOfTable(const std::string& table);
    // The text of the game's item table, built into the server: the game's columns and the
    // server's "Price" and "StoreOrder" (empty: nothing, and no place).
    static const char* const gameItemTable;
};

// The purchase ledger row of one bought instance.
struct PurchaseRow {
    std::string player;
    std::string instanceGuid;
    std::string sku;
    int64_t cost = 0;
    std::string extraGuids;  // as the client sent them
    std::string addons;      // JSON of the add-ons granted
    int64_t time = 0;
    std::string receipt;  // the "buy-success" object answered, as JSON
};

class PurchaseService {
public:
    static BackendReply ListVirtualGoods(BackendStore& store, const StoreCatalogue& catalogue,
                                         const nlohmann::json& request);
    static BackendReply AccountDetails(BackendStore& store, const StoreCatalogue& catalogue,
                                       const std::string& player);
    // Runs `work` on a store in one transaction, committed when it returns true and undone when it
    // returns false (or fails); false when nothing was committed.
    using Transaction = std::function<bool(const std::function<bool(BackendStore&)>& work)>;
    // The look-up of the GUID's receipt, the charge and the purchase's row go in one transaction.
    static BackendReply Buy(const Transaction& transaction, const StoreCatalogue& catalogue,
                            const std::string& player, const nlohmann::json& request, int64_t now);
};

// The merchandise keys of the general-settings reply: "merchandiseSettings" (the settings file's,
// or the defaults) and "merchandiseColorCodes", sent only to a client whose table is older.
struct MerchandiseSettings {
    static nlohmann::json DefaultSettings();
    static nlohmann::json DefaultColorCodes();
    static nlohmann::json GeneralSettingsReply(const nlohmann::json& generalSettings,
                                               const nlohmann::json& request);
};

}  // namespace backend
