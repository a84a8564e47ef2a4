#pragma once
// The item list of one store tab (Digital or Merchandise): a row per catalogue item the store
// offers, in catalogue order, with a "Free Coins!" row for the rewarded video at the top of the
// digital list, one row always selected, and the tab's detail area (title, description with the
// owned count, picture, price and buy button, the merchandise cart button) for the selected row.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "activities/economy/inventory_item.h"
#include "activities/economy/store/general_list.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/event.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

// One row of a store list: a catalogue item with its picture and a small tag icon.
class StoreButton : public GeneralListButton {
public:
    engine::Ref<engine::ui::Image> tag;

    InventoryItem* inventoryItem() const { return inventoryItem_; }
    // Fills the row from the item.
    void setInventoryItem(InventoryItem* item) {
        inventoryItem_ = item;
        Populate();
    }
    void Populate();
    void OnStoreButtonPressed();
    void OnDialogYesPressed() {}
    void OnDialogNoPressed() {}

    // Shows the item's picture once it has arrived.
    void Update() override;

private:
    InventoryItem* inventoryItem_ = nullptr;
};

class StoreItemsList : public GeneralList {
public:
    static constexpr const char* RowTemplateName = "StoreButton";
    static constexpr const char* freeCoinsTitle = "Free Coins!";
    static constexpr const char* freeCoinsIcon = "icon-coin";

    InventoryItem::StoreCategory storeCategory = InventoryItem::StoreCategory::Digital;
    std::string rowTemplate = RowTemplateName;
    engine::Ref<engine::ui::RectTransform> detailPanel;
    engine::Ref<engine::ui::Image> detailIcon;
    engine::Ref<engine::ui::Text> detailTitleText, detailDescriptionText, detailPriceText;
    engine::Ref<engine::ui::Button> buyButton;
    engine::Ref<engine::ui::Button> cartButton;
    engine::Ref<engine::ui::Text> cartButtonText;
    engine::Ref<engine::ui::RectTransform> rewardedVideoPanel;
    engine::Ref<engine::ui::Text> rewardedVideoText;
    engine::Ref<StoreButton> rewardedVideoButton;
    engine::ui::Event<StoreButton*> onButtonPressed;
    std::string rewardedVideoFormatString;
    int lastRewardedVideoTextCoins = -1;

    // The SKU to select when the rows are built; setting it also selects that row now.
    const std::string& SelectSKUWhenPopulated() const { return selectSKUWhenPopulated; }
    void setSelectSKUWhenPopulated(const std::string& sku);

    bool CanAutoPopulate() const override { return buttons.empty(); }
    void RetryPopulate() override;
    void SelectButton(GeneralListButton* button, bool scrollToButton) override;

    // The catalogue list the rows come from; none for a category without one.
    std::optional<std::vector<InventoryItem*>> AvailableList() const;
    bool ShowRewardedVideos() const;
    bool IsMerchandiseList() const { return storeCategory == InventoryItem::StoreCategory::Merchandise; }
    void SelectButtonWithSKU(const std::string& sku);
    StoreButton* ButtonWithSKU(const std::string& sku) const;
    bool HasSKU(const std::string& sku) const;
    void OnButtonPressed(StoreButton* button);
    void UpdateItemsVisibility();
    void PopulateSelectedDetails();
    void UpdateCartCost();
    void setCurrentCostString(const std::string& cost);
    void UpdateCartButton();
    void UpdateRewardedVideoText();
    // The description line of the detail area: the item's, with the owned count after it.
    static std::string DetailDescription(const InventoryItem& item, int owned);
    // The rewarded-video text for a reward of `coins` from its format.
    static std::string RewardedVideoText(const std::string& format, int coins);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    StoreButton* MakeRow(InventoryItem* item);
    bool VisibleInScreen() const { return gameObject().activeInHierarchy(); }

    std::string selectSKUWhenPopulated;
    // The "Free Coins!" row's item, which exists only for that row.
    std::shared_ptr<InventoryItem> rewardedVideoItem;
};
