// Buying catalogue variants with coins: the checks on the device, the "BuyAmoebaClothes" event and
// its answer. The balance only ever follows the backend's "NewNumberOfCoins".

#include <exception>

#include "activities/clothes/clothes_manager.h"
#include "activities/economy/iap_manager.h"
#include "activities/online/account_manager.h"
#include "base/online_events/log_event_requests.h"
#include "engine/core/log.h"
#include "engine/services/services.h"

namespace {

const char* CategoryName(ClothesInfo::Category category) {
    return category == ClothesInfo::Category::BodySkins ? "BodySkins" : "Accessories";
}

// A value that is no object, a missing key and a value that is not a string all give an empty
// text, so an oddly shaped error answer ends up as Unknown rather than as an exception.
std::string TextOf(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return {};
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

// A variant without an item is still described: its item id and name are empty and its category
// falls back to "BodySkins".
nlohmann::json ClothesManager::PurchaseItem(const ClothesInfo::ClothesVariant& variant) {
    const ClothesInfo* item = variant.clothes;
    return {{"clothesId", item ? item->clothesId : std::string()},
            {"variantId", variant.variantId},
            {"clothesName", item ? item->clothesName : std::string()},
            {"variantName", variant.variantName},
            {"fullClothesId", variant.FullId()},
            {"totalCost", variant.VariantCost()},
            {"category", CategoryName(item ? item->category : ClothesInfo::Category::BodySkins)}};
}

// True means only that the request was sent; the outcome comes later through the callback. On
// false the callback has already run with the reason, before this returns. Null variants are
// skipped both in the sum and in the items sent, so the two agree: costs of 30, null and 50 give a
// combined cost of 80 and two items, and 79 coins are refused as NotEnoughCoins.
bool ClothesManager::BuyClothes(const std::vector<ClothesInfo::ClothesVariant*>& variants,
                                BuyClothesCallback callback) {
    int64_t combinedCost = 0;
    for (const ClothesInfo::ClothesVariant* variant : variants)
        if (variant) combinedCost += variant->VariantCost();
    auto refuse = [&](BuyClothesStatus status) {
        if (callback) callback(variants, status, "");
        return false;
    };
    IAPManager* iap = IAPManager::Manager();
    // Without an IAP manager the balance counts as 0, so only a cart that costs nothing gets past
    // the coin check.
    const int64_t coins = iap ? iap->NumberOfCoins() : 0;
    if (coins < combinedCost) return refuse(BuyClothesStatus::NotEnoughCoins);
    if (!engine::Services::Get().device().isInternetReachable()) return refuse(BuyClothesStatus::NoInternet);
    AccountManager* account = AccountManager::Manager();
    if (!account || !account->isAuthenticated()) return refuse(BuyClothesStatus::NotAuthenticated);

    nlohmann::json items = nlohmann::json::array();
    for (const ClothesInfo::ClothesVariant* variant : variants)
        if (variant) items.push_back(PurchaseItem(*variant));
    // The list and the callback are captured by copy because the answer may arrive after this call
    // has returned. The copied list still holds plain pointers, so the variants themselves must
    // outlive the request.
    LogEventRequest_BuyAmoebaClothes()
        .Set_clothesItems({{"items", items}})
        .Set_numberOfLaunches(account->NumberOfLaunches)
        .Set_numberOfUniqueDayLaunches(account->NumberOfUniqueDayLaunches)
        .Set_platform("Android")
        .Set_combinedCost(combinedCost)
        .Send([variants, callback](const BackendEventResponse& reply) {
            HandleBuyClothesResponse(reply, variants, callback);
        });
    return true;
}

void ClothesManager::HandleBuyClothesResponse(const BackendEventResponse& reply,
                                              const std::vector<ClothesInfo::ClothesVariant*>& variants,
                                              const BuyClothesCallback& callback) {
    try {
        nlohmann::json whole = {{"error", reply.HasErrors ? reply.Errors : nlohmann::json()},
                                {"scriptData", reply.ScriptData}};
        engine::Log::Info("PURCHASE COMPLETE: " + whole.dump());
        // The balance is updated before the error check, so a refused purchase can correct it too,
        // and before the callback, so the store already reads the new number.
        if (IAPManager* iap = IAPManager::Manager()) iap->UpdateNumberOfCoinsFromBackendResponse(reply);
        if (!reply.HasErrors) {
            engine::Log::Info("Successful purchase");
            if (callback) callback(variants, BuyClothesStatus::Success, "");
            return;
        }
        // One error code has a status of its own; any other becomes Unknown, and the backend's
        // message is passed on in both cases.
        const std::string code = TextOf(reply.Errors, "errorcode");
        const std::string message = TextOf(reply.Errors, "errormessage");
        if (callback)
            callback(
                variants,
                code == "INSUFFICIENT_FUNDS" ? BuyClothesStatus::NotEnoughCoins : BuyClothesStatus::Unknown,
                message);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Exception purchasing clothes: ") + e.what());
        if (callback) callback(variants, BuyClothesStatus::Unknown, "");
    }
}
