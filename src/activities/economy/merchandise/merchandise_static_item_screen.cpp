/*
 * Runs the designer screen of an item that has nothing to design: it reports presses to analytics,
 * sends the buyer to the item's web page and shows one preview state at a time. While isPreloading
 * is set, Awake, Start and Update stop after the base class's part, so a preloaded screen has no
 * details listener and ignores the back key. Otherwise Awake prepares the widgets, Start checks
 * for an empty screen and Update polls the back key. Widgets may be absent, so each is tested
 * before it is used.
 */
#include "activities/economy/merchandise/merchandise_static_item_screen.h"

#include <cctype>
#include <map>

#include "activities/economy/inventory_item.h"
#include "activities/economy/merchandise/merchandise_options_list_entry.h"
#include "activities/online/image_cache.h"
#include "base/analytics/amoeba_analytics.h"
#include "engine/core/game_object.h"
#include "engine/core/guid.h"
#include "engine/core/log.h"
#include "engine/services/services.h"

namespace ui = engine::ui;

namespace {

constexpr const char* notApplicable = "<N/A>";

// Lowers the text's letters but not the prefix's, so the prefix must be given in lower case. The
// length test comes first because the loop indexes the text by the prefix's length.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Only a web page may be opened from the shop's data.
bool IsWebAddress(const std::string& address) {
    return (StartsWithNoCase(address, "http://") && address.size() > 7) ||
           (StartsWithNoCase(address, "https://") && address.size() > 8);
}

}  // namespace

void MerchandiseStaticItemScreen::Awake() {
    // A fresh GUID gives each screen its own tag, so removing it in OnDestroy leaves other
    // screens' pictures alone. It is set before the preloading test because OnDestroy uses it in
    // either case.
    cacheTag = std::string(cacheTagPrefix) + engine::Guid::NewGuid().ToString();
    MerchandiseAmoebaGeneralScreen::Awake();
    if (isPreloading) return;
    autoHandleBackKey = false;
    if (ui::Text* text = noPreviewText.get()) text->gameObject().SetActive(false);
    if (ui::RectTransform* overlay = detailsOverlay.get()) overlay->gameObject().SetActive(false);
    descriptionHtmlTemplate = detailsHTMLAsset;
    if (ui::Button* details = detailsButton.get())
        details->onClick.AddListener(*this, &MerchandiseStaticItemScreen::OnDetailsButtonPressed);
}

void MerchandiseStaticItemScreen::Start() {
    MerchandiseAmoebaGeneralScreen::Start();
    if (isPreloading) return;
    ShowErrorIfEmpty();
}

void MerchandiseStaticItemScreen::Update() {
    MerchandiseAmoebaGeneralScreen::Update();
    if (isPreloading) return;
    if (!ScreenManager::BackPressed(this) || !IsTopmostScreen()) return;
    ui::RectTransform* overlay = detailsOverlay.get();
    if (overlay && overlay->gameObject().activeSelf())
        HideWebView();
    else
        CancelButtonPressed();
}

void MerchandiseStaticItemScreen::OnDestroy() {
    if (ImageCache* cache = ImageCache::Manager()) cache->RemoveTagsAndDestroyTexture(cacheTag);
    MerchandiseAmoebaGeneralScreen::OnDestroy();
}

std::string MerchandiseStaticItemScreen::ItemName() const {
    return merchandise && merchandise->inventoryItem ? merchandise->inventoryItem->title
                                                     : std::string(notApplicable);
}

void MerchandiseStaticItemScreen::SelectEntry(MerchandiseOptionsListEntry* entry, bool fromUserPress) {
    MerchandiseAmoebaGeneralScreen::SelectEntry(entry, fromUserPress);
    // A selection made by the program is carried out by the base class but not counted as a press.
    if (!fromUserPress) return;
    const std::map<std::string, engine::AnalyticsValue> parameters = {
        {"ParameterItemName", ItemName()},
        {"ParameterItemVariant", entry ? entry->optionTitle : std::string(notApplicable)}};
    AmoebaAnalytics::CustomEvent("MerchOptionsOptionSelectPress", &parameters);
}

std::string MerchandiseStaticItemScreen::GetOptionsString() {
    // An item with a single option shows the product's title. Otherwise the selected titles are
    // joined in list order, as in "Red / Large"; a list without a selection adds neither text nor
    // separator.
    if (merchandise && merchandise->HasSingleOption()) return merchandise->product.title();
    std::string summary;
    for (const ListGroup& group : lists) {
        const MerchandiseOptionsListEntry* selected = group.selectedEntry.get();
        if (!selected) continue;
        if (!summary.empty()) summary += " / ";
        summary += selected->optionTitle;
    }
    return summary;
}

void MerchandiseStaticItemScreen::OnDetailsButtonPressed() {
    const std::map<std::string, engine::AnalyticsValue> parameters = {{"ParameterItemName", ItemName()}};
    // Sent before the address is tested, so a press counts even when no page opens.
    AmoebaAnalytics::CustomEvent("MerchOptionsDetailsPress", &parameters);
    if (!IsWebAddress(onlineStoreURL)) {
        engine::Log::Warning("MerchandiseStaticItemScreen: the item's page is not an http or https address");
        return;
    }
    engine::Services::Get().device().OpenUrl(onlineStoreURL);
}

void MerchandiseStaticItemScreen::HideWebView() {
    if (ui::RectTransform* overlay = detailsOverlay.get()) overlay->gameObject().SetActive(false);
}

void MerchandiseStaticItemScreen::ShowOnly(engine::Component* shown) {
    // A null argument matches no widget and so hides all three.
    engine::Component* all[] = {previewImage.get(), loadingText.get(), noPreviewText.get()};
    for (engine::Component* each : all)
        if (each) each->gameObject().SetActive(each == shown);
}

void MerchandiseStaticItemScreen::ShowPreview() {
    ShowOnly(previewImage.get());
}

void MerchandiseStaticItemScreen::ShowLoading() {
    ShowOnly(loadingText.get());
}

void MerchandiseStaticItemScreen::ShowNoPreview() {
    ShowOnly(noPreviewText.get());
}
