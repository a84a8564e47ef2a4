// The alien ship's one gift per visit: a toy now and then, food more often, coins otherwise.
// Items are drawn by price among those the player lacks (all of them once every one is owned);
// coins come from a normal draw, clamped and rounded down to tens.

#include <algorithm>
#include <cmath>

#include "activities/economy/iap_manager.h"
#include "activities/economy/inventory_item.h"
#include "activities/economy/inventory_manager.h"
#include "activities/economy/score_manager.h"
#include "activities/toys/wildlife/alien_ship_item.h"
#include "base/records/single_owned_item_instance.h"
#include "base/ui/helpers/random_number.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "world/playground/amoeba_playground.h"

// Null or invalid parameters fall back to the values Awake saved from the ship's own fields. If
// those are not saved yet either, the current parameters stay as they are.
void AlienShipItem::LoadParameters(const AlienParameters* parms) {
    if (parms && parms->isValid)
        currentParameters = *parms;
    else if (initialParameters.isValid)
        currentParameters = initialParameters;
}

// Rebuilds the list from scratch, with the price in coins as the weight: an item for 300 is three
// times as likely as one for 100. Unknown names are logged and left out, and without an inventory
// the list stays empty. Ownership is filled in later, at the draw.
void AlienShipItem::PopulateAwardItemsInfo(const std::vector<std::string>& awardItemSKUs,
                                           std::vector<AwardItemInfo>& info) {
    info.clear();
    InventoryManager* inventory = InventoryManager::Manager();
    if (!inventory) return;
    for (const std::string& name : awardItemSKUs) {
        InventoryItem* item = inventory->GetInventoryItemBySKU(name);
        if (!item) {
            engine::Log::Warning("Alien award with name " + name + " does not exist");
            continue;
        }
        info.push_back(AwardItemInfo{name, float(item->coinsCost), false});
    }
}

// Must choose the taking part by the same rule as PickAwardItem, since its sum is the upper end of
// the number drawn for that method.
float AlienShipItem::TakingPartWeight(const std::vector<AwardItemInfo>& items) {
    const bool anyUnowned =
        std::any_of(items.begin(), items.end(), [](const AwardItemInfo& i) { return !i.isOwned; });
    float sum = 0;
    for (const AwardItemInfo& item : items)
        if (!anyUnowned || !item.isOwned) sum += item.awardWeight;
    return sum;
}

// Walks the running sum until it passes `r`. With weights 10 and 30, r = 9.9 picks the first and r
// = 10 the second, as the comparison is strict; an item of weight 0 is therefore never picked. An
// empty list, or an `r` not below the sum, gives -1.
int AlienShipItem::PickAwardItem(const std::vector<AwardItemInfo>& items, float r) {
    const bool anyUnowned =
        std::any_of(items.begin(), items.end(), [](const AwardItemInfo& i) { return !i.isOwned; });
    float running = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (anyUnowned && items[i].isOwned) continue;
        running += items[i].awardWeight;
        if (running > r) return int(i);
    }
    return -1;
}

// With limits of 20 and 100, a draw of 57.6 rounds to 58 and ends as 50, while a draw of -12 is
// raised to 20. Rounding to tens comes last, so the result is a multiple of ten.
int AlienShipItem::CoinsForDraw(float draw, int minimum, int maximum) {
    const int rounded = int(std::lround(draw));
    const int clamped = std::max(minimum, std::min(maximum, rounded));
    return clamped / 10 * 10;
}

std::string AlienShipItem::GiftString(bool awarded, int coins, const std::string& itemTitle, bool placed) {
    if (!awarded) return "";
    // An empty title marks a gift of coins, so callers must pass some text for an item, even if it
    // is just its SKU.
    if (itemTitle.empty())
        return "Zuze has given you " + InventoryManager::CoinsString(coins, true) +
               "! Maybe tomorrow he'll give you a free toy or some food!";
    std::string text = "Zuze has given you " + itemTitle + "!";
    if (!placed)
        text +=
            "\n\nThere wasn't room to place it in the playground, but you can access it in your inventory.";
    return text;
}

void AlienShipItem::GiveAward() {
    // Set before anything is handed out, because the gift's text stays empty while this is false
    // and the popup is asked for further down.
    hasAwardedThisSession = true;
    // One roll decides the kind of gift. With chances of 0.1 for a toy and 0.3 for food, 0.05
    // tries a toy, 0.25 tries food and 0.6 gives coins. A toy draw that yields nothing moves on to
    // food, and then to coins.
    const float r = engine::Random::Range(0.0f, 1.0f);
    const AlienParameters& p = currentParameters;
    bool given = false;
    if (r < p.awardItemProbability) given = GiveRandomAward(awardItemsInfo);
    if (!given && r < p.awardItemProbability + p.awardFoodProbability)
        given = GiveRandomAward(awardFoodItemsInfo);
    if (!given)
        AwardCoins(CoinsForDraw(RandomNumber::RandomGaussian(float(p.awardCoinsAverage), p.awardCoinsStdDev),
                                p.awardCoinsMin, p.awardCoinsMax));
    if (ScoreManager* score = ScoreManager::Manager()) score->AddScoreWithID(Scores::ScoreID::Alien, 1);
    if (engine::AudioSource* source = audioSource.get()) {
        // The jingle takes the hum's place on the same source and plays once. RestartAlien puts
        // the hum and its looping back for the next visit.
        source->setClip(alienAwardClip);
        source->setLoop(false);
        source->Play();
    }
}

bool AlienShipItem::GiveRandomAward(std::vector<AwardItemInfo>& items) {
    InventoryManager* inventory = InventoryManager::Manager();
    // Ownership is read afresh at each draw, since the list was built when the ship awoke and
    // purchases may have changed it since.
    for (AwardItemInfo& item : items) item.isOwned = inventory && inventory->OwnsItemWithSKU(item.sku);
    const float r = engine::Random::Range(0.0f, TakingPartWeight(items));
    const int picked = PickAwardItem(items, r);
    if (picked < 0) return false;
    AwardItem(items[size_t(picked)].sku);
    return true;
}

void AlienShipItem::AwardItem(const std::string& sku) {
    // The gift is recorded before the popup is requested, as its text and picture are made from
    // these fields. A SKU that is not empty marks an item; the coin count of -1 is then just a
    // filler.
    giftSKU = sku;
    giftCoins = -1;
    giftWasPlaced = false;
    if (AmoebaPlayground* playground = amoebaPlayground()) {
        PlaygroundItemContainer* container = nullptr;
        std::shared_ptr<SingleOwnedItemInstance> instance;
        bool placed = false;
        playground->AddAndPlaceNewPlaygroundItem(sku, container, placed, instance, false, true, true);
        giftWasPlaced = placed;
    }
    ShowGiftPopupWhenReady();
}

void AlienShipItem::AwardCoins(int numCoins) {
    const int coins = numCoins / 10 * 10;
    giftCoins = coins;
    // Clearing the SKU is what makes GetGiftString and GetGiftSprite treat the gift as coins.
    giftSKU.clear();
    giftWasPlaced = false;
    if (IAPManager* iap = IAPManager::Manager()) iap->AwardFreeCoins(coins, "Alien Gift");
    ShowGiftPopupWhenReady();
}

void AlienShipItem::ShowGiftPopupWhenReady() {
    if (AmoebaPlayground* playground = amoebaPlayground()) playground->ShowAlienGiftTutorialWhenReady();
}

std::string AlienShipItem::GetGiftString() const {
    if (!hasAwardedThisSession || giftSKU.empty())
        return GiftString(hasAwardedThisSession, giftCoins, "", false);
    InventoryManager* inventory = InventoryManager::Manager();
    InventoryItem* item = inventory ? inventory->GetInventoryItemBySKU(giftSKU) : nullptr;
    // An item the inventory can't find is named by its SKU, which keeps the text from turning into
    // the one for coins.
    return GiftString(true, giftCoins, item ? item->SingleTitle() : giftSKU, giftWasPlaced);
}

std::shared_ptr<engine::Sprite> AlienShipItem::GetGiftSprite() const {
    if (giftSKU.empty()) return coinsAwardSprite;
    InventoryManager* inventory = InventoryManager::Manager();
    InventoryItem* item = inventory ? inventory->GetInventoryItemBySKU(giftSKU) : nullptr;
    return item ? item->CreateSprite(false) : nullptr;
}
