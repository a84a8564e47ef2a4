#pragma once
// The store, where the player buys items with coins: a tab per store category (digital items,
// merchandise when the shop is open, clothes), the tab's item list with its detail area, the coin
// balance and the buy button. Digital items are bought through the inventory's buy workflow after
// the screen's own checks (the per-playground limit, the egg nest's conditions, the variant
// picker) and the player's confirmation.

#include <functional>
#include <map>
#include <string>

#include "activities/economy/inventory_item.h"
#include "activities/economy/inventory_manager.h"
#include "activities/economy/store/store_items_list.h"
#include "base/shell/screens/screen_base.h"
#include "base/shell/screens/wait_panel.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class ClothesScreenOrganizer;
class StoreClothesPart;
class DialogBox;

class StoreScreen : public ScreenBase, public InventoryManager::BuyItemWorkflow {
public:
    static constexpr const char* TemplateName = "StoreScreen";
    using StoreCategory = InventoryItem::StoreCategory;
    // Called with true when the player confirms a purchase, before it starts.
    using AskBuyCallback = std::function<void(bool confirmPurchasePrompt)>;

    static constexpr float listButtonHeightFrac = 1.1f;
    static constexpr float detailDescriptionFontScale = 0.51f;
    static constexpr const char* eggNestSKU = "item_eggnest";
    static constexpr const char* purchasingMessage = "Purchasing...";

    // One registered tab.
    struct StoreCategoryGroup {
        StoreCategory storeCategory = StoreCategory::Digital;
        engine::Ref<engine::ui::Button> categoryButton;
        engine::Ref<engine::ui::RectTransform> container;
        bool alwaysHideList = false;
    };

    // ---- Template settings
    engine::Ref<StoreItemsList> digitalStoreItemsList, merchStoreItemsList;
    engine::Ref<engine::ui::Text> screenTitle;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::RectTransform> rt;
    engine::Ref<engine::ui::RectTransform> detailPanel, rewardedVideosPanel;
    engine::Ref<engine::ui::Text> detailTitleText, detailDescriptionText;
    engine::Ref<engine::ui::Button> cartButton;
    engine::Ref<engine::ui::Text> cartButtonText;
    engine::Ref<engine::ui::Button> _digitalButton, _merchButton, _clothesButton;
    engine::Ref<engine::ui::RectTransform> _digitalListContainer, _merchListContainer, _clothesListContainer;
    engine::Ref<engine::ui::RectTransform> coinsText;
    engine::Ref<engine::ui::RectTransform> merchSubTitle;
    engine::Ref<engine::ui::Button> backButton, upgradeButton;
    engine::Ref<ClothesScreenOrganizer> clothesScreenOrganizer;

    // ---- State
    engine::Ref<WaitPanel> waitPanel;
    float initialMainListAnchorMax = -1.0f;
    std::map<StoreCategory, StoreCategoryGroup> storeCategoryGroups;
    float layoutWidth = 0.0f, layoutHeight = 0.0f;
    bool hasStarted = false;

    StoreCategory currentStoreCategory() const { return currentStoreCategory_; }
    // A different category is stored and, once the screen has started, displayed.
    void setCurrentStoreCategory(StoreCategory category);
    void ShowMerchandiseOnly(bool show);
    void SelectButtonWithSKU(const std::string& sku, bool switchCategoryIRequired);
    void ShowWaitPanel(const std::string& message);
    void HideWaitPanel();
    bool IsWaitPanelVisible() const;
    DialogBox* ConfirmDigitalPurchase(InventoryItem& item, AskBuyCallback callback);
    const StoreCategoryGroup* CurrentGroup() const;
    StoreButton* CurrentSelectedStoreButton() const;
    int ListButtonFontSize() const;
    float ListButtonHeight() const;

    // ---- Buttons
    void OnBuyButtonPressed();
    void OnBackButtonPressed();
    void OnRewardedVideoPressed();
    void OnViewCartButtonPressed();
    void OnUpgradeButtonPressed();
    void ExitScreen();

    // ---- The buy workflow's outcome
    void BuyItemSucceeded(InventoryItem& item, InventoryManager::Instance newInstance,
                          const std::string& successMessage) override;
    void BuyItemFailed(InventoryItem& item, const std::string& reason) override;
    void BuyItemCancelledByUser(InventoryItem& item) override;

    // Whether an egg nest may be bought in the open playground; shows why not.
    bool EggNestPurchaseRequest();
    // The player's notice for a playground whose amoebas can lay eggs in `wait` seconds; empty
    // when they can now.
    static std::string EggNestWaitMessage(double wait);
    static std::string MaximumReachedMessage(int limit);
    static std::string NotEnoughCoinsMessage(const InventoryItem& item);
    // The question before leaving with `items` clothes in the cart.
    static std::string CartExitQuestion(int items);
    // The try-ons in the clothes part's cart, not yet bought.
    int ClothesCartItems() const;
    // The clothes part the clothes built into the Clothes tab, or null.
    StoreClothesPart* ClothesPart() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void AdjustedForBannerAds(float height) override;

    // Registers the template TemplateName and its rows' (StoreItemsList::RowTemplateName).
    static void RegisterTemplate();

private:
    void RegisterTab(StoreCategory category, engine::ui::Button* button, engine::ui::RectTransform* container,
                     bool allowed);
    void DisplayCurrentCategory();
    void UpdateMainListsHeight();
    void LayoutScreen();
    void BindButtons();
    StoreItemsList* VisibleList() const;

    void UpdateVialClicks();

    StoreCategory currentStoreCategory_ = StoreCategory::Digital;
    int vialClicksEnabled_ = -1;
    engine::Vector2 lastRectSize{-1.0f};
    int listButtonFontSize = 0;
};
