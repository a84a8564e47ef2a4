#pragma once
// One entry of the store catalogue, named by its SKU: a toy, a food, an enclosure, a custom item,
// a piece of merchandise or a clothes item. The item table shipped with the game makes the
// entries; the backend's virtual goods then give the digital ones their prices, names and order.
// The inventory manager owns every entry; other code keeps references to them.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "world/enclosure/enclosure_links.h"

class InventoryItem : public EnclosureInventory::StoreEntry {
public:
    enum class Category { Toys = 0, Food = 1, Enclosures = 2, Custom = 3, Merchandise = 4, Clothes = 5 };
    enum class StoreCategory { Digital = 0, Merchandise = 1, Clothes = 2 };

    // `description`, `originalDescription` and `showInStore` come from the store entry.
    std::string sku;
    int maxPerEnclosure = 0;  // 0 or less: no limit
    Category category = Category::Toys;
    std::string title;
    std::string tutorialText;
    int coinsCost = 0;
    int max = 0;  // the backend's maximum quantity; the backend enforces it
    int purchaseExtraGUIDs = 0;
    std::string storeIcon;
    std::string altTutorialIcon;  // empty: the store icon
    std::string tagIcon;
    StoreCategory storeCategory = StoreCategory::Digital;
    std::shared_ptr<engine::Sprite> sprite;
    std::shared_ptr<engine::Sprite> tutorialSprite;
    int order = 0;
    double realWorldCost = 0.0;
    bool populatedFromBackend = false;
    // The catalogue entries of the item's variants that the backend has listed.
    std::vector<InventoryItem*> variants;

    // The entry's picture (the tutorial picture with the flag); null when it has none.
    std::shared_ptr<engine::Sprite> CreateSprite(bool useAltTutorialIconIfAvailable);
    // The title with "a " or "an " before it.
    std::string SingleTitle() const;
    // The price text: coins, a range over the variants, or the money price of merchandise.
    std::string CostString(bool includeCoinsText) const;
    bool HasVariants() const { return !variants.empty(); }
    // Rebuilds `variants` from the item template's variants.
    void PopulateVariants();
    // The ISO currency code of a merchandise price.
    std::string currencyCode() const;

private:
    std::shared_ptr<engine::Sprite> LoadMerchandiseSprite();
};

// The backend's tags of its virtual goods.
struct VirtualGoodsTags {
    static constexpr const char* StoreItem = "STOREITEM";
};
