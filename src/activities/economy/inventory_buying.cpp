// Buying with coins: the price refresh, the player's agreement to a changed price, the backend's
// charge ("BuyStoreItemWithScore"), then the owned instance, its add-ons and the upload push.

#include <algorithm>
#include <map>

#include "activities/economy/iap_manager.h"
#include "activities/economy/inventory_manager.h"
#include "activities/online/account_manager.h"
#include "activities/online/remote_update_manager.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/online_events/log_event_requests.h"
#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/button.h"

namespace {

// Gives an empty string for a missing member or one of another type. nlohmann's find answers end()
// on a value that is not an object, so a null Errors needs no check of its own, and get is not
// reached with a type it would throw on.
std::string Text(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A missing member gives 0, and so does a number written as 5.0, which the JSON library holds as
// floating point.
int64_t Integer(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<int64_t>() : 0;
}

}  // namespace

// INSUFFICIENT_FUNDS gives "Your purchase was canceled due to insufficient funds."; an absent
// code, or one outside the table, ends in "an unknown error."
std::string InventoryManager::BuyErrorReason(const std::string& buyError) {
    static const std::map<std::string, std::string> endings = {
        {"INSUFFICIENT_FUNDS", "insufficient funds."},
        {"UNKNOWN", "an unknown item."},
        {"DISABLED", "the item being disabled."},
        {"EXCEEDS_MAX_QUANTITY", "exceeding the maximum quantity of the item."},
    };
    auto found = endings.find(buyError);
    return "Your purchase was canceled due to " +
           (found != endings.end() ? found->second : "an unknown error.");
}

// Picks the entry that is really bought when the item's template has variants, by a draw weighted
// with selectionWeight. If the drawn variant has no catalogue entry, the last variant's is tried
// and then the item itself, so the result is not null and StartBuyItemWorkflow can dereference it
// unchecked.
InventoryItem* InventoryManager::DrawVariant(InventoryItem& item) {
    const PlaygroundItemPrefab* prefab = GetItemPrefab(item.sku, true);
    if (!prefab || prefab->itemVariants.empty()) return &item;
    float total = 0.0f;
    for (const auto& variant : prefab->itemVariants) total += variant.selectionWeight;
    const float drawn = engine::Random::Range(0.0f, total);
    float running = 0.0f;
    const PlaygroundItemContainer::ItemVariant* chosen = &prefab->itemVariants.back();
    // With weights 1 and 3 the total is 4: a draw of 2.5 passes the first variant (1 < 2.5) and
    // takes the second (4 >= 2.5). The last variant, set beforehand, stands if no running sum
    // reaches the draw.
    for (const auto& variant : prefab->itemVariants) {
        running += variant.selectionWeight;
        if (running >= drawn) {
            chosen = &variant;
            break;
        }
    }
    if (InventoryItem* entry = GetInventoryItemBySKU(GetSKUFromName(chosen->variant))) return entry;
    InventoryItem* last = GetInventoryItemBySKU(GetSKUFromName(prefab->itemVariants.back().variant));
    return last ? last : &item;
}

// Returns true once the price refresh has been requested; PopulatedInStoreItems carries on when
// the answer is in. On false the workflow has already heard BuyItemFailed.
bool InventoryManager::StartBuyItemWorkflow(engine::Component* callingScript, BuyItemWorkflow& workflow,
                                            InventoryItem& item) {
    // A second purchase tells its own workflow directly. BuyItemFailedAndTerminate would run
    // ClearPurchase and so end the purchase that is still going.
    if (buyItemInProgress) {
        workflow.BuyItemFailed(item, previousPurchaseMessage);
        return false;
    }
    InventoryItem& bought = *DrawVariant(item);
    // Recorded before the checks below, because BuyItemFailedAndTerminate takes the item and the
    // workflow from these fields. The price is copied because the refresh overwrites coinsCost in
    // the entry itself.
    buyItemInProgress = &bought;
    buyItemWhenInStoreListPopulated = &bought;
    buyItemWhenInStoreListPopulatedCost = bought.coinsCost;
    buyItemWorkflow = &workflow;
    buyItemCallingScript = engine::Ref<engine::Component>(callingScript);
    if (isPopulatingFromBackend) {
        BuyItemFailedAndTerminate(retrievingStoreDataMessage);
        return false;
    }
    if (PopulateFromBackend(true)) return true;
    BuyItemFailedAndTerminate(couldNotConnectMessage);
    return false;
}

// Carries on the waiting purchase after a store-list answer. A failed answer has left coinsCost as
// it was, so the prices match and the charge request goes out; the backend's reply then decides.
// With no purchase waiting, as after a refresh from Update, nothing happens.
void InventoryManager::PopulatedInStoreItems(bool) {
    InventoryItem* waiting = buyItemWhenInStoreListPopulated;
    // Cleared first, so that a later store-list answer, arriving while the dialog is open or the
    // charge is pending, does not start the same purchase again. buyItemInProgress stays set and
    // keeps the purchase alive.
    buyItemWhenInStoreListPopulated = nullptr;
    if (!waiting) return;
    if (waiting->coinsCost == buyItemWhenInStoreListPopulatedCost) {
        FinalizeBackendBuyItem(*waiting);
        return;
    }
    ScreenManager* screens = ScreenManager::Manager();
    const std::string message = "The cost of the item you are trying to purchase has changed from " +
                                CoinsString(buyItemWhenInStoreListPopulatedCost, true) + " to " +
                                CoinsString(waiting->coinsCost, true) +
                                ".\n\nWould you like to continue with the purchase?";
    DialogBox* dialog = screens
                            ? screens->CreateDialogBox(ScreenManager::ScreenGroup::Normal,
                                                       buyItemCallingScript.get(), message, "Yes", "No", true)
                            : nullptr;
    // With no dialog there is no answer to wait for, and buyItemInProgress left set would turn
    // later purchases away.
    if (!dialog) {
        engine::Log::Error("The price-change question could not be shown; the purchase is cancelled");
        BuyItemCancelledByUserAndTerminate();
        return;
    }
    const engine::Ref<InventoryManager> self(this);
    if (engine::ui::Button* yes = dialog->buttonYes.get())
        yes->onClick.AddListener([self, waiting] {
            // Checked at the click, since the manager may be gone or the purchase ended by then;
            // such a press does nothing.
            InventoryManager* manager = self.get();
            if (manager && manager->buyItemInProgress == waiting) manager->FinalizeBackendBuyItem(*waiting);
        });
    if (engine::ui::Button* no = dialog->buttonCancel.get())
        no->onClick.AddListener([self, waiting] {
            InventoryManager* manager = self.get();
            if (manager && manager->buyItemInProgress == waiting)
                manager->BuyItemCancelledByUserAndTerminate();
        });
}

// The GUID is made here, sent with the request and kept for the owned instance, so both sides name
// the purchase alike and BuyItemImmediate can recognise it if it comes again.
void InventoryManager::FinalizeBackendBuyItem(InventoryItem& item) {
    const engine::Guid guid = engine::Guid::NewGuid();
    std::string extraGUIDs;
    // The GUIDs offered for add-ons, separated by commas: purchaseExtraGUIDs of 3 gives three
    // GUIDs and two commas.
    for (int i = 0; i < item.purchaseExtraGUIDs; ++i) {
        if (i > 0) extraGUIDs += ",";
        extraGUIDs += engine::Guid::NewGuid().ToString();
    }
    AccountManager* account = AccountManager::Manager();
    const engine::Ref<InventoryManager> self(this);
    InventoryItem* bought = &item;
    LogEventRequest_BuyStoreItemWithScore()
        .Set_sku(item.sku)
        .Set_quantity(1)
        .Set_guid(guid.ToString())
        .Set_extraGUIDs(extraGUIDs)
        .Set_numberOfLaunches(account ? account->NumberOfLaunches : 0)
        .Set_numberOfUniqueDayLaunches(account ? account->NumberOfUniqueDayLaunches : 0)
        .Set_platform("Android")
        .Send([self, bought, guid](const BackendEventResponse& response) {
            InventoryManager* manager = self.get();
            if (manager && manager->buyItemInProgress == bought)
                manager->HandleBuyReply(*bought, guid, response);
        });
}

// Settles the purchase from the backend's reply. Past the error check, standard exceptions end in
// the catch below, so a malformed reply closes the purchase instead of leaving buyItemInProgress
// set.
void InventoryManager::HandleBuyReply(InventoryItem& item, const engine::Guid& guid,
                                      const BackendEventResponse& response) {
    if (response.HasErrors) {
        engine::Log::Error("ERROR: Could not buy store item: " + response.Errors.dump());
        BuyItemFailedAndTerminate(BuyErrorReason(Text(response.Errors, "buy-error")));
        return;
    }
    try {
        auto success = response.ScriptData.find("buy-success");
        if (success == response.ScriptData.end() || !success->is_object())
            throw std::runtime_error("the reply has no buy-success");
        // A missing cost reads as 0 and is passed on as a real charge of 0, because
        // BuyItemImmediate takes the catalogue price for negative values only.
        const int64_t cost = Integer(*success, "cost");
        engine::Log::Info("Successfully purchased " + Text(*success, "sku") + " for " + std::to_string(cost) +
                          " credits with guid " + Text(*success, "guid"));
        Instance instance = BuyItemImmediate(item, static_cast<int>(cost), guid);
        if (!instance) throw std::runtime_error("the bought item " + item.sku + " could not be created");
        if (auto addons = success->find("addons"); addons != success->end() && addons->is_array()) {
            for (const nlohmann::json& addon : *addons) {
                // Entries of the wrong shape or with a quantity below 1 are skipped, whereas an
                // add-on sku unknown to the catalogue throws. The number of instances made follows
                // from the length of guids, not from quantity.
                if (!addon.is_object() || Integer(addon, "quantity") < 1) continue;
                const std::string addonSku = Text(addon, "sku");
                InventoryItem* addonItem = GetInventoryItemBySKU(addonSku);
                if (!addonItem)
                    throw std::runtime_error("the add-on " + addonSku + " is not in the catalogue");
                auto guids = addon.find("guids");
                if (guids == addon.end() || !guids->is_array()) continue;
                for (size_t i = 0; i < guids->size(); ++i) {
                    const nlohmann::json& text = (*guids)[i];
                    engine::Guid addonGuid;
                    if (!text.is_string() || text.get<std::string>().empty()) {
                        engine::Log::Error(
                            "Obtained blank GUID for addon: Did not provide enough extra GUIDs for purchase "
                            "addons: "
                            "Original item " +
                            item.sku + ", addon: " + addonSku + ", total extra guids provided " +
                            std::to_string(item.purchaseExtraGUIDs) +
                            ", extra GUIDs required for this addon only: " + std::to_string(guids->size()));
                        addonGuid = engine::Guid::NewGuid();
                    } else {
                        std::optional<engine::Guid> parsed = engine::Guid::Parse(text.get<std::string>());
                        if (!parsed)
                            throw std::runtime_error("the add-on GUID " + text.get<std::string>() +
                                                     " is not a GUID");
                        addonGuid = *parsed;
                    }
                    // The total belongs to the whole add-on entry, so the first instance bears it
                    // alone: 30 coins for three GUIDs are recorded as 30, 0 and 0.
                    const int addonCost = i == 0 ? static_cast<int>(Integer(addon, "totalcost")) : 0;
                    if (!BuyItemImmediate(*addonItem, addonCost, addonGuid))
                        throw std::runtime_error("the add-on " + addonSku + " could not be created");
                    engine::Log::Info("Successfuly purchased addon " + addonSku + " for " +
                                      std::to_string(addonCost) + " credits with guid " +
                                      addonGuid.ToString());
                }
            }
        }
        // The backend's own balance, when the reply brings it, is the one that counts.
        if (IAPManager* coins = IAPManager::Manager())
            coins->UpdateNumberOfCoinsFromBackendResponse(response);
        // This clears the purchase before the workflow hears of it. If the workflow throws, the
        // catch below finds no item in progress and does not report a failure on top of the
        // success.
        BuyItemSucceededAndTerminate(instance);
        if (RemoteUpdateManager* uploads = RemoteUpdateManager::Manager())
            uploads->PushToServer(UploadPriority::Low);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Exception while purchasing item: ") + e.what());
        BuyItemFailedAndTerminate(purchaseErrorMessage);
    }
}

// Accepts skus of availableItems only; for merchandise and clothes it returns null, which
// HandleBuyReply turns into a failed purchase.
InventoryManager::Instance InventoryManager::AddItemChargedByBackend(const std::string& sku, int cost,
                                                                     const engine::Guid& guid) {
    const bool digital =
        std::any_of(availableItems.begin(), availableItems.end(),
                    [&](const std::unique_ptr<InventoryItem>& item) { return item->sku == sku; });
    if (!digital) return nullptr;
    cost = std::max(cost, 0);
    // The backend has charged: the item is the player's whatever the local balance says, and the
    // local balance goes down with it, never below nothing.
    auto instance = std::make_shared<SingleOwnedItemInstance>(engine::DateTime::Now(), cost, guid, sku);
    AddSingleOwnedInstance(instance);
    instance->MarkModified(true, UploadPriority::High);
    // With 50 coins and a cost of 80 the difference is -30 and the balance becomes 0.
    if (IAPManager* coins = IAPManager::Manager(); coins && cost > 0)
        coins->SetNumberOfCoins(std::max<int64_t>(0, coins->NumberOfCoins() - cost));
    return instance;
}

// Creates the owned instance and puts it to use by category. A negative overrideCost means the
// catalogue price, while 0 is kept as it is, which the add-on instances after the first rely on.
InventoryManager::Instance InventoryManager::BuyItemImmediate(InventoryItem& item, int overrideCost,
                                                              const engine::Guid& guid) {
    // A GUID the backend has answered before is the same purchase: it is not made twice.
    if (Instance existing = GetOwnedInstanceByGUID(guid)) return existing;
    Instance instance =
        AddItemChargedByBackend(item.sku, overrideCost >= 0 ? overrideCost : item.coinsCost, guid);
    if (!instance) return nullptr;
    switch (item.category) {
        // An enclosure is owned but not added to the current playground; categories without a case
        // of their own are.
        case InventoryItem::Category::Enclosures:
            break;
        case InventoryItem::Category::Custom:
            HandleBuyCustomItem(instance);
            break;
        default:
            AddItemToCurrentPlayground(instance, true, true, true);
            break;
    }
    engine::Log::Info("Bought new item " + item.sku + " with guid " + instance->guid.ToString());
    return instance;
}

// ---- Endings

void InventoryManager::ClearPurchase() {
    buyItemInProgress = nullptr;
    buyItemWhenInStoreListPopulated = nullptr;
    buyItemWhenInStoreListPopulatedCost = 0;
    buyItemWorkflow = nullptr;
    buyItemCallingScript = {};
}

// Like the other two endings, it copies the item and the workflow, clears the purchase and reports
// last, so a workflow can start its next purchase from inside the callback.
void InventoryManager::BuyItemSucceededAndTerminate(const Instance& newInstance) {
    InventoryItem* item = buyItemInProgress;
    BuyItemWorkflow* workflow = buyItemWorkflow;
    ClearPurchase();
    if (!item) return;
    const std::map<std::string, engine::AnalyticsValue> data{{"ParameterItemId", item->sku},
                                                             {"ParameterValue", int64_t(item->coinsCost)}};
    AmoebaAnalytics::CustomEvent("ItemPurchaseSuccessEvent", &data);
    if (IAPManager* coins = IAPManager::Manager())
        coins->TriggerSpendCoinsAnalytics(item->coinsCost, item->sku);
    if (workflow)
        workflow->BuyItemSucceeded(*item, newInstance, "Successfully purchased one " + item->title + "!");
}

void InventoryManager::BuyItemFailedAndTerminate(const std::string& reason) {
    InventoryItem* item = buyItemInProgress;
    BuyItemWorkflow* workflow = buyItemWorkflow;
    ClearPurchase();
    // With no item in progress neither analytics nor the workflow is told, so ending a purchase
    // twice reports it once.
    if (item) {
        const std::map<std::string, engine::AnalyticsValue> data{
            {"ParameterItemId", item->sku},
            {"ParameterItemCategory", reason.empty() ? std::string("<N/A>") : reason}};
        AmoebaAnalytics::CustomEvent("ItemPurchaseFailEvent", &data);
    }
    if (workflow && item) workflow->BuyItemFailed(*item, reason);
}

void InventoryManager::BuyItemCancelledByUserAndTerminate() {
    InventoryItem* item = buyItemInProgress;
    BuyItemWorkflow* workflow = buyItemWorkflow;
    ClearPurchase();
    if (!item) return;
    const std::map<std::string, engine::AnalyticsValue> data{{"ParameterItemId", item->sku}};
    AmoebaAnalytics::CustomEvent("ItemPurchaseCancelEvent", &data);
    if (workflow) workflow->BuyItemCancelledByUser(*item);
}
