// The inventory manager's start-up and its catalogue: the item table, the store list from the
// backend's virtual goods, the lookups and the price texts.

#include "activities/economy/inventory_manager.h"

#include <algorithm>
#include <cctype>

#include "activities/ads/advertising_manager.h"
#include "activities/economy/shopify_manager.h"
#include "activities/online/account_manager.h"
#include "base/online_events/brick_client_manager.h"
#include "base/shell/managers/asset_folder.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/services/services.h"
#include "world/care/food_item.h"
#include "world/playground/playground_item.h"

namespace {

// Indexed by the number of a StoreItemsColumns value, so the names must stand in that
// enumeration's order. They serve the error text; the table's own header line is not compared with
// them.
constexpr const char* kColumnNames[] = {"SKU",       "MaxPerEnclosure", "BackendTag",  "StoreCategory",
                                        "Category",  "Title",           "ExtraGUIDs",  "ShowInStore",
                                        "StoreIcon", "AltTutorialIcon", "Description", "Tutorial"};

// The table's lines at CR LF, LF and CR, empty ones dropped.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // Steps over the LF of a CR LF pair, so that the pair counts as one line end.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (!line.empty()) lines.push_back(line);
            line.clear();
            continue;
        }
        line += c;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Keeps empty fields, since the column count and the positions depend on them: "a", tab, tab, "b"
// gives "a", an empty field and "b". A tab at the end adds one more empty field, and an empty line
// gives a single one.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// True for an empty text as well. The cast is needed because isspace is undefined for negative
// char values.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// A field between double quotes loses them; nothing inside is unescaped.
std::string Unquote(const std::string& field) {
    // The length check keeps a field that is one lone quote as it is; its front and back are the
    // same character.
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
        return field.substr(1, field.size() - 2);
    return field;
}

// An empty field is a normal 0 and is not logged; text that is not a number is logged and also
// gives 0. For MaxPerEnclosure that 0 means no limit.
int ParseIntegerColumn(const std::string& field, InventoryManager::StoreItemsColumns column) {
    if (field.empty()) return 0;
    if (std::optional<int> value = engine::ParseInt(field)) return *value;
    engine::Log::Error(std::string("ERROR: Cannot parse integer at column ") + kColumnNames[int(column)] +
                       " (value=" + field + ")");
    return 0;
}

// An enumeration column: a name of the enumeration, exact case, or its number.
template <class Enum>
std::optional<Enum> ParseEnum(const std::string& field, const std::vector<std::string>& names,
                              bool& undefined) {
    // Tells the two kinds of failure apart for the caller's message: a number outside the
    // enumeration sets undefined, any other text leaves it false. Among the category names both
    // "Food" and "1" give Food, while "9" is undefined because there are six names.
    undefined = false;
    for (size_t i = 0; i < names.size(); ++i)
        if (field == names[i]) return static_cast<Enum>(i);
    if (std::optional<int> number = engine::ParseInt(field)) {
        if (*number >= 0 && size_t(*number) < names.size()) return static_cast<Enum>(*number);
        undefined = true;
    }
    return std::nullopt;
}

// A name's position is cast straight to the enumeration value, so both lists must follow the order
// of the enumerations in InventoryItem. A new value needs its name at the same place.
const std::vector<std::string> kStoreCategoryNames = {"Digital", "Merchandise", "Clothes"};
const std::vector<std::string> kCategoryNames = {"Toys",   "Food",        "Enclosures",
                                                 "Custom", "Merchandise", "Clothes"};

}  // namespace

// ---- Lifecycle

void InventoryManager::Awake() {
    // False for a manager that is not the singleton; it must stop here, before it puts itself into
    // the shared links.
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 5.0f;
    // Stays false until Preload has finished; until then CanPopulateFromBackend refuses, so no
    // backend answer is applied to a half-built catalogue.
    isSingletonLoaded = false;
    singletonLoadingPercentComplete = 0.0f;
    EnclosureLinks::SetInventory(this);
    AmoebaFile::SetInventoryLink(this);
    PlaygroundItem::dragPhysicsMaterial = playgroundItemDragPhysicsMaterial;
}

void InventoryManager::OnDestroy() {
    // The singleton's own instance only: a second manager that gave way changed nothing.
    if (EnclosureLinks::Inventory() == this) PlaygroundItem::dragPhysicsMaterial.reset();
    // Comes after the comparison above, which needs the link still in place to tell whether this
    // manager is the linked one.
    EnclosureLinks::ClearInventory(this);
    SingletonBehaviour::OnDestroy();
}

void InventoryManager::Start() {
    SingletonBehaviour::Start();
    StartRoutine(Preload());
}

// Builds the catalogue, then the templates, then reads the saved inventory. The order matters: the
// templates are looked up by the catalogue's skus, and the loaded flag at the end opens the way to
// the backend's store list.
engine::Routine InventoryManager::Preload() {
    co_await engine::WaitUntil{[this] { return CanPreload; }};
    // The manager listens to its own refreshes; that is how a purchase waiting for new prices is
    // taken up again.
    AddPopulatedListener(*this);
    // A table that is already set wins over the one in the asset folder.
    if (storeItemsAsset.empty())
        if (std::optional<TextAsset> table = AssetFolder::LoadText("store_items"))
            storeItemsAsset = table->text;
    PopulateAvailable(storeItemsAsset);
    // Fills the list only when none was set. A catalogue entry with a registered template gets one
    // record without variants, and the GetItemPrefab check keeps a repeated sku from being added
    // twice.
    if (playgroundItemPrefabs.empty())
        for (const auto& item : availableItems)
            if (engine::Templates::Has(item->sku) && !GetItemPrefab(item->sku, true))
                playgroundItemPrefabs.push_back({item->sku, {}});
    LoadFullInventoryFromDisk();
    PopulateFoodItemTypes();
    singletonLoadingPercentComplete = 100.0f;
    isSingletonLoaded = true;
}

void InventoryManager::Update() {
    // Once the store list holds something this check fails, so Update asks again only after the
    // list has been emptied.
    if (!CanPopulateFromBackend()) return;
    // After a failed or empty answer the list is asked again later, each time twice as late.
    if (engine::Time::unscaledTime() < nextPopulateTime) return;
    PopulateFromBackend(false);
}

// ---- The item table

void InventoryManager::PopulateAvailable(const std::string& tableText) {
    // Reads the table into the three catalogue lists. A line with a wrong number of columns is
    // logged and skipped, while a bad value inside a line is logged and leaves the field at its
    // default.
    std::vector<std::string> lines = SplitLines(tableText);
    // Starts at 1 to pass over the header. SplitLines has dropped empty lines, so the header is
    // the first line with content.
    for (size_t l = 1; l < lines.size(); ++l) {
        const std::string& line = lines[l];
        if (IsBlank(line)) continue;
        std::vector<std::string> fields = SplitTabs(line);
        if (fields.size() != size_t(storeItemsColumnCount)) {
            engine::Log::Error("ERROR: Incorrect number of columns in store items file: " + line);
            continue;
        }
        // Done after the split, so quotes do not protect a tab inside a field; such a line has too
        // many columns and is refused above.
        for (std::string& field : fields) field = Unquote(field);
        auto item = std::make_unique<InventoryItem>();
        item->sku = fields[int(StoreItemsColumns::SKU)];
        item->maxPerEnclosure = ParseIntegerColumn(fields[int(StoreItemsColumns::MaxPerEnclosure)],
                                                   StoreItemsColumns::MaxPerEnclosure);
        bool undefined = false;
        const std::string& storeCategory = fields[int(StoreItemsColumns::StoreCategory)];
        // An unreadable store category leaves the entry Digital, so it still lands in
        // availableItems; an unreadable category below leaves it as Toys.
        if (auto value =
                ParseEnum<InventoryItem::StoreCategory>(storeCategory, kStoreCategoryNames, undefined))
            item->storeCategory = *value;
        else
            engine::Log::Error("ERROR: Could not parse enum for store category: " + storeCategory);
        const std::string& category = fields[int(StoreItemsColumns::Category)];
        if (auto value = ParseEnum<InventoryItem::Category>(category, kCategoryNames, undefined))
            item->category = *value;
        else if (undefined)
            engine::Log::Error("ERROR: Undefined enum value for category: " + category);
        else
            engine::Log::Error("ERROR: Could not parse enum for category: " + category);
        item->title = fields[int(StoreItemsColumns::Title)];
        item->purchaseExtraGUIDs =
            ParseIntegerColumn(fields[int(StoreItemsColumns::ExtraGUIDs)], StoreItemsColumns::ExtraGUIDs);
        const std::string& show = fields[int(StoreItemsColumns::ShowInStore)];
        // Only the first letter counts: "Yes" and "y" show the item, while an empty field hides
        // it.
        item->showInStore = !show.empty() && (show[0] == 'Y' || show[0] == 'y');
        item->storeIcon = fields[int(StoreItemsColumns::StoreIcon)];
        item->altTutorialIcon = fields[int(StoreItemsColumns::AltTutorialIcon)];
        item->description = fields[int(StoreItemsColumns::Description)];
        item->originalDescription = item->description;
        item->tutorialText = fields[int(StoreItemsColumns::Tutorial)];
        switch (item->storeCategory) {
            case InventoryItem::StoreCategory::Digital:
                availableItems.push_back(std::move(item));
                break;
            case InventoryItem::StoreCategory::Merchandise:
                availableMerchandiseItems.push_back(std::move(item));
                break;
            case InventoryItem::StoreCategory::Clothes:
                // A hidden clothes item is dropped here and cannot be found by its sku later.
                // Hidden digital and merchandise items stay in their lists.
                if (item->showInStore) availableClothesItems.push_back(std::move(item));
                break;
        }
    }
}

void InventoryManager::PopulateFoodItemTypes() {
    // The food kinds are the food items' own list; the templates only confirm which exist here.
    foodItemTypes = FoodItem::FoodItemTypes();
}

// ---- Lookups

InventoryItem* InventoryManager::GetInventoryItemBySKU(const std::string& sku) const {
    // Digital entries are searched first, then merchandise, then clothes; if a sku occurs twice,
    // the first match wins.
    for (const auto* list : {&availableItems, &availableMerchandiseItems, &availableClothesItems})
        for (const auto& item : *list)
            if (item->sku == sku) return item.get();
    return nullptr;
}

// The entry lives behind its own unique_ptr, so the returned reference stays valid while the list
// grows. A sku that is already present is not looked for, and lookups would go on finding the
// earlier entry.
InventoryItem& InventoryManager::AddClothesItem(const std::string& sku, const std::string& title,
                                                const std::string& description, int cost, bool showInStore) {
    auto item = std::make_unique<InventoryItem>();
    item->category = InventoryItem::Category::Clothes;
    item->storeCategory = InventoryItem::StoreCategory::Clothes;
    item->sku = sku;
    item->title = title;
    item->description = description;
    item->coinsCost = cost;
    item->showInStore = showInStore;
    availableClothesItems.push_back(std::move(item));
    return *availableClothesItems.back();
}

InventoryItem& InventoryManager::AddMerchandiseItem(const std::string& sku, const std::string& title,
                                                    const std::string& description) {
    // Keeps the text up to and including the first full stop or exclamation mark: "Soft toy.
    // Washable." becomes "Soft toy.". Without such a mark the whole text is kept.
    const size_t end = description.find_first_of(".!");
    const std::string firstSentence = end == std::string::npos ? description : description.substr(0, end + 1);
    auto item = std::make_unique<InventoryItem>();
    item->category = InventoryItem::Category::Merchandise;
    item->storeCategory = InventoryItem::StoreCategory::Merchandise;
    item->showInStore = true;
    item->sku = sku;
    item->title = title;
    item->description = firstSentence;
    item->originalDescription = firstSentence;
    availableMerchandiseItems.push_back(std::move(item));
    return *availableMerchandiseItems.back();
}

// 1500 gives "1,500 coins" and 1 gives "1 coin"; without the flag the number stands alone, as for
// the lower end of a price range.
std::string InventoryManager::CoinsString(int64_t cost, bool includeCoinsText) {
    return engine::StringFormat("{0:#,##0}{1}", cost,
                                includeCoinsText ? (cost == 1 ? " coin" : " coins") : "");
}

std::string InventoryManager::RealWorldCostString(double cost) {
    ShopifyManager* shop = ShopifyManager::Manager();
    const std::string format =
        shop ? shop->RealWorldCurrencyFormatString() : ShopifyManager::defaultRealWorldCurrencyFormatString;
    return engine::StringFormat(format, cost);
}

std::string InventoryManager::GetSKUFromName(const std::string& name) {
    return PlaygroundItemContainer::GetSKUFromName(name);
}

// Looks for the template under the name GetSKUFromName makes of the sku. With
// includeItemsWithVariants false, templates that have variants are passed over, so null can also
// mean that only such a one exists.
const InventoryManager::PlaygroundItemPrefab* InventoryManager::GetItemPrefab(
    const std::string& sku, bool includeItemsWithVariants) const {
    const std::string name = GetSKUFromName(sku);
    for (const PlaygroundItemPrefab& prefab : playgroundItemPrefabs)
        if (prefab.sku == name && (includeItemsWithVariants || prefab.itemVariants.empty())) return &prefab;
    return nullptr;
}

std::string InventoryManager::GetItemPrefabBySKU(const std::string& sku, bool includeItemsWithVariants) {
    const PlaygroundItemPrefab* prefab = GetItemPrefab(sku, includeItemsWithVariants);
    return prefab ? prefab->sku : std::string();
}

std::string InventoryManager::GetItemTitle(const std::string& sku) {
    const InventoryItem* item = GetInventoryItemBySKU(sku);
    return item ? item->title : std::string();
}

// ---- The store list

bool InventoryManager::CanPopulateFromBackend() const {
    // A filled store list counts as done, which is why a forced refresh has to empty it before
    // this check.
    if (!isSingletonLoaded || isPopulatingFromBackend || availableItems.empty() || !inStoreItems.empty())
        return false;
    AccountManager* account = AccountManager::Manager();
    if (!account || !account->isAuthenticated()) return false;
    return engine::Services::Get().device().isInternetReachable();
}

// True means that the request went out, not that it was answered; ApplyVirtualGoods takes the
// answer. When a forced call is refused the list stays empty, and Update asks again once the
// conditions allow it.
bool InventoryManager::PopulateFromBackend(bool forceRepopulate) {
    if (forceRepopulate) inStoreItems.clear();
    if (!CanPopulateFromBackend()) return false;
    BrickClientManager* client = BrickClientManager::Manager();
    if (!client) return false;
    // Set before the request is sent, so that an answer delivered at once finds it set and its
    // reset in ApplyVirtualGoods is the last word.
    isPopulatingFromBackend = true;
    inStoreItems.clear();
    const engine::Ref<InventoryManager> self(this);
    client->ListVirtualGoods({VirtualGoodsTags::StoreItem}, [self](const VirtualGoodsResponse& response) {
        if (InventoryManager* manager = self.get()) manager->ApplyVirtualGoods(response);
    });
    return true;
}

// Writes the backend's prices, names and order into the digital entries and rebuilds the store
// list. An error reply leaves the entries as they are; in both cases the retry time is set and the
// listeners are told.
void InventoryManager::ApplyVirtualGoods(const VirtualGoodsResponse& response) {
    bool success = false;
    if (response.HasErrors) {
        engine::Log::Error("Could not list the store's virtual goods: " + response.Errors.dump());
    } else {
        // Optional extras keyed by sku, with "order" and "tag" for an entry. Without them the
        // goods are still listed.
        const nlohmann::json* goodsData = nullptr;
        if (auto found = response.ScriptData.find("virtualGoodsData"); found != response.ScriptData.end()) {
            if (found->is_object())
                goodsData = &*found;
            else
                engine::Log::Error("Error retrieving virtual goods data: it is not an object");
        }
        for (const VirtualGood& good : response.VirtualGoods) {
            InventoryItem* item = nullptr;
            for (const auto& entry : availableItems)
                if (entry->sku == good.shortCode) {
                    item = entry.get();
                    break;
                }
            if (!item) {
                engine::Log::Error("The store lists a virtual good that is not in the catalogue: " +
                                   good.shortCode);
                continue;
            }
            item->populatedFromBackend = true;
            item->title = good.name;
            item->description = good.description;
            item->originalDescription = good.description;
            // A good without a price gets 0, which CostString shows as an empty text.
            item->coinsCost = static_cast<int>(good.currency1Cost.value_or(0));
            item->max = static_cast<int>(good.maxQuantity.value_or(0));
            // A hidden item still takes its price and names, which matters for variants bought
            // through another entry; it is just not listed.
            if (item->showInStore) inStoreItems.push_back(item);
            // Reset for goods whose extras are missing this time, so that the order and tag of an
            // earlier answer do not linger.
            item->order = 0;
            item->tagIcon.clear();
            const nlohmann::json* data = nullptr;
            if (goodsData)
                if (auto found = goodsData->find(item->sku); found != goodsData->end() && found->is_object())
                    data = &*found;
            if (!data) continue;
            if (auto order = data->find("order"); order != data->end()) {
                if (order->is_number_integer())
                    item->order = order->get<int>();
                else
                    engine::Log::Error("Exception getting virtual goods order for " + item->sku +
                                       ": it is not an integer");
            }
            if (auto tag = data->find("tag"); tag != data->end()) {
                if (tag->is_string())
                    item->tagIcon = tag->get<std::string>();
                else
                    engine::Log::Error("Exception getting virtual goods tag for " + item->sku +
                                       ": it is not a text");
            }
        }
        // Equal orders by title, as the player reads them.
        std::stable_sort(inStoreItems.begin(), inStoreItems.end(),
                         [](const InventoryItem* a, const InventoryItem* b) {
                             // Orders 2 "Ball", 1 "Rope" and 2 "Apple" come out as Rope, Apple,
                             // Ball.
                             if (a->order != b->order) return a->order < b->order;
                             return a->title < b->title;
                         });
        BackendEventResponse reply;
        reply.ScriptData = response.ScriptData;
        if (AdvertisingManager* ads = AdvertisingManager::Manager()) ads->UpdateRewardedVideoCoins(reply);
        // Runs after the whole loop, because PopulateVariants takes only entries already marked
        // populatedFromBackend; inside the loop it would miss variants that come later in the
        // answer.
        for (const auto& item : availableItems) item->PopulateVariants();
        success = true;
    }
    // Reset before the listeners are told, since PopulateFromBackend and StartBuyItemWorkflow
    // refuse while it is set.
    isPopulatingFromBackend = false;
    if (success && !inStoreItems.empty()) {
        populateRetryDelay = 0.0;
        nextPopulateTime = 0.0;
    } else {
        // The wait is populateRetrySeconds at first, then twice and four times that, up to
        // populateRetryMaxSeconds. An answer that lists nothing for the store counts as a failure
        // here, although the listeners hear success.
        populateRetryDelay = populateRetryDelay <= 0.0
                                 ? populateRetrySeconds
                                 : std::min(populateRetryDelay * 2.0, populateRetryMaxSeconds);
        nextPopulateTime = engine::Time::unscaledTime() + populateRetryDelay;
    }
    // Comes last, so that listeners see the new prices, the sorted list and the cleared flag.
    // Failures are told too; otherwise a purchase waiting for this refresh would stay in progress.
    TellPopulatedListeners(success);
}
