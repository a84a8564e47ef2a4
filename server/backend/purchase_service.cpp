/*
 * Sells the store's items for coins and answers what the game asks around that: the list of goods,
 * the account's balance and the merchandise settings. A tab-separated table gives the items,
 * LoadFrom lays the settings file's changes over a catalogue, and the request handlers then read
 * that catalogue without changing it. A purchase is checked first without the store, then counted,
 * charged and recorded inside one transaction, keyed by the GUID the game sent, so a repeated
 * request finds the earlier receipt. The merchandise part keeps no state: it completes a copy of
 * the general settings and adds the colour table when the client's version is behind.
 */
#include "backend/purchase_service.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>
#include <utility>

#include "backend/backend_service.h"
#include "backend/backend_service_parts.h"
#include "backend/backend_store.h"
#include "backend/event_reply.h"

namespace backend {

namespace {

using Json = nlohmann::json;

BackendReply Reply(Json body) {
    BackendReply reply;
    reply.body = std::move(body);
    return reply;
}

// A refused purchase: the cause under "buy-error", as the game reads it.
BackendReply BuyError(const std::string& cause) {
    return EventError("buy-error", cause);
}

// A missing key, a value that is not a string and a parent that is not an object all give the
// empty text, so callers need a single check for empty.
std::string Text(const Json& object, const char* key) {
    if (!object.is_object()) return {};
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string Lower(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The tab-separated fields of a row of the item table.
std::vector<std::string> Fields(std::string line) {
    // getline leaves the carriage return of a CRLF line in place; kept, it would become part of
    // the last field, and the last header name would no longer match in ItemsOfTable.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    // The rest after the last tab is a field even when empty, so n tabs give n + 1 fields: "a",
    // tab, tab, "b" gives "a", "" and "b". ItemsOfTable relies on this when it compares a row's
    // field count with the header's.
    fields.push_back(line.substr(start));
    return fields;
}

}  // namespace

std::vector<StoreCatalogueItem> StoreCatalogue::DefaultItems() {
    return ItemsOfTable(gameItemTable);
}

std::vector<StoreCatalogueItem> StoreCatalogue::ItemsOfTable(const std::string& tableText) {
    // The server's own part of each row: its default price in coins and its place in the store. A
    // row without them costs nothing and has no place (the starter enclosure, and what is only ever
    // given: coins, poo, eggs, visitors).
    std::vector<StoreCatalogueItem> items;
    std::istringstream table(tableText);
    std::string line;
    std::getline(table, line);
    const std::vector<std::string> header = Fields(line);
    // A column's position is looked up by its header name, so the table's columns may stand in any
    // order. A name that is not there gives header.size(), which is past the end of each accepted
    // row.
    auto column = [&](const char* name) {
        return size_t(std::find(header.begin(), header.end(), name) - header.begin());
    };
    const size_t sku = column("SKU"), title = column("Title"), description = column("Description"),
                 price = column("Price"), order = column("StoreOrder");
    while (std::getline(table, line)) {
        const std::vector<std::string> fields = Fields(line);
        // Rows whose field count differs from the header's are skipped, since their values could
        // stand under the wrong columns. Without a SKU column no row passes, and the result is
        // empty.
        if (fields.size() != header.size() || sku >= fields.size() || fields[sku].empty()) continue;
        // A column the table does not have reads empty; a number that is none, 0.
        auto field = [&](size_t at) { return at < fields.size() ? fields[at] : std::string(); };
        auto number = [&](size_t at) {
            const std::string text = field(at);
            int64_t value = 0;
            // from_chars stops at the first character that does not fit and leaves the value
            // untouched when nothing could be read or the number overflows: "12x" gives 12, while
            // "" and "x" give 0.
            std::from_chars(text.data(), text.data() + text.size(), value);
            return value;
        };
        // The table fills these five fields; limit, tags, icon, add-ons and the disabled flag keep
        // the type's defaults until LoadFrom sets them.
        StoreCatalogueItem item;
        item.sku = fields[sku];
        item.name = field(title);
        item.description = field(description);
        item.price = number(price);
        item.order = number(order);
        items.push_back(std::move(item));
    }
    return items;
}

// The pointer goes into the items vector and is valid until that vector is changed; null means the
// SKU is unknown. When a SKU occurs twice, the first one is found.
const StoreCatalogueItem* StoreCatalogue::Find(const std::string& sku) const {
    for (const StoreCatalogueItem& item : items)
        if (item.sku == sku) return &item;
    return nullptr;
}

// Lays the "storeCatalogue" section over the present catalogue and takes it out of the file's
// JSON. A file without the section changes nothing and succeeds. On false, the entries before the
// faulty one have already been applied, so the catalogue is then partly updated.
bool StoreCatalogue::LoadFrom(Json& file, std::string& error) {
    auto found = file.find("storeCatalogue");
    if (found == file.end()) return true;
    // Copied before the erase, which destroys the value the iterator refers to.
    const Json settings = *found;
    file.erase(found);
    if (!settings.is_object()) {
        error = "The settings file's \"storeCatalogue\" is not an object";
        return false;
    }
    if (auto coins = settings.find("rewardedVideoCoins"); coins != settings.end()) {
        if (!coins->is_number_integer() || coins->get<int64_t>() < 0) {
            error = "The settings file's \"storeCatalogue\" has a \"rewardedVideoCoins\" that is not a count";
            return false;
        }
        rewardedVideoCoins = coins->get<int64_t>();
    }
    auto list = settings.find("items");
    if (list == settings.end()) return true;
    if (!list->is_array()) {
        error = "The settings file's \"storeCatalogue\" has \"items\" that are not a list";
        return false;
    }
    for (const Json& entry : *list) {
        const std::string sku = Text(entry, "sku");
        if (sku.empty()) {
            error = "A \"storeCatalogue\" item has no \"sku\"";
            return false;
        }
        // Find is const, but this catalogue is not, so its item may be written through the cast
        // pointer. An entry for a known SKU changes just the fields it names; one for a new SKU
        // adds an item.
        StoreCatalogueItem* item = const_cast<StoreCatalogueItem*>(Find(sku));
        if (!item) {
            items.push_back(StoreCatalogueItem{});
            // The pointer is taken after push_back, which may have moved the vector's elements.
            item = &items.back();
            item->sku = sku;
        }
        // An absent key keeps the item's present value; a negative or non-integer one ends the
        // loading with an error that names the item and the key.
        auto count = [&](const char* key, int64_t& out) -> bool {
            auto value = entry.find(key);
            if (value == entry.end()) return true;
            if (!value->is_number_integer() || value->get<int64_t>() < 0) {
                error = "The \"storeCatalogue\" item " + sku + " has a \"" + key + "\" that is not a count";
                return false;
            }
            out = value->get<int64_t>();
            return true;
        };
        if (!count("price", item->price) || !count("max", item->max) || !count("order", item->order))
            return false;
        if (entry.contains("name")) item->name = Text(entry, "name");
        if (entry.contains("description")) item->description = Text(entry, "description");
        if (entry.contains("tagIcon")) item->tagIcon = Text(entry, "tagIcon");
        if (auto disabled = entry.find("disabled"); disabled != entry.end())
            item->disabled = disabled->is_boolean() && disabled->get<bool>();
        // A given list replaces the earlier tags entirely, so an empty list removes them. Entries
        // that are not strings are passed over.
        if (auto tags = entry.find("tags"); tags != entry.end() && tags->is_array()) {
            item->tags.clear();
            for (const Json& tag : *tags)
                if (tag.is_string()) item->tags.push_back(tag.get<std::string>());
        }
        if (auto addons = entry.find("addons"); addons != entry.end() && addons->is_array()) {
            item->addons.clear();
            for (const Json& addon : *addons) {
                StoreAddon add;
                add.sku = Text(addon, "sku");
                auto quantity = addon.find("quantity");
                auto total = addon.find("totalcost");
                if (add.sku.empty() || (quantity != addon.end() && !quantity->is_number_integer()) ||
                    (total != addon.end() && !total->is_number_integer())) {
                    error = "The \"storeCatalogue\" item " + sku + " has a malformed add-on";
                    return false;
                }
                // Quantities are brought into 0 to 100: 250 becomes 100, -3 becomes 0, and an
                // absent one counts as 1. The bound also limits how many GUIDs Buy can hand to one
                // add-on.
                add.quantity =
                    quantity != addon.end() ? std::clamp<int64_t>(quantity->get<int64_t>(), 0, 100) : 1;
                add.totalcost = total != addon.end() ? std::max<int64_t>(total->get<int64_t>(), 0) : 0;
                item->addons.push_back(add);
            }
        }
    }
    return true;
}

// ---- Requests

BackendReply PurchaseService::ListVirtualGoods(BackendStore&, const StoreCatalogue& catalogue,
                                               const Json& request) {
    // With no tags asked for, each enabled item is listed; otherwise one shared tag is enough. A
    // list without any string in it counts as no tags.
    std::set<std::string> tags;
    if (auto list = request.find("tags"); list != request.end() && list->is_array())
        for (const Json& tag : *list)
            if (tag.is_string()) tags.insert(tag.get<std::string>());
    Json goods = Json::array();
    Json data = Json::object();
    for (const StoreCatalogueItem& item : catalogue.items) {
        if (item.disabled) continue;
        const bool tagged =
            tags.empty() || std::any_of(item.tags.begin(), item.tags.end(),
                                        [&](const std::string& tag) { return tags.count(tag) > 0; });
        if (!tagged) continue;
        goods.push_back({{"shortCode", item.sku},
                         {"name", item.name},
                         {"description", item.description},
                         {"currency1Cost", item.price},
                         {"maxQuantity", item.max},
                         {"tags", item.tags}});
        // Store order and icon travel in a second object keyed by SKU, beside the goods list. An
        // item without an icon gets no "tag" key at all.
        Json entry = {{"order", item.order}};
        if (!item.tagIcon.empty()) entry["tag"] = item.tagIcon;
        data[item.sku] = std::move(entry);
    }
    return Reply(
        {{"virtualGoods", std::move(goods)},
         {"scriptData",
          {{"virtualGoodsData", std::move(data)}, {"rewardedvideocoins", catalogue.rewardedVideoCoins}}}});
}

BackendReply PurchaseService::AccountDetails(BackendStore& store, const StoreCatalogue& catalogue,
                                             const std::string& player) {
    auto row = store.FindPlayer(player);
    if (!row) return EventError("server", "UNAVAILABLE");
    return Reply({{"userId", row->id},
                  {"displayName", row->displayName},
                  {"currencies", {{"currency1", row->coins}}},
                  {"scriptData", {{"rewardedvideocoins", catalogue.rewardedVideoCoins}}}});
}

BackendReply PurchaseService::Buy(const Transaction& transaction, const StoreCatalogue& catalogue,
                                  const std::string& player, const Json& request, int64_t now) {
    const std::string sku = Text(request, "sku");
    // Lowercased so that the same GUID in other letter case finds the same recorded purchase
    // instead of being charged again.
    const std::string guid = Lower(Text(request, "guid"));
    if (!service_parts::IsGuidText(guid)) return EventError("guid", "INVALID");
    auto quantity = request.find("quantity");
    if (quantity != request.end() && (!quantity->is_number_integer() || quantity->get<int64_t>() != 1))
        return EventError("quantity", "INVALID");
    // The extra GUIDs name the add-ons' instances: GUIDs, none twice, none the bought one's.
    std::vector<std::string> extras;
    const std::string extraText = Text(request, "extraGUIDs");
    // The length is limited to 2368 characters before any splitting, which also bounds the
    // duplicate search below, as it compares each name with all earlier ones.
    if (extraText.size() > 37 * 64) return EventError("extraGUIDs", "INVALID");
    // Start may equal the size, so a comma at the end still yields an empty last name for the GUID
    // check. The first condition lets a request without extras skip the loop.
    for (size_t start = 0; !extraText.empty() && start <= extraText.size();) {
        const size_t comma = extraText.find(',', start);
        std::string extra =
            Lower(extraText.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!service_parts::IsGuidText(extra) || extra == guid ||
            std::find(extras.begin(), extras.end(), extra) != extras.end())
            return EventError("extraGUIDs", "INVALID");
        extras.push_back(std::move(extra));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }

    // A null item is not refused yet: a repeated purchase must still get its receipt after its
    // item has left the catalogue.
    const StoreCatalogueItem* item = catalogue.Find(sku);
    BackendReply reply;
    bool charging = false;
    // False undoes what the work did: every answer but a new purchase's changes nothing.
    auto work = [&](BackendStore& store) {
        // Cleared at the start of each run, so that a repeated run ending in a refusal is not
        // taken for a charge that failed to commit.
        charging = false;
        auto answer = [&](BackendReply with) {
            reply = std::move(with);
            return false;
        };
        // The purchases so far are counted and then added to: the player's row is held until the
        // commit, so that purchases sent together are counted in turn.
        if (!store.LockPlayers({player})) return answer(EventError("server", "UNAVAILABLE"));
        // The same purchase again: its recorded receipt, and nothing charged.
        auto recorded = store.FindPurchase(guid);
        if (!recorded) return answer(EventError("server", "UNAVAILABLE"));
        if (!recorded->empty()) {
            const PurchaseRow& row = recorded->front();
            // A GUID already used by another player or for another item is refused, without
            // showing the recorded receipt.
            if (row.player != player || row.sku != sku) return answer(EventError("guid", "INVALID"));
            // The receipt is the recorded one, but the balance is read now, so it reflects
            // whatever was earned or spent since.
            auto balance = store.FindPlayer(player);
            return answer(Script({{"buy-success", Json::parse(row.receipt, nullptr, false)},
                                  {"NewNumberOfCoins", balance ? balance->coins : 0}}));
        }
        if (!item) return answer(BuyError("UNKNOWN"));
        if (item->disabled) return answer(BuyError("DISABLED"));
        // A max of 0 means no limit. With a max of 3, a player who owns 2 may buy (2 + 1 is not
        // above 3), and one who owns 3 may not.
        if (item->max > 0) {
            auto owned = store.PurchaseCount(player, sku);
            if (!owned) return answer(EventError("server", "UNAVAILABLE"));
            if (*owned + 1 > item->max) return answer(BuyError("EXCEEDS_MAX_QUANTITY"));
        }
        Json addons = Json::array();
        int64_t total = item->price;
        size_t nextExtra = 0;
        for (const StoreAddon& addon : item->addons) {
            Json guids = Json::array();
            // The extras are dealt out in order across the add-ons, and running short is no error:
            // quantities 2 and 3 with four extras give two GUIDs to each, while the second still
            // reports quantity 3.
            for (int64_t i = 0; i < addon.quantity && nextExtra < extras.size(); ++i)
                guids.push_back(extras[nextExtra++]);
            addons.push_back({{"sku", addon.sku},
                              {"guids", guids},
                              {"quantity", addon.quantity},
                              {"totalcost", addon.totalcost}});
            // An add-on's totalcost covers its whole quantity and is not multiplied. A price of
            // 100 with add-ons of 20 and 30 charges 150; the receipt's "cost" stays 100, while the
            // stored row's cost is 150.
            total += addon.totalcost;
        }
        int64_t balance = 0;
        auto charged = store.ChargeCoins(player, total, &balance);
        // Two levels of answer: no value means the store failed, a value of false means the player
        // has too few coins.
        if (!charged) return answer(EventError("server", "UNAVAILABLE"));
        if (!*charged) return answer(BuyError("INSUFFICIENT_FUNDS"));
        Json receipt = {{"sku", sku}, {"guid", guid}, {"cost", item->price}, {"addons", addons}};
        PurchaseRow row;
        row.player = player;
        row.instanceGuid = guid;
        row.sku = sku;
        row.cost = total;
        row.extraGuids = extraText;
        row.addons = addons.dump();
        row.time = now;
        row.receipt = receipt.dump();
        // Returning false here also takes back the charge made just above, so no coins are lost
        // without a recorded purchase.
        if (!store.AddPurchase(row)) return answer(EventError("server", "UPDATE_FAILED"));
        reply = Script({{"buy-success", receipt}, {"NewNumberOfCoins", balance}});
        charging = true;
        return true;
    };
    // Stands as the answer when the transaction fails before the work has run at all.
    reply = EventError("server", "UNAVAILABLE");
    // A purchase is answered as bought only when its charge has committed.
    if (!transaction(work) && charging) return EventError("server", "UPDATE_FAILED");
    return reply;
}

// ---- Merchandise

Json MerchandiseSettings::DefaultSettings() {
    return {{"canBuyMerchandise", false},
            {"mustUpgrade", false},
            {"realWorldPriceString", "${0:n2}"},
            {"isoCurrencyCode", "USD"}};
}

Json MerchandiseSettings::DefaultColorCodes() {
    // The version sits among the colours and decides who receives the table: a client that reports
    // 1 is not sent this one, so changed colours need a higher number. Colours come in two forms,
    // six hexadecimal digits or three decimal parts with commas.
    return {{"_version", 1},
            {"Black", "000000"},
            {"White", "FFFFFF"},
            {"Red", "D22B2B"},
            {"Navy", "1F2A44"},
            {"Royal Blue", "2F58C8"},
            {"Light Blue", "173,216,230"},
            {"Heather Grey", "178,178,178"},
            {"Forest Green", "2E6B3A"}};
}

Json MerchandiseSettings::GeneralSettingsReply(const Json& generalSettings, const Json& request) {
    // Works on a copy, so the stored settings stay as they are; settings that are not an object
    // count as empty.
    Json reply = generalSettings.is_object() ? generalSettings : Json::object();
    if (!reply.contains("merchandiseSettings")) reply["merchandiseSettings"] = DefaultSettings();
    Json colors =
        reply.contains("merchandiseColorCodes") ? reply["merchandiseColorCodes"] : DefaultColorCodes();
    // Taken out after being copied, so that the table goes back in solely through the version
    // comparison at the end.
    reply.erase("merchandiseColorCodes");
    int64_t tableVersion = 0;
    if (auto version = colors.find("_version"); version != colors.end()) {
        if (version->is_number_integer())
            tableVersion = version->get<int64_t>();
        else if (version->is_string())
            try {
                // The version may also be given as text. stoll throws on text that does not start
                // with a number or is out of range, and the table then counts as version 0.
                tableVersion = std::stoll(version->get<std::string>());
            } catch (...) {
                tableVersion = 0;
            }
    }
    int64_t clientVersion = 0;
    if (auto version = request.find("merchandiseColorsVersion");
        version != request.end() && version->is_number_integer())
        clientVersion = version->get<int64_t>();
    // Only a client whose table is older gets the table.
    if (clientVersion < tableVersion) reply["merchandiseColorCodes"] = std::move(colors);
    return reply;
}

}  // namespace backend
