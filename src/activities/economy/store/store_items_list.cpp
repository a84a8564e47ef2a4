/*
 * Builds one store tab's rows from the inventory and keeps the detail area in step with the
 * selected row. RetryPopulate waits behind the loader until catalogue data exists, then makes the
 * rows through MakeRow and picks the first selection. Selections made through SelectButton end in
 * PopulateSelectedDetails, which fills the texts, picture and panels and then refreshes the price
 * and cart button. The detail methods do nothing while the list is inactive in the hierarchy, so
 * OnEnable runs the refresh again when the list appears. The rows hold plain pointers to their
 * items, so the inventory must keep those items alive as long as the rows exist.
 */
#include "activities/economy/store/store_items_list.h"

#include <map>

#include "activities/ads/advertising_manager.h"
#include "activities/economy/inventory_manager.h"
#include "activities/economy/shopify_manager.h"
#include "activities/parental/parental_controls_manager.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/shell/managers/asset_manager.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/templates.h"

// Accepts a null item, which blanks the title and hides both pictures. The hidden icon object
// doubles as the "picture still missing" flag that Update looks at.
void StoreButton::Populate() {
    InventoryItem* item = inventoryItem_;
    if (engine::ui::Text* label = text.get()) label->setText(item ? item->title : std::string());
    if (engine::ui::Image* picture = icon.get()) {
        picture->sprite = item ? item->CreateSprite(false) : nullptr;
        picture->gameObject().SetActive(picture->sprite != nullptr);
    }
    if (engine::ui::Image* small = tag.get()) {
        // The sprite stays null when the item has no tag icon or there is no asset manager, and
        // the tag object is then hidden rather than left showing an earlier item's tag.
        std::shared_ptr<engine::Sprite> sprite;
        if (item && !item->tagIcon.empty())
            if (AssetManager* assets = AssetManager::Manager())
                sprite = assets->GetStoreIcon(item->tagIcon, false);
        small->sprite = sprite;
        small->gameObject().SetActive(sprite != nullptr);
    }
}

void StoreButton::Update() {
    engine::ui::Image* picture = icon.get();
    // An active icon already has its picture, so the work ends here for a finished row. A row
    // without one asks CreateSprite again on every update until a sprite comes back.
    if (!picture || picture->gameObject().activeSelf() || !inventoryItem_) return;
    if (auto sprite = inventoryItem_->CreateSprite(false)) {
        picture->sprite = sprite;
        picture->gameObject().SetActive(true);
    }
}

// Only reports the press to analytics; selecting the row is done by the list, in the listener
// added by MakeRow. Clothes send nothing, merchandise is identified by title, and other items by
// SKU, with "<N/A>" for a row without an item.
void StoreButton::OnStoreButtonPressed() {
    InventoryItem* item = inventoryItem_;
    if (item && item->storeCategory == InventoryItem::StoreCategory::Clothes) return;
    if (item && item->storeCategory == InventoryItem::StoreCategory::Merchandise) {
        const std::map<std::string, engine::AnalyticsValue> data{{"ParameterItemId", item->title}};
        AmoebaAnalytics::CustomEvent("StoreMerchItemPress", &data);
        return;
    }
    const std::map<std::string, engine::AnalyticsValue> data{
        {"ParameterItemId", item ? item->sku : std::string("<N/A>")}};
    AmoebaAnalytics::CustomEvent("StoreDigitalItemPress", &data);
}

void StoreItemsList::Awake() {
    GeneralList::Awake();
    UpdateRewardedVideoText();
}

void StoreItemsList::OnEnable() {
    PopulateSelectedDetails();
}

void StoreItemsList::Update() {
    GeneralList::Update();
    UpdateRewardedVideoText();
}

// An empty optional means there is no inventory manager or no list for this category, while an
// empty vector means the inventory has nothing to offer yet. RetryPopulate treats both as a reason
// to keep the loader up.
std::optional<std::vector<InventoryItem*>> StoreItemsList::AvailableList() const {
    InventoryManager* inventory = InventoryManager::Manager();
    switch (storeCategory) {
        case InventoryItem::StoreCategory::Digital:
            if (!inventory) return std::nullopt;
            return inventory->inStoreItems;
        case InventoryItem::StoreCategory::Merchandise: {
            if (!inventory) return std::nullopt;
            std::vector<InventoryItem*> merchandise;
            // The inventory keeps ownership of merchandise items; only their raw pointers are
            // copied into the result.
            for (const auto& item : inventory->availableMerchandiseItems) merchandise.push_back(item.get());
            return merchandise;
        }
        default:
            break;
    }
    engine::Log::Error("Unhandled case for store category: " + std::to_string(int(storeCategory)));
    return std::nullopt;
}

// Needs the digital tab, a working advertising manager and a reward of at least one coin. A
// missing parental controls manager counts as permission, whereas a missing advertising manager
// counts as a refusal.
bool StoreItemsList::ShowRewardedVideos() const {
    if (storeCategory != InventoryItem::StoreCategory::Digital) return false;
    AdvertisingManager* ads = AdvertisingManager::Manager();
    if (!ads || ads->FailedToInitialize() || ads->RewardedVideoCoins < 1) return false;
    ParentalControlsManager* parental = ParentalControlsManager::Manager();
    return !(parental && parental->ShouldDisableRewardedVideos());
}

// Returns null when the scroll view, its content or the template is missing, or when the copy has
// no StoreButton. In that last case the stray copy is destroyed at once so that it does not remain
// among the rows.
StoreButton* StoreItemsList::MakeRow(InventoryItem* item) {
    engine::ui::ScrollRect* scroll = optionsList.get();
    engine::Transform* content = scroll && scroll->content ? &scroll->content->transform() : nullptr;
    engine::GameObject* object = content ? engine::Templates::Instantiate(rowTemplate, content) : nullptr;
    StoreButton* row = object ? object->GetComponent<StoreButton>() : nullptr;
    if (!row) {
        if (object) engine::DestroyImmediate(*object);
        return nullptr;
    }
    object->SetActive(true);
    buttons.emplace_back(row);
    row->setInventoryItem(item);
    if (engine::ui::Button* press = row->mainButton.get()) {
        // The listener holds Refs and tests them on each press, because the list or the row may be
        // gone by then. The press is reported before OnButtonPressed changes the selection and
        // tells the outside listeners.
        const engine::Ref<StoreItemsList> self(this);
        const engine::Ref<StoreButton> pressed(row);
        press->onClick.AddListener([self, pressed] {
            if (!self || !pressed) return;
            pressed->OnStoreButtonPressed();
            self->OnButtonPressed(pressed.get());
        });
    }
    return row;
}

// Leaving early adds no rows, so CanAutoPopulate still answers true and a later attempt can
// succeed. Once past the checks it appends rows without clearing old ones, so it expects an empty
// list.
void StoreItemsList::RetryPopulate() {
    if (IsMerchandiseList()) {
        ShopifyManager* shop = ShopifyManager::Manager();
        if (!shop || !shop->IsPopulated()) {
            ShowLoader(true);
            return;
        }
    }
    const std::optional<std::vector<InventoryItem*>> available = AvailableList();
    if (!available || available->empty()) {
        ShowLoader(true);
        return;
    }
    // This row is made before the catalogue rows, which puts it at the front of the buttons. It is
    // also the row selected by default when no requested SKU is found.
    if (ShowRewardedVideos()) {
        rewardedVideoItem = std::make_shared<InventoryItem>();
        rewardedVideoItem->showInStore = true;
        rewardedVideoItem->title = freeCoinsTitle;
        rewardedVideoItem->storeIcon = freeCoinsIcon;
        rewardedVideoButton = engine::Ref<StoreButton>(MakeRow(rewardedVideoItem.get()));
    }
    for (InventoryItem* item : *available)
        if (item && item->showInStore) MakeRow(item);
    SetButtonSizes(ButtonHeight, FontSize);
    // The request is copied and cleared first, so it is used for one build only. With no request
    // the copy is empty, ButtonWithSKU returns null, and the first row is selected instead,
    // without scrolling.
    const std::string wanted = selectSKUWhenPopulated;
    selectSKUWhenPopulated.clear();
    if (StoreButton* row = ButtonWithSKU(wanted)) SelectButton(row, true);
    if (!SelectedButton() && !buttons.empty()) SelectButton(buttons.front().get(), false);
    HideMessages(nullptr);
}

// The SKU is stored before the immediate attempt, so a call made before the rows exist still takes
// effect in RetryPopulate. If rows exist but none matches, the current selection stays.
void StoreItemsList::setSelectSKUWhenPopulated(const std::string& sku) {
    selectSKUWhenPopulated = sku;
    SelectButtonWithSKU(sku);
}

// Overridden so that the detail area follows selection changes that come through here, including a
// null button that clears the selection.
void StoreItemsList::SelectButton(GeneralListButton* button, bool scrollToButton) {
    GeneralList::SelectButton(button, scrollToButton);
    PopulateSelectedDetails();
}

void StoreItemsList::SelectButtonWithSKU(const std::string& sku) {
    if (buttons.empty()) return;
    if (StoreButton* row = ButtonWithSKU(sku)) SelectButton(row, true);
}

StoreButton* StoreItemsList::ButtonWithSKU(const std::string& sku) const {
    // An empty SKU stands for "no request" and must match nothing, since RetryPopulate passes one
    // whenever no selection was asked for.
    if (sku.empty()) return nullptr;
    for (const auto& button : buttons) {
        auto* row = dynamic_cast<StoreButton*>(button.get());
        if (row && row->inventoryItem() && row->inventoryItem()->sku == sku) return row;
    }
    return nullptr;
}

bool StoreItemsList::HasSKU(const std::string& sku) const {
    return ButtonWithSKU(sku) != nullptr;
}

void StoreItemsList::OnButtonPressed(StoreButton* button) {
    SelectButton(button, false);
    onButtonPressed.Invoke(button);
}

// Rows are switched on or off by their item's showInStore flag and are not destroyed, so one can
// return later. If the selected row was hidden, the selection is cleared instead of moving to a
// neighbour.
void StoreItemsList::UpdateItemsVisibility() {
    bool selectionHidden = false;
    for (const auto& button : buttons) {
        auto* row = dynamic_cast<StoreButton*>(button.get());
        if (!row) continue;
        const bool shown = row->inventoryItem() && row->inventoryItem()->showInStore;
        row->gameObject().SetActive(shown);
        if (!shown && row == SelectedButton()) selectionHidden = true;
    }
    if (selectionHidden) SelectButton(nullptr, false);
}

std::string StoreItemsList::DetailDescription(const InventoryItem& item, int owned) {
    if (owned > 0 && InventoryManager::ShouldShowOwnedCountInStore(item))
        return item.description + " (You Own: " + std::to_string(owned) + ")";
    return item.description;
}

// With no row selected both panels are hidden; with the free coins row only the video panel shows;
// with another row only the detail panel shows.
void StoreItemsList::PopulateSelectedDetails() {
    if (!VisibleInScreen()) return;
    auto* row = dynamic_cast<StoreButton*>(SelectedButton());
    const bool freeCoins = row && row == rewardedVideoButton.get();
    if (engine::ui::RectTransform* panel = detailPanel.get())
        panel->gameObject().SetActive(row && !freeCoins);
    if (engine::ui::RectTransform* panel = rewardedVideoPanel.get()) panel->gameObject().SetActive(freeCoins);
    InventoryItem* item = row ? row->inventoryItem() : nullptr;
    if (!item) {
        if (engine::ui::Image* picture = detailIcon.get()) picture->gameObject().SetActive(false);
        if (engine::ui::Text* title = detailTitleText.get()) title->setText("");
        if (engine::ui::Text* description = detailDescriptionText.get()) description->setText("");
    } else {
        int owned = 0;
        if (InventoryManager* inventory = InventoryManager::Manager()) {
            // Variants have SKUs of their own, so their counts are added to the item's. Owning
            // none of the item itself but 2 of one variant and 1 of another gives 3, shown as
            // "(You Own: 3)" where the inventory allows the count.
            owned = inventory->GetNumberOfOwnedItemsBySKU(item->sku);
            for (const InventoryItem* variant : item->variants)
                if (variant) owned += inventory->GetNumberOfOwnedItemsBySKU(variant->sku);
        }
        if (engine::ui::Text* description = detailDescriptionText.get())
            description->setText(DetailDescription(*item, owned));
        if (engine::ui::Image* picture = detailIcon.get()) {
            picture->sprite = item->CreateSprite(false);
            picture->gameObject().SetActive(picture->sprite != nullptr);
        }
        if (engine::ui::Text* title = detailTitleText.get()) title->setText(item->title);
    }
    UpdateCartCost();
    UpdateCartButton();
}

void StoreItemsList::UpdateCartCost() {
    if (!VisibleInScreen()) return;
    // The buy button is enabled first and disabled again below if no item is selected, so an
    // earlier disabled state does not carry over to the next selection.
    if (engine::ui::Button* buy = buyButton.get()) buy->setInteractable(true);
    auto* row = dynamic_cast<StoreButton*>(SelectedButton());
    if (row && row->inventoryItem()) {
        setCurrentCostString(row->inventoryItem()->CostString(false));
    } else {
        setCurrentCostString("");
        if (engine::ui::Button* buy = buyButton.get()) buy->setInteractable(false);
    }
}

void StoreItemsList::setCurrentCostString(const std::string& cost) {
    // An empty cost hides both the buy button and the price. The old price text is left in place,
    // but it is out of sight until a new cost replaces it.
    const bool shown = !cost.empty();
    if (engine::ui::Button* buy = buyButton.get()) buy->gameObject().SetActive(shown);
    if (engine::ui::Text* price = detailPriceText.get()) {
        price->gameObject().SetActive(shown);
        if (shown) price->setText(cost);
    }
}

void StoreItemsList::UpdateCartButton() {
    if (!VisibleInScreen()) return;
    ShopifyManager* shop = ShopifyManager::Manager();
    const int lines = shop ? shop->NumberOfEntries() : 0;
    // The cart button needs both a filled cart and the merchandise tab. The label is updated
    // either way: 2 entries give "Cart (2)", none gives "Cart".
    const bool shown = lines > 0 && IsMerchandiseList();
    if (engine::ui::Button* cart = cartButton.get()) cart->gameObject().SetActive(shown);
    if (engine::ui::Text* label = cartButtonText.get())
        label->setText(lines > 0 ? "Cart (" + std::to_string(lines) + ")" : std::string("Cart"));
}

std::string StoreItemsList::RewardedVideoText(const std::string& format, int coins) {
    // The format takes the coin count as its first argument and a plural ending as its second: 1
    // coin gets an empty ending, 0 or 5 coins get "s".
    return engine::StringFormat(format, coins, coins == 1 ? "" : "s");
}

void StoreItemsList::UpdateRewardedVideoText() {
    engine::ui::Text* line = rewardedVideoText.get();
    if (!line) return;
    // The label's initial text is the format, so it must be saved before the first setText below
    // replaces its placeholders with numbers.
    if (rewardedVideoFormatString.empty()) rewardedVideoFormatString = line->text();
    AdvertisingManager* ads = AdvertisingManager::Manager();
    const int coins = ads ? ads->RewardedVideoCoins : 0;
    // This runs on every update, so unchanged amounts stop here. The remembered amount starts at
    // -1, which lets the first call write the text even when the reward is 0.
    if (coins == lastRewardedVideoTextCoins) return;
    lastRewardedVideoTextCoins = coins;
    line->setText(RewardedVideoText(rewardedVideoFormatString, coins));
}
