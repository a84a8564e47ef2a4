#pragma once
// The merchandise shop's manager: the merchandise settings of the backend's general-settings
// reply (whether merchandise may be bought, whether the app must be upgraded first, the money
// format and the currency code), the merchandise colour table (cached in the data root, with a
// built-in table as fallback), the merchandise on sale and the cart with its exact totals. The
// connection to an online shop is not part of the game: nothing puts merchandise or cart lines
// here, and the gates stay shut, so every merchandise entry point stays hidden.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "activities/economy/money_decimal.h"
#include "base/online_events/backend_event_response.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"

class InventoryItem;

// One variant of a shop product. Placeholder until a shop is connected.
struct ProductVariant {
    MoneyDecimal price() const { return MoneyDecimal(); }
};

// One product of the shop. Placeholder until a shop is connected.
struct Product {
    std::vector<ProductVariant> variants() const { return {}; }
    std::string title() const { return {}; }
};

class ShopifyManager : public Singleton<ShopifyManager> {
public:
    static constexpr const char* cartCacheTag = "ShopifyManager.CartEntry";
    static constexpr const char* colorCodesVersionKey = "_version";
    static constexpr const char* defaultRealWorldCurrencyFormatString = "${0:n2}";
    // The longest money format the backend may set.
    static constexpr size_t maxRealWorldPriceStringLength = 32;

    struct MerchOptionValue {
        std::string name;
        std::string configString;
    };
    struct MerchOption {
        std::string optionName;
        std::vector<MerchOptionValue> values;
        MerchOptionValue& AddOptionValue(const std::string& name, const std::string& configString);
    };
    struct Merchandise {
        static constexpr const char* merchImageCacheTag = "ShopifyManager.Merchandise";
        InventoryItem* inventoryItem = nullptr;
        std::vector<MerchOption> options;
        Product product;

        Merchandise(Product product, InventoryItem* item);
        bool HasSingleOption() const;
        MerchOption& GetOptionWithName(const std::string& name, bool createIfDoesNotExist);
        std::optional<ProductVariant> GetFirstVariant() const;
        std::optional<ProductVariant> GetVariantWithOptions(
            const std::map<std::string, std::string>& options) const;
        std::shared_ptr<engine::Sprite> CreateGeneralProductImage() const { return nullptr; }
    };
    struct CartEntry {
        ProductVariant variant;
        std::shared_ptr<engine::Sprite> sprite;
        int count = 0;
        Merchandise* merchandise = nullptr;

        CartEntry(ProductVariant chosenVariant, Merchandise* item, int pieces)
            : variant(chosenVariant), count(pieces), merchandise(item) {}
        void AddCount(int more) { count += more; }
        int Count() const { return count; }
        Merchandise* GetMerchandise() const { return merchandise; }
        const std::shared_ptr<engine::Sprite>& Sprite() const { return sprite; }
        std::string TitleString() const;
        std::string OptionsString() const { return {}; }
        std::map<std::string, std::string> OptionsDictionary() const { return {}; }
        MoneyDecimal TotalPrice() const { return variant.price() * count; }
        std::string TotalPriceString() const;
        void TryRetrieveImage() {}
        void RemoveImageReference() {}
    };

    // The manager owns its merchandise and cart lines: it is made, never copied.
    ShopifyManager() = default;
    ShopifyManager(const ShopifyManager&) = delete;
    ShopifyManager& operator=(const ShopifyManager&) = delete;

    // ---- Template settings
    int merchandiseInfoVersion = 1;
    // The built-in colour table (JSON) and its name, which also names the cache file.
    std::string colorsAssetName = "merchandise_colors";
    std::string colorsAsset;

    std::vector<std::unique_ptr<Merchandise>> merchandise;
    std::vector<std::unique_ptr<CartEntry>> cart;
    bool isPopulated = false;
    bool retrievedGeneralMerchandiseInfo = false;
    bool requestPopulateWhenReady = false;
    std::string realWorldCurrencyFormatString = defaultRealWorldCurrencyFormatString;
    bool canBuyMerchandise = true;
    bool mustUpgradeForMerchandise = false;
    std::string merchandiseISOCurrencyCode;

    static inline std::map<std::string, engine::Color> colorCodes;
    static inline int colorCodesVersion = 0;

    // ---- Gates
    static bool AllowShopify() { return false; }
    bool NotifyNotEnoughRAM() const { return false; }
    bool IsPopulated() const { return isPopulated && retrievedGeneralMerchandiseInfo; }
    bool CanBuyMerchandise() const { return canBuyMerchandise; }
    bool MustUpgradeForMerchandise() const { return mustUpgradeForMerchandise; }
    const std::string& RealWorldCurrencyFormatString() const { return realWorldCurrencyFormatString; }
    const std::string& MerchandiseISOCurrencyCode() const { return merchandiseISOCurrencyCode; }
    std::string LocalColorsFileName() const { return colorsAssetName + ".json"; }

    // ---- Settings and colours
    void ProcessMerchandiseSettings(const BackendEventResponse& response);
    void ParseColorCodesJSONFile(bool forceUseAssetVersion);
    static std::optional<engine::Color> GeneralStringToColor(const std::string& code);
    static std::optional<engine::Color> RGBStringToColor(const std::string& code);
    static engine::Color GetColor(const std::string& colorName);
    static bool HasSecondColor(const std::string& colorName);
    static std::optional<engine::Color> GetSecondColor(const std::string& colorName);
    // Colour names as the table keeps them: upper case, without blanks.
    static std::string NormalizeColorName(std::string_view name);
    // Whether a money format may be used: at most 32 characters, one item {0} with a numeric
    // format and no alignment.
    static bool IsValidRealWorldPriceString(const std::string& format);

    // ---- Merchandise and cart
    void RequestPopulateWhenReady() { requestPopulateWhenReady = true; }
    Merchandise* GetMerchandiseForInventoryItem(const InventoryItem* item) const;
    Merchandise* GetMerchandiseForInventoryItemSKU(const std::string& sku) const;
    const std::vector<std::unique_ptr<CartEntry>>& GetAllCartEntries() const { return cart; }
    int NumberOfEntries() const { return static_cast<int>(cart.size()); }
    void DeleteCartEntry(const CartEntry* cartEntry);
    void ClearCart();
    MoneyDecimal TotalPrice() const;

    void Awake() override;
    void Start() override;
    void ResetSingleton() override;
    void OnDestroy() override;

private:
    bool ReadColorTable(const std::string& text);
};
