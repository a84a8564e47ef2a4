/*
 * Holds the merchandise, the shopping cart, the shop settings from the backend and the table that
 * turns colour names into colours. ProcessMerchandiseSettings takes in the settings reply: it
 * checks the money format before using it and stores any colour table in a local file.
 * ParseColorCodesJSONFile then fills colorCodes from that file, or from the built-in table when
 * the file gives no colours, and the colour lookups read the result. Names are normalised both
 * when stored and when looked up, so the two sides have to keep using the same function.
 */
#include "activities/economy/shopify_manager.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "activities/economy/inventory_item.h"
#include "activities/economy/inventory_manager.h"
#include "activities/online/image_cache.h"
#include "base/shell/managers/asset_folder.h"
#include "base/storage/amoeba_file.h"
#include "base/ui/helpers/hex_color.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"

using Json = nlohmann::json;

// ---- Merchandise, options and cart lines

ShopifyManager::MerchOptionValue& ShopifyManager::MerchOption::AddOptionValue(
    const std::string& name, const std::string& configString) {
    values.push_back({name, configString});
    return values.back();
}

ShopifyManager::Merchandise::Merchandise(Product productValue, InventoryItem* item)
    : inventoryItem(item), product(std::move(productValue)) {
    // Reads the member, because productValue has been moved from by now. The first variant's price
    // becomes the item's cost; without an item or a variant no cost is written.
    const std::vector<ProductVariant> productVariants = product.variants();
    if (inventoryItem && !productVariants.empty())
        inventoryItem->realWorldCost = productVariants.front().price().ToDouble();
}

// True when there is nothing to choose: one option with one value. A product without options gives
// false.
bool ShopifyManager::Merchandise::HasSingleOption() const {
    return options.size() == 1 && options.front().values.size() == 1;
}

ShopifyManager::MerchOption& ShopifyManager::Merchandise::GetOptionWithName(const std::string& name, bool) {
    // Finds or creates: an unknown name gets a new option with no values, so the caller can add
    // values to the result straight away.
    for (MerchOption& option : options)
        if (option.optionName == name) return option;
    options.push_back({name, {}});
    return options.back();
}

std::optional<ProductVariant> ShopifyManager::Merchandise::GetFirstVariant() const {
    const std::vector<ProductVariant> productVariants = product.variants();
    if (productVariants.empty()) return std::nullopt;
    return productVariants.front();
}

std::optional<ProductVariant> ShopifyManager::Merchandise::GetVariantWithOptions(
    const std::map<std::string, std::string>&) const {
    return std::nullopt;
}

std::string ShopifyManager::CartEntry::TitleString() const {
    return merchandise && merchandise->inventoryItem ? merchandise->inventoryItem->title : std::string();
}

std::string ShopifyManager::CartEntry::TotalPriceString() const {
    return InventoryManager::RealWorldCostString(TotalPrice().ToDouble());
}

// ---- Lifecycle

void ShopifyManager::Awake() {
    if (!AwakeSingleton()) return;
    if (isPersistent) {
        engine::Log::Error(
            "ShopifyManager cannot be persistent: If the scene is reloaded while fetching products the fetch "
            "will be stopped. Reverting to non-persistent.");
        isPersistent = false;
    }
    // A table that is already set is kept. The text is only loaded here; ParseColorCodesJSONFile
    // parses it when it is needed.
    if (colorsAsset.empty())
        if (auto text = AssetFolder::LoadText(colorsAssetName)) colorsAsset = text->text;
    singletonLoadingWeight = 5.0f;
    singletonLoadingPercentComplete = 100.0f;
    isSingletonLoaded = true;
    isPopulated = true;
}

void ShopifyManager::Start() {
    SingletonBehaviour::Start();
    singletonLoadingPercentComplete = 100.0f;
}

void ShopifyManager::ResetSingleton() {
    StopAllRoutines();
    SingletonBehaviour::ResetSingleton();
}

void ShopifyManager::OnDestroy() {
    merchandise.clear();
    // The cache may already be gone when this object is destroyed, hence the test. The merchandise
    // and the cart have separate tags, and both sets of textures are released.
    if (ImageCache* cache = ImageCache::Manager()) {
        cache->RemoveTagsAndDestroyTexture(Merchandise::merchImageCacheTag);
        cache->RemoveTagsAndDestroyTexture(cartCacheTag);
    }
    SingletonBehaviour::OnDestroy();
}

// ---- The general-settings reply

bool ShopifyManager::IsValidRealWorldPriceString(const std::string& format) {
    // Accepts a format with exactly one item for the price, so "${0:N2}" passes. "{1}" names an
    // argument that is not there, "{0} {0}" has two items, and "{{0}}" is only escaped braces
    // around a 0, with no item at all; these three are refused.
    if (format.size() > maxRealWorldPriceStringLength) return false;
    int items = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // An item's own closing brace never gets here, because the loop jumps past it. A single
        // one at this point is therefore stray, and a doubled one is an escaped brace.
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                ++i;
                continue;
            }
            return false;
        }
        if (c != '{') continue;
        if (i + 1 < format.size() && format[i + 1] == '{') {
            ++i;
            continue;
        }
        const size_t end = format.find('}', i);
        if (end == std::string::npos) return false;
        const std::string item = format.substr(i + 1, end - i - 1);
        const size_t colon = item.find(':');
        // Without a colon, substr takes the whole item. An alignment stays part of the index text,
        // so "0,8" differs from "0" and is refused.
        const std::string index = item.substr(0, colon);
        // Index 0 only, and no alignment: the price is the one argument.
        if (index != "0") return false;
        if (colon != std::string::npos) {
            const std::string spec = item.substr(colon + 1);
            if (spec.empty() || spec.size() > 8) return false;
            // The standard form is a letter with at most two digits: "C", "N2" and "F10" pass,
            // "N100" does not.
            const bool standard =
                std::string_view("NnFfDdPpGgCcEe").find(spec[0]) != std::string_view::npos &&
                std::all_of(spec.begin() + 1, spec.end(),
                            [](char d) { return std::isdigit(static_cast<unsigned char>(d)); }) &&
                spec.size() <= 3;
            // The custom form has only digit places and separators; "#,##0.00" just fits the limit
            // of 8 characters.
            const bool custom = std::all_of(spec.begin(), spec.end(), [](char d) {
                return d == '0' || d == '#' || d == '.' || d == ',';
            });
            if (!standard && !custom) return false;
        }
        ++items;
        i = end;
    }
    return items == 1;
}

void ShopifyManager::ProcessMerchandiseSettings(const BackendEventResponse& response) {
    // Both flags go down first, so a reply without settings leaves buying off instead of keeping
    // an earlier answer.
    mustUpgradeForMerchandise = false;
    canBuyMerchandise = false;
    retrievedGeneralMerchandiseInfo = true;
    const Json& data = response.ScriptData;
    const Json* settings = nullptr;
    // On a JSON value that is not an object, find returns end(), so a reply without script data
    // ends up in the error branch below.
    if (auto found = data.find("merchandiseSettings"); found != data.end() && found->is_object())
        settings = &*found;
    // Handled before the settings are checked, so a new colour table is kept even when they are
    // missing. It is written first because the parser reads it back from that file.
    if (auto colors = data.find("merchandiseColorCodes"); colors != data.end() && colors->is_object()) {
        AmoebaFile::SaveTextFileToDataRoot(LocalColorsFileName(), colors->dump());
        ParseColorCodesJSONFile(false);
    }
    if (!settings) {
        engine::Log::Error(
            "Could not retrieve general merchandise info: the reply has no merchandiseSettings");
        return;
    }
    // The type is tested before get<bool>, which throws on another type. Only a real true turns
    // the flag on; the text "true" or the number 1 leaves it off.
    if (auto found = settings->find("canBuyMerchandise"); found != settings->end())
        canBuyMerchandise = found->is_boolean() && found->get<bool>();
    if (auto found = settings->find("mustUpgrade"); found != settings->end())
        mustUpgradeForMerchandise = found->is_boolean() && found->get<bool>();
    // Three cases: a missing format clears the stored one, a valid one replaces it, and a refused
    // one leaves the previous format in use.
    auto format = settings->find("realWorldPriceString");
    if (format == settings->end()) {
        realWorldCurrencyFormatString.clear();
    } else if (format->is_string() && IsValidRealWorldPriceString(format->get<std::string>())) {
        realWorldCurrencyFormatString = format->get<std::string>();
    } else {
        engine::Log::Error("The merchandise money format " + format->dump() +
                           " is refused (at most 32 characters, one {0} item with a number format); "
                           "keeping " +
                           realWorldCurrencyFormatString);
    }
    auto currency = settings->find("isoCurrencyCode");
    merchandiseISOCurrencyCode =
        currency != settings->end() && currency->is_string() ? currency->get<std::string>() : std::string();
    engine::Log::Info(engine::StringFormat(
        "Retrieved general merchandise info: canBuyMerchandise: {0}, mustUpgradeForMerchandise: {1}, "
        "realWorldCurrencyFormatString: {2}",
        canBuyMerchandise ? "True" : "False", mustUpgradeForMerchandise ? "True" : "False",
        realWorldCurrencyFormatString));
}

// ---- The colour table

std::string ShopifyManager::NormalizeColorName(std::string_view name) {
    // Removes white space and raises the case, so "Light Blue" and "lightblue" both become
    // "LIGHTBLUE". The casts are needed because isspace and toupper are undefined for negative
    // char values.
    std::string out;
    for (char c : name)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Reads three comma-separated levels on a scale of 255: "255,128,0" gives 1, about 0.502 and 0,
// with full alpha. Another number of pieces, or one that is not a number, gives no colour.
std::optional<engine::Color> ShopifyManager::RGBStringToColor(const std::string& code) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t comma = code.find(',', start);
        pieces.push_back(code.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (pieces.size() != 3) return std::nullopt;
    float levels[3];
    for (size_t i = 0; i < 3; ++i) {
        std::optional<double> value = engine::ParseDouble(pieces[i]);
        if (!value) return std::nullopt;
        levels[i] = static_cast<float>(*value / 255.0);
    }
    return engine::Color(levels[0], levels[1], levels[2], 1.0f);
}

// A comma selects the decimal form; without one, only six characters are taken as a colour. No
// result makes ReadColorTable skip that entry, whereas the exception below ends its reading.
std::optional<engine::Color> ShopifyManager::GeneralStringToColor(const std::string& code) {
    if (code.find(',') != std::string::npos) return RGBStringToColor(code);
    if (code.size() != 6) return std::nullopt;
    std::optional<engine::Color> color = HexColor::HexToColor(code);
    // Six characters that are not hexadecimal are a damaged table, not a colour of another form.
    if (!color) throw std::invalid_argument("the colour code " + code + " is not hexadecimal");
    return color;
}

bool ShopifyManager::ReadColorTable(const std::string& text) {
    try {
        // In the text's own order: a damaged code stops the reading where it stands.
        nlohmann::ordered_json table = nlohmann::ordered_json::parse(text);
        if (!table.is_object()) throw std::invalid_argument("the table is not a JSON object");
        for (const auto& [key, value] : table.items()) {
            // A value that is not text is turned into its JSON text, so a bare number 112233 reads
            // like "112233".
            const std::string valueText = value.is_string() ? value.get<std::string>() : value.dump();
            if (key.empty() || valueText.empty()) continue;
            // The version shares the table with the colours, so it is picked out before the value
            // can be taken for a colour code.
            if (key == colorCodesVersionKey) {
                if (std::optional<int> version = engine::ParseInt(valueText)) colorCodesVersion = *version;
                continue;
            }
            if (std::optional<engine::Color> color = GeneralStringToColor(valueText))
                colorCodes[NormalizeColorName(key)] = *color;
        }
        return true;
    } catch (const std::exception& e) {
        // Colours read before the failure stay in colorCodes; nothing is rolled back.
        engine::Log::Error(std::string("Could not process color codes file: ") + e.what());
        return false;
    }
}

void ShopifyManager::ParseColorCodesJSONFile(bool forceUseAssetVersion) {
    // Emptied before any source is read, so entries of an earlier table cannot mix with the new
    // one. If no source is usable, the table stays empty.
    colorCodes.clear();
    colorCodesVersion = 0;
    std::string text;
    if (!forceUseAssetVersion) text = AmoebaFile::LoadTextFileInDataRoot(LocalColorsFileName()).value_or("");
    const bool usingAsset = forceUseAssetVersion || text.empty();
    if (usingAsset) {
        if (colorsAsset.empty()) {
            engine::Log::Error("Could not process color codes file: there is no built-in colour table");
            return;
        }
        text = colorsAsset;
    }
    ReadColorTable(text);
    // Falls back when the local file gave no colour at all; a file that broke off after some
    // colours keeps those. The second call uses the built-in table, for which usingAsset is true,
    // so it cannot recurse again.
    if (!usingAsset && colorCodes.empty()) ParseColorCodesJSONFile(true);
}

namespace {

// Splits at slashes and drops empty pieces: "Black/White" gives two, while "Red/" and "/Red" give
// one each and so have no second colour.
std::vector<std::string> ColorPieces(const std::string& colorName) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= colorName.size()) {
        const size_t slash = colorName.find('/', start);
        const std::string piece =
            colorName.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!piece.empty()) pieces.push_back(piece);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return pieces;
}

}  // namespace

engine::Color ShopifyManager::GetColor(const std::string& colorName) {
    const std::vector<std::string> pieces = ColorPieces(colorName);
    if (!pieces.empty())
        if (auto found = colorCodes.find(NormalizeColorName(pieces.front())); found != colorCodes.end())
            return found->second;
    // An unknown name gives white with zero alpha, which a caller can tell from a listed white by
    // its alpha.
    return engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
}

bool ShopifyManager::HasSecondColor(const std::string& colorName) {
    return ColorPieces(colorName).size() > 1;
}

std::optional<engine::Color> ShopifyManager::GetSecondColor(const std::string& colorName) {
    const std::vector<std::string> pieces = ColorPieces(colorName);
    // No value means that the name has no second piece. A second piece that is not in the table
    // still gives GetColor's transparent white.
    if (pieces.size() < 2) return std::nullopt;
    return GetColor(pieces[1]);
}

// ---- Merchandise and cart

ShopifyManager::Merchandise* ShopifyManager::GetMerchandiseForInventoryItem(const InventoryItem* item) const {
    // Compares addresses, so a different InventoryItem object with the same SKU is not found; the
    // SKU lookup below covers that case.
    for (const auto& entry : merchandise)
        if (entry->inventoryItem == item) return entry.get();
    return nullptr;
}

ShopifyManager::Merchandise* ShopifyManager::GetMerchandiseForInventoryItemSKU(const std::string& sku) const {
    for (const auto& entry : merchandise)
        if (entry->inventoryItem && entry->inventoryItem->sku == sku) return entry.get();
    return nullptr;
}

void ShopifyManager::DeleteCartEntry(const CartEntry* cartEntry) {
    // Matches the line by address, and a pointer that is not in the cart removes nothing. The cart
    // owns its lines, so the caller's pointer must not be used after a match.
    std::erase_if(cart,
                  [cartEntry](const std::unique_ptr<CartEntry>& line) { return line.get() == cartEntry; });
}

void ShopifyManager::ClearCart() {
    cart.clear();
    // Cart pictures are released only here and in OnDestroy; deleting a single line leaves them in
    // the cache.
    if (ImageCache* cache = ImageCache::Manager()) cache->RemoveTagsAndDestroyTexture(cartCacheTag);
}

MoneyDecimal ShopifyManager::TotalPrice() const {
    // The sum stays in MoneyDecimal, line by line, and an empty cart gives the starting value.
    MoneyDecimal total;
    for (const auto& line : cart) total += line->TotalPrice();
    return total;
}
