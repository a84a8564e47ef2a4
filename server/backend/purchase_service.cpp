#include "backend/purchase_service.h"

#include <algorithm>
#include <set>

#include "backend/backend_service.h"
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

std::string Text(const Json& object, const char* key) {
    if (!object.is_object()) return {};
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool IsGuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

StoreCatalogueItem Item(const char* sku, const char* name, const char* description, int64_t price,
                        int64_t order) {
    StoreCatalogueItem item;
    item.sku = sku;
    item.name = name;
    item.description = description;
    item.price = price;
    item.order = order;
    return item;
}

}  // namespace

std::vector<StoreCatalogueItem> StoreCatalogue::DefaultItems() {
    // The game's item table (assets/store_items.txt), each with its default price and order.
    return {
        Item("enclosure_basic", "Basic Enclosure", "A home for up to three amoebas.", 0, 0),
        Item("enclosure_meadow", "Meadow Enclosure", "A green home for up to three amoebas.", 500, 0),
        Item("custom_expandenclosure", "Expand Enclosure",
             "Grow your enclosure from {0} x {1} {4} to {2} x {3} {4}: {5}.", 1000, 90),
        Item("item_amoebabed", "Amoeba Bed", "Where an amoeba starts its day.", 100, 10),
        Item("item_ball", "Ball", "A bouncy ball to chase.", 50, 20),
        Item("item_plainball", "Plain Ball", "A plain ball that rolls a long way.", 30, 21),
        Item("item_redball", "Red Ball", "A bright red ball.", 60, 22),
        Item("item_zorkball", "Zork Ball", "A ball that zorks love to push.", 80, 23),
        Item("item_coin", "Coin", "Tap to collect.", 0, 0),
        Item("item_poo", "Poo", "Someone should clean this up.", 0, 0),
        Item("item_gift", "Gift", "A present from a visitor.", 0, 0),
        Item("item_foodcapsule", "Food Pellet", "A tasty pellet.", 0, 0),
        Item("item_fishfood", "Fish Food", "For the aquarium's fish.", 0, 0),
        Item("item_foodapple", "Apple", "A crunchy apple in slices.", 10, 30),
        Item("item_foodcookie", "Cookie", "A sweet cookie.", 15, 31),
        Item("item_foodhotdog", "Hot Dog", "A hot dog for a big appetite.", 20, 32),
        Item("item_foodnugget", "Nugget", "A small golden nugget.", 10, 33),
        Item("item_foodpizza", "Pizza", "A whole pizza to share.", 25, 34),
        Item("item_soap", "Soap", "Keeps your amoebas clean.", 75, 40),
        Item("item_spraybottle", "Spray Bottle", "A quick rinse for a dirty amoeba.", 150, 41),
        Item("item_toilet", "Toilet", "Amoebas learn to use it in time.", 300, 42),
        Item("item_poorobot", "Poo Robot", "It cleans up after your amoebas.", 400, 43),
        Item("item_eggnest", "Egg Nest", "A warm nest where eggs hatch.", 250, 50),
        Item("item_amoebanest", "Amoeba Nest", "A nest an amoeba built itself.", 0, 0),
        Item("item_nestmaterial", "Nest Material", "Twigs, leaves and pebbles for a nest.", 0, 0),
        Item("item_birdnest", "Bird Nest", "Birds come to rest here.", 200, 51),
        Item("item_egg", "Egg", "An amoeba egg.", 0, 0),
        Item("item_eggcracked", "Egg Shell", "Half of a hatched egg.", 0, 0),
        Item("item_mpomopoplinsect", "Mpomopopl", "A crawling insect.", 0, 0),
        Item("item_impapopoplinsect", "Impapopopl", "A crawling insect.", 0, 0),
        Item("item_snail", "Snail", "A slow visitor.", 120, 112),
        Item("item_habibasnail", "Habiba Snail", "A slow visitor with a bright shell.", 0, 0),
        Item("item_zork", "Zork", "A small creature that plays with the amoebas.", 200, 123),
        Item("item_hummingbirdfeeder", "Hummingbird Feeder", "Hummingbirds come to drink here.", 250, 61),
        Item("item_tictactoe", "Tic-Tac-Toe", "Play tic-tac-toe against your amoebas.", 200, 70),
        Item("item_cardmatch", "Card Match", "Match the cards before your amoeba does.", 200, 71),
        Item("item_2048", "2048", "Slide the tiles with your amoebas.", 200, 72),
        Item("item_tv", "Television", "Amoebas watch their shows on it.", 500, 103),
        Item("item_phone", "Phone", "Amoebas call each other on it.", 200, 102),
        Item("item_piano", "Piano", "Amoebas learn to play songs on it.", 400, 75),
        Item("item_pong", "Pong", "A game of pong for amoebas.", 300, 76),
        Item("item_pachinko", "Pachinko", "Drop balls and win prizes.", 350, 110),
        Item("item_book", "Book", "Amoebas read to learn.", 80, 101),
        Item("item_drawingbook", "Drawing Book", "Amoebas draw their pictures in it.", 120, 90),
        Item("item_crayon", "Crayon", "For drawing pictures.", 40, 91),
        Item("item_boombox", "Boombox", "Music to dance to.", 250, 122),
        Item("item_pokerbag", "Punching Bag", "Amoebas let off steam on it.", 150, 113),
        Item("item_rotatinggate", "Rotating Gate", "A gate that turns when pushed.", 100, 115),
        Item("item_rotatingcube", "Rotating Cube", "A cube that spins when pushed.", 100, 114),
        Item("item_microscope", "Microscope", "A microbe colony to look after.", 600, 93),
        Item("item_whackamole", "Whack-A-Mole", "Whack the moles before they hide again.", 300, 86),
        Item("item_fishaquarium", "Fish Aquarium", "Pet fish for your amoebas to feed.", 500, 92),
        Item("item_officedesk", "Office Desk", "Amoebas work and file their papers here.", 400, 100),
        Item("item_spinningride", "Spinning Ride", "A ride for two amoebas.", 300, 111),
        Item("item_bobblehead", "Bobble Head", "A wobbly figure to jab at.", 150, 120),
        Item("item_bubbleblower", "Bubble Blower", "Bubbles to chase and pop.", 200, 121),
    };
}

const StoreCatalogueItem* StoreCatalogue::Find(const std::string& sku) const {
    for (const StoreCatalogueItem& item : items)
        if (item.sku == sku) return &item;
    return nullptr;
}

bool StoreCatalogue::LoadFrom(Json& file, std::string& error) {
    auto found = file.find("storeCatalogue");
    if (found == file.end()) return true;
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
        StoreCatalogueItem* item = const_cast<StoreCatalogueItem*>(Find(sku));
        if (!item) {
            items.push_back(StoreCatalogueItem{});
            item = &items.back();
            item->sku = sku;
        }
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
    const std::string guid = Lower(Text(request, "guid"));
    if (!IsGuid(guid)) return EventError("guid", "INVALID");
    auto quantity = request.find("quantity");
    if (quantity != request.end() && (!quantity->is_number_integer() || quantity->get<int64_t>() != 1))
        return EventError("quantity", "INVALID");
    // The extra GUIDs name the add-ons' instances: GUIDs, none twice, none the bought one's.
    std::vector<std::string> extras;
    const std::string extraText = Text(request, "extraGUIDs");
    if (extraText.size() > 37 * 64) return EventError("extraGUIDs", "INVALID");
    for (size_t start = 0; !extraText.empty() && start <= extraText.size();) {
        const size_t comma = extraText.find(',', start);
        std::string extra =
            Lower(extraText.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!IsGuid(extra) || extra == guid || std::find(extras.begin(), extras.end(), extra) != extras.end())
            return EventError("extraGUIDs", "INVALID");
        extras.push_back(std::move(extra));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }

    const StoreCatalogueItem* item = catalogue.Find(sku);
    BackendReply reply;
    bool charging = false;
    // False undoes what the work did: every answer but a new purchase's changes nothing.
    auto work = [&](BackendStore& store) {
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
            if (row.player != player || row.sku != sku) return answer(EventError("guid", "INVALID"));
            auto balance = store.FindPlayer(player);
            return answer(Script({{"buy-success", Json::parse(row.receipt, nullptr, false)},
                                  {"NewNumberOfCoins", balance ? balance->coins : 0}}));
        }
        if (!item) return answer(BuyError("UNKNOWN"));
        if (item->disabled) return answer(BuyError("DISABLED"));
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
            for (int64_t i = 0; i < addon.quantity && nextExtra < extras.size(); ++i)
                guids.push_back(extras[nextExtra++]);
            addons.push_back({{"sku", addon.sku},
                              {"guids", guids},
                              {"quantity", addon.quantity},
                              {"totalcost", addon.totalcost}});
            total += addon.totalcost;
        }
        int64_t balance = 0;
        auto charged = store.ChargeCoins(player, total, &balance);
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
        if (!store.AddPurchase(row)) return answer(EventError("server", "UPDATE_FAILED"));
        reply = Script({{"buy-success", receipt}, {"NewNumberOfCoins", balance}});
        charging = true;
        return true;
    };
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
    Json reply = generalSettings.is_object() ? generalSettings : Json::object();
    if (!reply.contains("merchandiseSettings")) reply["merchandiseSettings"] = DefaultSettings();
    Json colors =
        reply.contains("merchandiseColorCodes") ? reply["merchandiseColorCodes"] : DefaultColorCodes();
    reply.erase("merchandiseColorCodes");
    int64_t tableVersion = 0;
    if (auto version = colors.find("_version"); version != colors.end()) {
        if (version->is_number_integer())
            tableVersion = version->get<int64_t>();
        else if (version->is_string())
            try {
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
