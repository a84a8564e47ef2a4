/*
 * Gives a catalogue entry its player-facing texts, its picture and its variants. PopulateVariants
 * links the entry to those of its template's variants that the backend has listed, and CostString
 * reads that list to show a price range. Digital pictures are loaded on first use and then kept in
 * the entry, while merchandise pictures are asked of the shop manager.
 */
#include "activities/economy/inventory_item.h"

#include <algorithm>
#include <cctype>

#include "activities/economy/inventory_manager.h"
#include "activities/economy/shopify_manager.h"
#include "base/shell/managers/asset_manager.h"
#include "engine/core/log.h"

std::string InventoryItem::SingleTitle() const {
    // The cast matters because toupper is undefined for negative values, which a plain char can
    // hold in non-English titles.
    const char first =
        title.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    const bool vowel = first == 'A' || first == 'E' || first == 'I' || first == 'O' || first == 'U';
    return (vowel ? "an " : "a ") + title;
}

// Variants at 50 and 120 coins give "50-120 coins", and two at 50 give "50 coins". An entry or a
// set of variants without a positive price gives an empty text.
std::string InventoryItem::CostString(bool includeCoinsText) const {
    if (storeCategory == StoreCategory::Merchandise)
        return InventoryManager::RealWorldCostString(realWorldCost);
    if (HasVariants()) {
        int lowest = variants.front()->coinsCost;
        int highest = lowest;
        for (const InventoryItem* variant : variants) {
            lowest = std::min(lowest, variant->coinsCost);
            highest = std::max(highest, variant->coinsCost);
        }
        if (lowest <= 0 && highest <= 0) return {};
        if (lowest == highest) return InventoryManager::CoinsString(lowest, includeCoinsText);
        return InventoryManager::CoinsString(lowest, false) + "-" +
               InventoryManager::CoinsString(highest, includeCoinsText);
    }
    return coinsCost > 0 ? InventoryManager::CoinsString(coinsCost, includeCoinsText) : std::string();
}

void InventoryItem::PopulateVariants() {
    // Emptied first, so an entry without a template or manager ends with no variants instead of
    // stale ones. The pointers refer to entries owned by the manager.
    variants.clear();
    InventoryManager* manager = InventoryManager::Manager();
    const InventoryManager::PlaygroundItemPrefab* prefab =
        manager ? manager->GetItemPrefab(sku, true) : nullptr;
    if (!prefab || prefab->itemVariants.empty()) return;
    for (const PlaygroundItemContainer::ItemVariant& variant : prefab->itemVariants) {
        InventoryItem* entry =
            manager->GetInventoryItemBySKU(InventoryManager::GetSKUFromName(variant.variant));
        if (entry && entry->populatedFromBackend) variants.push_back(entry);
    }
}

std::string InventoryItem::currencyCode() const {
    ShopifyManager* shop = ShopifyManager::Manager();
    return shop ? shop->MerchandiseISOCurrencyCode() : std::string();
}

std::shared_ptr<engine::Sprite> InventoryItem::LoadMerchandiseSprite() {
    ShopifyManager* shop = ShopifyManager::Manager();
    ShopifyManager::Merchandise* merchandise = shop ? shop->GetMerchandiseForInventoryItem(this) : nullptr;
    return merchandise ? merchandise->CreateGeneralProductImage() : nullptr;
}

std::shared_ptr<engine::Sprite> InventoryItem::CreateSprite(bool useAltTutorialIconIfAvailable) {
    // A sprite whose texture has gone is dropped here, so that the code below loads it anew
    // instead of returning it from the cache.
    if (sprite && !sprite->texture()) sprite.reset();
    // A reference to the member, so assigning to it in the Digital case fills the cache for the
    // next call.
    std::shared_ptr<engine::Sprite>& cached = useAltTutorialIconIfAvailable ? tutorialSprite : sprite;
    if (cached) return cached;
    switch (storeCategory) {
        case StoreCategory::Digital: {
            const std::string& name =
                useAltTutorialIconIfAvailable && !altTutorialIcon.empty() ? altTutorialIcon : storeIcon;
            if (name.empty()) return nullptr;
            AssetManager* assets = AssetManager::Manager();
            if (!assets) return nullptr;
            cached = assets->GetStoreIcon(name, true);
            return cached;
        }
        case StoreCategory::Merchandise:
            return LoadMerchandiseSprite();
        case StoreCategory::Clothes:
            // The clothes catalogue has no preview pictures yet.
            return nullptr;
    }
    engine::Log::Error("No sprite creation handler for store category item " + title +
                       ", category: " + std::to_string(static_cast<int>(storeCategory)));
    return nullptr;
}
